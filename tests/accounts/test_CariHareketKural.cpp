// The posting rules on a real movement dataset, the transfer counter row, the soft delete with its
// stock row, card delete or retire and the title cascade, on the real schema.

#include "accounts/CariHareketKural.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/StatementFaults.h"

#include <QSet>

namespace {

using namespace carihareket;
using accountstest::AccountsFixture;
using accountstest::kSimdi;
using accountstest::Params;
using accountstest::Query;
using accountstest::RecordSet;

// yeniSatir opens the movement view on CARIHAREKETID=0, which matches nothing, then appends a row,
// so each rule acts on an unsaved row. The post helper reads the new key from the connection's
// lastInsertId after posting, and stored reads one column of the saved row back.
class CariHareketKural : public AccountsFixture {
protected:
    // The writer's dataset on no row, with a new row appended (as the movement entry opens it).
    std::unique_ptr<Query> yeniSatir() {
        auto q = std::make_unique<Query>();
        q->setObjectName(QStringLiteral("ADOHareketCH"));
        q->setConnection(&conn());
        q->setSql(
            QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE SILINDI<>#True AND CARIHAREKETID=0"));
        EXPECT_TRUE(FonkDB->fnk_tblOPEN(q.get()));
        q->append();
        return q;
    }
    int post(Query& q) {
        q.post();
        return conn().lastInsertId().toInt();
    }
    QVariant stored(int id, const char* column) {
        return row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id).value(0, column);
    }
};

// kural1_BorcAlacak writes TUTAR to BORC for ISLEMKODU 0 and to ALACAK for 1 and 2, keeps the sign
// (-3 stays -3), and clears the other side; the preset 999s show that both fields are overwritten.
// The grid rule works backwards: a positive debit wins ({30,12} gives code 0 with 30), otherwise
// the credit is taken and the debit zeroed ({-5,8} gives code 1 with 8). The opposite code is 1
// for 0, and 0 for 1 or 2.
TEST_F(CariHareketKural, DirectionGivesDebitOrCreditAndTheGridWorksBackwards) {
    struct Case {
        int islemKodu;
        double tutar;
        double borc, alacak;
    };
    for (const Case& c : {Case{0, 50, 50, 0}, Case{1, 50, 0, 50}, Case{2, 7.5, 0, 7.5}, Case{0, -3, -3, 0}}) {
        auto q = yeniSatir();
        q->setValue("ISLEMKODU", c.islemKodu);
        q->setValue("TUTAR", c.tutar);
        q->setValue("BORC", 999.0);
        q->setValue("ALACAK", 999.0);
        kural1_BorcAlacak(*q);
        EXPECT_DOUBLE_EQ(q->value("BORC").toDouble(), c.borc) << c.islemKodu << " " << c.tutar;
        EXPECT_DOUBLE_EQ(q->value("ALACAK").toDouble(), c.alacak) << c.islemKodu << " " << c.tutar;
    }

    struct GridCase {
        double borc, alacak;
        int islemKodu;
        double tutar, borcSonra, alacakSonra;
    };
    for (const GridCase& c :
         {GridCase{30, 12, 0, 30, 30, 0}, GridCase{0, 20, 1, 20, 0, 20}, GridCase{-5, 8, 1, 8, 0, 8}}) {
        auto q = yeniSatir();
        q->setValue("BORC", c.borc);
        q->setValue("ALACAK", c.alacak);
        kural1_GridBorcAlacak(*q);
        EXPECT_EQ(q->value("ISLEMKODU").toInt(), c.islemKodu) << c.borc << " " << c.alacak;
        EXPECT_DOUBLE_EQ(q->value("TUTAR").toDouble(), c.tutar) << c.borc << " " << c.alacak;
        EXPECT_DOUBLE_EQ(q->value("BORC").toDouble(), c.borcSonra) << c.borc << " " << c.alacak;
        EXPECT_DOUBLE_EQ(q->value("ALACAK").toDouble(), c.alacakSonra) << c.borc << " " << c.alacak;
    }

    EXPECT_EQ(kural1_KarsiIslemKodu(0), 1);
    EXPECT_EQ(kural1_KarsiIslemKodu(1), 0);
    EXPECT_EQ(kural1_KarsiIslemKodu(2), 0);
}

// kural2_EvrakNo only numbers an empty EVRAKNO, from one counter shared by both directions. After
// the counter row is set to prefix CH, count 41 and width 4, the next number is CH0042. The
// counter row is left at 42 and carries the year 2031.
TEST_F(CariHareketKural, AnEmptyDocumentIsNumberedFromTheSharedCounterOnly) {
    // No counter row yet: the first number, six digits.
    auto borc = yeniSatir();
    ASSERT_TRUE(kural2_EvrakNo(*borc));
    EXPECT_EQ(borc->value("EVRAKNO").toString(), "000001");

    // A number typed by the user stays and consumes nothing.
    auto elle = yeniSatir();
    elle->setValue("EVRAKNO", "A-17");
    ASSERT_TRUE(kural2_EvrakNo(*elle));
    EXPECT_EQ(elle->value("EVRAKNO").toString(), "A-17");

    // Debit and credit share the counter; its prefix and width come from the counter row.
    exec(QStringLiteral("UPDATE qb_1_1_KODLAR SET METIN=\"CH\", SAYI=41, KODHANESIUZUNLUK=4 "
                        "WHERE KODADI=\"CariHareketEvrakNo\""));
    auto alacak = yeniSatir();
    alacak->setValue("ISLEMKODU", 1);
    ASSERT_TRUE(kural2_EvrakNo(*alacak));
    EXPECT_EQ(alacak->value("EVRAKNO").toString(), "CH0042");
    const RecordSet counter =
        sql(QStringLiteral("SELECT * FROM qb_1_1_KODLAR WHERE KODADI=\"CariHareketEvrakNo\""));
    ASSERT_EQ(counter.rows.size(), 1);
    EXPECT_EQ(counter.value(0, "SAYI").toInt(), 42);
    EXPECT_EQ(counter.value(0, "YIL").toString(), "2031");
}

// Three new rows get three distinct references, and a second call on the same unsaved row keeps
// the reference already given.
TEST_F(CariHareketKural, AnEmptyReferenceGetsANewOneAndAGivenOneIsKept) {
    QSet<QString> seen;
    for (int i = 0; i < 3; ++i) {
        auto q = yeniSatir();
        kural3_RefNo(*q);
        const QString ref = q->value("REF_NO").toString();
        EXPECT_FALSE(ref.isEmpty());
        seen.insert(ref);
        kural3_RefNo(*q); // again before posting: the reference of new-record stays
        EXPECT_EQ(q->value("REF_NO").toString(), ref);
    }
    EXPECT_EQ(seen.size(), 3);
}

// The given title replaces whatever UNVAN the row already held.
TEST_F(CariHareketKural, TheCardsTitleIsCopiedToTheMovement) {
    auto q = yeniSatir();
    q->setValue("UNVAN", "ESKİ");
    kural4_Unvan(*q, "YENİ ÜNVAN");
    EXPECT_EQ(q->value("UNVAN").toString(), "YENİ ÜNVAN");
}

// With payment codes 1 to 3 and a positive account id, kural5_OdemeKodu stores that id and name
// and clears VADETARIHI. Codes 0 and 10 reset the account to 0 and "" and keep the due date. With
// an id of 0 or -1 a code 1 to 3 returns false and the row keeps 99, ÖNCEKİ and its due date.
TEST_F(CariHareketKural, PaymentsNameTheirAccountAndLoseTheDueDate) {
    const int kasa = addKasaBanka("MERKEZ KASA", 1);
    const QDateTime vade(QDate(2031, 6, 1), QTime(0, 0));
    struct Case {
        int odemeKodu;
        int kasaBankaId;
        bool ok;
        int storedId;
        const char* storedName;
        bool vadeKalir;
    };
    const Case cases[] = {
        {0, kasa, true, 0, "", true},
        {1, kasa, true, kasa, "MERKEZ KASA", false},
        {2, kasa, true, kasa, "MERKEZ KASA", false},
        {3, kasa, true, kasa, "MERKEZ KASA", false},
        {10, kasa, true, 0, "", true},
        {1, 0, false, 99, "ÖNCEKİ", true},
        {2, 0, false, 99, "ÖNCEKİ", true},
        {3, -1, false, 99, "ÖNCEKİ", true},
    };
    for (const Case& c : cases) {
        auto q = yeniSatir();
        q->setValue("ODEMEKODU", c.odemeKodu);
        q->setValue("KASABANKAID", 99);
        q->setValue("KASABANKAADI", "ÖNCEKİ");
        q->setValue("VADETARIHI", vade);
        EXPECT_EQ(kural5_OdemeKodu(*q, c.kasaBankaId, kasaBankaAdi(c.kasaBankaId)), c.ok) << c.odemeKodu;
        EXPECT_EQ(q->value("KASABANKAID").toInt(), c.storedId) << c.odemeKodu;
        EXPECT_EQ(q->value("KASABANKAADI").toString(), QString::fromUtf8(c.storedName)) << c.odemeKodu;
        EXPECT_EQ(q->value("VADETARIHI").isNull(), !c.vadeKalir) << c.odemeKodu;
    }

    // kural5_DevirBakiyesi clears the account id and name even on a row with payment code 1.
    auto devir = yeniSatir();
    devir->setValue("ODEMEKODU", 1);
    devir->setValue("KASABANKAID", kasa);
    devir->setValue("KASABANKAADI", "MERKEZ KASA");
    kural5_DevirBakiyesi(*devir);
    EXPECT_EQ(devir->value("KASABANKAID").toInt(), 0);
    EXPECT_EQ(devir->value("KASABANKAADI").toString(), "");
}

// This overload takes the id from the row's own KASABANKAID and looks the name up itself. A
// deleted account fails like an id of 0, and a failed row keeps its id and the typed name.
TEST_F(CariHareketKural, APaymentRowTakesTheAccountItNamesAndThatAccountsNameById) {
    const int banka = addKasaBanka("HALK BANKASI", 2);
    const int kapali = addKasaBanka("KAPALI POS", 3, "TRY", Params{{"SILINDI", true}});
    struct Case {
        int odemeKodu;
        int kasaBankaId;
        bool ok;
        int storedId;
        const char* storedName;
    };
    const Case cases[] = {
        {2, banka, true, banka, "HALK BANKASI"},
        {1, 0, false, 0, "ELLE YAZILAN"},
        {3, kapali, false, kapali, "ELLE YAZILAN"},
        {0, banka, true, 0, ""},
        {10, banka, true, 0, ""},
    };
    for (const Case& c : cases) {
        auto q = yeniSatir();
        q->setValue("ODEMEKODU", c.odemeKodu);
        q->setValue("KASABANKAID", c.kasaBankaId);
        q->setValue("KASABANKAADI", "ELLE YAZILAN"); // a stale name never survives a valid id
        EXPECT_EQ(kural5_OdemeKodu(*q), c.ok) << c.odemeKodu << " " << c.kasaBankaId;
        EXPECT_EQ(q->value("KASABANKAID").toInt(), c.storedId) << c.odemeKodu;
        EXPECT_EQ(q->value("KASABANKAADI").toString(), QString::fromUtf8(c.storedName)) << c.odemeKodu;
    }
}

// kasaBankaAdi returns a name only for an existing, undeleted account; an id that is deleted,
// unknown or 0 gives an empty string.
TEST_F(CariHareketKural, CashBankNameIsLookedUpByIdAmongLiveAccounts) {
    const int banka = addKasaBanka("ZİRAAT ŞUBE", 2);
    const int silinmis = addKasaBanka("KAPANAN", 2, "TRY", Params{{"SILINDI", true}});
    EXPECT_EQ(kasaBankaAdi(banka), "ZİRAAT ŞUBE");
    EXPECT_EQ(kasaBankaAdi(silinmis), "");
    EXPECT_EQ(kasaBankaAdi(banka + 100), "");
    EXPECT_EQ(kasaBankaAdi(0), "");
}

// With Varsayilan the program's currency wins even over a card value. KartYoksaVarsayilan takes
// the card's currency when it has at least two characters ("EU" stays) and otherwise falls back to
// TRY. Kart takes the card value as it is, even "E" or "".
TEST_F(CariHareketKural, ANewRowGetsItsDefaultsAndTheCurrencyOfEachWriter) {
    ProgramInfo.paraBirimInfo.ParaBirimID = "TRY";
    struct Case {
        ParaBirimiKaynagi kaynak;
        const char* kart;
        const char* beklenen;
    };
    const Case cases[] = {
        {ParaBirimiKaynagi::Varsayilan, "USD", "TRY"},
        {ParaBirimiKaynagi::KartYoksaVarsayilan, "USD", "USD"},
        {ParaBirimiKaynagi::KartYoksaVarsayilan, "EU", "EU"},
        {ParaBirimiKaynagi::KartYoksaVarsayilan, "E", "TRY"},
        {ParaBirimiKaynagi::KartYoksaVarsayilan, "", "TRY"},
        {ParaBirimiKaynagi::Kart, "E", "E"},
        {ParaBirimiKaynagi::Kart, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kural6_ParaBirimi(c.kaynak, c.kart), QString::fromUtf8(c.beklenen)) << c.kart;

    // Under this fixed clock, kural6_YeniSatir stores the day at midnight in TARIH and the full
    // moment in SAAT. It also resets the code and amount fields set just before it to 0.
    platform::clock::setNow([] { return QDateTime(QDate(2031, 5, 6), QTime(15, 30, 12)); });
    auto q = yeniSatir();
    q->setValue("ISLEMKODU", 1);
    q->setValue("TUTAR", 5.0);
    kural6_YeniSatir(*q, ParaBirimiKaynagi::KartYoksaVarsayilan, "EUR");
    const int id = post(*q);
    EXPECT_EQ(stored(id, "TARIH").toDateTime(), QDateTime(QDate(2031, 5, 6), QTime(0, 0)));
    EXPECT_EQ(stored(id, "SAAT").toDateTime(), QDateTime(QDate(2031, 5, 6), QTime(15, 30, 12)));
    for (const char* f : {"ISLEMKODU", "ODEMEKODU", "HAREKETTURKODU"})
        EXPECT_EQ(stored(id, f).toInt(), 0) << f;
    for (const char* f : {"BORC", "ALACAK", "TUTAR"})
        EXPECT_DOUBLE_EQ(stored(id, f).toDouble(), 0.0) << f;
    EXPECT_EQ(stored(id, "PARABIRIMID").toString(), "EUR");
}

// A save writes level 3 NORMAL and a delete level 5 KRİTİK, each with the session user, company
// and period. The texts are compared exactly, so the trailing space of the save text counts.
// lg_recid holds the id of the last entry written.
TEST_F(CariHareketKural, TheEventLogGetsTheSavedAndDeletedTextsWithTheSessionUser) {
    EXPECT_TRUE(kural7_LogYaz(kural7_KayitLogu(17)));
    EXPECT_TRUE(kural7_LogYaz(kural7_SilmeLogu(18)));
    const RecordSet log = logRows();
    ASSERT_EQ(log.rows.size(), 2);
    struct Expect {
        int recId;
        int seviye;
        const char* seviyeKodu;
        const char* aciklama;
    };
    const Expect expect[] = {{17, 3, "NORMAL", "17 Nolu Cari Hareket Kaydedildi "},
                             {18, 5, "KRİTİK", "18 Nolu Cari Hareket SİLİNDİ"}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(log.value(i, "RECID").toInt(), expect[i].recId);
        EXPECT_EQ(log.value(i, "SEVIYEID").toInt(), expect[i].seviye);
        EXPECT_EQ(log.value(i, "SEVIYEKODU").toString(), QString::fromUtf8(expect[i].seviyeKodu));
        EXPECT_EQ(log.value(i, "ACIKLAMA").toString(), QString::fromUtf8(expect[i].aciklama));
        EXPECT_EQ(log.value(i, "MODULKODU").toString(), "CARI");
        EXPECT_EQ(log.value(i, "TABLOADI").toString(), "CARIHAREKET");
        EXPECT_EQ(log.value(i, "USERID").toInt(), adminId);
        EXPECT_EQ(log.value(i, "SIRKETID").toInt(), 1);
        EXPECT_EQ(log.value(i, "DONEMID").toInt(), 1);
    }
    EXPECT_EQ(SystemLogInfo.lg_recid, 18);
}

// The SQL text stamps the given moment as a CDate literal; the stamping call uses the clock's time
// and touches only the given card.
TEST_F(CariHareketKural, TheAccountsLastMovementIsStampedWithDateAndTime) {
    const int cari = addCari("DAMGALI");
    const int diger = addCari("DOKUNULMAZ");
    EXPECT_EQ(
        kural8_SonHareketSql(cari, QDateTime(QDate(2031, 5, 6), QTime(9, 8, 7))),
        QString("UPDATE qb_1_1_CHKart SET LastUpdate_Hareket=CDate('2031-05-06 09:08:07') WHERE CARIID=%1")
            .arg(cari));
    platform::clock::setNow([] { return QDateTime(QDate(2031, 5, 6), QTime(16, 45, 1)); });
    ASSERT_TRUE(kural8_SonHareketDamgasi(cari));
    EXPECT_EQ(row("CHKART", "CARIID", cari).value(0, "LASTUPDATE_HAREKET").toDateTime(),
              QDateTime(QDate(2031, 5, 6), QTime(16, 45, 1)));
    EXPECT_TRUE(row("CHKART", "CARIID", diger).value(0, "LASTUPDATE_HAREKET").isNull());
}

// The main row is posted as a debit of 75 EUR with payment code 10. karsiHareketYeniSatir presets
// the description and currency, and karsiHareketKayitOncesi takes from the main row its id as
// CIROANAHAREKETID, its amount and the opposite direction. It keeps the counter account set here,
// resets the payment code, clears the cash/bank account and payment date set on it, copies the
// due-date warning fields, and leaves REF_NO empty.
TEST_F(CariHareketKural, TransferCounterRowTakesTheMainRowsCurrencyAmountAndOppositeDirection) {
    const int ana = addCari("ANA CARİ");
    const int karsiCari = addCari("KARŞI CARİ");
    auto main = yeniSatir();
    kural6_YeniSatir(*main, ParaBirimiKaynagi::Varsayilan);
    main->setValue("CARIID", ana);
    main->setValue("PARABIRIMID", "EUR");
    main->setValue("ODEMEKODU", 10);
    main->setValue("TUTAR", 75.0);
    main->setValue("VADEUYARIVER", true);
    main->setValue("GUNONCEUYAR", 3);
    kural3_RefNo(*main);
    kural1_BorcAlacak(*main);
    kural5_OdemeKodu(*main, 0, QString());
    const int mainId = post(*main);

    auto karsi = yeniSatir();
    karsiHareketYeniSatir(*karsi, mainId, "ANA CARİ", "EUR");
    EXPECT_EQ(karsi->value("ACIKLAMA").toString(), "VİRMAN YAPILDI ANA CARİ");
    EXPECT_EQ(karsi->value("PARABIRIMID").toString(), "EUR");
    karsi->setValue("CARIID", karsiCari);
    karsi->setValue("ODEMETARIHI", kSimdi);
    karsi->setValue("KASABANKAID", 5);
    karsiHareketKayitOncesi(*karsi, *main);
    const int karsiId = post(*karsi);

    const RecordSet r = row("CARIHAREKET", "CARIHAREKETID", karsiId);
    EXPECT_EQ(r.value(0, "CIROANAHAREKETID").toInt(), mainId);
    EXPECT_EQ(r.value(0, "CARIID").toInt(), karsiCari);
    EXPECT_EQ(r.value(0, "PARABIRIMID").toString(), "EUR");
    EXPECT_EQ(r.value(0, "ISLEMKODU").toInt(), 1);
    EXPECT_EQ(r.value(0, "ODEMEKODU").toInt(), 0);
    EXPECT_DOUBLE_EQ(r.value(0, "TUTAR").toDouble(), 75);
    EXPECT_DOUBLE_EQ(r.value(0, "BORC").toDouble(), 0);
    EXPECT_DOUBLE_EQ(r.value(0, "ALACAK").toDouble(), 75);
    EXPECT_EQ(r.value(0, "KASABANKAID").toInt(), 0);
    EXPECT_EQ(r.value(0, "KASABANKAADI").toString(), "");
    EXPECT_TRUE(r.value(0, "ODEMETARIHI").isNull());
    EXPECT_TRUE(r.value(0, "VADEUYARIVER").toBool());
    EXPECT_EQ(r.value(0, "GUNONCEUYAR").toInt(), 3);
    EXPECT_TRUE(r.value(0, "REF_NO").toString().isEmpty());

    // The main row stops being a transfer: its counter rows go, the main row stays.
    ASSERT_TRUE(karsiHareketleriSil(mainId));
    EXPECT_TRUE(stored(karsiId, "SILINDI").toBool());
    EXPECT_FALSE(stored(mainId, "SILINDI").toBool());
}

// hareketSil stamps the clock's moment and the session user. A stock id is followed only for a
// type-1 row: the type-0 row given digerStok leaves that stock row live.
TEST_F(CariHareketKural, SoftDeleteFlagsTheRowWithMomentAndUserAndAStockRowWithIt) {
    const int cari = addCari("SATIŞ");
    const int stok = insert("STOKHAREKET", Params{{"SILINDI", false}});
    const int digerStok = insert("STOKHAREKET", Params{{"SILINDI", false}});
    const int duz = addHareket({.cariId = cari, .borc = 10});
    const int stoklu = addHareket(
        {.cariId = cari, .borc = 20, .hareketTuru = 1, .extra = Params{{"BAGLI_CARIHAREKETID", stok}}});
    // A type-0 row with a link never touches a stock row.
    const int bagli0 =
        addHareket({.cariId = cari, .borc = 5, .extra = Params{{"BAGLI_CARIHAREKETID", digerStok}}});

    platform::clock::setNow([] { return QDateTime(QDate(2031, 5, 7), QTime(11, 12, 13)); });
    ASSERT_TRUE(hareketSil(duz, 0, 0));
    ASSERT_TRUE(hareketSil(stoklu, 1, stok));
    ASSERT_TRUE(hareketSil(bagli0, 0, digerStok));

    for (int id : {duz, stoklu, bagli0}) {
        const RecordSet r = row("CARIHAREKET", "CARIHAREKETID", id);
        EXPECT_TRUE(r.value(0, "SILINDI").toBool()) << id;
        EXPECT_EQ(r.value(0, "SILINDI_TARIHSAAT").toDateTime(),
                  QDateTime(QDate(2031, 5, 7), QTime(11, 12, 13)));
        EXPECT_EQ(r.value(0, "SILINDI_USERID").toInt(), adminId);
    }
    const RecordSet s = row("STOKHAREKET", "STOKHAREKETID", stok);
    EXPECT_TRUE(s.value(0, "SILINDI").toBool());
    EXPECT_EQ(s.value(0, "SILINDI_USERID").toInt(), adminId);
    EXPECT_FALSE(row("STOKHAREKET", "STOKHAREKETID", digerStok).value(0, "SILINDI").toBool());
}

// With the second statement failing, neither row changes, so the movement and stock updates stand
// or fall together. Injection is switched off with 0 before the checks, which run statements of
// their own.
TEST_F(CariHareketKural, SoftDeleteOfAStockRowIsAllOrNothing) {
    const int cari = addCari("YARIM");
    const int stok = insert("STOKHAREKET", Params{{"SILINDI", false}});
    const int id = addHareket({.cariId = cari, .borc = 20, .hareketTuru = 1});
    // The second statement (the stock row's update) fails.
    testenv::failNthStatement(2);
    EXPECT_FALSE(hareketSil(id, 1, stok));
    testenv::failNthStatement(0);
    EXPECT_FALSE(stored(id, "SILINDI").toBool());
    EXPECT_FALSE(row("STOKHAREKET", "STOKHAREKETID", stok).value(0, "SILINDI").toBool());
}

// canliHareketSayisi counts undeleted rows of any type, including the type 3 left out of balances.
// With none, the card is deleted with a user and a moment; otherwise it is only marked ESKICARI,
// with no delete stamp.
TEST_F(CariHareketKural, CardWithLiveMovementsIsRetiredOtherwiseDeleted) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> rows; // type, deleted
        KartSilmeSonucu sonuc;
    };
    const Case cases[] = {
        {"none", {}, KartSilmeSonucu::Silindi},
        {"only deleted rows", {{0, true}, {1, true}}, KartSilmeSonucu::Silindi},
        {"a live invoice line", {{3, false}}, KartSilmeSonucu::EskiCariYapildi},
        {"a live debit", {{0, false}, {0, true}}, KartSilmeSonucu::EskiCariYapildi},
    };
    for (const Case& c : cases) {
        const int cari = addCari(c.name);
        for (const auto& [tur, silindi] : c.rows)
            addHareket({.cariId = cari, .borc = 1, .hareketTuru = tur, .silindi = silindi});
        EXPECT_EQ(canliHareketSayisi(cari), c.sonuc == KartSilmeSonucu::Silindi ? 0 : 1) << c.name;
        EXPECT_EQ(cariKartSil(cari).sonuc, c.sonuc) << c.name;
        const RecordSet card = row("CHKART", "CARIID", cari);
        const bool deleted = c.sonuc == KartSilmeSonucu::Silindi;
        EXPECT_EQ(card.value(0, "SILINDI").toBool(), deleted) << c.name;
        EXPECT_EQ(card.value(0, "ESKICARI").toBool(), !deleted) << c.name;
        EXPECT_EQ(card.value(0, "SILINDI_USERID").toInt(), deleted ? adminId : 0) << c.name;
        EXPECT_EQ(card.value(0, "SILINDI_TARIHSAAT").isNull(), !deleted) << c.name;
    }
}

// On failure the result is Hata, both flags on the card stay false, and a dialog record shows the
// error.
TEST_F(CariHareketKural, FailedCardDeleteLeavesTheCardAsItWas) {
    const int cari = addCari("KALAN");
    testenv::failNthStatement(2); // the count runs, the update fails
    EXPECT_EQ(cariKartSil(cari).sonuc, KartSilmeSonucu::Hata);
    testenv::failNthStatement(0);
    const RecordSet card = row("CHKART", "CARIID", cari);
    EXPECT_FALSE(card.value(0, "SILINDI").toBool());
    EXPECT_FALSE(card.value(0, "ESKICARI").toBool());
    EXPECT_FALSE(dialogs.records.isEmpty()); // the failure was shown
}

// The new title reaches types 0, 1, 4 and 5 of this account only, including deleted rows and rows
// whose title was null. Another account with the same old title is not touched, and the quotes in
// the new title are stored exactly.
TEST_F(CariHareketKural, RenameReachesTypes0145IncludingDeletedRowsAndNoOthers) {
    const int cari = addCari("ESKİ AD");
    const int diger = addCari("ESKİ AD");
    struct Row {
        int tur;
        bool silindi;
        bool nullUnvan;
        bool degisir;
    };
    const Row rows[] = {
        {0, false, false, true},  {1, false, false, true},   {4, false, false, true},
        {5, false, false, true},  {0, true, false, true},    {0, false, true, true},
        {2, false, false, false}, {3, false, false, false},  {6, false, false, false},
        {7, false, false, false}, {50, false, false, false}, {100, false, false, false},
    };
    QList<int> ids;
    for (const Row& r : rows)
        ids << addHareket({.cariId = cari,
                           .borc = 1,
                           .hareketTuru = r.tur,
                           .silindi = r.silindi,
                           .unvan = r.nullUnvan ? QString() : QStringLiteral("ESKİ AD")});
    const int baska = addHareket({.cariId = diger, .borc = 1, .unvan = "ESKİ AD"});

    const QString yeni = QStringLiteral("O'NEİL \"ÇİFT\" TİC.");
    ASSERT_TRUE(unvanDegisikliginiYay(cari, yeni));
    for (int i = 0; i < ids.size(); ++i)
        EXPECT_EQ(stored(ids[i], "UNVAN").toString(), rows[i].degisir ? yeni : QStringLiteral("ESKİ AD"))
            << "type " << rows[i].tur << (rows[i].silindi ? " deleted" : "")
            << (rows[i].nullUnvan ? " null" : "");
    EXPECT_EQ(stored(baska, "UNVAN").toString(), "ESKİ AD");
}

} // namespace
