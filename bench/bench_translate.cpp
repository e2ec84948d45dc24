// The dialect translator runs before every statement; this measures it per statement for the
// shapes the screens write, for both engines.

#include "data/FonkDB.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

const QString& statement(int index) {
    static const QString statements[] = {
        // a short card lookup
        QStringLiteral("Select * from qb_1_1_CHKART where SILINDI=#False and CARIID=:CARIID"),
        // a list with placeholders, a conditional and an ordering
        QStringLiteral(
            "SELECT tblCari.CARIID, tblCari.UNVAN, #CASE_WHEN H.ISLEMKODU=0 #THEN H.TUTAR #ELSE 0 #END "
            "AS BORC, #CASE_WHEN H.ISLEMKODU=1 #THEN H.TUTAR #ELSE 0 #END AS ALACAK, #FLOAT AS BAKIYE "
            "FROM qb_1_1_CARIHAREKET H LEFT JOIN qb_1_1_CHKART tblCari ON tblCari.CARIID=H.CARIID "
            "WHERE H.SILINDI=False AND H.TARIH BETWEEN :T1 AND :T2 AND H.EVRAKNO<>\"\" "
            "ORDER BY SIKKULLANILAN ASC, tblCari.UNVAN"),
        // a monthly report with SQL Server forms and date functions
        QStringLiteral(
            "SELECT DATEPART(\"yyyy\",TARIH) AS Y, DATEPART(\"m\",TARIH) AS M, "
            "ISNULL(SUM(BORC),0) AS TB, CASE WHEN sum(ALACAK) IS NOT NULL THEN sum(ALACAK) ELSE 0 END "
            "AS TA FROM qb_1_1_CARIHAREKET WHERE SILINDI=#False AND DateDiff(\"d\",TARIH,GETDATE())<365 "
            "GROUP BY DATEPART(\"yyyy\",TARIH), DATEPART(\"m\",TARIH)"),
    };
    return statements[index];
}

void translate(benchmark::State& state, const QString& dbType) {
    const QString& sql = statement(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        QString out = TFonkDB::fnk_SQL_Suz(sql, dbType);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * sql.size() * 2);
}

void BM_TranslateMsSql(benchmark::State& state) {
    translate(state, QStringLiteral("msSQL"));
}

void BM_TranslateAccess(benchmark::State& state) {
    translate(state, QStringLiteral("Access"));
}

BENCHMARK(BM_TranslateMsSql)->DenseRange(0, 2);
BENCHMARK(BM_TranslateAccess)->DenseRange(0, 2);

} // namespace

BENCHMARK_MAIN();
