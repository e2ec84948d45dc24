// The monthly report's statement through the real query on the Jet engine, its SQL Server text,
// and the year list.

#include "accounts/CariAylikRapor.h"
#include "tests/accounts/AccountsFixture.h"

#include <memory>

namespace {

using namespace accountstest;

// Unlike the CariArama fixture, this one adds no cards or movements of its own, so each test
// builds its rows first and then opens the report with ac.
class CariAylikRapor : public AccountsFixture {
protected:
    // Opens the report statement as the form does: through the translator and the main connection.
    std::unique_ptr<Query> ac(const cariaylik::Filtre& f) {
        // Returning the query in a unique_ptr lets the caller keep walking it with first, next and
        // locate. A failed open is only an EXPECT carrying the SQL text, so the caller's row-count
        // assertion still runs and reports.
        const carihareket::Statement st = cariaylik::raporSQL(f);
        auto q = std::make_unique<Query>();
        q->setConnection(&conn());
        q->setSql(st.sql);
        q->parameters() = st.params;
        EXPECT_TRUE(FonkDB->fnk_tblOPEN(q.get())) << q->sql().toStdString();
        return q;
    }
    // Reads the current record only, so callers move to a row with locate before reading its sums.
    static double d(const Query& q, const char* field) { return q.value(QLatin1String(field)).toDouble(); }
    // Every movement is set at 15:30, so only its date decides which year and which month column
    // it falls in.
    static QDateTime gun(int y, int m, int g) { return QDateTime(QDate(y, m, g), QTime(15, 30)); }
};

TEST_F(CariAylikRapor, MonthlyColumnsOverTwoYearsWithOldAndDeletedCards) {
    const int aktif = addCari(QStringLiteral("Ahmet Ltd"), QStringLiteral("C1"));
    const int silinmis = addCari(QStringLiteral("Zeki Silinmiş"), QStringLiteral("C2"), QStringLiteral("TRY"),
                                 Params{{QStringLiteral("SILINDI"), true}});
    const int eski = addCari(QStringLiteral("Mehmet Eski"), QStringLiteral("C3"), QStringLiteral("TRY"),
                             Params{{QStringLiteral("ESKICARI"), true}});
    // TRY debit is 100 in March plus 11 in December, 111 in all. TRY credit is 40 in March plus 3
    // in June, 43 in all. USD is listed on its own row, and the 1 January 2031 row belongs to the
    // next year only.
    addHareket({.cariId = aktif, .borc = 100, .tarih = gun(2030, 3, 5)});
    addHareket({.cariId = aktif, .alacak = 40, .tarih = gun(2030, 3, 20)});
    addHareket({.cariId = aktif, .borc = 7, .paraBirimi = QStringLiteral("USD"), .tarih = gun(2030, 3, 9)});
    addHareket({.cariId = aktif, .borc = 11, .tarih = gun(2030, 12, 31)});
    addHareket({.cariId = aktif, .borc = 500, .tarih = gun(2031, 1, 1)});
    // Types 3, 7 and 100 and the deleted row are all left out of the sums, which is why April's
    // debit stays 0.
    addHareket({.cariId = aktif, .borc = 1000, .tarih = gun(2030, 4, 1), .hareketTuru = 3});
    addHareket({.cariId = aktif, .borc = 1000, .tarih = gun(2030, 4, 1), .hareketTuru = 7});
    addHareket({.cariId = aktif, .borc = 1000, .tarih = gun(2030, 4, 1), .hareketTuru = 100});
    addHareket({.cariId = aktif, .borc = 1000, .tarih = gun(2030, 4, 1), .silindi = true});
    // Type 50 does count, and it gives June's credit of 3.
    addHareket({.cariId = aktif, .alacak = 3, .tarih = gun(2030, 6, 1), .hareketTuru = 50});
    // A deleted card is still listed when it has a movement that counts.
    addHareket({.cariId = silinmis, .alacak = 25, .tarih = gun(2030, 1, 15)});
    addHareket({.cariId = eski, .borc = 9, .tarih = gun(2030, 8, 2)});
    // A movement with no card (id 0) adds no row.
    addHareket({.cariId = 0, .borc = 1000, .tarih = gun(2030, 8, 2)});

    cariaylik::Filtre f;
    f.yil = 2030;
    const auto q = ac(f);
    // The 4 rows are Ahmet's TRY row, Ahmet's USD row, the old card and the deleted card.
    ASSERT_EQ(q->recordCount(), 4);

    // By title: Ahmet (TRY and USD), Mehmet, Zeki.
    struct Satir {
        QString unvan;
        QString pb;
    };
    QList<Satir> satirlar;
    for (q->first(); !q->eof(); q->next())
        satirlar.append({q->value(QStringLiteral("JNCR_UNVAN")).toString(),
                         q->value(QStringLiteral("PARABIRIMID")).toString()});
    ASSERT_EQ(satirlar.size(), 4);
    EXPECT_EQ(satirlar[0].unvan, QStringLiteral("Ahmet Ltd"));
    EXPECT_EQ(satirlar[2].unvan, QStringLiteral("Mehmet Eski"));
    EXPECT_EQ(satirlar[3].unvan, QStringLiteral("Zeki Silinmiş"));

    // locate finds the first TRY row, which is Ahmet's because Ahmet comes first by title.
    ASSERT_TRUE(q->locate(QStringLiteral("PARABIRIMID"), QStringLiteral("TRY")));
    EXPECT_EQ(q->value(QStringLiteral("JNCR_UNVAN")).toString(), QStringLiteral("Ahmet Ltd"));
    EXPECT_DOUBLE_EQ(d(*q, "HSB_TOPLAMBORC"), 111);
    EXPECT_DOUBLE_EQ(d(*q, "HSB_TOPLAMALACAK"), 43);
    // The balance is debit minus credit: 111 - 43 = 68.
    EXPECT_DOUBLE_EQ(d(*q, "HSB_KALANBAKIYE"), 68);
    EXPECT_DOUBLE_EQ(d(*q, "HSB_MART_BORC"), 100);
    EXPECT_DOUBLE_EQ(d(*q, "HSB_MART_ALACAK"), 40);
    EXPECT_DOUBLE_EQ(d(*q, "HSB_NISAN_BORC"), 0);
    EXPECT_DOUBLE_EQ(d(*q, "HSB_HAZIRAN_ALACAK"), 3);
    EXPECT_DOUBLE_EQ(d(*q, "HSB_ARALIK_BORC"), 11);
    EXPECT_DOUBLE_EQ(d(*q, "HSB_OCAK_BORC"), 0);
    // The year comes back as text.
    EXPECT_EQ(q->value(QStringLiteral("HSB_YIL")).toString(), QStringLiteral("2030"));
    EXPECT_EQ(q->value(QStringLiteral("JNCR_CHKODUTXT")).toString(), QStringLiteral("C1"));

    ASSERT_TRUE(q->locate(QStringLiteral("PARABIRIMID"), QStringLiteral("USD")));
    EXPECT_DOUBLE_EQ(d(*q, "HSB_MART_BORC"), 7);
    EXPECT_DOUBLE_EQ(d(*q, "HSB_MART_ALACAK"), 0);
    EXPECT_DOUBLE_EQ(d(*q, "HSB_TOPLAMBORC"), 7);

    ASSERT_TRUE(q->locate(QStringLiteral("CARIID"), silinmis));
    EXPECT_DOUBLE_EQ(d(*q, "HSB_OCAK_ALACAK"), 25);
    // A card with credit only gets a negative balance: 0 - 25.
    EXPECT_DOUBLE_EQ(d(*q, "HSB_KALANBAKIYE"), -25);

    // The next year holds only the 1 January movement.
    f.yil = 2031;
    const auto next = ac(f);
    ASSERT_EQ(next->recordCount(), 1);
    EXPECT_DOUBLE_EQ(d(*next, "HSB_OCAK_BORC"), 500);
    EXPECT_EQ(next->value(QStringLiteral("HSB_YIL")).toString(), QStringLiteral("2031"));
}

// With no text there are 3 rows: card a in TRY and EUR, and card b in TRY. Each case below narrows
// that set.
TEST_F(CariAylikRapor, CriteriaCurrencyAndGroupAreParameters) {
    const int a = addCari(QStringLiteral("Ali'nin Yeri"), QStringLiteral("K-1"), QStringLiteral("TRY"),
                          Params{{QStringLiteral("SEHIR1"), QStringLiteral("Bursa")},
                                 {QStringLiteral("VERGINO"), QStringLiteral("123")},
                                 {QStringLiteral("GRUP_ID1"), 4}});
    const int b = addCari(QStringLiteral("Veli"), QStringLiteral("K-2"), QStringLiteral("TRY"),
                          Params{{QStringLiteral("SEHIR1"), QStringLiteral("İzmir")}});
    addHareket({.cariId = a, .borc = 1, .tarih = gun(2031, 2, 1)});
    addHareket({.cariId = a, .borc = 2, .paraBirimi = QStringLiteral("EUR"), .tarih = gun(2031, 2, 1)});
    addHareket({.cariId = b, .borc = 3, .tarih = gun(2031, 2, 1)});

    struct Durum {
        const char* ad;
        cariaylik::Filtre f;
        int satir;
    };
    // Each case starts from year 2031 and changes only the fields its lambda sets.
    auto filtre = [](auto set) {
        cariaylik::Filtre f;
        f.yil = 2031;
        set(f);
        return f;
    };
    const Durum durumlar[] = {
        {"no text", filtre([](cariaylik::Filtre&) {}), 3},
        {"title with a quote", filtre([](cariaylik::Filtre& f) { f.aramaMetni = QStringLiteral("Ali'nin"); }),
         2},
        {"code, title off", filtre([](cariaylik::Filtre& f) {
             f.aramaMetni = QStringLiteral("K-2");
             f.cariAdi = false;
             f.cariKodu = true;
         }),
         1},
        {"title and city both hold", filtre([](cariaylik::Filtre& f) {
             // "Ali" matches the title, but the city is Bursa, and both must hold, so the result
             // is 0 rows.
             f.aramaMetni = QStringLiteral("Ali");
             f.sehir = true;
         }),
         0},
        {"tax number", filtre([](cariaylik::Filtre& f) {
             // "12" is a part of tax number 123, so both currency rows of card a match.
             f.aramaMetni = QStringLiteral("12");
             f.cariAdi = false;
             f.vergiNo = true;
         }),
         2},
        {"group", filtre([](cariaylik::Filtre& f) { f.grupID = 4; }), 2},
        {"currency", filtre([](cariaylik::Filtre& f) { f.paraBirimi = QStringLiteral("EUR"); }), 1},
        {"every currency", filtre([](cariaylik::Filtre& f) { f.paraBirimi = QStringLiteral("-"); }), 3},
    };
    // Each case opens a fresh query, and its row count is checked against the case.
    for (const Durum& c : durumlar) {
        const auto q = ac(c.f);
        EXPECT_EQ(q->recordCount(), c.satir) << c.ad;
        // Search text goes in as a parameter and is never written into the SQL, so the quote in
        // "Ali'nin" needs no escaping.
        EXPECT_FALSE(q->sql().contains(QStringLiteral("Ali"))) << c.ad;
    }
}

// Runs without the fixture or a database: it checks only the statement text and its translation by
// fnk_SQL_Suz.
TEST(CariAylikRaporSQL, TranslatedForBothEngines) {
    // The table prefix is set before raporSQL builds the text that uses it.
    SirketDonemTablePrefix = QStringLiteral("qb_1_1_");
    cariaylik::Filtre f;
    f.yil = 2031;
    const QString sql = cariaylik::raporSQL(f).sql;
    // The raw text carries # markers. For msSQL they become CASE WHEN … END, and for Access they
    // become IIF(…, …, …).
    EXPECT_TRUE(sql.contains(QStringLiteral(
        "( #CASE_WHEN  MONTH(tblCHar.TARIH)=1 #THEN SUM(tblCHar.Borc) #ELSE 0.0 #END )  AS  sum_Ocak_Borc")));

    const QString ms = TFonkDB::fnk_SQL_Suz(sql, QStringLiteral("msSQL"));
    EXPECT_FALSE(ms.contains(QLatin1Char('#')));
    EXPECT_FALSE(ms.contains(QStringLiteral("IIF")));
    EXPECT_TRUE(ms.contains(QStringLiteral(
        "( CASE WHEN  MONTH(tblCHar.TARIH)=1 THEN SUM(tblCHar.Borc) ELSE 0.0 END )  AS  sum_Ocak_Borc")));
    EXPECT_TRUE(ms.contains(QStringLiteral("( CASE WHEN  MONTH(tblCHar.TARIH)=12 THEN SUM(tblCHar.Alacak) "
                                           "ELSE 0.0 END )  AS  sum_ARALIK_Alacak")));
    EXPECT_TRUE(ms.contains(QStringLiteral("tblCHar.SILINDI<>1 and")));
    // The year filters rows through the :YIL parameter, yet it also appears as a literal string
    // column.
    EXPECT_TRUE(ms.contains(QStringLiteral("YEAR(tblCHar.TARIH)=:YIL")));
    EXPECT_TRUE(ms.contains(QStringLiteral("'2031' as hsb_YIL")));

    const QString jet = TFonkDB::fnk_SQL_Suz(sql, QStringLiteral("Access"));
    EXPECT_FALSE(jet.contains(QLatin1Char('#')));
    EXPECT_TRUE(jet.contains(QStringLiteral(
        "( IIF (  MONTH(tblCHar.TARIH)=2  ,  SUM(tblCHar.Alacak)  ,  0.0 ) )  AS  sum_Subat_Alacak")));
}

// The argument order is (current, oldest). When oldest is earlier, the list is current, next, then
// every year down to oldest. When oldest equals or exceeds current, the list is just current and
// next, e.g. (2023, 2035) gives 2023, 2024.
TEST(CariAylikRaporYil, CurrentNextThenEarlierDownToTheOldest) {
    using L = QList<int>;
    EXPECT_EQ(cariaylik::yilListesi(2031, 2028), (L{2031, 2032, 2030, 2029, 2028}));
    EXPECT_EQ(cariaylik::yilListesi(2023, 2023), (L{2023, 2024}));
    EXPECT_EQ(cariaylik::yilListesi(2023, 2035), (L{2023, 2024}));
    // The year is wrapped in quotes with a space before the closing one.
    EXPECT_EQ(cariaylik::islemYiliDegiskeni(2031), QStringLiteral("'2031 '"));
}

} // namespace
