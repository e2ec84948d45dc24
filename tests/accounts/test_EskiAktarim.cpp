// The imports from the older products over tables in memory, written into the real database: the
// field maps, the movement rows by the posting rules, both sides of a Pendra3 movement, a negative
// side moved to the other side with a log line, the direction of Ostrika's movements, a box without
// movements, a second run doubling everything, a source that cannot be read writing nothing, and
// a refused movement that takes its card away with all its other movements.

#include "accounts/EskiAktarim.h"
#include "data/common/zvk_fonk.h"
#include "platform/locale/AmountLimit.h"
#include "platform/tablesource/MemoryTableSource.h"
#include "tests/accounts/AccountsFixture.h"

using namespace accountstest;
using platform::tablesource::MemoryTableSource;

namespace {

// Feeds two older-format imports, pendra3Aktar (cards in ChKart, movements in Hareket) and
// ostrikaAktar (boxes in KasaTanim, movements in KasaHareket), from a MemoryTableSource whose
// tables use the column lists below, then checks what lands in the real CHKART, KASABANKATANIM and
// CARIHAREKET tables. Each import reports through a Sonuc with ok, a message and card and movement
// counts, and writes log lines through a callback that the fixture collects in gunluk in order.
// The row helpers fill every column by position, so each value list must stay in step with its
// column list. Failures are provoked with SQLite triggers that abort an insert and with amounts
// out of range, and the tests count rows before and after to see what was kept.
const QStringList kKasaTanim{QStringLiteral("KasaKodu"), QStringLiteral("KasaAdi"),
                             QStringLiteral("Aciklama"), QStringLiteral("Adres"), QStringLiteral("Yetkili")};
// Tutar sits between the date columns and Giren; kasaHareketi derives it, while the amount test
// writes Giren and Cikan directly.
const QStringList kKasaHareket{
    QStringLiteral("KasaHareketKodu"), QStringLiteral("KasaKodu"), QStringLiteral("EvrakKodu"),
    QStringLiteral("Tarih"),           QStringLiteral("Aciklama"), QStringLiteral("Tutar"),
    QStringLiteral("Giren"),           QStringLiteral("Cikan"),    QStringLiteral("IslemKodu")};
// Card columns in source order; the first test shows CHADRES and CHADRES1 joined into ADRES1 and
// the three phone columns moved to TEL1 to TEL3.
const QStringList kChKart{QStringLiteral("Sn"),    QStringLiteral("CHKODU"),  QStringLiteral("CHADI"),
                          QStringLiteral("Unvan"), QStringLiteral("CHADRES"), QStringLiteral("CHADRES1"),
                          QStringLiteral("ILI"),   QStringLiteral("ILCE"),    QStringLiteral("EVTEL"),
                          QStringLiteral("ISTEL"), QStringLiteral("CEPTEL")};
// Movements reach their card through CariID, which holds the card's Sn.
const QStringList kHareket{QStringLiteral("Sn"),    QStringLiteral("CariID"),   QStringLiteral("CHKODU"),
                           QStringLiteral("TARIH"), QStringLiteral("ACIKLAMA"), QStringLiteral("BORC"),
                           QStringLiteral("ALACAK")};

// Whole days at midnight, so TARIH comparisons with the stored value are exact.
QDateTime gun(int month, int day) {
    return QDateTime(QDate(2019, month, day), QTime(0, 0));
}

class EskiAktarimTest : public AccountsFixture {
protected:
    // The log writes its numbers as the program does, with the Turkish separators.
    void SetUp() override {
        AccountsFixture::SetUp();
        // With the Turkish locale the log writes 12.5 as 12,5, as the magnitude test expects for
        // H7.
        fnk_SetTurkishLocale();
    }

    eskiaktarim::Gunluk kaydet() {
        // The callback captures the fixture, so it may only be used while the test runs; each line
        // is appended to gunluk in the order the import writes it.
        return [this](const QString& satir) { gunluk << satir; };
    }

    // A Pendra3 card with the given key and title and its movements (key, debit, credit).
    void kart(int sn, const QString& unvan) {
        // The card code is K followed by the key, which is what kartlar filters on; the contact is
        // YETKİLİ followed by the key.
        kaynak.addRow(QStringLiteral("ChKart"),
                      {sn, QStringLiteral("K%1").arg(sn), QStringLiteral("YETKİLİ %1").arg(sn), unvan,
                       QStringLiteral("ATATÜRK CAD."), QStringLiteral("NO 5"), QStringLiteral("İZMİR"),
                       QStringLiteral("KONAK"), QStringLiteral("0232 1"), QStringLiteral("0232 2"),
                       QStringLiteral("0532 3")});
    }
    void hareket(int sn, int cariSn, const QString& aciklama, double borc, double alacak,
                 const QDateTime& tarih = gun(3, 4)) {
        // CHKODU is left empty, so a movement is tied to its card only by cariSn.
        kaynak.addRow(QStringLiteral("Hareket"), {sn, cariSn, QString(), tarih, aciklama, borc, alacak});
    }
    void pendra3Tablolari() {
        kaynak.addTable(QStringLiteral("ChKart"), kChKart);
        kaynak.addTable(QStringLiteral("Hareket"), kHareket);
    }
    void ostrikaTablolari() {
        kaynak.addTable(QStringLiteral("KasaTanim"), kKasaTanim);
        kaynak.addTable(QStringLiteral("KasaHareket"), kKasaHareket);
    }
    void kasa(int kod, const QString& adi) {
        kaynak.addRow(QStringLiteral("KasaTanim"),
                      {kod, adi, QStringLiteral("açıklama"), QString(), QString()});
    }
    void kasaHareketi(int kod, int kasaKodu, const QString& aciklama, int islemKodu, double giren,
                      double cikan, const QDateTime& tarih = gun(2, 1)) {
        // Tutar is derived as giren minus cikan, e.g. 0 in and 70 out gives -70.
        kaynak.addRow(QStringLiteral("KasaHareket"), {kod, kasaKodu, QStringLiteral("E-1"), tarih, aciklama,
                                                      giren - cikan, giren, cikan, islemKodu});
    }

    RecordSet kartlar() const {
        // Only cards whose code starts with K, which kart gives every imported card.
        return sql(QStringLiteral("SELECT * FROM qb_1_1_CHKART WHERE CHKODUTXT LIKE 'K%' ORDER BY CARIID"));
    }
    RecordSet hareketleri(int cariId) const {
        return sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE CARIID=:ID ORDER BY CARIHAREKETID"),
                   Params{{QStringLiteral("ID"), cariId}});
    }
    RecordSet kasalar() const {
        // Only boxes whose name starts with AKT, as every box the tests add does.
        return sql(QStringLiteral("SELECT * FROM qb_1_1_KASABANKATANIM WHERE KASABANKAADI LIKE 'AKT%' "
                                  "ORDER BY KASABANKAID"));
    }
    RecordSet kasaHareketleri(int kasaId) const {
        return sql(
            QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE KASABANKAID=:ID ORDER BY CARIHAREKETID"),
            Params{{QStringLiteral("ID"), kasaId}});
    }
    int satirSayisi(const QString& tablo) const {
        // Counts a whole table, to compare what an import kept against the count taken before it.
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_") + tablo).value(0, "N").toInt();
    }

    // Reassigned whole in the amount test, so each import there starts from empty tables.
    MemoryTableSource kaynak;
    QStringList gunluk;
};

// A movement with both a debit of 100 and a credit of 40 becomes two rows: ISLEMKODU 0 carrying
// the debit and ISLEMKODU 1 the credit, each with its own reference.
TEST_F(EskiAktarimTest, APendra3CardTakesItsFieldsAndADebitAndCreditMovementBecomesTwoRows) {
    pendra3Tablolari();
    kart(7, QStringLiteral("ŞAHİN TİCARET"));
    hareket(1, 7, QStringLiteral("SATIŞ"), 100, 40);
    const eskiaktarim::Sonuc s = eskiaktarim::pendra3Aktar(kaynak, kaydet());
    ASSERT_TRUE(s.ok) << s.mesaj.toStdString();
    EXPECT_EQ(s.kartSayisi, 1);
    EXPECT_EQ(s.hareketSayisi, 2);

    const RecordSet k = kartlar();
    ASSERT_EQ(k.rows.size(), 1);
    EXPECT_EQ(k.value(0, "UNVAN").toString(), QStringLiteral("ŞAHİN TİCARET"));
    // CHADRES and CHADRES1 joined with one space.
    EXPECT_EQ(k.value(0, "ADRES1").toString(), QStringLiteral("ATATÜRK CAD. NO 5"));
    EXPECT_EQ(k.value(0, "SEHIR1").toString(), QStringLiteral("İZMİR"));
    EXPECT_EQ(k.value(0, "ILCE1").toString(), QStringLiteral("KONAK"));
    EXPECT_EQ(k.value(0, "TEL1").toString(), QStringLiteral("0232 1")); // EVTEL
    EXPECT_EQ(k.value(0, "TEL2").toString(), QStringLiteral("0532 3")); // CEPTEL
    EXPECT_EQ(k.value(0, "TEL3").toString(), QStringLiteral("0232 2")); // ISTEL
    EXPECT_EQ(k.value(0, "CHKODUTXT").toString(), QStringLiteral("K7"));
    EXPECT_EQ(k.value(0, "YETKILI").toString(), QStringLiteral("YETKİLİ 7"));

    const RecordSet h = hareketleri(k.value(0, "CARIID").toInt());
    ASSERT_EQ(h.rows.size(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.value(i, "UNVAN").toString(), QStringLiteral("ŞAHİN TİCARET"));
        EXPECT_EQ(h.value(i, "ACIKLAMA").toString(), QStringLiteral("SATIŞ"));
        EXPECT_EQ(h.value(i, "TARIH").toDateTime(), gun(3, 4));
        // SAAT holds the time of the import, while TARIH keeps the source date.
        EXPECT_EQ(h.value(i, "SAAT").toDateTime(), kSimdi);
        EXPECT_EQ(h.value(i, "PARABIRIMID").toString(), QStringLiteral("TRY"));
        EXPECT_EQ(h.value(i, "HAREKETTURKODU").toInt(), 0);
        EXPECT_EQ(h.value(i, "ODEMEKODU").toInt(), 0);
        EXPECT_FALSE(h.value(i, "REF_NO").toString().isEmpty());
    }
    // The two rows of one source movement get different references.
    EXPECT_NE(h.value(0, "REF_NO").toString(), h.value(1, "REF_NO").toString());
    EXPECT_EQ(h.value(0, "ISLEMKODU").toInt(), 0);
    EXPECT_DOUBLE_EQ(h.value(0, "BORC").toDouble(), 100);
    EXPECT_DOUBLE_EQ(h.value(0, "ALACAK").toDouble(), 0);
    EXPECT_DOUBLE_EQ(h.value(0, "TUTAR").toDouble(), 100);
    EXPECT_EQ(h.value(1, "ISLEMKODU").toInt(), 1);
    EXPECT_DOUBLE_EQ(h.value(1, "BORC").toDouble(), 0);
    EXPECT_DOUBLE_EQ(h.value(1, "ALACAK").toDouble(), 40);
    EXPECT_DOUBLE_EQ(h.value(1, "TUTAR").toDouble(), 40);

    // One log line for the card and one for the source movement, not one per row written; Borc is
    // padded with spaces to line up with Alacak.
    EXPECT_EQ(gunluk, (QStringList{QStringLiteral("ŞAHİN TİCARET = Cari Hesap Aktarıldı! "),
                                   QStringLiteral("#Hareket# SATIŞ # Borc   :100 # Alacak :40")}));
}

// Each side is written with its magnitude; a negative side is moved to the other side with a
// #Düzeltme# line logged just before its #Hareket# line, and a movement of zeros still gives one
// row.
TEST_F(EskiAktarimTest, EachSideOfAPendra3MovementKeepsItsMagnitude) {
    struct Durum {
        double borc, alacak;
        QList<std::pair<double, double>> satirlar; // BORC, ALACAK of the rows written
        bool duzeltme;
    };
    // Worked case: -20 debit and 15 credit gives two credit rows, 20 then 15, with one correction
    // logged; 12.5 and 7.25 gives a debit row and a credit row with none.
    const QList<Durum> durumlar{{100, 0, {{100, 0}}, false},
                                {0, 40, {{0, 40}}, false},
                                {-50, 0, {{0, 50}}, true},
                                {0, -30, {{30, 0}}, true},
                                {-20, 15, {{0, 20}, {0, 15}}, true},
                                {0, 0, {{0, 0}}, false},
                                {12.5, 7.25, {{12.5, 0}, {0, 7.25}}, false}};
    pendra3Tablolari();
    for (int i = 0; i < durumlar.size(); ++i) {
        // Card i+1 owns movement i+1, so card order in kartlar matches case order.
        kart(i + 1, QStringLiteral("CARİ %1").arg(i + 1));
        hareket(i + 1, i + 1, QStringLiteral("H%1").arg(i + 1), durumlar[i].borc, durumlar[i].alacak);
    }
    const eskiaktarim::Sonuc s = eskiaktarim::pendra3Aktar(kaynak, kaydet());
    ASSERT_TRUE(s.ok) << s.mesaj.toStdString();
    const RecordSet k = kartlar();
    ASSERT_EQ(k.rows.size(), durumlar.size());
    for (int i = 0; i < durumlar.size(); ++i) {
        const Durum& d = durumlar[i];
        SCOPED_TRACE(QStringLiteral("borç %1 alacak %2").arg(d.borc).arg(d.alacak).toStdString());
        const RecordSet h = hareketleri(k.value(i, "CARIID").toInt());
        ASSERT_EQ(h.rows.size(), d.satirlar.size());
        for (int r = 0; r < h.rows.size(); ++r) {
            const double borc = h.value(r, "BORC").toDouble();
            const double alacak = h.value(r, "ALACAK").toDouble();
            EXPECT_DOUBLE_EQ(borc, d.satirlar[r].first);
            EXPECT_DOUBLE_EQ(alacak, d.satirlar[r].second);
            // TUTAR is the side that is set, and ISLEMKODU follows it: 0 for a debit row, 1
            // otherwise, the zero row included.
            EXPECT_DOUBLE_EQ(h.value(r, "TUTAR").toDouble(), borc + alacak);
            EXPECT_EQ(h.value(r, "ISLEMKODU").toInt(), borc > 0 ? 0 : 1);
        }
        // The correction counts only if the next log line is this movement's; indexOf finds the
        // first equal line, and each correction text here is distinct.
        const bool satirVar = std::any_of(gunluk.cbegin(), gunluk.cend(), [&](const QString& g) {
            return g.startsWith(QStringLiteral("#Düzeltme#")) && gunluk.indexOf(g) + 1 < gunluk.size() &&
                   gunluk[gunluk.indexOf(g) + 1].startsWith(QStringLiteral("#Hareket# H%1 ").arg(i + 1));
        });
        EXPECT_EQ(satirVar, d.duzeltme);
    }
    EXPECT_TRUE(gunluk.contains(QStringLiteral("#Düzeltme# Eksi Borç (-50) Alacak Olarak Aktarıldı :50")));
    EXPECT_TRUE(gunluk.contains(QStringLiteral("#Hareket# H3 # Borc   :-50 # Alacak :0")));
    EXPECT_TRUE(gunluk.contains(QStringLiteral("#Düzeltme# Eksi Alacak (-30) Borç Olarak Aktarıldı :30")));
    // The log keeps the source values with the Turkish decimal comma.
    EXPECT_TRUE(gunluk.contains(QStringLiteral("#Hareket# H7 # Borc   :12,5 # Alacak :7,25")));
}

// Movements are written in Sn order (2, 5, 9), not in the order they were added; the one pointing
// at card 99 is not among this card's rows.
TEST_F(EskiAktarimTest, APendra3CardsMovementsAreWrittenInTheOrderOfTheirKeys) {
    pendra3Tablolari();
    kart(1, QStringLiteral("SIRALI"));
    hareket(9, 1, QStringLiteral("ÜÇÜNCÜ"), 3, 0);
    hareket(2, 1, QStringLiteral("BİRİNCİ"), 1, 0);
    hareket(5, 1, QStringLiteral("İKİNCİ"), 2, 0);
    hareket(4, 99, QStringLiteral("KARTSIZ"), 5, 0);
    ASSERT_TRUE(eskiaktarim::pendra3Aktar(kaynak, kaydet()).ok);
    const RecordSet h = hareketleri(kartlar().value(0, "CARIID").toInt());
    ASSERT_EQ(h.rows.size(), 3);
    EXPECT_EQ(h.value(0, "ACIKLAMA").toString(), QStringLiteral("BİRİNCİ"));
    EXPECT_EQ(h.value(1, "ACIKLAMA").toString(), QStringLiteral("İKİNCİ"));
    EXPECT_EQ(h.value(2, "ACIKLAMA").toString(), QStringLiteral("ÜÇÜNCÜ"));
}

TEST_F(EskiAktarimTest, OstrikaMovementsArePaymentsOrCollectionsOfTheirNewCashAccount) {
    ostrikaTablolari();
    kasa(3, QStringLiteral("AKTARILAN KASA"));
    kasa(4, QStringLiteral("AKTARILAN BOŞ KASA"));
    // Source IslemKodu 1 with 70 out becomes a debit row with ISLEMKODU 0, and IslemKodu 0 with 70
    // in a credit row with ISLEMKODU 1, as checked below.
    kasaHareketi(1, 3, QStringLiteral("KİRA ÖDEMESİ"), 1, 0, 70, gun(2, 1));
    kasaHareketi(2, 3, QStringLiteral("TAHSİLAT"), 0, 70, 0, gun(2, 2));
    const eskiaktarim::Sonuc s = eskiaktarim::ostrikaAktar(kaynak, kaydet());
    ASSERT_TRUE(s.ok) << s.mesaj.toStdString();
    // Both boxes count as cards, the one without movements included.
    EXPECT_EQ(s.kartSayisi, 2);
    EXPECT_EQ(s.hareketSayisi, 2);

    const RecordSet k = kasalar();
    ASSERT_EQ(k.rows.size(), 2);
    EXPECT_EQ(k.value(0, "KASABANKAADI").toString(), QStringLiteral("AKTARILAN KASA"));
    EXPECT_EQ(k.value(1, "KASABANKAADI").toString(), QStringLiteral("AKTARILAN BOŞ KASA"));
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(k.value(i, "KASABANKATURU").toInt(), 1);
    // The empty box is still created, with no movements.
    EXPECT_TRUE(kasaHareketleri(k.value(1, "KASABANKAID").toInt()).rows.isEmpty());

    const int kasaId = k.value(0, "KASABANKAID").toInt();
    const RecordSet h = kasaHareketleri(kasaId);
    ASSERT_EQ(h.rows.size(), 2);
    // IslemKodu 1, Cikan 70: money out.
    EXPECT_EQ(h.value(0, "ISLEMKODU").toInt(), 0);
    EXPECT_DOUBLE_EQ(h.value(0, "BORC").toDouble(), 70);
    EXPECT_DOUBLE_EQ(h.value(0, "ALACAK").toDouble(), 0);
    EXPECT_DOUBLE_EQ(h.value(0, "TUTAR").toDouble(), 70);
    // IslemKodu 0, Giren 70: money in.
    EXPECT_EQ(h.value(1, "ISLEMKODU").toInt(), 1);
    EXPECT_DOUBLE_EQ(h.value(1, "BORC").toDouble(), 0);
    EXPECT_DOUBLE_EQ(h.value(1, "ALACAK").toDouble(), 70);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        // Box movements belong to no account, are payments of kind 1 named after their box, take
        // the source date as both TARIH and ODEMETARIHI, and have no due date; the source's
        // EvrakKodu E-1 is not carried over.
        EXPECT_EQ(h.value(i, "CARIID").toInt(), 0);
        EXPECT_EQ(h.value(i, "ODEMEKODU").toInt(), 1);
        EXPECT_EQ(h.value(i, "KASABANKAADI").toString(), QStringLiteral("AKTARILAN KASA"));
        EXPECT_EQ(h.value(i, "TARIH").toDateTime(), gun(2, i + 1));
        EXPECT_EQ(h.value(i, "ODEMETARIHI").toDateTime(), gun(2, i + 1));
        EXPECT_TRUE(h.value(i, "VADETARIHI").isNull());
        EXPECT_EQ(h.value(i, "PARABIRIMID").toString(), QStringLiteral("TRY"));
        EXPECT_EQ(h.value(i, "HAREKETTURKODU").toInt(), 0);
        EXPECT_EQ(h.value(i, "SAAT").toDateTime(), kSimdi);
        EXPECT_FALSE(h.value(i, "REF_NO").toString().isEmpty());
        EXPECT_TRUE(fnk_VarToStrDef(h.value(i, "EVRAKNO"), QString()).isEmpty());
    }
    // Each box is logged, then its movements, so the box without movements comes last.
    EXPECT_EQ(gunluk, (QStringList{QStringLiteral("AKTARILAN KASA- Kasa Eklendi"),
                                   QStringLiteral("KİRA ÖDEMESİ- Kasa Hareketi Eklendi"),
                                   QStringLiteral("TAHSİLAT- Kasa Hareketi Eklendi"),
                                   QStringLiteral("AKTARILAN BOŞ KASA- Kasa Eklendi")}));
}

// Running both imports twice makes second copies of the box, the card and their movements; no run
// looks for what an earlier one wrote.
TEST_F(EskiAktarimTest, ASecondRunCopiesEverythingAgain) {
    ostrikaTablolari();
    kasa(1, QStringLiteral("AKTARILAN KASA"));
    kasaHareketi(1, 1, QStringLiteral("A"), 0, 10, 0);
    pendra3Tablolari();
    kart(1, QStringLiteral("İKİ KEZ"));
    hareket(1, 1, QStringLiteral("B"), 5, 0);
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(eskiaktarim::ostrikaAktar(kaynak, kaydet()).ok);
        ASSERT_TRUE(eskiaktarim::pendra3Aktar(kaynak, kaydet()).ok);
    }
    const RecordSet k = kasalar();
    ASSERT_EQ(k.rows.size(), 2);
    // Each copy holds only its own movement, so the second run's rows went to the second box.
    EXPECT_EQ(kasaHareketleri(k.value(0, "KASABANKAID").toInt()).rows.size(), 1);
    EXPECT_EQ(kasaHareketleri(k.value(1, "KASABANKAID").toInt()).rows.size(), 1);
    const RecordSet c = kartlar();
    ASSERT_EQ(c.rows.size(), 2);
    EXPECT_EQ(hareketleri(c.value(0, "CARIID").toInt()).rows.size(), 1);
    EXPECT_EQ(hareketleri(c.value(1, "CARIID").toInt()).rows.size(), 1);
}

// A trigger refuses the credit row of card 2's second movement; card 2 with everything already
// written for it is taken back, card 1 stays, and the import stops before card 3.
TEST_F(EskiAktarimTest, ARefusedMovementTakesItsCardAwayAndKeepsTheCardsBefore) {
    pendra3Tablolari();
    kart(1, QStringLiteral("BİRİNCİ CARİ"));
    kart(2, QStringLiteral("İKİNCİ CARİ"));
    kart(3, QStringLiteral("ÜÇÜNCÜ CARİ"));
    hareket(1, 1, QStringLiteral("TAMAM"), 10, 0);
    hareket(2, 2, QStringLiteral("TAMAM"), 20, 0);
    hareket(3, 2, QStringLiteral("RED"), 30, 5);
    hareket(4, 3, QStringLiteral("TAMAM"), 40, 0);
    // Only the ISLEMKODU 1 row of RED aborts, so its debit row of 30 is written first and must be
    // removed along with the card.
    conn().execute(QStringLiteral("CREATE TRIGGER HAREKET_RED BEFORE INSERT ON qb_1_1_CARIHAREKET "
                                  "WHEN NEW.ACIKLAMA = 'RED' AND NEW.ISLEMKODU = 1 "
                                  "BEGIN SELECT RAISE(ABORT, 'hareket reddedildi'); END"));
    const int kartOnce = satirSayisi(QStringLiteral("CHKART"));
    const int hareketOnce = satirSayisi(QStringLiteral("CARIHAREKET"));

    const eskiaktarim::Sonuc s = eskiaktarim::pendra3Aktar(kaynak, kaydet());
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.mesaj.contains(QStringLiteral("hareket reddedildi"))) << s.mesaj.toStdString();
    // The counts report only what was kept: card 1 and its one movement.
    EXPECT_EQ(s.kartSayisi, 1);
    EXPECT_EQ(s.hareketSayisi, 1);
    const RecordSet k = kartlar();
    ASSERT_EQ(k.rows.size(), 1);
    EXPECT_EQ(k.value(0, "UNVAN").toString(), QStringLiteral("BİRİNCİ CARİ"));
    // One card and one movement over the counts before: card 2, its first movement and the debit
    // half of RED are all gone.
    EXPECT_EQ(satirSayisi(QStringLiteral("CHKART")), kartOnce + 1);
    EXPECT_EQ(satirSayisi(QStringLiteral("CARIHAREKET")), hareketOnce + 1);
    // The last log line names the card that was taken back.
    EXPECT_EQ(gunluk.last(),
              QStringLiteral("İKİNCİ CARİ- Cari Hesap Aktarılamadı, Hareketleriyle Birlikte Geri Alındı"));
}

// With one box, refusing its second movement removes the box and its first movement too.
TEST_F(EskiAktarimTest, ARefusedCashMovementTakesItsBoxAway) {
    ostrikaTablolari();
    kasa(1, QStringLiteral("AKTARILAN KASA"));
    kasaHareketi(1, 1, QStringLiteral("İLK"), 0, 10, 0);
    kasaHareketi(2, 1, QStringLiteral("RED"), 1, 0, 10);
    conn().execute(QStringLiteral(
        "CREATE TRIGGER KASA_RED BEFORE INSERT ON qb_1_1_CARIHAREKET "
        "WHEN NEW.ACIKLAMA = 'RED' BEGIN SELECT RAISE(ABORT, 'kasa hareketi reddedildi'); END"));
    const int hareketOnce = satirSayisi(QStringLiteral("CARIHAREKET"));
    const eskiaktarim::Sonuc s = eskiaktarim::ostrikaAktar(kaynak, kaydet());
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.mesaj.contains(QStringLiteral("kasa hareketi reddedildi"))) << s.mesaj.toStdString();
    EXPECT_TRUE(kasalar().rows.isEmpty());
    EXPECT_EQ(satirSayisi(QStringLiteral("CARIHAREKET")), hareketOnce);
}

// Each case puts the tested values into a second movement after a good one, in both imports; a
// value that cannot be kept stops the import with nothing written, cards and boxes before it
// included, while values within the limit go through.
TEST_F(EskiAktarimTest, AnAmountTheProgramCannotKeepStopsTheImportBeforeAnythingIsWritten) {
    const double inf = std::numeric_limits<double>::infinity();
    // The expected reason is built from the platform's limit constant, so the test follows the
    // limit.
    const QString sinir = platform::locale::amountLimitMessage(platform::locale::kAmountLimit);
    const QString sayiDegil = QStringLiteral("Tutar bir sayı değil.");
    struct Case {
        const char* ad;
        QVariant borc, alacak; // Pendra3's sides; Ostrika's Giren and Cikan
        QString neden;         // empty: imported
    };
    const Case cases[] = {
        {"the largest amount", 9999999999999.99, 0.0, {}},
        {"a negative side at the limit's edge", -9999999999999.99, QVariant(), {}},
        {"a blank text", QStringLiteral(" "), 12.5, {}},
        {"the limit", 1e13, 0.0, sinir},
        {"beyond it below zero", 0.0, -1e15, sinir},
        {"infinity", inf, 0.0, sinir},
        {"NaN", std::nan(""), 0.0, sayiDegil},
        {"a text that is no number", QStringLiteral("on beş"), 0.0, sayiDegil},
        {"a number written out too large", QStringLiteral("1e400"), 0.0, sayiDegil},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad);
        // Counts are taken before each case, so rows kept by earlier accepted cases do not skew
        // the checks.
        const int kartOnce = satirSayisi(QStringLiteral("CHKART"));
        const int hareketOnce = satirSayisi(QStringLiteral("CARIHAREKET"));
        const int kasaOnce = satirSayisi(QStringLiteral("KASABANKATANIM"));

        // A fresh source for each import, so the other import's tables are absent.
        kaynak = MemoryTableSource();
        pendra3Tablolari();
        kart(1, QStringLiteral("ÖNCEKİ CARİ"));
        kart(2, QStringLiteral("TUTARLI CARİ"));
        hareket(1, 1, QStringLiteral("SORUNSUZ"), 5, 0);
        kaynak.addRow(QStringLiteral("Hareket"),
                      {2, 2, QString(), gun(3, 4), QStringLiteral("DENENEN"), c.borc, c.alacak});
        const eskiaktarim::Sonuc p = eskiaktarim::pendra3Aktar(kaynak, kaydet());

        kaynak = MemoryTableSource();
        ostrikaTablolari();
        kasa(1, QStringLiteral("AKTARILAN KASA"));
        // Tutar is 0 and the case's values go into Giren and Cikan.
        kaynak.addRow(QStringLiteral("KasaHareket"), {1, 1, QStringLiteral("E-1"), gun(2, 1),
                                                      QStringLiteral("DENENEN"), 0.0, c.borc, c.alacak, 0});
        const eskiaktarim::Sonuc o = eskiaktarim::ostrikaAktar(kaynak, kaydet());

        if (c.neden.isEmpty()) {
            EXPECT_TRUE(p.ok) << p.mesaj.toStdString();
            EXPECT_TRUE(o.ok) << o.mesaj.toStdString();
            // An accepted case adds both cards and the box; the movements' counts are not checked
            // here.
            EXPECT_EQ(satirSayisi(QStringLiteral("CHKART")), kartOnce + 2);
            EXPECT_EQ(satirSayisi(QStringLiteral("KASABANKATANIM")), kasaOnce + 1);
            continue;
        }
        EXPECT_FALSE(p.ok);
        // The message names the card or box and the movement, says nothing was imported, and adds
        // the reason after a \r.
        EXPECT_EQ(p.mesaj, QStringLiteral("TUTARLI CARİ - \"DENENEN\" hareketinin tutarı aktarılamaz; hiçbir "
                                          "kayıt aktarılmadı.\r") +
                               c.neden);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.mesaj,
                  QStringLiteral("AKTARILAN KASA - \"DENENEN\" hareketinin tutarı aktarılamaz; hiçbir "
                                 "kayıt aktarılmadı.\r") +
                      c.neden);
        // Not even the cards and the box before it.
        EXPECT_EQ(p.kartSayisi + o.kartSayisi, 0);
        // The table counts match the ones taken before the case.
        EXPECT_EQ(satirSayisi(QStringLiteral("CHKART")), kartOnce);
        EXPECT_EQ(satirSayisi(QStringLiteral("KASABANKATANIM")), kasaOnce);
        EXPECT_EQ(satirSayisi(QStringLiteral("CARIHAREKET")), hareketOnce);
    }
}

// A missing table or column is caught before any write: first a box table without its movement
// table, then a card table with only Sn and Unvan.
TEST_F(EskiAktarimTest, ASourceWithoutATableOrColumnWritesNothing) {
    kaynak.addTable(QStringLiteral("KasaTanim"), kKasaTanim, {{1, QStringLiteral("AKTARILAN KASA")}});
    eskiaktarim::Sonuc s = eskiaktarim::ostrikaAktar(kaynak, kaydet());
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(s.mesaj, QStringLiteral("Kaynak veri dosyasında \"KasaHareket\" tablosu yok."));
    EXPECT_TRUE(kasalar().rows.isEmpty());

    // The reported column is CHADRES, although CHKODU and CHADI are missing too.
    kaynak.addTable(QStringLiteral("ChKart"), {QStringLiteral("Sn"), QStringLiteral("Unvan")},
                    {{1, QStringLiteral("KODSUZ")}});
    s = eskiaktarim::pendra3Aktar(kaynak, kaydet());
    EXPECT_FALSE(s.ok);
    EXPECT_EQ(
        s.mesaj.toStdString(),
        QStringLiteral("Kaynak veri dosyasının \"ChKart\" tablosunda \"CHADRES\" alanı yok.").toStdString());
    // The card of the rejected source was not written.
    EXPECT_TRUE(sql(QStringLiteral("SELECT * FROM qb_1_1_CHKART WHERE UNVAN='KODSUZ'")).rows.isEmpty());
    // Neither failed run logged anything.
    EXPECT_TRUE(gunluk.isEmpty());
}

} // namespace
