// The first records of a company period, through the real query service on a period database made
// by the database check: what a new period gets, what a later start adds, and how a failure stops.

#include "shell/IlkKayitlar.h"

#include "data/common/SifreHash.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/StatementFaults.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using accountstest::kPrefix;
using platform::db::Params;

class IlkKayitlar : public accountstest::AccountsFixture {
protected:
    ilkkayitlar::Sonuc calistir() {
        // The lambda calls whatever the birimler member holds at run time, not a copy taken here.
        // So a test that reassigns birimler, as the failure walk does, changes what the run calls.
        return ilkkayitlar::ilkKayitlariEkle(*FonkDB, [this] { birimler(); });
    }

    // Rows of a period table as "col=value|col=value", in key order.
    QStringList satirlar(const QString& tablo, const QStringList& kolonlar, const QString& sira) {
        // tablo is pasted before ORDER BY, so it may carry a WHERE clause, as the currency-code
        // test's account query does.
        const auto rs = sql(QStringLiteral("SELECT ") + kolonlar.join(QLatin1Char(',')) +
                            QStringLiteral(" FROM ") + kPrefix + tablo + QStringLiteral(" ORDER BY ") + sira);
        QStringList out;
        for (int r = 0; r < rs.rows.size(); ++r) {
            QStringList cells;
            for (const QString& k : kolonlar) {
                const QVariant v = rs.value(r, k);
                // Bools print as "1" or "0" and nulls as empty text; for example, "ÖRNEK
                // PERSONEL|1||0|..." has no tax number.
                cells << (v.typeId() == QMetaType::Bool ? QString::number(v.toBool()) : v.toString());
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QStringList paraBirimleri() {
        return satirlar(QStringLiteral("DVZ_PARABIRIMLIST"),
                        {"PARABIRIMID", "ADI", "SIMGE", "AKTIF", "VARSAYILAN", "SILINDI"},
                        QStringLiteral("PBID"));
    }
    // Physically empties period tables, so one test can start a period again.
    void bosalt(const QStringList& tablolar) {
        // Uses DELETE rather than the SILINDI flag, because the seeding still counts a row flagged
        // as deleted.
        for (const QString& t : tablolar)
            exec(QStringLiteral("DELETE FROM ") + kPrefix + t);
    }
    int sayi(const QString& tabloVeKosul) {
        // tabloVeKosul may end in a WHERE clause, and the count comes back under the alias N.
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM ") + kPrefix + tabloVeKosul)
            .value(0, "N")
            .toInt();
    }

    // Rule 13 stands in here for the settings form (its own tests are the form's): called once, last.
    std::function<void()> birimler = [this] {
        // Counts calls and records how many currency rows exist at that moment. A count of 5 shows
        // the step ran after the currency rule.
        ++birimCagrisi;
        paraBirimiBirimlerden = sayi(QStringLiteral("DVZ_PARABIRIMLIST"));
    };
    int birimCagrisi = 0;
    int paraBirimiBirimlerden = -1;
};

// Rule numbers a new period reports as added; the stock-unit step is not among them.
const QList<int> kTumKurallar{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
// Seed tables in the order their counts are compared. The tests empty them so a period can be
// seeded again.
const QStringList kSeedTablolari{"CHKART", "STOKKART", "KASABANKATANIM", "DEPOTANIM", "DVZ_PARABIRIMLIST"};

TEST_F(IlkKayitlar, ANewPeriodGetsEveryKindWithItsValues) {
    const auto sonuc = calistir();
    EXPECT_TRUE(sonuc.tamam());
    EXPECT_TRUE(sonuc.hata.isEmpty());
    // All twelve rules, in rule order.
    EXPECT_EQ(sonuc.eklenenKurallar, kTumKurallar);

    // Five accounts. The income/expense account and the cashier have no currency, and only the
    // cashier is retail with cashier mode on.
    EXPECT_EQ(satirlar(QStringLiteral("CHKART"),
                       {"UNVAN", "CARIHESAPTURID", "VERGINO", "DEVIRCARIHESABI", "PERAKENDECARI",
                        "KASIYER_MODUACIK", "KASIYER_USERNAME", "KASIYER_PASSWORD", "PARABIRIMID", "SILINDI"},
                       QStringLiteral("CARIID")),
              (QStringList{
                  "ÖRNEK CARİ|0|1111111111|0|0|0|||TRY|0",
                  "DEVİR CARİ HESABI|0||1|0|0|||TRY|0",
                  "ÖRNEK PERSONEL|1||0|0|0|||TRY|0",
                  "GELİR/GİDER HESABI|3||0|0|0||||0",
                  "PERAKENDE KASİYER |1||0|1|1||||0",
              }));
    // Eight income/expense items of type 5, the first with operation code 0 and the rest 1, then
    // one ordinary stock card with VAT 18 and unit ADET.
    EXPECT_EQ(satirlar(QStringLiteral("STOKKART"),
                       {"STOKADI", "STOKTURKODU", "DEFAULT_ISLEMKODU", "KDVORAN", "STOKBIRIM",
                        "STOKBIRIMKODU", "SILINDI"},
                       QStringLiteral("STOKID")),
              (QStringList{
                  "MUHTELİF GELİRLER|5|0||||0",
                  "MUHTELİF GİDERLER|5|1||||0",
                  "ELEKTRİK GİDERİ|5|1||||0",
                  "İNTERNET GİDERİ|5|1||||0",
                  "TELEFON GİDERİ|5|1||||0",
                  "SU GİDERİ|5|1||||0",
                  "YAKIT GİDERİ|5|1||||0",
                  "SGK GİDERİ|5|1||||0",
                  "YENİ STOK KARTI|0||18|ADET|C62|0",
              }));
    EXPECT_EQ(satirlar(QStringLiteral("KASABANKATANIM"), {"KASABANKAADI", "KASABANKATURU", "SILINDI"},
                       QStringLiteral("KASABANKAID")),
              (QStringList{"MERKEZ KASA|1|0", "YENİ BANKA|2|0", "POS HESABI|3|0"}));
    EXPECT_EQ(satirlar(QStringLiteral("DEPOTANIM"), {"DEPOADI", "SILINDI"}, QStringLiteral("DEPOID")),
              (QStringList{"MERKEZ DEPO|0"}));
    // The session currency, TRY here, comes first and is the only default.
    EXPECT_EQ(paraBirimleri(), (QStringList{
                                   "TRY|Türk Lirası|₺|1|1|0",
                                   "USD|Amerikan Doları|$|1|0|0",
                                   "EUR|Euro|€|1|0|0",
                                   "SUR|Rus Rublesi||1|0|0",
                                   "SAR|S.Arabistan Riyali||1|0|0",
                               }));
    // The stock units come last, after every seed table.
    EXPECT_EQ(birimCagrisi, 1);
    EXPECT_EQ(paraBirimiBirimlerden, 5);
    // A successful run shows no dialog.
    EXPECT_TRUE(dialogs.records.isEmpty());
}

TEST_F(IlkKayitlar, ASecondRunAddsNothing) {
    ASSERT_TRUE(calistir().tamam());
    QList<int> once;
    for (const QString& t : kSeedTablolari)
        once << sayi(t);
    // A new period holds 5 accounts, 9 stock cards, 3 cash/bank entries, 1 depot and 5 currencies.
    EXPECT_EQ(once, (QList<int>{5, 9, 3, 1, 5}));

    const auto sonuc = calistir();
    EXPECT_TRUE(sonuc.tamam());
    // No rule adds anything on the second run, and every count stays the same, yet the unit step
    // is still called.
    EXPECT_TRUE(sonuc.eklenenKurallar.isEmpty());
    QList<int> sonra;
    for (const QString& t : kSeedTablolari)
        sonra << sayi(t);
    EXPECT_EQ(sonra, once);
    EXPECT_EQ(birimCagrisi, 2); // the settings form fills its list at every run
}

// Each kind is tested on its own: what a period already holds decides what comes back.
TEST_F(IlkKayitlar, EachKindIsTestedOnItsOwn) {
    // One scenario: whether the period is seeded first, the change made to it, and the rules the
    // next run must report.
    struct Durum {
        const char* ad;
        bool oncedenEkli; // the period was seeded once before the change
        std::function<void()> degistir;
        QList<int> eklenen;
        const char* sonraBirTane = nullptr; // rows that must count one after the run
    };
    // Builds a change that flags rows as deleted. The text follows "UPDATE " and the prefix, so it
    // carries its own SET and WHERE.
    const auto sil = [this](const char* tabloVeKosul) {
        return [this, tabloVeKosul] {
            exec(QStringLiteral("UPDATE ") + kPrefix + QString::fromUtf8(tabloVeKosul));
        };
    };
    const QList<Durum> durumlar{
        {"a deleted cash box still counts",
         true,
         sil("KASABANKATANIM SET SILINDI=True WHERE KASABANKATURU=1"),
         {}},
        {"a deleted sample account while another ordinary one lives",
         true,
         sil("CHKART SET SILINDI=True WHERE UNVAN='ÖRNEK CARİ'"),
         {}},
        {"every ordinary account deleted",
         true,
         sil("CHKART SET SILINDI=True WHERE CARIHESAPTURID=0"),
         {1, 2},
         "CHKART WHERE UNVAN='ÖRNEK CARİ' AND SILINDI=False"},
        {"every income/expense item deleted",
         true,
         sil("STOKKART SET SILINDI=True WHERE STOKTURKODU=5"),
         {6}},
        {"the currencies deleted", true, sil("DVZ_PARABIRIMLIST SET SILINDI=True"), {12}},
        {"only the retail cashier is staff",
         false,
         [this] {
             // A new period whose only account is a type-1 retail cashier. Rules 3 and 5 are
             // skipped, so this one card satisfies both the staff-card test and the cashier test.
             addCari(QStringLiteral("KASA 1"), {}, QStringLiteral("TRY"),
                     Params{{"CARIHESAPTURID", 1}, {"PERAKENDECARI", true}});
         },
         {1, 2, 4, 6, 7, 8, 9, 10, 11, 12}},
        {"a staff card but no cashier",
         false,
         [this] {
             // A plain type-1 card satisfies rule 3 only, so the cashier rule 5 still adds its
             // row.
             addCari(QStringLiteral("AHMET"), {}, QStringLiteral("TRY"), Params{{"CARIHESAPTURID", 1}});
         },
         {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // Every case starts from empty seed tables, so no case depends on the one before it.
        bosalt(kSeedTablolari);
        if (d.oncedenEkli) {
            ASSERT_TRUE(calistir().tamam());
        }
        d.degistir();
        const auto sonuc = calistir();
        EXPECT_TRUE(sonuc.tamam());
        EXPECT_EQ(sonuc.eklenenKurallar, d.eklenen);
        if (d.sonraBirTane != nullptr) {
            EXPECT_EQ(sayi(QString::fromUtf8(d.sonraBirTane)), 1);
        }
    }
}

// Tables whose columns have no defaults, as a file of an earlier build may have them: the rows
// still carry the flags their tests read, so the next start adds nothing.
TEST_F(IlkKayitlar, TheFlagsTheTestsReadAreWrittenWhereColumnsHaveNoDefault) {
    // The schema source gives each seed table's column names and types, from which the tables are
    // rebuilt without defaults.
    const schemasource::Source source =
        schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt"));
    for (const QString& ad : kSeedTablolari) {
        const QString tablo = verikurulum::asciiUpper(kPrefix + ad);
        conn().execute(QStringLiteral("DROP TABLE ") + tablo);
        // An empty default for every added column, so no column gets one.
        conn().execute(verikurulum::createTableSql(tablo));
        for (const schemasource::Table& t : source.tables)
            if (t.name.compare(ad, Qt::CaseInsensitive) == 0)
                for (const schemasource::Column& c : t.columns)
                    conn().execute(
                        verikurulum::addColumnSql(tablo, c.name, c.type, QString(), DBConnInfo.Db_Type));
    }
    // With the tables empty, every rule adds its rows.
    ASSERT_EQ(calistir().eklenenKurallar, kTumKurallar);
    // Every seeded row has SILINDI set, and every stock card has its type code, so the second
    // run's tests find them and add nothing.
    for (const QString& t : kSeedTablolari)
        EXPECT_EQ(sayi(t + QStringLiteral(" WHERE SILINDI IS NULL")), 0) << t.toStdString();
    EXPECT_EQ(sayi(QStringLiteral("STOKKART WHERE STOKTURKODU IS NULL")), 0);
    EXPECT_TRUE(calistir().eklenenKurallar.isEmpty());
}

TEST_F(IlkKayitlar, TheSessionCurrencyComesFirstAsTheDefaultWithItsOwnName) {
    // USD and SAR come first as the default, then the rest of the list in its own order. GBP is
    // outside the list, so it is named by its own code with no symbol, and the list adds TRY, USD,
    // EUR and SUR, which keeps five rows and leaves out SAR.
    const QList<std::pair<QString, QStringList>> durumlar{
        {"USD",
         {"USD|Amerikan Doları|$|1|1|0", "TRY|Türk Lirası|₺|1|0|0", "EUR|Euro|€|1|0|0",
          "SUR|Rus Rublesi||1|0|0", "SAR|S.Arabistan Riyali||1|0|0"}},
        {"SAR",
         {"SAR|S.Arabistan Riyali||1|1|0", "TRY|Türk Lirası|₺|1|0|0", "USD|Amerikan Doları|$|1|0|0",
          "EUR|Euro|€|1|0|0", "SUR|Rus Rublesi||1|0|0"}},
        // A code outside the list is named by itself; the list then gives four more.
        {"GBP",
         {"GBP|GBP||1|1|0", "TRY|Türk Lirası|₺|1|0|0", "USD|Amerikan Doları|$|1|0|0", "EUR|Euro|€|1|0|0",
          "SUR|Rus Rublesi||1|0|0"}},
    };
    for (const auto& [kod, beklenen] : durumlar) {
        SCOPED_TRACE(kod.toStdString());
        // Empties the accounts too, so the three ordinary and staff cards are made again with the
        // new code.
        bosalt({"CHKART", "DVZ_PARABIRIMLIST"});
        ProgramInfo.paraBirimInfo.ParaBirimID = kod;
        ASSERT_TRUE(calistir().tamam());
        EXPECT_EQ(paraBirimleri(), beklenen);
        // ÖRNEK CARİ, DEVİR CARİ HESABI and ÖRNEK PERSONEL all take the session currency.
        EXPECT_EQ(satirlar(QStringLiteral("CHKART WHERE CARIHESAPTURID IN (0,1) AND PERAKENDECARI=False"),
                           {"PARABIRIMID"}, QStringLiteral("CARIID")),
                  (QStringList{kod, kod, kod}));
    }
}

TEST_F(IlkKayitlar, TheCashierGetsTheInstallationLoginWithThePasswordAsAVerifier) {
    // The installation's cashier login goes onto the single retail card.
    testenv::setKurulum(kurulum::KasiyerKullaniciAdi, QStringLiteral("kasa1"));
    testenv::setKurulum(kurulum::KasiyerSifresi, QStringLiteral("Gizli-42"));
    ASSERT_TRUE(calistir().tamam());
    const auto rs = sql(QStringLiteral("SELECT KASIYER_USERNAME, KASIYER_PASSWORD FROM ") + kPrefix +
                        QStringLiteral("CHKART WHERE PERAKENDECARI=True"));
    ASSERT_EQ(rs.rows.size(), 1);
    EXPECT_EQ(rs.value(0, "KASIYER_USERNAME").toString(), QStringLiteral("kasa1"));
    const QString saklanan = rs.value(0, "KASIYER_PASSWORD").toString();
    // The stored text is a password hash that accepts the exact password and refuses one that
    // differs only in case.
    EXPECT_FALSE(saklanan.contains(QStringLiteral("Gizli-42")));
    EXPECT_TRUE(sifrehash::isPasswordHash(saklanan));
    EXPECT_TRUE(sifrehash::verifyPassword(QStringLiteral("Gizli-42"), saklanan));
    EXPECT_FALSE(sifrehash::verifyPassword(QStringLiteral("gizli-42"), saklanan));
}

// A failure at any statement of the run: the rules before it are whole, the failing one left no
// row, the ones after it did not run, and the failure was shown once (the test query's by the
// error dialog, an insert's through the outcome).
TEST_F(IlkKayitlar, AFailureAnywhereStopsTheRestAndLeavesNoHalfRule) {
    // What each rule adds to a new period.
    const QList<std::pair<QString, int>> kurallar{
        {"CHKART WHERE UNVAN='ÖRNEK CARİ'", 1},
        {"CHKART WHERE UNVAN='DEVİR CARİ HESABI'", 1},
        {"CHKART WHERE UNVAN='ÖRNEK PERSONEL'", 1},
        {"CHKART WHERE UNVAN='GELİR/GİDER HESABI'", 1},
        {"CHKART WHERE UNVAN='PERAKENDE KASİYER '", 1},
        {"STOKKART WHERE STOKTURKODU=5", 8},
        {"KASABANKATANIM WHERE KASABANKATURU=1", 1},
        {"KASABANKATANIM WHERE KASABANKATURU=2", 1},
        {"KASABANKATANIM WHERE KASABANKATURU=3", 1},
        {"STOKKART WHERE STOKTURKODU=0", 1},
        {"DEPOTANIM", 1},
        {"DVZ_PARABIRIMLIST", 5},
    };
    // A unit step that sends no SQL, so statement n always falls inside one of the twelve rules.
    birimler = [this] { ++birimCagrisi; }; // no statement of its own: the walk counts the rules'
    int testHatasi = 0;
    int eklemeHatasi = 0;
    // Fails the nth statement of each run for n = 1, 2, and so on, until a run completes with no
    // statement failed, so every statement of the run is failed once.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        bosalt(kSeedTablolari);
        dialogs.records.clear();
        birimCagrisi = 0;
        testenv::failNthStatement(n);
        const auto sonuc = calistir();
        // Switched off right after the run, so the checks' own queries are not failed.
        testenv::failNthStatement(0);
        if (sonuc.tamam()) {
            EXPECT_EQ(birimCagrisi, 1);
            break;
        }
        ASSERT_GE(sonuc.duranKural, 1);
        ASSERT_LE(sonuc.duranKural, 12);
        // Entry k is rule k+1. For example, a stop at rule 6 leaves one row from each of rules 1
        // to 5, and no type-5 stock card or anything after it.
        for (int k = 0; k < kurallar.size(); ++k)
            EXPECT_EQ(sayi(kurallar[k].first), k + 1 < sonuc.duranKural ? kurallar[k].second : 0)
                << "rule " << k + 1 << " after a stop at rule " << sonuc.duranKural;
        EXPECT_EQ(sonuc.eklenenKurallar.size(), sonuc.duranKural - 1);
        EXPECT_EQ(birimCagrisi, 0);
        // No transaction is left open after a failure.
        EXPECT_EQ(conn().transactionDepth(), 0);
        // An empty hata means a rule's test query failed, which the one error dialog showed.
        // Otherwise an insert failed, and hata says so without a dialog.
        if (sonuc.hata.isEmpty()) {
            ++testHatasi;
            EXPECT_EQ(dialogs.records.size(), 1);
        } else {
            ++eklemeHatasi;
            EXPECT_TRUE(dialogs.records.isEmpty());
            EXPECT_TRUE(sonuc.hata.contains(QStringLiteral("Dönemin ilk kayıtları eklenemedi")))
                << sonuc.hata.toStdString();
        }
        // Stops the loop if the run never completes.
        ASSERT_LT(n, 1000) << "the run never completed";
    }
    // Each of the twelve rules has a test query, so at least twelve stops come from test queries.
    EXPECT_GE(testHatasi, 12);
    EXPECT_GT(eklemeHatasi, 0);
}

// On SQL Server each rule first takes the seeds' lock inside its transaction; this test database
// speaks no T-SQL and refuses it, which stops the run before anything is read or written.
TEST_F(IlkKayitlar, OnSqlServerEachRuleTakesTheSeedsLockBeforeItsTest) {
    QStringList giden;
    // Records each SQL text before the connection runs it. The handler holds giden by reference,
    // so it is disconnected before giden goes out of scope.
    const auto baglanti = QObject::connect(&conn(), &platform::db::Connection::willExecute,
                                           [&giden](const QString& sql) { giden << sql; });
    const QString tur = DBConnInfo.Db_Type;
    // Poses as SQL Server for one run only, and restores the type before any assertion can end the
    // test early.
    DBConnInfo.Db_Type = QStringLiteral("msSQL");
    const auto sonuc = calistir();
    DBConnInfo.Db_Type = tur;
    QObject::disconnect(baglanti);

    ASSERT_FALSE(giden.isEmpty());
    // The first statement sent is the lock, and no test query containing TOP 1 is sent at all.
    EXPECT_TRUE(giden[0].contains(QStringLiteral("sp_getapplock"))) << giden[0].toStdString();
    EXPECT_EQ(giden.filter(QStringLiteral("TOP 1")), QStringList()) << "no test query before the lock";
    // The refused lock stops rule 1, so nothing is added, no transaction is left open, and the
    // unit step is never reached.
    EXPECT_EQ(sonuc.duranKural, 1);
    EXPECT_TRUE(sonuc.eklenenKurallar.isEmpty());
    EXPECT_EQ(sayi(QStringLiteral("CHKART")), 0);
    EXPECT_EQ(conn().transactionDepth(), 0);
    EXPECT_EQ(birimCagrisi, 0);
}

TEST_F(IlkKayitlar, WithoutTheSettingsFormTheRunSaysTheUnitsAreMissing) {
    // An empty function for the unit step. All twelve rules still add their rows, then the run
    // stops at the unit rule with a message.
    const auto sonuc = ilkkayitlar::ilkKayitlariEkle(*FonkDB, {});
    EXPECT_EQ(sonuc.duranKural, ilkkayitlar::kStokBirimKurali);
    EXPECT_EQ(sonuc.eklenenKurallar, kTumKurallar);
    EXPECT_TRUE(sonuc.hata.contains(QStringLiteral("Stok birimleri eklenmedi"))) << sonuc.hata.toStdString();
}

} // namespace
