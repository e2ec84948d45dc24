// Adding a line to an open invoice by barcode (TfonkKontrol::fnk_KalemEkle) on a real period
// database: its refusals, the new line from the card and the header, scale barcodes, merging
// with the invoice's own line of the card, and a failure in the middle leaving nothing behind.

#include "invoices/fonkKontrol.h"
#include "shell/AyarStore.h"
#include "tests/invoices/FaturaFixture.h"

namespace {

using faturatest::FaturaFixture;
using faturatest::Params;
using faturatest::Query;
using faturatest::RecordSet;

// The barcode of the card addStok({}) creates; the tests find that card by this text.
const QString kBarkod = QStringLiteral("8690000000011");
// The scale card's barcode; digits typed after it carry the weight.
const QString kTeraziBarkodu = QStringLiteral("2100001"); // 7 characters

// Every test starts from a saved invoice with an account, opened as a header query, under a fixed
// clock.
class KalemEkle : public FaturaFixture {
protected:
    void SetUp() override {
        FaturaFixture::SetUp();
        // Fixed so that the time column of a new line can be compared exactly.
        platform::clock::setNow([] { return QDateTime(QDate(2031, 5, 6), QTime(9, 8, 7)); });
        Baslik b;
        b.cariId = addCari(b.unvan);
        m_fatura = addFatura(b);
        m_baslik = baslikAc(m_fatura);
    }

    // Turns on or off the setting that merges a scan into the invoice's existing line of the same
    // card.
    void birlestir(bool acik) {
        shell::ayarStore().setFlag(shell::ayarkey::edtfatura_ftrkalem_stokbirlestir, acik);
    }

    // Scans text into the open invoice by the Barkod column. Returns the id of the line written or
    // merged into, or 0 on a refusal. The kind defaults to UPDATE, the only kind the tests see
    // merging.
    int tara(const QString& metin, const QString& tur = QStringLiteral("UPDATE")) {
        return fonkKontrol->fnk_KalemEkle(*m_baslik, QMetaType::QString, QStringLiteral("Barkod"), metin,
                                          QStringLiteral("FATURA"), tur);
    }
    // The invoice's live lines: id and quantity in both units.
    QStringList kalemler() const {
        // Each live line as "MIKTAR MIKTAR2" in id order, for example "1 1" after one scan and "2
        // 2" after a merge.
        const RecordSet r =
            sql(QStringLiteral("SELECT CARIHAREKETID, MIKTAR, MIKTAR2 FROM qb_1_1_CARIHAREKET "
                               "WHERE FATURAID=:F AND SILINDI=False ORDER BY CARIHAREKETID"),
                Params{{"F", m_fatura}});
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << QStringLiteral("%1 %2")
                       .arg(r.value(i, "MIKTAR").toDouble())
                       .arg(r.value(i, "MIKTAR2").toDouble());
        return out;
    }
    // A card whose barcode is followed by a weight: the digits after its seven characters are
    // divided by the divisor 10, so "125" gives 12.5 and "005" gives 0.5.
    Stok terazi() const {
        Stok s;
        s.adi = QStringLiteral("BEYAZ PEYNİR");
        s.barkod = kTeraziBarkodu;
        s.barkodTuru = 1;
        s.barkodUzunluk = 7;
        s.bolen = 10;
        s.birim = QStringLiteral("KİLOGRAM");
        s.birimKodu = QStringLiteral("KGM");
        return s;
    }

    int m_fatura = 0;
    std::unique_ptr<Query> m_baslik;
};

TEST_F(KalemEkle, ANewLineTakesTheCardTheHeaderAndItsStoredColumns) {
    const int stok = addStok({});
    const int id = tara(kBarkod);
    ASSERT_GT(id, 0);
    const RecordSet r = row("CARIHAREKET", "CARIHAREKETID", id);
    // The reference is the document number with a REF- prefix, and the date is the header's date
    // at midnight. HAREKETTURKODU 3 is the code the other tests count added lines by.
    const std::vector<std::pair<const char*, QVariant>> beklenen = {
        {"REF_NO", "REF-FTR000001"},
        {"FATURAID", m_fatura},
        {"TARIH", QDateTime(QDate(2031, 5, 4), QTime(0, 0))},
        {"SAAT", QDateTime(QDate(2031, 5, 6), QTime(9, 8, 7))},
        {"CARIID", baslikDegeri(m_fatura, "CARIID")},
        {"UNVAN", "ALICI TİCARET"},
        {"ISLEMKODU", 0},
        {"EVRAKNO", "FTR000001"},
        {"PARABIRIMID", "TRY"},
        {"DEPOID", 1},
        {"DEPOADI", "MERKEZ DEPO"},
        {"HAREKETTURKODU", 3},
        {"STOKID", stok},
        {"STOKKODUTXT", "S-" + kBarkod},
        {"BARKOD", kBarkod},
        {"STOKADI", "ÇAY 1 KG"},
        {"STOKBIRIM", "ADET"},
        {"STOKBIRIMKODU", "C62"},
        {"STOKBIRIM2", "ADET"},
        {"STOKBIRIMKODU2", "C62"},
        {"STOKBIRIM2_KATSAYIISLEMKODU", "X"},
        {"STOKBIRIM2_KATSAYI", 1.0},
        {"KDVORAN", 20.0},
        {"KDVDAHIL", true},
        {"MIKTAR", 1.0},
        {"MIKTAR2", 1.0},
        {"BFIYAT", 120.0},
        {"BFIYAT2", 120.0},
        {"SILINDI", false},
        // The stored rule ran: 120 with VAT at 20 %.
        {"CALC_VERGIMATRAHI", 100.0},
        {"TUTAR", 120.0},
        {"BORC", 120.0},
    };
    // Compared column by column, so a failure names its column.
    for (const auto& [alan, deger] : beklenen)
        EXPECT_EQ(r.value(0, alan), deger) << alan;
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

// The purchase takes the card's 80 without VAT, so its credit is 80 plus 20 %, which is 96. The
// sale above took 120 with VAT into the debit.
TEST_F(KalemEkle, APurchaseTakesThePurchasePriceAndItsVatFlag) {
    Baslik b;
    b.cariId = addCari("SATICI");
    b.islemKodu = 1;
    const int alis = addFatura(b);
    auto baslik = baslikAc(alis);
    addStok({});
    // The column is named in capitals here and still finds the card.
    const int id =
        fonkKontrol->fnk_KalemEkle(*baslik, QMetaType::QString, "BARKOD", kBarkod, "FATURA", "UPDATE");
    ASSERT_GT(id, 0);
    EXPECT_DOUBLE_EQ(satir(id, "BFIYAT").toDouble(), 80);
    EXPECT_FALSE(satir(id, "KDVDAHIL").toBool());
    EXPECT_DOUBLE_EQ(satir(id, "ALACAK").toDouble(), 96);
}

// Each case returns 0 and adds no line. Depending on the case, it shows exactly its one message,
// shows nothing, or records one error.
TEST_F(KalemEkle, RefusalsSayWhyAndAddNothing) {
    addStok({});
    Stok silinmis;
    silinmis.barkod = QStringLiteral("111");
    silinmis.silindi = true;
    addStok(silinmis);
    Stok eski;
    eski.barkod = QStringLiteral("222");
    eski.eski = true;
    addStok(eski);
    // A header query on id 0 with a new unsaved row appended stands for an invoice not yet saved.
    auto kaydedilmemis = std::make_unique<Query>();
    kaydedilmemis->setConnection(&conn());
    kaydedilmemis->setSql("SELECT * FROM qb_1_1_FATURABASLIK WHERE FATURAID=0");
    ASSERT_TRUE(FonkDB->fnk_tblOPEN(kaydedilmemis.get()));
    kaydedilmemis->append(); // a header not saved yet

    // mesaj is the one dialog expected, empty for none; hata says whether one error is recorded.
    struct Case {
        const char* ne;
        const Query* baslik;
        QMetaType::Type tur;
        QString alan;
        QString aranan;
        QString mesaj;
        bool hata;
    };
    // An empty column or empty text gives 0 silently. A column the card lacks, or a name holding
    // brackets and an OR, ends in a recorded error and no dialog.
    const Case cases[] = {
        {"an invoice not saved yet", kaydedilmemis.get(), QMetaType::QString, "Barkod", kBarkod,
         "Fatura Bulunamadı. Henüz kaydedilmemiş olabilir", false},
        {"nothing to search", m_baslik.get(), QMetaType::QString, "", "", {}, false},
        {"no text to search", m_baslik.get(), QMetaType::QString, "Barkod", "", {}, false},
        {"no card", m_baslik.get(), QMetaType::QString, "Barkod", "999", "Stok Bulunamadı", false},
        {"a deleted card", m_baslik.get(), QMetaType::QString, "Barkod", "111", "Stok Bulunamadı", false},
        {"an old card", m_baslik.get(), QMetaType::QString, "Barkod", "222", "Stok Bulunamadı", false},
        {"an id that is no number", m_baslik.get(), QMetaType::Int, "STOKID", "bir", "Stok Bulunamadı",
         false},
        {"no column of the card", m_baslik.get(), QMetaType::QString, "RENK", kBarkod, {}, true},
        {"a column name that is no name",
         m_baslik.get(),
         QMetaType::QString,
         "Barkod]=Barkod OR [Barkod",
         kBarkod,
         {},
         true},
    };
    for (const Case& c : cases) {
        dialogs.records.clear();
        hatalar.clear();
        EXPECT_EQ(fonkKontrol->fnk_KalemEkle(*c.baslik, c.tur, c.alan, c.aranan, "FATURA", "UPDATE"), 0)
            << c.ne;
        EXPECT_EQ(dialogs.messages(), c.mesaj.isEmpty() ? QStringList() : QStringList{c.mesaj}) << c.ne;
        EXPECT_EQ(hatalar.size(), c.hata ? 1 : 0) << c.ne;
        // Added lines carry HAREKETTURKODU 3, so a count of zero means nothing was added.
        EXPECT_EQ(sayi("CARIHAREKET WHERE HAREKETTURKODU=3"), 0) << c.ne;
    }
}

// A sent e-invoice takes no line; nor does an invoice another user deleted after the screen read
// it, which is refused with the text of a header deleted meanwhile.
TEST_F(KalemEkle, ASentOrMeanwhileDeletedInvoiceTakesNoLine) {
    addStok({});
    Baslik b;
    b.cariId = addCari(QStringLiteral("GÖNDERİLDİ"));
    b.evrakNo = QStringLiteral("FTR000002");
    // A header with EFTR_DURUM_YAP set to TAMAM and the e-invoice flag on counts as sent and is
    // refused with its own message.
    b.extra = Params{{"EFTR_DURUM_YAP", "TAMAM"}, {"EFATURA_AKTIF", true}};
    const std::unique_ptr<Query> gonderilmis = baslikAc(addFatura(b));
    // This line on the open invoice must survive everything below unchanged.
    ASSERT_GT(tara(kBarkod), 0); // a line of the open invoice
    dialogs.records.clear();
    EXPECT_EQ(fonkKontrol->fnk_KalemEkle(*gonderilmis, QMetaType::QString, QStringLiteral("Barkod"), kBarkod,
                                         QStringLiteral("FATURA"), QStringLiteral("UPDATE")),
              0);
    EXPECT_EQ(dialogs.messages(), QStringList{"Gönderilmiş E-Fatura/Arşiv faturasına kalem eklenemez."});
    EXPECT_EQ(sayi("CARIHAREKET WHERE HAREKETTURKODU=3"), 1) << "only the line of the open invoice";

    // The header is deleted in the table while the screen's header query still holds the live row.
    exec("UPDATE qb_1_1_FATURABASLIK SET SILINDI=True WHERE FATURAID=:F", Params{{"F", m_fatura}});
    dialogs.records.clear();
    hatalar.clear();
    EXPECT_EQ(tara(kBarkod), 0);
    ASSERT_EQ(dialogs.messages().size(), 1);
    // The refusal text is the header query's own message for a row gone meanwhile, and no error is
    // recorded.
    EXPECT_EQ(dialogs.messages().value(0), m_baslik->rowGoneMessage());
    EXPECT_TRUE(dialogs.messages().value(0).contains("başka bir kullanıcı tarafından silinmiş"));
    EXPECT_TRUE(hatalar.isEmpty());
    EXPECT_EQ(kalemler(), QStringList{"1 1"}) << "the line before the delete, not merged into";
    // No transaction is left open after the refusal.
    EXPECT_EQ(conn().transactionDepth(), 0);
}

TEST_F(KalemEkle, ACardIsFoundByAnIntegerColumnToo) {
    const int stok = addStok({});
    // The same search on the integer STOKID column, with the id passed as text.
    const int id = fonkKontrol->fnk_KalemEkle(*m_baslik, QMetaType::Int, "STOKID", QString::number(stok),
                                              "FATURA", "UPDATE");
    ASSERT_GT(id, 0);
    EXPECT_EQ(satir(id, "STOKID").toInt(), stok);
}

// Two scans make one line of quantity 2 only with the setting on and the UPDATE kind; otherwise
// they make two lines of 1.
TEST_F(KalemEkle, ScanningTwiceMergesOnlyWithTheSettingAndTheUpdateKind) {
    addStok({});
    struct Case {
        const char* ne;
        bool ayar;
        QString tur;
        QStringList kalemler;
    };
    const Case cases[] = {
        {"merging on", true, "UPDATE", {"2 2"}},
        {"merging off", false, "UPDATE", {"1 1", "1 1"}},
        {"another kind of addition", true, "INSERT", {"1 1", "1 1"}},
    };
    for (const Case& c : cases) {
        // Each case starts with the invoice's lines deleted, so an earlier case leaves no merge
        // target.
        exec("UPDATE qb_1_1_CARIHAREKET SET SILINDI=True WHERE FATURAID=:F", Params{{"F", m_fatura}});
        birlestir(c.ayar);
        const int ilk = tara(kBarkod, c.tur);
        const int ikinci = tara(kBarkod, c.tur);
        ASSERT_GT(ilk, 0) << c.ne;
        // The second scan returns the first line's id exactly when it merged.
        EXPECT_EQ(ikinci == ilk, c.kalemler.size() == 1) << c.ne;
        EXPECT_EQ(kalemler(), c.kalemler) << c.ne;
    }
}

TEST_F(KalemEkle, AScaleBarcodeCarriesItsWeight) {
    // Merging is off, so the weighed scan and the bare barcode make two lines. "125" over the
    // divisor 10 is 12.5, and the barcode alone counts 1.
    birlestir(false);
    addStok(terazi());
    const int tartilan = tara(kTeraziBarkodu + "125");
    const int tam = tara(kTeraziBarkodu);
    ASSERT_GT(tartilan, 0);
    ASSERT_GT(tam, 0);
    EXPECT_EQ(kalemler(), (QStringList{"12.5 12.5", "1 1"}));
    EXPECT_EQ(satir(tartilan, "STOKBIRIMKODU").toString(), "KGM");
}

TEST_F(KalemEkle, AMergedLineKeepsItsSecondUnitInStepWithItsFactor) {
    const int stok = addStok(terazi());
    struct Case {
        const char* ne;
        QString islem;
        double katsayi;
        double miktar2; // for a base quantity of 1.25
        double sonra2;  // for 1.75
    };
    // The operation gives the base quantity from the second. X multiplies: 5 × 0.25 = 1.25, then 7
    // × 0.25 = 1.75. / divides: 1250 / 1000 = 1.25. An unknown sign keeps the two quantities
    // equal.
    const Case cases[] = {
        {"the same unit", "X", 1, 1.25, 1.75},
        {"grams of the kilogram line", "/", 1000, 1250, 1750},
        {"quarters of a kilogram", "X", 0.25, 5, 7},
        {"an operation that converts nothing", "?", 3, 1.25, 1.75},
    };
    for (const Case& c : cases) {
        exec("UPDATE qb_1_1_CARIHAREKET SET SILINDI=True WHERE FATURAID=:F", Params{{"F", m_fatura}});
        const int kalem = addSatir({.faturaId = m_fatura,
                                    .miktar = 1.25,
                                    .extra = Params{{"STOKID", stok},
                                                    {"MIKTAR2", c.miktar2},
                                                    {"STOKBIRIM2_KATSAYIISLEMKODU", c.islem},
                                                    {"STOKBIRIM2_KATSAYI", c.katsayi}}});
        EXPECT_EQ(tara(kTeraziBarkodu + "005"), kalem) << c.ne; // 5 / 10 = 0,5 kg
        EXPECT_DOUBLE_EQ(satir(kalem, "MIKTAR").toDouble(), 1.75) << c.ne;
        EXPECT_DOUBLE_EQ(satir(kalem, "MIKTAR2").toDouble(), c.sonra2) << c.ne;
        // The outgoing stock quantity follows the base quantity, 1.75.
        EXPECT_DOUBLE_EQ(satir(kalem, "CALC_CIKANSTOKMIK").toDouble(), 1.75) << c.ne;
    }
}

TEST_F(KalemEkle, AWaybillLineOrADeletedOneIsNoMergeTarget) {
    const int stok = addStok({});
    // A line tied to a waybill and a deleted line of the same card are both skipped. The first
    // scan therefore adds a line of its own and leaves the waybill line at 1.
    const int irsaliyeli =
        addSatir({.faturaId = m_fatura, .extra = Params{{"STOKID", stok}, {"IRSALIYEID", 5}}});
    const int silinmis = addSatir({.faturaId = m_fatura, .silindi = true, .extra = Params{{"STOKID", stok}}});
    const int id = tara(kBarkod);
    ASSERT_GT(id, 0);
    EXPECT_NE(id, irsaliyeli);
    EXPECT_NE(id, silinmis);
    EXPECT_DOUBLE_EQ(satir(irsaliyeli, "MIKTAR").toDouble(), 1);
    // A line whose waybill link is empty (as lines added here are written) is the invoice's own.
    EXPECT_EQ(tara(kBarkod), id);
    EXPECT_DOUBLE_EQ(satir(id, "MIKTAR").toDouble(), 2);
}

TEST_F(KalemEkle, AMergeTargetWithAFactorOfZeroIsRefusedUnchanged) {
    const int stok = addStok({});
    // The stored line's second unit has a factor of 0. The scan is refused with a message, and
    // neither the line's quantity nor the count of lines changes.
    const int kalem = addSatir({.faturaId = m_fatura,
                                .miktar = 3,
                                .extra = Params{{"STOKID", stok},
                                                {"MIKTAR2", 3.0},
                                                {"STOKBIRIM2_KATSAYIISLEMKODU", "X"},
                                                {"STOKBIRIM2_KATSAYI", 0.0}}});
    EXPECT_EQ(tara(kBarkod), 0);
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral(
                                      "Birim Katsayısı Hatalı. Birimin katsayısı sıfırdan büyük olmalı.")});
    EXPECT_DOUBLE_EQ(satir(kalem, "MIKTAR").toDouble(), 3);
    EXPECT_EQ(sayi("CARIHAREKET WHERE HAREKETTURKODU=3"), 1);
}

TEST_F(KalemEkle, AFailureInTheMiddleLeavesNothingHalfWritten) {
    addStok({});
    // A new line: the card, the insert, its identity, the quantity, the invoice still live and the
    // stored rule.
    birlestir(false);
    // Each step is failed in turn, and after each failure no added line exists.
    int adim = herAdimdaHata([&] { return tara(kBarkod) > 0; },
                             [&](int n) { EXPECT_EQ(sayi("CARIHAREKET WHERE HAREKETTURKODU=3"), 0) << n; });
    // Eleven steps for a new line. Adding or removing a statement in the addition changes this
    // count.
    EXPECT_EQ(adim, 1 + 3 + 1 + 6);
    EXPECT_EQ(kalemler(), QStringList{"1 1"});

    // A merge: the card, the target, the quantity, the invoice still live and the stored rule.
    birlestir(true);
    // A snapshot of every row of the invoice, compared after each failed step: a failed merge
    // changes no column.
    const RecordSet once = sql("SELECT * FROM qb_1_1_CARIHAREKET WHERE FATURAID=:F", Params{{"F", m_fatura}});
    adim = herAdimdaHata([&] { return tara(kBarkod) > 0; },
                         [&](int n) {
                             const RecordSet simdi = sql("SELECT * FROM qb_1_1_CARIHAREKET WHERE FATURAID=:F",
                                                         Params{{"F", m_fatura}});
                             EXPECT_EQ(simdi.rows.toList(), once.rows.toList()) << n;
                         });
    // Ten steps for a merge, one fewer than for a new line.
    EXPECT_EQ(adim, 1 + 2 + 1 + 6);
    // Only the successful run merged, so the single line holds 2 in both units.
    EXPECT_EQ(kalemler(), QStringList{"2 2"});
}

} // namespace
