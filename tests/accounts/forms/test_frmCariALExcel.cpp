// The Excel import through its form on the test database, with workbooks that python3-xlwt and
// gnumeric's ssconvert write at test time: the sheet list and the mapping lists, cards opened and
// updated with cleaned texts, their opening-balance rows under the posting rules, the lookup
// options, the questions, a row that fails leaving nothing of itself behind, and rows whose texts
// the card cannot take whole, left out with a line of the log while the import goes on.

#include "accounts/forms/frmCariALExcel.h"
#include "platform/tablesource/ProcessTableSource.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/SheetWriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace {

// The workbooks are read through the reader the build makes, for every test of the binary.
class ReaderEnvironment : public ::testing::Environment {
public:
    // Points the table-source reader at the test environment's reader program before the first
    // test of the binary, and hands back an empty QString after the last one so nothing later
    // keeps the test program.
    void SetUp() override { platform::tablesource::setReaderProgramForTests(testenv::readerProgram()); }
    void TearDown() override { platform::tablesource::setReaderProgramForTests(QString()); }
};
// The call runs during static initialisation, which is why the pointer exists at all; gtest owns
// the environment once it is added.
[[maybe_unused]] ::testing::Environment* const kReader =
    ::testing::AddGlobalTestEnvironment(new ReaderEnvironment);

using namespace accountstest;
using platform::dialogs::mrCancel;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;
using testenv::SheetCell;
using testenv::TestSheet;

// Each test of the suite runs once for each writer, so workbooks from both writers take the same
// import path.
enum class Writer { Xlwt, Ssconvert };

// The parameter picks the writer. SetUp makes and shows the form, and TearDown destroys it before
// the base fixture is torn down.
class CariALExcelTest : public FormsFixture, public ::testing::WithParamInterface<Writer> {
protected:
    void SetUp() override {
        // A non-empty text means the chosen writer cannot run here. The test is skipped with that
        // text before any database is set up.
        const QString missing =
            GetParam() == Writer::Xlwt ? testenv::xlwtMissing() : testenv::ssconvertMissing();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString();
        FormsFixture::SetUp();
        // Stops on a fatal failure of the base fixture, so the form is never made on a half-built
        // database.
        if (HasFatalFailure())
            return;
        form.make();
        form->fnk_ShowForm();
        // Showing the form may already record dialogs. Clearing them lets each test read its own
        // records from index 0.
        dialogs.records.clear();
    }
    void TearDown() override {
        // The form goes first so that it never outlives the database it was shown on.
        form.reset();
        FormsFixture::TearDown();
    }

    // Writes the sheets into a new file on each call. The counter gives cariler-1.xls,
    // cariler-2.xls and so on, so a second workbook in the same test never overwrites the first.
    QString kitap(const QList<TestSheet>& sheets) {
        const QString path = prog.file(QStringLiteral("cariler-%1.xls").arg(++m_sayac));
        if (GetParam() == Writer::Xlwt)
            testenv::writeWithXlwt(path, sheets);
        else
            testenv::writeWithSsconvert(path, sheets);
        return path;
    }
    // Opens the workbook through the file dialog, as the user does.
    void yukle(const QString& path) {
        // The scripted file dialog returns this path when the load button asks for a file.
        dialogs.files.enqueue(path);
        form->btnDosyaYukleClick();
    }
    void eslestir(const char* liste, const QString& kolon) {
        // Finds the mapping list by object name and maps it to the column. An ASSERT here returns
        // only from this helper, so the calling test goes on after a failure.
        QComboBox* list = form->eslesme(QString::fromLatin1(liste));
        ASSERT_NE(list, nullptr) << liste;
        ASSERT_TRUE(form->eslestir(list, kolon)) << liste << " " << kolon.toStdString();
    }
    // Starts the import, answering the start question and then the given answers.
    void aktar(QList<int> cevaplar = {}) {
        // The first queued answer is Yes to the start question, and the given answers follow in
        // the order the questions come. The check after the click fails if the script has answers
        // left over.
        dialogs.answers.enqueue(mrYes);
        for (int c : cevaplar)
            dialogs.answers.enqueue(c);
        form->BTNTumuAktarClick();
        EXPECT_TRUE(dialogs.answers.isEmpty()) << "questions asked fewer than scripted";
    }
    // The log split into lines, so tests can compare whole lines or look up a single one.
    QStringList memo() const { return form->MMDurum->toPlainText().split(QLatin1Char('\n')); }

    // One imported card as read back: id, code, city, tax number and the import flag.
    struct Kart {
        int id;
        QString kod;
        QString sehir;
        QString vergiNo;
        bool excel;
    };
    QMap<QString, Kart> kartlar() const {
        QMap<QString, Kart> out;
        // Only cards with EXCELDENGELDI set, so cards the fixture adds directly are left out. The
        // map is keyed by title, so two cards with the same title would keep only one entry.
        const RecordSet rs =
            sql(QStringLiteral("SELECT CARIID, UNVAN, CHKODUTXT, SEHIR1, VERGINO, EXCELDENGELDI FROM ") +
                kPrefix + QStringLiteral("CHKART WHERE EXCELDENGELDI=True"));
        for (int r = 0; r < rs.rows.size(); ++r)
            out.insert(rs.value(r, "UNVAN").toString(),
                       {rs.value(r, "CARIID").toInt(), rs.value(r, "CHKODUTXT").toString(),
                        rs.value(r, "SEHIR1").toString(), rs.value(r, "VERGINO").toString(),
                        rs.value(r, "EXCELDENGELDI").toBool()});
        return out;
    }
    // The card's movements as "ACIKLAMA|ISLEMKODU|BORC|ALACAK", oldest first.
    QStringList hareketler(int cariId) const {
        QStringList out;
        // Ordered by movement id, so the list follows the order of the inserts.
        const RecordSet rs = sql(QStringLiteral("SELECT ACIKLAMA, ISLEMKODU, BORC, ALACAK FROM ") + kPrefix +
                                     QStringLiteral("CARIHAREKET WHERE CARIID=:ID ORDER BY CARIHAREKETID"),
                                 Params{{QStringLiteral("ID"), cariId}});
        // QString::arg prints 1234.5 as "1234.5" and 0 as "0", the form the expected lists use.
        for (int r = 0; r < rs.rows.size(); ++r)
            out << QStringLiteral("%1|%2|%3|%4")
                       .arg(rs.value(r, "ACIKLAMA").toString())
                       .arg(rs.value(r, "ISLEMKODU").toInt())
                       .arg(rs.value(r, "BORC").toDouble())
                       .arg(rs.value(r, "ALACAK").toDouble());
        return out;
    }

    // The tests call make() to create the form, and TearDown calls reset().
    testenv::ScopedForm<TfrmCariALExcel> form{frmCariALExcel};
    // Counts the workbooks written in this test, for their file names.
    int m_sayac = 0;
};

// The header row used by most sheets. The mapping lists offer these six names after an empty first
// entry.
const QList<SheetCell> kBaslik{"Kod", "Ünvan", "Şehir", "Borç", "Alacak", "Vergi No"};

TEST_P(CariALExcelTest, TheSheetListAndEveryMappingListFollowTheChosenSheet) {
    const QString path = kitap({{QStringLiteral("Cariler"), {kBaslik, {"E-1", "A"}}},
                                {QStringLiteral("Tedarikçiler"), {{"Firma", "Telefon"}, {"B", "1"}}}});
    yukle(path);
    // The file dialog is the first dialog recorded, with the .xls filter as its text.
    EXPECT_EQ(dialogs.records.value(0).kind, platform::dialogs::ScriptedDialogs::Record::OpenFile);
    EXPECT_EQ(dialogs.records.value(0).text, QStringLiteral("Excel Dosyaları|*.xls"));
    // Loading writes three log lines: the file, the mapping prompt, and the first sheet opened.
    EXPECT_EQ(memo(), (QStringList{path + " Excel dosyası başarıyla alındı ", "Aktarma alanlarını eşleştirin",
                                   "Cariler isimli sayfa açıldı"}));
    ASSERT_EQ(form->CBTabloListe->count(), 2);
    EXPECT_EQ(form->CBTabloListe->currentText(), QStringLiteral("Cariler"));
    EXPECT_EQ(form->alanListeleri.size(), 21);
    const QStringList ilk{"", "Kod", "Ünvan", "Şehir", "Borç", "Alacak", "Vergi No"};
    QList<QComboBox*> all = form->alanListeleri;
    // The two balance lists are checked together with the field lists; every list must hold the
    // empty entry and then the header cells.
    all << form->ExlDevirBorcBakiye << form->ExlDevirAlacakBakiye;
    for (QComboBox* list : all) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        EXPECT_EQ(items, ilk) << list->objectName().toStdString();
    }

    // The change handler is called right after the index is set, so the refill is checked as that
    // handler does it.
    form->CBTabloListe->setCurrentIndex(1);
    form->CBTabloListeChange(1);
    EXPECT_EQ(memo().last(), QStringLiteral("Tedarikçiler isimli sayfa açıldı"));
    // Three items: the empty entry plus the two header cells of the second sheet.
    EXPECT_EQ(form->ExlChUnvan->count(), 3);
    EXPECT_EQ(form->ExlChUnvan->itemText(1), QStringLiteral("Firma"));
    ASSERT_NE(form->sayfa(), nullptr);
    EXPECT_EQ(form->sayfa()->name, QStringLiteral("Tedarikçiler"));
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('\n').toStdString();

    // Closing the form closes the sheet and the workbook; nothing is left to map.
    form->close();
    EXPECT_FALSE(form->sayfaAcik());
    EXPECT_EQ(form->CBTabloListe->count(), 0);
    EXPECT_EQ(form->ExlChUnvan->count(), 1);
}

TEST_P(CariALExcelTest, RowsBecomeCardsWithCleanedTextsAndOpeningBalancesUnderThePostingRules) {
    // Row one has quotes and asterisks in its title, a numeric tax number and an empty credit
    // cell. Row two has no title. Row three has a text amount in Turkish format, a credit that is
    // not a number, and a tax number with a leading zero.
    yukle(kitap({{QStringLiteral("Cariler"),
                  {kBaslik,
                   {"E-1", "ŞİŞLİ \"ÇİÇEK\" 'EVİ' *1*", "İstanbul", 1234.5, SheetCell(), 1234567890},
                   {"E-2", SheetCell(), "İzmir", 5, 5},
                   {"E-3", "ĞÜZEL ÖLÇÜ", "Ankara", "1.234,50", "on beş", "0123"}}}}));
    eslestir("ExlChKodu", "Kod");
    eslestir("ExlChUnvan", "Ünvan");
    eslestir("ExlSehir1", "Şehir");
    eslestir("ExlVergiNo", "Vergi No");
    eslestir("ExlDevirBorcBakiye", "Borç");
    eslestir("ExlDevirAlacakBakiye", "Alacak");
    // Every opening row takes this date at midnight.
    form->EdtDevirTarih->setDate(QDate(2031, 1, 1));
    aktar();

    // The start question counts all three data rows, including the one without a title.
    EXPECT_EQ(
        dialogs.messages().value(0),
        QStringLiteral("Excel Tablosundan 3 tane Cari Kart Aktarılacak. Aktarmayı başlatmak istiyor musunz\r"
                       "İŞLEM GERİYE ALINAMAZ"));
    const QMap<QString, Kart> k = kartlar();
    ASSERT_EQ(k.size(), 2) << "the row without a title is skipped";
    // Each double or single quote becomes a space and each asterisk an x, so the length stays the
    // same: the two spaces before ÇİÇEK are the original space plus the quote, and "*1*" ends as
    // "x1x".
    const QString temiz = QStringLiteral("ŞİŞLİ  ÇİÇEK   EVİ  x1x");
    ASSERT_TRUE(k.contains(temiz)) << k.firstKey().toStdString();
    EXPECT_EQ(k[temiz].sehir, QStringLiteral("İstanbul"));
    EXPECT_EQ(k[temiz].vergiNo, QStringLiteral("1234567890")) << "a number cell gives its digits";
    EXPECT_TRUE(k[temiz].excel);
    EXPECT_EQ(k[QStringLiteral("ĞÜZEL ÖLÇÜ")].vergiNo, QStringLiteral("0123")) << "a text keeps its zero";

    // The debit row has code 0 and the credit row code 1. The empty credit cell still writes a
    // credit row, with 0.
    EXPECT_EQ(hareketler(k[temiz].id),
              (QStringList{"DEVİR BORÇ BAKİYESİ |0|1234.5|0", "DEVİR ALACAK BAKİYESİ |1|0|0"}))
        << "an empty amount cell is 0";
    // The text "1.234,50" is read as 1234.5. "on beş" writes no credit row, only a log line.
    EXPECT_EQ(hareketler(k[QStringLiteral("ĞÜZEL ÖLÇÜ")].id),
              (QStringList{"DEVİR BORÇ BAKİYESİ |0|1234.5|0"}))
        << "an amount that is no number is left out";
    EXPECT_TRUE(memo().contains(
        QStringLiteral("ĞÜZEL ÖLÇÜ: DEVİR ALACAK BAKİYESİ yazılmadı, \"on beş\" bir tutar değil.")))
        << memo().join('\n').toStdString();
    // The log keeps the title as the cell holds it, before cleaning.
    EXPECT_TRUE(memo().contains(QStringLiteral("ŞİŞLİ \"ÇİÇEK\" 'EVİ' *1* adlı Cari kartı açıldı.")))
        << "the log names the row as the sheet has it";

    // The rows as the card's opening balance writes them: date, currency, title, reference.
    const RecordSet rs =
        sql(QStringLiteral("SELECT * FROM ") + kPrefix + QStringLiteral("CARIHAREKET WHERE CARIID=:ID"),
            Params{{QStringLiteral("ID"), k[temiz].id}});
    // Two rows for the first card: its debit and its credit.
    ASSERT_EQ(rs.rows.size(), 2);
    for (int r = 0; r < 2; ++r) {
        // TARIH is the chosen date at 00:00, while SAAT is the fixture's kSimdi.
        EXPECT_EQ(rs.value(r, "TARIH").toDateTime(), QDateTime(QDate(2031, 1, 1), QTime(0, 0)));
        EXPECT_EQ(rs.value(r, "SAAT").toDateTime(), kSimdi);
        EXPECT_EQ(rs.value(r, "PARABIRIMID").toString(), QStringLiteral("TRY"));
        EXPECT_EQ(rs.value(r, "UNVAN").toString(), temiz);
        EXPECT_EQ(rs.value(r, "HAREKETTURKODU").toInt(), 0);
        EXPECT_EQ(rs.value(r, "KASABANKAID").toInt(), 0);
        EXPECT_FALSE(rs.value(r, "REF_NO").toString().isEmpty());
        // TUTAR is BORC plus ALACAK, so the debit row has 1234.5 and the credit row 0.
        EXPECT_EQ(rs.value(r, "TUTAR").toDouble(),
                  rs.value(r, "BORC").toDouble() + rs.value(r, "ALACAK").toDouble());
    }
    // Each opening row gets a reference of its own.
    EXPECT_NE(rs.value(0, "REF_NO"), rs.value(1, "REF_NO"));
    // The start button is enabled again once the import ends.
    EXPECT_TRUE(form->BTNTumuAktar->isEnabled());
}

TEST_P(CariALExcelTest, ARerunUpdatesTheCardsAndAddsASecondPairOfOpeningRows) {
    // With CBVarsaSor off, an existing card is updated without asking. The loop loads the same
    // codes and titles twice, first with Bursa and then with Konya.
    form->CBVarsaSor->setChecked(false);
    for (const char* sehir : {"Bursa", "Konya"}) {
        yukle(
            kitap({{QStringLiteral("Sayfa1"),
                    {kBaslik, {"E-1", "ÇAĞRI A.Ş.", sehir, 10, 2}, {"E-2", "ırmak ltd", sehir, 3.25, 0}}}}));
        eslestir("ExlChKodu", "Kod");
        eslestir("ExlChUnvan", "Ünvan");
        eslestir("ExlSehir1", "Şehir");
        eslestir("ExlDevirBorcBakiye", "Borç");
        eslestir("ExlDevirAlacakBakiye", "Alacak");
        aktar();
    }
    const QMap<QString, Kart> k = kartlar();
    ASSERT_EQ(k.size(), 2);
    // The second run leaves the card's city at Konya.
    EXPECT_EQ(k[QStringLiteral("ÇAĞRI A.Ş.")].sehir, QStringLiteral("Konya"));
    // A rerun adds a second debit and credit pair and keeps the first one.
    EXPECT_EQ(hareketler(k[QStringLiteral("ÇAĞRI A.Ş.")].id),
              (QStringList{"DEVİR BORÇ BAKİYESİ |0|10|0", "DEVİR ALACAK BAKİYESİ |1|0|2",
                           "DEVİR BORÇ BAKİYESİ |0|10|0", "DEVİR ALACAK BAKİYESİ |1|0|2"}));
    EXPECT_EQ(hareketler(k[QStringLiteral("ırmak ltd")].id).size(), 4);
    // In the last run both rows matched existing cards: 0 opened, 2 updated.
    EXPECT_EQ(memo().last(),
              QStringLiteral("Aktarma tamamlandı: 0 cari kart açıldı, 2 cari kart güncellendi."));
}

TEST_P(CariALExcelTest, TheLookupTakesTheCodeWithOrAndBothWithAndNeverADeletedCard) {
    // The K-9 card has one movement, so its rename can be checked on that movement's title as
    // well.
    const int sahibi = addCari(QStringLiteral("ESKİ ÜNVAN"), QStringLiteral("K-9"));
    Hareket h;
    h.cariId = sahibi;
    h.borc = 7;
    h.unvan = QStringLiteral("ESKİ ÜNVAN");
    const int hareket = addHareket(h);
    const int ucuncu = addCari(QStringLiteral("ÜÇÜNCÜ"), QStringLiteral("K-5"));
    // The deleted card has the second row's title in other letter case and a code the sheet does
    // not use.
    addCari(QStringLiteral("SİLİNMİŞ CARİ"), QStringLiteral("K-8"), QStringLiteral("TRY"),
            Params{{QStringLiteral("SILINDI"), true}});
    form->CBVarsaSor->setChecked(false);
    const auto kartSayisi = [this] {
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM ") + kPrefix + QStringLiteral("CHKART"))
            .value(0, "N")
            .toInt();
    };

    // VEYA: the code belongs to a card, which takes the row and its title; a deleted card of the
    // same title is never updated, the row opens a card of its own.
    yukle(kitap(
        {{QStringLiteral("Sayfa1"), {{"Kod", "Ünvan"}, {"K-9", "YENİ ÜNVAN"}, {"K-7", "silinmiş cari"}}}}));
    eslestir("ExlChKodu", "Kod");
    eslestir("ExlChUnvan", "Ünvan");
    // Counting before each run lets every step check only the cards it adds itself.
    int once = kartSayisi();
    aktar();
    // The K-9 row updates its card. Only the row whose sole match is the deleted card opens a new
    // one.
    EXPECT_EQ(kartSayisi() - once, 1);
    EXPECT_EQ(row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), sahibi).value(0, "UNVAN").toString(),
              QStringLiteral("YENİ ÜNVAN"));
    EXPECT_EQ(row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), hareket)
                  .value(0, "UNVAN")
                  .toString(),
              QStringLiteral("YENİ ÜNVAN"))
        << "the renamed card's movements follow it";
    // Both the updated card and the new one carry the Excel flag now.
    EXPECT_EQ(kartlar().keys(), (QStringList{"YENİ ÜNVAN", "silinmiş cari"}));

    // VE: the title and the code must both match.
    yukle(kitap({{QStringLiteral("Sayfa1"), {{"Kod", "Ünvan"}, {"K-5", "DÖRDÜNCÜ"}}}}));
    eslestir("ExlChKodu", "Kod");
    eslestir("ExlChUnvan", "Ünvan");
    // Under VE the K-5 row matches by code but not by title, so it opens a card and ÜÇÜNCÜ keeps
    // its title.
    form->rbSorguVe->setChecked(true);
    once = kartSayisi();
    aktar();
    EXPECT_EQ(kartSayisi() - once, 1);
    EXPECT_EQ(row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), ucuncu).value(0, "UNVAN").toString(),
              QStringLiteral("ÜÇÜNCÜ"));

    // Without "Cari Kodu Aynı İse" the code takes no part.
    yukle(kitap({{QStringLiteral("Sayfa1"), {{"Kod", "Ünvan"}, {"K-5", "BEŞİNCİ"}}}}));
    eslestir("ExlChKodu", "Kod");
    eslestir("ExlChUnvan", "Ünvan");
    form->rbSorguVeya->setChecked(true);
    // With the code check off and VEYA, the title BEŞİNCİ matches no card, so it opens a card even
    // though K-5 exists.
    form->CBAyniKayitCariKodu->setChecked(false);
    once = kartSayisi();
    aktar();
    EXPECT_EQ(kartSayisi() - once, 1);
}

TEST_P(CariALExcelTest, TheQuestionsSkipRowsAndCancelEndsTheImport) {
    // With the update question on, No to BİR skips that row and Cancel at İKİ ends the import
    // before ÜÇ is reached.
    for (const char* u : {"BİR", "İKİ", "ÜÇ"})
        addCari(QString::fromUtf8(u));
    yukle(kitap(
        {{QStringLiteral("Sayfa1"), {{"Ünvan", "Şehir"}, {"BİR", "Van"}, {"İKİ", "Van"}, {"ÜÇ", "Van"}}}}));
    eslestir("ExlChUnvan", "Ünvan");
    eslestir("ExlSehir1", "Şehir");
    aktar({mrNo, mrCancel});
    // mid(1) drops the start question, leaving the two update questions.
    EXPECT_EQ(dialogs.messages().mid(1),
              (QStringList{"BİR\r İsimli Cari Hesap Zaten Mevcut. Kaydı Güncellemek İster misiniz.",
                           "İKİ\r İsimli Cari Hesap Zaten Mevcut. Kaydı Güncellemek İster misiniz."}));
    // The last question offered three buttons.
    EXPECT_EQ(dialogs.records.last().captions, (QStringList{"Evet", "Hayır", "İptal"}));
    EXPECT_EQ(kartlar().size(), 0) << "nothing written after Hayır and İptal";
    EXPECT_EQ(memo().last(), QStringLiteral("Aktarma iptal edildi."));

    // Asking for every row: only "Evet" imports it.
    form->CBVarsaSor->setChecked(false);
    // With only the per-row question on, the answers No, Yes, No import İKİ alone; message 2 is
    // its question, after the start question and BİR's.
    form->CbAktarOnay->setChecked(true);
    dialogs.records.clear();
    aktar({mrNo, mrYes, mrNo});
    EXPECT_EQ(dialogs.messages().value(2),
              QStringLiteral("İKİ\r İsimli Kaydı Cari Hasap Kartlarına Aktarmak İstiyor musunuz?"));
    EXPECT_EQ(kartlar().keys(), QStringList{"İKİ"});

    // Hayır to the start question writes nothing.
    dialogs.answers.enqueue(mrNo);
    form->BTNTumuAktarClick();
    EXPECT_EQ(kartlar().size(), 1);
}

TEST_P(CariALExcelTest, WithoutASheetOrATitleColumnNothingStarts) {
    // With no workbook loaded, the only result is the message that the sheet could not be opened.
    form->BTNTumuAktarClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"Excel Tablosu Açılamadı."});
    yukle(kitap({{QStringLiteral("Sayfa1"), {{"Ünvan"}, {"A"}}}}));
    dialogs.records.clear();
    // A sheet is loaded but no title column is mapped, so the start stops at the mapping message.
    form->BTNTumuAktarClick();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Cari Unvan alanı eşleştirilmemiş. Cari Ünvanı  Excel tablonuzdaki alan adı ile "
                          "eşleştirip tekrar deneyin."});
}

TEST_P(CariALExcelTest, TheStartButtonIsOffWhileRowsAreImportedAndASecondStartDoesNothing) {
    TestSheet s{QStringLiteral("Sayfa1"), {{"Ünvan"}}};
    // Thirty rows, each with its own title, so every card written shows up separately in
    // kartlar().
    for (int i = 0; i < 30; ++i)
        s.rows.append({QStringLiteral("CARİ %1").arg(i)});
    yukle(kitap({s}));
    eslestir("ExlChUnvan", "Ünvan");
    bool kapali = false;
    int satirlar = -1;
    // Runs inside the import's event processing, as a click of the user would.
    QTimer::singleShot(0, form.get(), [&] {
        // During the import both buttons must be off and aktariliyor() true.
        kapali = !form->BTNTumuAktar->isEnabled() && !form->btnDosyaYukle->isEnabled() && form->aktariliyor();
        satirlar = form->MMDurum->blockCount();
        form->BTNTumuAktarClick();
    });
    aktar();
    EXPECT_TRUE(kapali);
    EXPECT_GE(satirlar, 3);
    // Thirty cards means the nested click started no second pass.
    EXPECT_EQ(kartlar().size(), 30) << "each row once";
    // Both the button and the import state are restored after the run.
    EXPECT_TRUE(form->BTNTumuAktar->isEnabled());
    EXPECT_FALSE(form->aktariliyor());
}

TEST_P(CariALExcelTest, ARowThatCannotBeWrittenEndsTheImportAndLeavesNoCardWithoutItsMovements) {
    // The movement table refuses one amount; the card of that row must go with it.
    conn().execute(
        QStringLiteral("CREATE TRIGGER test_red BEFORE INSERT ON ") + kPrefix +
        QStringLiteral("CARIHAREKET WHEN NEW.TUTAR = 666 BEGIN SELECT RAISE(ABORT, 'reddedildi'); END"));
    yukle(kitap(
        {{QStringLiteral("Sayfa1"), {{"Ünvan", "Borç"}, {"BİRİNCİ", 1}, {"İKİNCİ", 666}, {"ÜÇÜNCÜ", 3}}}}));
    eslestir("ExlChUnvan", "Ünvan");
    eslestir("ExlDevirBorcBakiye", "Borç");
    aktar();
    // The first row stays. The second row's card goes with its refused movement, and the third row
    // is never reached.
    EXPECT_EQ(kartlar().keys(), QStringList{"BİRİNCİ"}) << "the rows before stay, nothing after";
    ASSERT_GE(dialogs.messages().size(), 2);
    // The last message carries the database error text from the trigger.
    EXPECT_TRUE(dialogs.messages().last().contains(QStringLiteral("reddedildi")))
        << dialogs.messages().last().toStdString();
    EXPECT_TRUE(form->BTNTumuAktar->isEnabled());
}

// A text longer than its card column, or holding a NUL (xlwt can write one; a cut text would lose
// what follows it), leaves its row out with a line naming the row and the column; the rows around it
// are imported, and nothing of the row left out is written.
TEST_P(CariALExcelTest, ARowWithATextTheCardCannotTakeIsLeftOutWithItsLineAndTheImportGoesOn) {
    // 225 characters is the most the title column takes, per the log line below, so this title
    // imports and the 226-character one does not. The city limit is 70, so 71 is one too many.
    const QString sinirda = QString(225, QChar(u'A'));
    const QString nul(QChar(0));
    TestSheet s{QStringLiteral("Sayfa1"),
                {{"Ünvan", "Şehir", "Borç"},
                 {"KISA", "İzmir", 1},
                 {SheetCell(QString(226, QChar(u'Ğ'))), "Ankara", 2},
                 {SheetCell(sinirda), "Bursa", 3},
                 {"UZUN ŞEHİRLİ", SheetCell(QString(71, QChar(u'x'))), 4},
                 {"SON", "Van", 5}}};
    // Rows with a NUL are added only for xlwt; the other writer gets no such rows.
    const bool nulYazilir = GetParam() == Writer::Xlwt;
    if (nulYazilir) {
        s.rows.append({SheetCell(QStringLiteral("NUL") + nul + QStringLiteral("LI")), "Muş", 6});
        s.rows.append({"NUL TUTARLI", "Muş", SheetCell(QStringLiteral("1") + nul + QStringLiteral("5"))});
        s.rows.append({"EN SON", "Kars", 8});
    }
    yukle(kitap({s}));
    eslestir("ExlChUnvan", "Ünvan");
    eslestir("ExlSehir1", "Şehir");
    eslestir("ExlDevirBorcBakiye", "Borç");
    aktar();

    // Sorted because QMap keys come out in QString order.
    QStringList beklenen{"KISA", "SON", sinirda};
    if (nulYazilir)
        beklenen << "EN SON";
    beklenen.sort();
    EXPECT_EQ(kartlar().keys(), beklenen);
    const QStringList log = memo();
    // Row numbers count the header as row 1, so the 226-character title is row 3 and the long city
    // is row 5.
    EXPECT_TRUE(log.contains(QStringLiteral("3. satır aktarılmadı: \"Ünvan\" sütununda metin 226 karakter; "
                                            "\"Cari Ünvan\" alanına en çok 225 karakter yazılabilir.")))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("5. satır aktarılmadı: \"Şehir\" sütununda metin 71 karakter; "
                                            "\"İli\" alanına en çok 70 karakter yazılabilir.")))
        << log.join('\n').toStdString();
    if (nulYazilir) {
        EXPECT_TRUE(log.contains(
            QStringLiteral("7. satır aktarılmadı: \"Ünvan\" sütununda metin NUL (0) karakteri içeriyor.")))
            << log.join('\n').toStdString();
        // A NUL in an amount cell also leaves the whole row out.
        EXPECT_TRUE(log.contains(
            QStringLiteral("8. satır aktarılmadı: \"Borç\" sütununda metin NUL (0) karakteri içeriyor.")))
            << log.join('\n').toStdString();
    }
    // The summary counts only the rows that were imported.
    EXPECT_EQ(log.last(), QStringLiteral("Aktarma tamamlandı: %1 cari kart açıldı, 0 cari kart güncellendi.")
                              .arg(beklenen.size()));
    // Only the start question: no error stopped the import.
    EXPECT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join('\n').toStdString();
    // Nothing of the rows left out: no card cut to its column or at its NUL, no opening row.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS N FROM ") + kPrefix +
                  QStringLiteral("CHKART WHERE UNVAN LIKE 'NUL%' OR UNVAN LIKE 'Ğ%' OR UNVAN='UZUN ŞEHİRLİ'"))
                  .value(0, "N")
                  .toInt(),
              0);
    // Only debit is mapped, so there is one debit row per imported card and none for the rows left
    // out.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS N FROM ") + kPrefix +
                  QStringLiteral("CARIHAREKET WHERE ACIKLAMA LIKE 'DEVİR BORÇ%'"))
                  .value(0, "N")
                  .toInt(),
              beklenen.size());
}

// The name generator adds Xlwt or Ssconvert to each test name.
INSTANTIATE_TEST_SUITE_P(Writers, CariALExcelTest, ::testing::Values(Writer::Xlwt, Writer::Ssconvert),
                         [](const auto& info) {
                             return std::string(info.param == Writer::Xlwt ? "Xlwt" : "Ssconvert");
                         });

// No writer parameter here, so the .xlsx refusal runs even when neither writer is present.
class CariALExcelFiles : public FormsFixture {};

TEST_F(CariALExcelFiles, AnExcel2007FileIsRefusedInWordsAndAFormulaAmountImportsItsValue) {
    testenv::ScopedForm<TfrmCariALExcel> form{frmCariALExcel};
    form.make();
    const QString xlsx = prog.file(QStringLiteral("yeni.xlsx"));
    QFile f(xlsx);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The .xlsx file holds only these four bytes. Loading must refuse it with a message naming
    // (.xlsx), open no sheet and write no log line.
    f.write(QByteArray("PK\x03\x04", 4));
    f.close();
    dialogs.files.enqueue(xlsx);
    form->btnDosyaYukleClick();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages()[0].contains(QStringLiteral("(.xlsx)")));
    EXPECT_FALSE(form->sayfaAcik());
    EXPECT_TRUE(form->MMDurum->toPlainText().isEmpty());

    // The formula part needs ssconvert. It is skipped only after the refusal has been checked.
    if (const QString missing = testenv::ssconvertMissing(); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    const QString path = prog.file(QStringLiteral("formul.xls"));
    testenv::writeWithSsconvert(
        path,
        {{QStringLiteral("Sayfa1"), {{"Ünvan", "Borç"}, {"FORMÜLLÜ", SheetCell::formula("100*2+0.25")}}}});
    // Loads without the file dialog, so no file answer is queued.
    form->dosyaYukle(path);
    ASSERT_TRUE(form->eslestir(form->ExlChUnvan, QStringLiteral("Ünvan")));
    ASSERT_TRUE(form->eslestir(form->ExlDevirBorcBakiye, QStringLiteral("Borç")));
    dialogs.answers.enqueue(mrYes);
    form->BTNTumuAktarClick();
    const RecordSet rs =
        sql(QStringLiteral("SELECT H.BORC FROM ") + kPrefix + QStringLiteral("CARIHAREKET AS H, ") + kPrefix +
            QStringLiteral("CHKART AS K WHERE H.CARIID=K.CARIID AND K.UNVAN='FORMÜLLÜ'"));
    ASSERT_EQ(rs.rows.size(), 1);
    // The formula's value is stored, not its text: 100*2+0.25 = 200.25.
    EXPECT_DOUBLE_EQ(rs.value(0, "BORC").toDouble(), 200.25);
}

} // namespace
