// The stored rule of the invoice lines on an invoice of 200 lines in a main database made by the real
// creation check: saving the invoice (each line inserted, then the stored rule for that line, as the
// lines grid posts them) and the whole-invoice recompute (the type change), each against the same
// statements written by hand for SQLite with the sqlite3 C API on the same file, prepared once. Every
// tenth line has an additional tax of each kind, so the tax steps have rows to work on. Each
// iteration runs both sides, in turn first, and checks that they store the same money. Reported: the
// medians of each side and their ratios. Goals: ratio at most 1.3 ("ratio_goal"), the recompute
// under 100 ms ("goal_ms"; "within_goal" 1 when both goals are kept).

#include "bench/BenchCompare.h"
#include "bench/BenchFolder.h"
#include "bench/BenchMain.h"
#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "invoices/fonkKontrol.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/db/Params.h"
#include "types/zvk_globals.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using platform::db::Params;

namespace {

constexpr int kKalemler = 200;

// The inputs of line i: prices with and without VAT, a few discounts, withholding on some.
struct Girdi {
    double miktar, fiyat, kdvOran, isk1, isk2;
    bool kdvDahil, tevkifat;
    int islemKodu;
};
Girdi girdi(int i) {
    return {1.0 + i % 7, 10.5 + i,   i % 3 == 0 ? 10.0 : 20.0, i % 4 == 0 ? 5.0 : 0.0, i % 8 == 0 ? 2.5 : 0.0,
            i % 2 == 0,  i % 5 == 0, i % 11 == 0 ? 1 : 0};
}

// The session of company 1, period 1 on a fresh program folder, with one invoice header.
struct Oturum {
    Oturum() {
        folder.openPeriod();
        platform::db::Connection& c = *frmData->Bagla_AdoMainConnect;
        c.execute(QStringLiteral("INSERT INTO qb_1_1_FATURABASLIK (EVRAKNO, UNVAN, PARABIRIMID, SILINDI) "
                                 "VALUES ('SF000001', 'ALICI A.Ş.', 'TRY', 0)"));
        faturaId = c.lastInsertId().toInt();
        kontrol = std::make_unique<TfonkKontrol>();
        fonkKontrol = kontrol.get();
    }
    ~Oturum() { fonkKontrol = nullptr; }

    benchfolder::Folder folder;
    std::unique_ptr<TfonkKontrol> kontrol;
    int faturaId = 0;
};

const char* const kSatirEkle =
    "INSERT INTO qb_1_1_CARIHAREKET (HAREKETTURKODU, FATURAID, STOKADI, STOKBIRIMKODU, MIKTAR, BFIYAT, "
    "KDVDAHIL, KDVORAN, ISKORAN1, ISKORAN2, ISKORAN3, ISKORAN4, ISKORAN5, TEVKIFATKULLAN, "
    "TEVKIFATPAYORAN, TEVKIFATPAYDAORAN, ISLEMKODU, SILINDI) VALUES (3, :F, :AD, 'C62', :M, :P, :KD, :K, "
    ":I1, :I2, 0, 0, 0, :TV, 5, 10, :IK, 0)";

// ---- the program's side ---------------------------------------------------------------------------

int satirEkle(int faturaId, int i) {
    const Girdi g = girdi(i);
    if (!FonkDB->fnk_ExecSQLx(QString::fromLatin1(kSatirEkle),
                              Params{{QStringLiteral("F"), faturaId},
                                     {QStringLiteral("AD"), QStringLiteral("Kalem %1").arg(i + 1)},
                                     {QStringLiteral("M"), g.miktar},
                                     {QStringLiteral("P"), g.fiyat},
                                     {QStringLiteral("KD"), g.kdvDahil},
                                     {QStringLiteral("K"), g.kdvOran},
                                     {QStringLiteral("I1"), g.isk1},
                                     {QStringLiteral("I2"), g.isk2},
                                     {QStringLiteral("TV"), g.tevkifat},
                                     {QStringLiteral("IK"), g.islemKodu}}))
        std::abort();
    return FonkDB->fnk_sqlKimlik();
}

// The program saving the invoice: each line stored, then its stored rule.
void programKaydet(int faturaId) {
    for (int i = 0; i < kKalemler; ++i)
        if (fonkKontrol->fnk_StokHarGuncelle(satirEkle(faturaId, i)) != 1)
            std::abort();
}

// ---- the hand-written side ------------------------------------------------------------------------

// Statements prepared once and reset before each run.
class Ham {
public:
    explicit Ham(const QString& file) {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            std::abort();
        platform::db::jet::registerTurkishText(m_db); // the file's text columns use the engine's collation
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~Ham() {
        for (auto& [sql, st] : m_st)
            sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    sqlite3_stmt* st(const std::string& sql) {
        sqlite3_stmt*& st = m_st[sql];
        if (st == nullptr && sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite: %s\n%s\n", sqlite3_errmsg(m_db), sql.c_str());
            std::abort();
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return st;
    }
    void calistir(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(m_db));
            std::abort();
        }
        sqlite3_reset(st);
    }
    void exec(const char* sql) { calistir(st(sql)); }
    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_st;
};

const std::string kL = "qb_1_1_CARIHAREKET";
const std::string kE = "qb_1_1_STKHAR_EKVERGI";
const std::string kKdv = "(1+IFNULL(KDVORAN,0)/100.0)";
const std::string kHaric =
    "CASE WHEN KDVDAHIL<>0 THEN IFNULL(BFIYAT,0)/" + kKdv + " ELSE IFNULL(BFIYAT,0) END";
const std::string kTevkifatVar = "TEVKIFATKULLAN<>0 AND TEVKIFATPAYORAN>0 AND TEVKIFATPAYDAORAN>0";
const std::string kEkVergi =
    "CASE WHEN HESAPLAMAKRITERI='oran' THEN VERGIMATRAHI*VERGIORAN1/100.0 WHEN HESAPLAMAKRITERI='miktar' "
    "THEN MATRAHMIKTAR*MATRAHBIRIMTUTAR WHEN HESAPLAMAKRITERI='tutar' THEN VERGITUTARI ELSE NULL END";

std::string iskonto() {
    const std::string p = "CALC_BFIYAT_KDVHARIC";
    std::string toplam;
    for (int i = 1; i <= 5; ++i) {
        const std::string kalan = toplam.empty() ? p : "(" + p + "-(" + toplam + "))";
        const std::string d = "(" + kalan + "*IFNULL(ISKORAN" + std::to_string(i) + ",0)/100.0)";
        toplam = toplam.empty() ? d : toplam + "+" + d;
    }
    return toplam;
}

// The price steps, before the additional taxes, on the rows `where` selects (?1 its id).
void hamFiyat(Ham& h, const std::string& where, int id) {
    const std::string u = "UPDATE " + kL + " SET ";
    for (const std::string& sql :
         {u + "CALC_BFIYAT_KDVHARIC=" + kHaric + ", CALC_BFIYAT_KDVDAHIL=(" + kHaric + ")*" + kKdv + where,
          u + "CALC_BRM_ISKTUTAR=" + iskonto() + where,
          u + "CALC_BFIYAT_KDVHARIC_ISKHARIC=CALC_BFIYAT_KDVHARIC-CALC_BRM_ISKTUTAR" + where,
          u +
              "CALC_VERGIMATRAHI=CALC_BFIYAT_KDVHARIC_ISKHARIC*IFNULL(MIKTAR,0), "
              "MATRAHAEKLENECEKVERGITUTARI=0, CALC_EKVERGITOPTUTAR=0" +
              where}) {
        sqlite3_stmt* st = h.st(sql);
        sqlite3_bind_int(st, 1, id);
        h.calistir(st);
    }
}

void hamVergiToplami(Ham& h, const std::string& where, int id, int kalemId, double vergi, double eklenen) {
    sqlite3_stmt* st = h.st("UPDATE " + kL +
                            " SET CALC_EKVERGITOPTUTAR=?3, MATRAHAEKLENECEKVERGITUTARI=?4, "
                            "CALC_VERGIMATRAHI=CALC_BFIYAT_KDVHARIC_ISKHARIC*IFNULL(MIKTAR,0)+?4" +
                            where + " AND CARIHAREKETID=?2");
    sqlite3_bind_int(st, 1, id);
    sqlite3_bind_int(st, 2, kalemId);
    sqlite3_bind_double(st, 3, vergi);
    sqlite3_bind_double(st, 4, eklenen);
    h.calistir(st);
}

// The VAT, withholding, totals and the two sides.
void hamToplam(Ham& h, const std::string& where, int id) {
    const std::string u = "UPDATE " + kL + " SET ";
    const std::string tevkifat = "CALC_TOPKDVTUTAR_BRUT*TEVKIFATPAYORAN/TEVKIFATPAYDAORAN";
    const std::string kdv = "CASE WHEN " + kTevkifatVar + " THEN CALC_TOPKDVTUTAR_BRUT-" + tevkifat +
                            " ELSE CALC_TOPKDVTUTAR_BRUT END";
    const std::string isk = "CALC_BRM_ISKTUTAR*IFNULL(MIKTAR,0)";
    const auto yan = [](int k, const std::string& v) {
        return "CASE WHEN ISLEMKODU=" + std::to_string(k) + " THEN " + v + " ELSE 0 END";
    };
    std::string yanlar;
    const std::pair<const char*, const char*> ciftler[] = {
        {"CALC_CIKANSTOKMIK", "CALC_GIRENSTOKMIK"},
        {"CALC_CIKANSTOKTUTAR", "CALC_GIRENSTOKTUTAR"},
        {"CALC_CIKANSTOKTUTAR_KDVSIZ", "CALC_GIRENSTOKTUTAR_KDVSIZ"},
        {"CALC_CIKAN_KDVTUTAR", "CALC_GIREN_KDVTUTAR"},
        {"CALC_CIKAN_TOPISK", "CALC_GIREN_TOPISK"},
        {"BORC", "ALACAK"}};
    const std::string degerler[] = {"IFNULL(MIKTAR,0)", "CALC_TOPFIYAT_KDVDAHIL", "CALC_TOPFIYAT_KDVHARIC",
                                    "CALC_TOPKDVTUTAR", "CALC_TOPISKONTOTUTAR",   "CALC_TOPFIYAT_KDVDAHIL"};
    for (int i = 0; i < 6; ++i)
        yanlar += std::string(ciftler[i].first) + "=" + yan(0, degerler[i]) + ", " + ciftler[i].second + "=" +
                  yan(1, degerler[i]) + ", ";
    for (const std::string& sql :
         {u + "CALC_TOPKDVTUTAR_BRUT=CALC_VERGIMATRAHI*IFNULL(KDVORAN,0)/100.0" + where,
          u + "CALC_TOPTEVKIFATTUTAR=CASE WHEN " + kTevkifatVar + " THEN " + tevkifat +
              " ELSE 0 END, KDVTUTAR=" + kdv + ", CALC_TOPKDVTUTAR=" + kdv + where,
          u +
              "CALC_ARATOPLAM=CALC_BFIYAT_KDVHARIC*IFNULL(MIKTAR,0), "
              "CALC_TOPFIYAT_KDVHARIC=CALC_VERGIMATRAHI, "
              "CALC_TOPFIYAT_KDVDAHIL=CALC_VERGIMATRAHI+CALC_TOPKDVTUTAR+(CALC_EKVERGITOPTUTAR-"
              "MATRAHAEKLENECEKVERGITUTARI), CALC_TOP_KALEMISK=" +
              isk + ", CALC_TOPISKONTOTUTAR=" + isk + ", CALC_TOP_GENELISK=0" + where,
          u + yanlar + "TUTAR=CALC_TOPFIYAT_KDVDAHIL" + where}) {
        sqlite3_stmt* st = h.st(sql);
        sqlite3_bind_int(st, 1, id);
        h.calistir(st);
    }
}

void hamVergiHesabi(Ham& h, const std::string& kosul, int id) {
    sqlite3_stmt* st = h.st("UPDATE " + kE + " SET VERGITUTARI=" + kEkVergi +
                            ", MATRAHAEKLENECEKVERGITUTARI=CASE WHEN MATRAHAEKLE<>0 THEN " + kEkVergi +
                            " ELSE 0 END WHERE SILINDI=0 AND " + kosul);
    sqlite3_bind_int(st, 1, id);
    h.calistir(st);
}

// The stored rule of one line, hand-written.
void hamKalem(Ham& h, int kalemId) {
    const std::string where = " WHERE SILINDI=0 AND CARIHAREKETID=?1";
    h.exec("BEGIN");
    hamFiyat(h, where, kalemId);
    sqlite3_stmt* oku =
        h.st("SELECT FATURAID, HAREKETTURKODU, CALC_VERGIMATRAHI, MIKTAR, STOKBIRIMKODU FROM " + kL + where);
    sqlite3_bind_int(oku, 1, kalemId);
    int fatura = 0, tur = 0;
    double matrah = 0, miktar = 0;
    std::string birim;
    if (sqlite3_step(oku) == SQLITE_ROW) {
        fatura = sqlite3_column_int(oku, 0);
        tur = sqlite3_column_int(oku, 1);
        matrah = sqlite3_column_double(oku, 2);
        miktar = sqlite3_column_double(oku, 3);
        if (const unsigned char* t = sqlite3_column_text(oku, 4))
            birim = reinterpret_cast<const char*>(t);
    }
    sqlite3_reset(oku); // a read left on its row would keep the file's read lock
    sqlite3_stmt* taban =
        h.st("UPDATE " + kE +
             " SET VERGIMATRAHI=?1, MATRAHMIKTAR=?2, MIKTARBIRIMKODU=?3 WHERE BAGLI_FATURAID=?4 "
             "AND BAGLI_HAREKETID=?5 AND HAREKETTURKODU=?6");
    sqlite3_bind_double(taban, 1, matrah);
    sqlite3_bind_double(taban, 2, miktar);
    sqlite3_bind_text(taban, 3, birim.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(taban, 4, fatura);
    sqlite3_bind_int(taban, 5, kalemId);
    sqlite3_bind_int(taban, 6, tur);
    h.calistir(taban);
    hamVergiHesabi(h, "BAGLI_HAREKETID=?1", kalemId);
    sqlite3_stmt* top =
        h.st("SELECT BAGLI_HAREKETID, SUM(VERGITUTARI), SUM(MATRAHAEKLENECEKVERGITUTARI) FROM " + kE +
             " WHERE SILINDI=0 AND BAGLI_HAREKETID=?1 GROUP BY BAGLI_HAREKETID");
    sqlite3_bind_int(top, 1, kalemId);
    double vergi = 0, eklenen = 0;
    if (sqlite3_step(top) == SQLITE_ROW) {
        vergi = sqlite3_column_double(top, 1);
        eklenen = sqlite3_column_double(top, 2);
    }
    sqlite3_reset(top);
    hamVergiToplami(h, where, kalemId, kalemId, vergi, eklenen);
    hamToplam(h, where, kalemId);
    h.exec("COMMIT");
}

void hamKaydet(Ham& h, int faturaId) {
    for (int i = 0; i < kKalemler; ++i) {
        const Girdi g = girdi(i);
        sqlite3_stmt* st =
            h.st("INSERT INTO qb_1_1_CARIHAREKET (HAREKETTURKODU, FATURAID, STOKADI, STOKBIRIMKODU, MIKTAR, "
                 "BFIYAT, "
                 "KDVDAHIL, KDVORAN, ISKORAN1, ISKORAN2, ISKORAN3, ISKORAN4, ISKORAN5, TEVKIFATKULLAN, "
                 "TEVKIFATPAYORAN, TEVKIFATPAYDAORAN, ISLEMKODU, SILINDI) VALUES (3, ?1, ?2, 'C62', ?3, ?4, "
                 "?5, ?6, "
                 "?7, ?8, 0, 0, 0, ?9, 5, 10, ?10, 0)");
        const QByteArray ad = QStringLiteral("Kalem %1").arg(i + 1).toUtf8();
        sqlite3_bind_int(st, 1, faturaId);
        sqlite3_bind_text(st, 2, ad.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, g.miktar);
        sqlite3_bind_double(st, 4, g.fiyat);
        sqlite3_bind_int(st, 5, g.kdvDahil ? -1 : 0);
        sqlite3_bind_double(st, 6, g.kdvOran);
        sqlite3_bind_double(st, 7, g.isk1);
        sqlite3_bind_double(st, 8, g.isk2);
        sqlite3_bind_int(st, 9, g.tevkifat ? -1 : 0);
        sqlite3_bind_int(st, 10, g.islemKodu);
        h.calistir(st);
        hamKalem(h, static_cast<int>(sqlite3_last_insert_rowid(h.db())));
    }
}

// The stored rule of the whole invoice, hand-written.
void hamFatura(Ham& h, int faturaId) {
    const std::string where = " WHERE SILINDI=0 AND FATURAID<>0 AND FATURAID=?1";
    h.exec("BEGIN");
    hamFiyat(h, where, faturaId);
    const auto kalemden = [](const std::string& c, const std::string& bos) {
        return "(SELECT IFNULL(K." + c + "," + bos + ") FROM " + kL + " AS K WHERE K.CARIHAREKETID=" + kE +
               ".BAGLI_HAREKETID)";
    };
    sqlite3_stmt* taban = h.st("UPDATE " + kE + " SET VERGIMATRAHI=" + kalemden("CALC_VERGIMATRAHI", "0") +
                               ", MATRAHMIKTAR=" + kalemden("MIKTAR", "0") +
                               ", MIKTARBIRIMKODU=" + kalemden("STOKBIRIMKODU", "''") +
                               " WHERE BAGLI_FATURAID=?1 AND EXISTS (SELECT K.CARIHAREKETID FROM " + kL +
                               " AS K WHERE K.CARIHAREKETID=" + kE + ".BAGLI_HAREKETID)");
    sqlite3_bind_int(taban, 1, faturaId);
    h.calistir(taban);
    hamVergiHesabi(h, "BAGLI_FATURAID=?1", faturaId);
    sqlite3_stmt* top =
        h.st("SELECT BAGLI_HAREKETID, SUM(VERGITUTARI), SUM(MATRAHAEKLENECEKVERGITUTARI) FROM " + kE +
             " WHERE SILINDI=0 AND BAGLI_FATURAID=?1 GROUP BY BAGLI_HAREKETID ORDER BY BAGLI_HAREKETID");
    sqlite3_bind_int(top, 1, faturaId);
    std::vector<std::tuple<int, double, double>> toplamlar;
    while (sqlite3_step(top) == SQLITE_ROW)
        toplamlar.emplace_back(sqlite3_column_int(top, 0), sqlite3_column_double(top, 1),
                               sqlite3_column_double(top, 2));
    sqlite3_reset(top);
    for (const auto& [kalem, vergi, eklenen] : toplamlar)
        hamVergiToplami(h, where, faturaId, kalem, vergi, eklenen);
    hamToplam(h, where, faturaId);
    h.exec("COMMIT");
}

// ---- the data between runs ------------------------------------------------------------------------

void satirlariSil(int faturaId) {
    platform::db::Connection& c = *frmData->Bagla_AdoMainConnect;
    const Params p{{QStringLiteral("F"), faturaId}};
    c.execute(QStringLiteral("DELETE FROM qb_1_1_STKHAR_EKVERGI WHERE BAGLI_FATURAID = :F"), p);
    c.execute(QStringLiteral("DELETE FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F"), p);
}

// An additional tax of each kind on every tenth line of the invoice.
void vergilerEkle(int faturaId) {
    platform::db::Connection& c = *frmData->Bagla_AdoMainConnect;
    const platform::db::RecordSet rows = c.executeQuery(
        QStringLiteral("SELECT CARIHAREKETID FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F ORDER BY "
                       "CARIHAREKETID"),
        Params{{QStringLiteral("F"), faturaId}});
    c.beginTransaction();
    for (int i = 0; i < rows.rowCount(); i += 10) {
        const int kalem = rows.value(i, QStringLiteral("CARIHAREKETID")).toInt();
        for (const char* kriter : {"oran", "miktar", "tutar"})
            c.execute(
                QStringLiteral("INSERT INTO qb_1_1_STKHAR_EKVERGI (BAGLI_FATURAID, BAGLI_HAREKETID, "
                               "HAREKETTURKODU, HESAPLAMAKRITERI, VERGIORAN1, MATRAHBIRIMTUTAR, "
                               "VERGITUTARI, MATRAHAEKLE, SILINDI) VALUES (:F, :K, 3, :KR, 10, 2, 7, :E, 0)"),
                Params{{QStringLiteral("F"), faturaId},
                       {QStringLiteral("K"), kalem},
                       {QStringLiteral("KR"), QString::fromLatin1(kriter)},
                       {QStringLiteral("E"), i % 20 == 0}});
    }
    c.commit();
}

// What both sides must agree on: the money of every line, and its count.
std::pair<int, double> toplam(int faturaId) {
    const platform::db::RecordSet r = frmData->Bagla_AdoMainConnect->executeQuery(
        QStringLiteral(
            "SELECT COUNT(*) AS N, SUM(CALC_TOPFIYAT_KDVDAHIL + CALC_TOPKDVTUTAR + CALC_ARATOPLAM + "
            "CALC_EKVERGITOPTUTAR + BORC + ALACAK) AS T FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F"),
        Params{{QStringLiteral("F"), faturaId}});
    return {r.value(0, QStringLiteral("N")).toInt(), r.value(0, QStringLiteral("T")).toDouble()};
}

bool ayni(std::pair<int, double> a, std::pair<int, double> b) {
    return a.first == kKalemler && a.first == b.first &&
           std::abs(a.second - b.second) <= 1e-9 * std::abs(b.second);
}

// The stored columns back to nothing, so a recompute has everything to write.
void hesaplariSil(int faturaId) {
    frmData->Bagla_AdoMainConnect->execute(
        QStringLiteral(
            "UPDATE qb_1_1_CARIHAREKET SET CALC_TOPFIYAT_KDVDAHIL = Null, CALC_TOPKDVTUTAR = Null, "
            "CALC_ARATOPLAM = Null, CALC_EKVERGITOPTUTAR = Null, BORC = Null, ALACAK = Null WHERE "
            "FATURAID = :F"),
        Params{{QStringLiteral("F"), faturaId}});
}

// Each iteration runs both sides from the same starting rows and checks they left the same totals.
void karsilastir(benchmark::State& state, int faturaId, const std::function<void()>& hazirla,
                 const std::function<void()>& programla, const std::function<void()>& elle, bool sureHedefi) {
    std::pair<int, double> a, b;
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the program and the hand-written statements disagree", programla, elle,
        [&] { return ayni(a, b); }, {hazirla, [&](bool program) { (program ? a : b) = toplam(faturaId); }});
    const double ratio = benchcompare::ratioCounters(state, m);
    state.counters["ratio_goal"] = 1.3;
    if (sureHedefi)
        state.counters["goal_ms"] = 100;
    state.counters["within_goal"] = ratio <= 1.3 && (!sureHedefi || m.program < 100) ? 1 : 0;
}

void BM_FaturaKaydet200(benchmark::State& state) {
    Oturum o;
    Ham ham(AktifDizin.dir_veri + DBConnInfo.dbFileName);
    karsilastir(
        state, o.faturaId, [&] { satirlariSil(o.faturaId); }, [&] { programKaydet(o.faturaId); },
        [&] { hamKaydet(ham, o.faturaId); }, false);
}

void BM_FaturaYenidenHesap200(benchmark::State& state) {
    Oturum o;
    programKaydet(o.faturaId);
    vergilerEkle(o.faturaId);
    Ham ham(AktifDizin.dir_veri + DBConnInfo.dbFileName);
    karsilastir(
        state, o.faturaId, [&] { hesaplariSil(o.faturaId); },
        [&] {
            if (fonkKontrol->fnk_StokHarGuncelle_FTR(o.faturaId) != 1)
                std::abort();
        },
        [&] { hamFatura(ham, o.faturaId); }, true);
}

BENCHMARK(BM_FaturaKaydet200)->Unit(benchmark::kMillisecond)->Iterations(11);
BENCHMARK(BM_FaturaYenidenHesap200)->Unit(benchmark::kMillisecond)->Iterations(31);

} // namespace

int main(int argc, char** argv) {
    return benchmain::runWithWidgets(argc, argv);
}
