// The templates that ship in resources/yazdir, laid out over datasets with the screens' field names:
// each loads, names only fields its datasets have, and prints what the screen expects.

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportRender.h"
#include "tests/platform/ReportTestData.h"
#include "tests/support/JetFile.h"

#include <QDirIterator>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>

using namespace platform::report;

namespace {

// Builds a new database file, fills small tables with fixed rows, and registers an open query over
// each table under the dataset names that the shipped .fr3 templates in resources/yazdir read. The
// tests then load those templates, prepare them, and compare the texts on the prepared pages with
// what each screen's print should show. SetUp sets Turkish number formats first, so amounts print
// like "12.500,50". TearDown unregisters every dataset made by bind, deletes its query, and resets
// the formats. Tests that insert rows close and reopen the bound query so that the report sees
// them. Several dataset names read the same table, for example KART and KBLISTE.
class ShippedTemplates : public ::testing::Test {
protected:
    // bind runs SELECT * on its table straight away, so each table is created and filled before
    // its dataset is bound.
    void SetUp() override {
        // Sets dot thousands and comma decimals, which every expected amount below relies on.
        // TearDown resets these formats.
        reporttest::turkishFormats();
        // gtest builds a new fixture for each test, so each test gets its own folder and database
        // file.
        testenv::openNewJetFile(conn, folder.file("t.fdb"));
        // One row for the active company. The card print expects its name in the heading.
        table("SIRKET",
              "SIRKETADI VARCHAR(100), ADRES1 VARCHAR(100), ILCE1 VARCHAR(50), SEHIR1 VARCHAR(50), "
              "TEL1 VARCHAR(20), VERGIDAIRESI VARCHAR(50), VERGINO VARCHAR(20)",
              "'Sorvanta Örnek Ticaret A.Ş.', 'Atatürk Cad. No:5', 'Çankaya', 'Ankara', '0312 000 00 00', "
              "'Kavaklıdere', '1234567890'");
        // One account card, read by four datasets: chkart_info, carihar_dekont_cari,
        // kbhar_dekontcari and fxchar_carikart. YETKILI is checked only in the card's PDF text.
        table("KART",
              "CHKODUTXT VARCHAR(20), UNVAN VARCHAR(100), ADRES1 VARCHAR(100), ILCE1 VARCHAR(50), "
              "SEHIR1 VARCHAR(50), TEL1 VARCHAR(20), TEL2 VARCHAR(20), VERGIDAIRESI VARCHAR(50), "
              "VERGINO VARCHAR(20), TCKIMLIK VARCHAR(20), EPOSTA VARCHAR(50), YETKILI VARCHAR(50)",
              "'C-001', 'Işıklar Gıda Sanayi ve Ticaret Ltd. Şti.', 'Gül Sok. 3', 'Konak', 'İzmir', "
              "'0232 111 22 33', '0532 000 11 22', 'Konak', '9876543210', '', 'info@isiklar.test', 'Ayşe "
              "Öztürk'");
        // Two currency rows. The card test expects 12.500,50, 2.500,50 and (B) from the TL row,
        // and 250,00 and 150,00 from the USD row.
        table("BKY",
              "PARABIRIMID VARCHAR(5), TOP_BORC FLOAT, TOP_ALACAK FLOAT, CALC_BORCBAKIYE FLOAT, "
              "CALC_ALACAKBAKIYE FLOAT, CALC_BAKIYEDURUM VARCHAR(5)",
              "'TL', 12500.5, 10000, 2500.5, 0, '(B)'", "'USD', 100, 250, 0, 150, '(A)'");
        // The one movement behind the receipt. The receipt test expects the date as 01.03.2024 and
        // the amount as "1.234,50 TL". Jet date literals use #...#.
        table("HAR",
              "TARIH DATETIME, EVRAKNO VARCHAR(20), ACIKLAMA VARCHAR(100), ISLEMKODU INT, TUTAR FLOAT, "
              "PARABIRIMID VARCHAR(5)",
              "#2024-03-01#, 'D-17', 'Mart kirası', 1, 1234.5, 'TL'");
        // The account list: 3 groups, 90 accounts.
        conn.execute(
            "CREATE TABLE LISTE (ID INTEGER PRIMARY KEY, HSB_GRUPADI VARCHAR(50), UNVAN VARCHAR(100), "
            "CALC_BORCBAKIYESI FLOAT, CALC_ALACAKBAKIYESI FLOAT, JNCBky_PARABIRIMID VARCHAR(5), "
            "CALC_BAKIYEDURUM VARCHAR(5), CHKODUTXT VARCHAR(20), ADRES1 VARCHAR(100), SEHIR1 VARCHAR(50), "
            "ILCE1 VARCHAR(50), TEL1 VARCHAR(20), TEL2 VARCHAR(20), TEL3 VARCHAR(20), VERGIDAIRESI "
            "VARCHAR(50), "
            "VERGINO VARCHAR(20), YETKILI VARCHAR(50))");
        // The 90 inserts run inside one transaction, committed at the end of the loop.
        conn.beginTransaction();
        // Account i goes to group (i-1)/30: 1–30 to Bayiler, 31–60 to Müşteriler, 61–90 to
        // Tedarikçiler. Its debit balance is i*10, so the group sums are 4650, 13650 and 22650,
        // and the whole list sums to 40950.
        for (int i = 1; i <= 90; ++i)
            conn.execute("INSERT INTO LISTE (ID, HSB_GRUPADI, UNVAN, CALC_BORCBAKIYESI, CALC_ALACAKBAKIYESI, "
                         "JNCBky_PARABIRIMID, CALC_BAKIYEDURUM) VALUES (:I, :G, :U, :B, 0, 'TL', '(B)')",
                         {{"I", i},
                          {"G", QStringList{"Bayiler", "Müşteriler", "Tedarikçiler"}.at((i - 1) / 30)},
                          {"U", QString("Cari Hesap %1 Şirketi").arg(i)},
                          {"B", i * 10.0}});
        // Ends the transaction. Nothing is read from LISTE before this point.
        conn.commit();
        // 50000 - 9050 = 40950, the same figure as the sum of LISTE's 90 balances, so the list's
        // grand total agrees with its page and group totals.
        table("TOPBKY",
              "PARABIRIMID VARCHAR(5), topBORC FLOAT, topALACAK FLOAT, CALC_TOPBORCBKY FLOAT, "
              "CALC_TOPALACAKBKY FLOAT",
              "'TL', 50000, 9050, 40950, 0");
        // Each dataset name is the one a template refers to. The table behind it supplies the
        // columns under the screen's field names.
        bind("frAktifSirket", "SIRKET");
        bind("chkart_info", "KART");
        bind("chkart_info_bakiye", "BKY");
        bind("carihar_dekont_cari", "KART");
        bind("carihar_dekont", "HAR");
        bind("carilst1_carikart", "LISTE");
        bind("carilst1_ctopbakiye", "TOPBKY");
        // One cash/bank movement for the kbhar_dekont prints. It is checked only by the test that
        // loads every template.
        table("KBHAR",
              "TARIH DATETIME, ODEMETARIHI DATETIME, EVRAKNO VARCHAR(20), KASABANKAADI VARCHAR(70), "
              "ACIKLAMA VARCHAR(100), TUTAR FLOAT, PARABIRIMID VARCHAR(5)",
              "#2024-03-01#, #2024-03-02#, 'K-5', 'MERKEZ KASA', 'Kira tahsilatı', 1500, 'TL'");
        bind("kbhar_dekonthar", "KBHAR");
        bind("kbhar_dekontcari", "KART");
        // The account statement's reports.
        table("CHHAR",
              "TARIH DATETIME, EVRAKNO VARCHAR(20), ACIKLAMA VARCHAR(100), BORC FLOAT, ALACAK FLOAT, "
              "PARABIRIMID VARCHAR(5), KASABANKAADI VARCHAR(70), VADETARIHI DATETIME, OZELKOD1 VARCHAR(20), "
              "BAGLI_FATURAID INT, BAKIYE FLOAT, HSB_ISLEMTURU VARCHAR(30)",
              "#2024-03-01#, 'CH-1', 'Satış', 1500, 0, 'TL', '', #2024-04-01#, '', 7, 1500, 'BORÇ'",
              "#2024-03-05#, 'CH-2', 'Tahsilat', 0, 400, 'TL', 'MERKEZ KASA', NULL, '', 0, 1100, 'TAHSİLAT "
              "(K)'");
        // A TL-only balance that agrees with CHHAR's rows: 1500 debit, 400 credit, 1100 left, and
        // BAKIYE goes 1500 then 1100.
        table("CHBKY",
              "PARABIRIMID VARCHAR(5), TOP_BORC FLOAT, TOP_ALACAK FLOAT, CALC_BORCBAKIYE FLOAT, "
              "CALC_ALACAKBAKIYE FLOAT, CALC_BAKIYEDURUM VARCHAR(10), CALC_MTBKT_BAKIYE FLOAT, "
              "CALC_MTBKT_BAKIYEDURUM VARCHAR(10)",
              "'TL', 1500, 400, 1100, 0, 'BORÇLU', 1100, 'BORÇLU'");
        // FATURAID 7 equals BAGLI_FATURAID of the CH-1 row. The CH-2 row carries 0, which no item
        // row has.
        table("CHKALEM",
              "FATURAID INT, STOKKODUTXT VARCHAR(20), STOKADI VARCHAR(50), MIKTAR FLOAT, STOKBIRIM "
              "VARCHAR(10), "
              "BFIYAT FLOAT",
              "7, 'S-1', 'Vida', 100, 'ADET', 15");
        // These four datasets feed the statement layouts listed in the currency-totals test.
        bind("fxchar_cariHareket", "CHHAR");
        bind("fxchar_carikart", "KART");
        bind("fxchar_cariBakiye", "CHBKY");
        bind("fxchar_harfatkalem", "CHKALEM");
        // The cash/bank movement screen's reports.
        table("KHAR",
              "TARIH DATETIME, ODEMETARIHI DATETIME, EVRAKNO VARCHAR(20), ACIKLAMA VARCHAR(100), "
              "UNVAN VARCHAR(100), ALACAK FLOAT, BORC FLOAT, PARABIRIMID VARCHAR(5), OZELKOD1 VARCHAR(20)",
              "#2024-03-01#, #2024-03-02#, 'K-1', 'Kira tahsilatı', 'ALICI LTD', 1500, 0, 'TL', ''",
              "#2024-03-05#, #2024-03-05#, 'K-2', 'Elektrik', '', 0, 200, 'TL', 'GİDER'");
        // In 1500, out 200, left 1300. These match KHAR's two rows, and the bank movement test
        // expects the running balance 1.500,00 then 1.300,00.
        table("KBKY",
              "PARABIRIMID VARCHAR(5), GIRENTUTAR FLOAT, CIKANTUTAR FLOAT, KALANTUTAR FLOAT, "
              "HSB_ONCEKIBAKIYEGIREN FLOAT, HSB_ONCEKIBAKIYECIKAN FLOAT, HSB_GIREN_TARIHARALIK FLOAT, "
              "HSB_CIKAN_TARIHARALIK FLOAT",
              "'TL', 1500, 200, 1300, 0, 0, 1500, 200");
        // The account has KASABANKATURU 2. The bank test expects "B-1 ÖRNEK BANKA" and a line with
        // the bank, branch, account number and IBAN. The cash layout test expects "BANKA HAREKET
        // RAPORU" from this same row, so the title follows the account's kind, not the layout.
        table("KBLIST",
              "KASABANKATURU INT, KASAKODUTXT VARCHAR(20), KASABANKAADI VARCHAR(70), ADRES1 VARCHAR(100), "
              "ACIKLAMA VARCHAR(100), BANKAADI VARCHAR(50), BANKASUBE VARCHAR(50), BANKAHESAPNO VARCHAR(30), "
              "IBANNO VARCHAR(40)",
              "2, 'B-1', 'ÖRNEK BANKA', 'Cad. 2', 'maaş hesabı', 'Örnek Bankası', 'Kızılay', '123456', "
              "'TR00 0000'");
        // The movement, balance and account datasets of the cash/bank movement screen.
        bind("kasahar_kasaHareket", "KHAR");
        bind("kasahar_Bakiye", "KBKY");
        bind("kasahar_kasalist", "KBLIST");
        // The cash/bank lists: an account with movements and one without.
        table("KBLISTE",
              "KASAKODUTXT VARCHAR(20), KASABANKAADI VARCHAR(70), BANKAADI VARCHAR(50), IBANNO VARCHAR(40), "
              "TT_PARABIRIMID VARCHAR(5), TT_ALACAKGIREN FLOAT, TT_BORCCIKAN FLOAT, TT_KALANTUTAR FLOAT",
              "'K-1', 'MERKEZ HESABI', 'Örnek Bankası', 'TR00 0001', 'TL', 2500.5, 700.25, 1800.25",
              "'K-2', 'YEDEK HESAP', '', '', '', 0, 0, 0");
        // The cash list and the bank list read the same two rows. K-2 has an empty currency and
        // zero amounts, and the totalling layouts are expected to print it under "Para Birimi:
        // (Hareketsiz)".
        bind("kblist_kasaList", "KBLISTE");
        bind("kblist_bankaList", "KBLISTE");
        // The invoice entry's prints.
        table(
            "FTRBASLIK",
            "EVRAKNO VARCHAR(20), TARIH DATETIME, UNVAN VARCHAR(100), ADRES1 VARCHAR(100), ILCE1 "
            "VARCHAR(50), "
            "SEHIR1 VARCHAR(50), VERGIDAIRESI VARCHAR(50), VERGINO VARCHAR(20), EFATURA_ETTN VARCHAR(50), "
            "ACIKLAMA VARCHAR(100), PARABIRIMID VARCHAR(5), FATURA_NOTE VARCHAR(100)",
            "'SF-000012', #2024-03-01#, 'ALICI LTD', 'Cad. 1', 'Merkez', 'Ankara', 'Çankaya', '1234567890', "
            "'0A1B2C3D-1111-2222-3333-444455556666', '', 'TL', ''");
        // One line item: 2 × 10 = 20 before VAT, 20% VAT = 4, 24 with VAT. No discount, and
        // KDVDAHIL 0.
        table("FTRKALEM",
              "STOKADI VARCHAR(50), MIKTAR2 FLOAT, STOKBIRIM2 VARCHAR(10), BFIYAT2 FLOAT, KDVORAN FLOAT, "
              "ISKORAN1 FLOAT, CALC_ARATOPLAM FLOAT, CALC_TOPISKONTOTUTAR FLOAT, CALC_TOPKDVTUTAR FLOAT, "
              "CALC_TOPFIYAT_KDVHARIC FLOAT, CALC_TOPFIYAT_KDVDAHIL FLOAT, KDVDAHIL BIT",
              "'Vida', 2, 'ADET', 10, 20, 0, 20, 0, 4, 20, 24, 0");
        // The invoice header and its line items, checked only by the all-templates test.
        bind("ftrBaslik", "FTRBASLIK");
        bind("ftrKalemler", "FTRKALEM");
        // Withholding code 601 at a share of 4/10 of the item's VAT of 4, giving 1.6.
        table(
            "FTRTEVK",
            "TEVKIFAT_KODU VARCHAR(10), TEVKIFATPAYORAN FLOAT, TEVKIFATPAYDAORAN FLOAT, TevkifatTutar FLOAT",
            "'601', 4, 10, 1.6");
        bind("ftrTevkifatListe", "FTRTEVK");
        // The cash book's prints.
        const char* const defterHareket =
            "ODEMETARIHI DATETIME, EVRAKNO VARCHAR(20), ACIKLAMA VARCHAR(100), UNVAN VARCHAR(100), "
            "OZELKOD1 VARCHAR(20), ALACAK FLOAT, BORC FLOAT, PARABIRIMID VARCHAR(5)";
        // The in-grid and the out-grid share one column list. Each gets one TL row: 2750.25 in and
        // 480.4 out.
        table("KDGIREN", defterHareket,
              "#2024-03-04#, 'KD-1', 'Peşin satış tahsilatı', 'ALICI LTD', '', 2750.25, 0, 'TL'");
        // The out-grid's TL row. The books are expected to print 480,40.
        table("KDCIKAN", defterHareket, "#2024-03-06#, 'KD-2', 'Kırtasiye ödemesi', '', '', 0, 480.4, 'TL'");
        // In 3750.25 = 1000 before the range + 2750.25 within it. Out 980.4 = 500 + 480.4. Left
        // 3750.25 - 980.4 = 2769.85. The second books are expected to print the 1.000,00 that came
        // in before the range.
        table("KDBAKIYE",
              "PARABIRIMID VARCHAR(5), GIRENTUTAR FLOAT, CIKANTUTAR FLOAT, KALANTUTAR FLOAT, "
              "HSB_ONCEKIBAKIYEGIREN FLOAT, HSB_ONCEKIBAKIYECIKAN FLOAT, HSB_GIREN_TARIHARALIK FLOAT, "
              "HSB_CIKAN_TARIHARALIK FLOAT",
              "'TL', 3750.25, 980.4, 2769.85, 1000, 500, 2750.25, 480.4");
        // The account heading printed by every book. The IBAN is expected only in the bank books.
        table(
            "KDLISTE",
            "KASAKODUTXT VARCHAR(20), KASABANKAADI VARCHAR(70), ADRES1 VARCHAR(100), ACIKLAMA VARCHAR(100), "
            "BANKAADI VARCHAR(50), BANKASUBE VARCHAR(50), BANKAHESAPNO VARCHAR(30), IBANNO VARCHAR(40), "
            "TT_PARABIRIMID VARCHAR(5)",
            "'K-01', 'MERKEZ ŞUBE HESABI', 'Cad. 2', 'günlük', 'ÖRNEK BANKASI', 'Kızılay', '123-4', "
            "'TR00 0000 0000 0000 0000 0000 01', 'TL'");
        // The four datasets each cash and bank book prints.
        bind("kasadef_giren", "KDGIREN");
        bind("kasadef_cikan", "KDCIKAN");
        bind("kasadef_bakiye", "KDBAKIYE");
        bind("kasadef_kasalist", "KDLISTE");
        // The monthly account report.
        {
            // Six fixed columns, then a debit and a credit column for each of the twelve months,
            // so the table has 30 columns.
            QStringList cols{"JNCR_UNVAN VARCHAR(100)", "PARABIRIMID VARCHAR(5)", "HSB_YIL VARCHAR(4)",
                             "HSB_TOPLAMBORC FLOAT",    "HSB_TOPLAMALACAK FLOAT", "HSB_KALANBAKIYE FLOAT"};
            // Totals: debit 1500.5 = March 1200.5 + December 300, credit 400 from March only,
            // remaining balance 1100.5.
            QStringList values{"'Işıklar Gıda'", "'TL'", "'2024'", "1500.5", "400", "1100.5"};
            // Months run in calendar order so that the column names and values are added in step.
            for (const char* ay : {"OCAK", "SUBAT", "MART", "NISAN", "MAYIS", "HAZIRAN", "TEMMUZ", "AGUSTOS",
                                   "EYLUL", "EKIM", "KASIM", "ARALIK"}) {
                cols << QStringLiteral("HSB_%1_BORC FLOAT").arg(ay)
                     << QStringLiteral("HSB_%1_ALACAK FLOAT").arg(ay);
                // ay is a const char*, so == on it would compare addresses. Wrapping both sides in
                // QLatin1String compares the characters.
                const bool mart = QLatin1String(ay) == QLatin1String("MART");
                const bool aralik = QLatin1String(ay) == QLatin1String("ARALIK");
                // Two values per month, matching the two columns just added: March gets 1200.5 and
                // 400, December gets 300 and 0, every other month 0 and 0.
                values << (mart ? "1200.5" : aralik ? "300" : "0") << (mart ? "400" : "0");
            }
            // The joined lists give one row whose values line up with the 30 columns.
            table("AYLIK", cols.join(", "), values.join(", "));
        }
        // The only dataset the monthly account report reads.
        bind("carirap_ayliktutar", "AYLIK");
        // The bulk account movement list.
        table("TOPLUHAR",
              "TARIH DATETIME, VADETARIHI DATETIME, EVRAKNO VARCHAR(20), ACIKLAMA VARCHAR(100), BORC FLOAT, "
              "ALACAK FLOAT, PARABIRIMID VARCHAR(5), OZELKOD1 VARCHAR(20), JNCR_UNVAN VARCHAR(100), "
              "JNCR_CHKODUTXT VARCHAR(20), JNCR_SEHIR1 VARCHAR(30), JNCR_TEL1 VARCHAR(20), "
              "JNKB_KASABANKAADI VARCHAR(70)",
              "#2024-03-05#, NULL, 'CH-2', 'Tahsilat', 0, 400, 'TL', '', 'Işıklar Gıda', 'C-1', 'Ankara', "
              "'0312', 'MERKEZ KASA'",
              "#2024-03-01#, #2024-04-01#, 'CH-1', 'Satış', 1500, 0, 'TL', 'A', 'Deniz Ltd', 'C-2', 'İzmir', "
              "'0232', ''");
        // Two rows out of date order. One has a NULL due date and an empty cash/bank name.
        bind("tchar_carihareket", "TOPLUHAR");
    }
    // Each dataset is unregistered before its query is deleted, so the global registry never
    // points at a deleted query.
    void TearDown() override {
        for (const QString& name : m_queries.keys())
            Report::unregisterGlobalDataset(name);
        qDeleteAll(m_queries);
        // Undoes turkishFormats so later tests start from the default formats.
        platform::locale::resetFormatSettings();
    }

    // Rows are raw SQL value lists pasted into the statement, so strings carry their own quotes
    // and dates use #...#. An empty row2 is skipped, so a table gets one row or two.
    void table(const QString& name, const QString& columns, const QString& row1, const QString& row2 = {}) {
        conn.execute(QStringLiteral("CREATE TABLE %1 (%2)").arg(name, columns));
        // Lists both rows and skips empty ones.
        for (const QString& r : {row1, row2})
            if (!r.isEmpty())
                conn.execute(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(name, r));
    }
    // Opens a query over the whole table, keeps it in m_queries under the dataset name, and
    // registers it globally so that any template naming that dataset reads it.
    void bind(const QString& dataset, const QString& tableName) {
        // The query is owned through m_queries and deleted in TearDown.
        auto* q = new platform::db::Query;
        q->setConnection(&conn);
        q->setSql("SELECT * FROM " + tableName);
        q->open();
        m_queries.insert(dataset, q);
        Report::registerGlobalDataset(dataset, q); // as the screens' components are found
    }
    // Templates are read from the source tree, not from an installed copy.
    static QString templateFile(const QString& relative) {
        return testenv::sourceDir() + "/resources/yazdir/" + relative;
    }

    // Holds the database file and the exported PDF.
    testenv::ProgramFolder folder;
    platform::db::Connection conn;
    // Dataset name to open query. Its keys drive unregistering, and tests fetch queries from it to
    // reopen after inserting rows.
    QHash<QString, platform::db::Query*> m_queries;
};

// Walks every .fr3 under yazdir, subfolders included. Each file must load without throwing and
// prepare to at least one page. A ReportError from prepare fails that file with its message, and
// the walk goes on.
TEST_F(ShippedTemplates, EveryTemplateLoadsAndPrintsOverItsDatasets) {
    int count = 0;
    for (QDirIterator it(testenv::sourceDir() + "/resources/yazdir", {"*.fr3"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        // Every failure inside the loop names the template it came from.
        SCOPED_TRACE(file.toStdString());
        Report r;
        // ASSERT returns from the whole test, so a file that fails to load ends the walk there.
        ASSERT_NO_THROW(r.loadFromFile(file));
        try {
            // Kept inside try so that one failing prepare does not stop the other files.
            EXPECT_GE(r.prepare().pages.size(), 1);
        } catch (const ReportError& e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        ++count;
    }
    // At least three files are required, so a walk that finds nothing cannot pass.
    EXPECT_GE(count, 3);
}

// An object written twice at one place prints once to the eye but twice in every export and find.
TEST_F(ShippedTemplates, NoTemplateHoldsAnObjectTwiceAtOnePlace) {
    // Compares each pair of objects once, with j > i. For 3 objects that is (0,1), (0,2) and
    // (1,2). Two objects count as the same when kind, rect and text are all equal.
    const auto check = [](const Band& band, const QString& where) {
        for (qsizetype i = 0; i < band.objects.size(); ++i)
            for (qsizetype j = i + 1; j < band.objects.size(); ++j) {
                const ReportObject& a = band.objects[i];
                const ReportObject& b = band.objects[j];
                EXPECT_FALSE(a.kind == b.kind && a.rect == b.rect && a.text == b.text)
                    << where.toStdString() << ": " << a.text.toStdString();
            }
    };
    // Held in a std::function and captured by reference so that it can call itself for nested
    // detail bands. It checks the row, the footer, each group's header and footer, then every
    // detail.
    std::function<void(const DataBand&)> data = [&](const DataBand& d) {
        check(d.row, d.name);
        check(d.footer, d.name + QStringLiteral(" footer"));
        for (const Group& g : d.groups) {
            check(g.header, d.name + QStringLiteral(" group header"));
            check(g.footer, d.name + QStringLiteral(" group footer"));
        }
        for (const auto& detail : d.details)
            data(*detail);
    };
    for (QDirIterator it(testenv::sourceDir() + "/resources/yazdir", {"*.fr3"}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString file = it.next();
        SCOPED_TRACE(file.toStdString());
        // Loads only the template's bands, without binding datasets or preparing pages.
        const ReportTemplate t = ReportTemplate::load(file);
        // The five page-level bands are checked one by one under a single label.
        for (const Band* b : {&t.reportTitle, &t.pageHeader, &t.columnHeader, &t.summary, &t.pageFooter})
            check(*b, QStringLiteral("page band"));
        // Each master band is walked down through all its details.
        for (const auto& m : t.masters)
            data(*m);
    }
}

// The card print must fit on one page and show the company, the card and both currency balances.
// It is then exported to PDF and run through pdftotext -layout to check that the Turkish letters
// survive in the PDF's text.
TEST_F(ShippedTemplates, TheCardPrintShowsTheCardAndItsBalances) {
    Report r;
    r.loadFromFile(templateFile("cari/carikart-info-1.fr3"));
    const PreparedReport p = r.prepare();
    ASSERT_EQ(p.pages.size(), 1);
    // contains matches whole text entries, so expected strings include the ": " prefix that the
    // template prints with the value.
    const QStringList texts = p.pageTexts(0);
    for (const char* expected :
         {"Sorvanta Örnek Ticaret A.Ş.", "CARİ HESAP KARTI", ": Işıklar Gıda Sanayi ve Ticaret Ltd. Şti.",
          ": Konak / İzmir", "12.500,50", "2.500,50", "(B)", "250,00", "150,00", "Sayfa 1 / 1"}) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;
    }
    const QString pdf = folder.file("kart.pdf");
    exportPdf(p, pdf);
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    // Fails if pdftotext does not finish within 60 seconds, or cannot start at all.
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    // The card's title and its contact name (YETKILI) must both come through pdftotext.
    EXPECT_TRUE(out.contains("Işıklar Gıda Sanayi ve Ticaret Ltd. Şti.")) << out.toStdString();
    EXPECT_TRUE(out.contains("Ayşe Öztürk"));
}

TEST_F(ShippedTemplates, TheReceiptAndTheListWithGroupAndPageTotals) {
    Report dekont;
    dekont.loadFromFile(templateFile("cari/carihar-dekont1.fr3"));
    // The receipt reads HAR and KART and needs no variables.
    const QStringList d = dekont.prepare().pageTexts(0);
    EXPECT_TRUE(d.contains(": 01.03.2024"));
    EXPECT_TRUE(d.contains(": ALACAK (Hesabınıza alacak kaydedilmiştir)"));
    EXPECT_TRUE(d.contains(": 1.234,50 TL"));

    Report list;
    list.loadFromFile(templateFile("cari/chlist-carilistesi1.fr3"));
    // Variable values are quoted so that they read as string literals. The trailing space in the
    // dates is kept and comes back in the printed date range.
    list.setVariable("TarihFiltreOK", "'OK'");
    list.setVariable("TarihBasla", "'01.03.2024 '");
    list.setVariable("TarihBitis", "'31.03.2024 '");
    const PreparedReport p = list.prepare();
    // 90 rows plus the group headers and footers need at least two pages.
    ASSERT_GE(p.pages.size(), 2);
    const int total = static_cast<int>(p.pages.size());
    QStringList all;
    double pageSums = 0;
    for (int i = 0; i < total; ++i) {
        const QStringList t = p.pageTexts(i);
        // Every page shows its own number and the total page count, for example "Sayfa 2 / 3".
        EXPECT_TRUE(t.contains(QStringLiteral("Sayfa %1 / %2").arg(i + 1).arg(total)));
        // The page total is the text right after the "Sayfa Toplamı" label.
        const int at = t.indexOf("Sayfa Toplamı");
        ASSERT_GE(at, 0);
        double v = 0;
        // t is const, so the entry is copied before its thousands dots are removed. "4.650,00"
        // becomes "4650,00", which tryStrToFloat reads with the comma as the decimal point.
        ASSERT_TRUE(platform::locale::tryStrToFloat(QString(t[at + 1]).remove(QLatin1Char('.')), v));
        pageSums += v;
        all += t;
    }
    // 10 + 20 + … + 900 = 40950, however the rows are split across pages.
    EXPECT_DOUBLE_EQ(pageSums, 40950.0) << "the page totals add up to the whole list";
    EXPECT_TRUE(all.contains("Tarih: 01.03.2024 - 31.03.2024 "));
    EXPECT_TRUE(all.contains("Grup: Müşteriler"));
    // Each group holds 30 accounts.
    EXPECT_TRUE(all.contains("Grup Toplamı (30 kayıt)"));
    EXPECT_TRUE(all.contains("4.650,00"));  // Bayiler: 10 + ... + 300
    EXPECT_TRUE(all.contains("13.650,00")); // Müşteriler: 310 + ... + 600
    EXPECT_TRUE(all.contains("TOPLAM CARİ BAKİYE"));
    EXPECT_TRUE(all.contains("40.950,00"));
}

// Two USD accounts join the Bayiler group. The test checks that each currency is totalled apart
// and that a page mixing currencies shows no page total.
TEST_F(ShippedTemplates, TheListTotalsEachCurrencyApartAndGivesNoPageTotalOverTwo) {
    // Two dollar accounts before the lira accounts of the first group, on the first page.
    conn.execute("INSERT INTO LISTE (ID, HSB_GRUPADI, UNVAN, CALC_BORCBAKIYESI, CALC_ALACAKBAKIYESI, "
                 "JNCBky_PARABIRIMID, CALC_BAKIYEDURUM) VALUES (-1, 'Bayiler', 'Dolar A', 1000, 0, "
                 "'USD', '(B)'), (0, 'Bayiler', 'Dolar B', 500.5, 75, 'USD', '(B)')");
    // The report reads the same registered query object, so it has to be reopened to see the two
    // new rows.
    m_queries.value("carilst1_carikart")->close();
    m_queries.value("carilst1_carikart")->open();
    Report list;
    list.loadFromFile(templateFile("cari/chlist-carilistesi1.fr3"));
    const PreparedReport p = list.prepare();
    ASSERT_GE(p.pages.size(), 2);
    QStringList all;
    for (int i = 0; i < static_cast<int>(p.pages.size()); ++i)
        all += p.pageTexts(i);
    // Bayiler: the dollar accounts, then the lira accounts 10 + ... + 300, each with its own total.
    const auto footer = [&all](const char* count, const char* borc, const char* alacak, const char* pb) {
        const int at = all.indexOf(QString::fromUtf8(count));
        return at >= 0 && at + 3 < all.size() && all[at + 1] == borc && all[at + 2] == alacak &&
               all[at + 3] == pb;
    };
    // USD: 1000 + 500.5 = 1.500,50 debit, 0 + 75 = 75,00 credit.
    EXPECT_TRUE(footer("Grup Toplamı (2 kayıt)", "1.500,50", "75,00", "USD")) << all.join('|').toStdString();
    EXPECT_TRUE(footer("Grup Toplamı (30 kayıt)", "4.650,00", "0,00", "TL"));
    // The USD and TL accounts stay in one Bayiler group with one header.
    EXPECT_EQ(all.count("Grup: Bayiler"), 1);
    // 6.150,50 = 4.650,00 TL + 1.500,50 USD, a sum of two currencies that must not appear.
    EXPECT_FALSE(all.contains("6.150,50")) << "no sum of TL and USD";
    const QStringList first = p.pageTexts(0);
    const QStringList last = p.pageTexts(static_cast<int>(p.pages.size()) - 1);
    // The first page holds both currencies, so it shows this notice in place of a page total.
    EXPECT_TRUE(first.contains("Sayfada birden çok para birimi var"));
    EXPECT_FALSE(first.contains("Sayfa Toplamı"));
    const int at = last.indexOf("Sayfa Toplamı");
    ASSERT_GE(at, 0) << "a page of one currency keeps its total";
    ASSERT_LT(at + 3, last.size());
    // The last page holds only TL accounts, so its total is followed by that one currency.
    EXPECT_EQ(last[at + 3], "TL");
}

// Runs each of the eight books with the date filter set. Every book must print both grids, the
// balance left and the date range. Only the second books show the before-range amount, and only
// the bank books show the IBAN.
TEST_F(ShippedTemplates, EachCashAndBankBookPrintsItsFourDatasetsAndTheDateRange) {
    struct Case {
        const char* file;
        bool banka;
        bool oncekiler; // the second books show what came in and went out before the range
    };
    const Case cases[] = {
        {"kasabanka/kasa-defteri1.fr3", false, false},
        {"kasabanka/kasa-defteri2.fr3", false, true},
        {"kasabanka/kasa-defteri-yatay1.fr3", false, false},
        {"kasabanka/kasa-defteri-yatay2.fr3", false, true},
        {"kasabanka/banka-defteri1.fr3", true, false},
        {"kasabanka/banka-defteri2.fr3", true, true},
        {"kasabanka/banka-defteri-yatay1.fr3", true, false},
        {"kasabanka/banka-defteri-yatay2.fr3", true, true},
    };
    // Each case gets a fresh Report with the same four variables.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Report r;
        r.loadFromFile(templateFile(QString::fromLatin1(c.file)));
        r.setVariable("TarihFiltreOK", "'OK'");
        r.setVariable("TarihBasla", "'01.03.2024'");
        r.setVariable("TarihBitis", "'31.03.2024'");
        r.setVariable("ParaBirimID", "'TL'");
        const PreparedReport p = r.prepare();
        ASSERT_GE(p.pages.size(), 1);
        QStringList t;
        for (int i = 0; i < static_cast<int>(p.pages.size()); ++i)
            t += p.pageTexts(i);
        // Joined with newlines for substring checks. t.contains is used where a whole text must
        // match.
        const QString all = t.join('\n');
        EXPECT_TRUE(t.contains(c.banka ? "BANKA DEFTERİ" : "KASA DEFTERİ"));
        EXPECT_TRUE(all.contains("MERKEZ ŞUBE HESABI")) << all.toStdString();
        EXPECT_TRUE(all.contains("Tarih Aralığı: 01.03.2024 - 31.03.2024"));
        EXPECT_TRUE(t.contains("Peşin satış tahsilatı")) << "the in-grid's rows";
        EXPECT_TRUE(t.contains("2.750,25"));
        EXPECT_TRUE(t.contains("Kırtasiye ödemesi")) << "the out-grid's rows";
        EXPECT_TRUE(t.contains("480,40"));
        // 2769.85 is KDBAKIYE's KALANTUTAR.
        EXPECT_TRUE(t.contains("2.769,85")) << "the balance left";
        // 1.000,00 is KDBAKIYE's HSB_ONCEKIBAKIYEGIREN. It must appear exactly when oncekiler is
        // set.
        EXPECT_EQ(t.contains("1.000,00"), c.oncekiler) << "in before the range";
        EXPECT_EQ(all.contains("TR00 0000 0000 0000 0000 0000 01"), c.banka) << "the bank account's IBAN";
    }
}

// A USD row is added to each of four movement datasets. For every statement, movement report and
// book, each currency's footer must print on its own, and no figure may add TL and USD together.
TEST_F(ShippedTemplates, StatementsBooksAndMovementReportsTotalEachCurrencyApart) {
    // A dollar row between the lira rows of each movement dataset.
    conn.execute("INSERT INTO CHHAR (TARIH, EVRAKNO, ACIKLAMA, BORC, ALACAK, PARABIRIMID, BAKIYE) VALUES "
                 "(#2024-03-03#, 'CH-U', 'Dolar satış', 100, 0, 'USD', NULL)");
    conn.execute("INSERT INTO KHAR (TARIH, ODEMETARIHI, EVRAKNO, ACIKLAMA, ALACAK, BORC, PARABIRIMID) VALUES "
                 "(#2024-03-03#, #2024-03-03#, 'K-U', 'Dolar tahsilat', 80, 0, 'USD')");
    conn.execute("INSERT INTO KDGIREN (ODEMETARIHI, EVRAKNO, ACIKLAMA, ALACAK, BORC, PARABIRIMID) VALUES "
                 "(#2024-03-05#, 'KD-U1', 'Dolar giriş', 120, 0, 'USD')");
    conn.execute("INSERT INTO KDCIKAN (ODEMETARIHI, EVRAKNO, ACIKLAMA, ALACAK, BORC, PARABIRIMID) VALUES "
                 "(#2024-03-07#, 'KD-U2', 'Dolar çıkış', 0, 35.5, 'USD')");
    // The four bound queries are reopened so that the reports see the added USD rows.
    for (const char* ds : {"fxchar_cariHareket", "kasahar_kasaHareket", "kasadef_giren", "kasadef_cikan"}) {
        m_queries.value(ds)->close();
        m_queries.value(ds)->open();
    }
    // The footer lines each template prints, joined by "|", and the sums of two currencies it must not.
    const QStringList statement{"TOPLAM :|1.500,00|400,00|TL", "TOPLAM :|100,00|0,00|USD"};
    const QStringList movements{"TOPLAM :|1.500,00|200,00|TL", "TOPLAM :|80,00|0,00|USD"};
    const QStringList book{"GİREN TOPLAMI :|2.750,25|TL", "GİREN TOPLAMI :|120,00|USD",
                           "ÇIKAN TOPLAMI :|480,40|TL", "ÇIKAN TOPLAMI :|35,50|USD"};
    struct Case {
        const char* file;
        const QStringList* footers;
        QStringList mixed;
    };
    // The mixed sums: 1500 + 100 = 1600, 1500 + 80 = 1580, 2750.25 + 120 = 2870.25, 480.4 + 35.5 =
    // 515.9.
    const QStringList statementMixed{"1.600,00"}, movementMixed{"1.580,00"}, bookMixed{"2.870,25", "515,90"};
    const Case cases[] = {
        {"cari/char-carihareket-rapor-1.fr3", &statement, statementMixed},
        {"cari/char-carihareket-rapor-2.fr3", &statement, statementMixed},
        {"cari/char-carihareket-rapor-3.fr3", &statement, statementMixed},
        {"cari/char-carihareket-rapor-BA-1.fr3", &statement, statementMixed},
        {"cari/char-carihareket-rapor-BA-2.fr3", &statement, statementMixed},
        {"cari/char-carihareket-rapor-BA-yatay1.fr3", &statement, statementMixed},
        {"cari/char-carihareket-rapor-BA-yatay2.fr3", &statement, statementMixed},
        {"cari/char-carihareket_extre-ayrinti1.fr3", &statement, statementMixed},
        {"cari/char-carihareket_extre-ayrinti2.fr3", &statement, statementMixed},
        {"kasabanka/kasahar-hareket1.fr3", &movements, movementMixed},
        {"kasabanka/kasahar-hareket2.fr3", &movements, movementMixed},
        {"kasabanka/kasahar-hareket-yatay1.fr3", &movements, movementMixed},
        {"kasabanka/kasahar-hareket-yatay2.fr3", &movements, movementMixed},
        {"kasabanka/bankahar-hareket1.fr3", &movements, movementMixed},
        {"kasabanka/kasa-defteri1.fr3", &book, bookMixed},
        {"kasabanka/kasa-defteri2.fr3", &book, bookMixed},
        {"kasabanka/kasa-defteri-yatay1.fr3", &book, bookMixed},
        {"kasabanka/kasa-defteri-yatay2.fr3", &book, bookMixed},
        {"kasabanka/banka-defteri1.fr3", &book, bookMixed},
        {"kasabanka/banka-defteri2.fr3", &book, bookMixed},
        {"kasabanka/banka-defteri-yatay1.fr3", &book, bookMixed},
        {"kasabanka/banka-defteri-yatay2.fr3", &book, bookMixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Report r;
        r.loadFromFile(templateFile(QString::fromLatin1(c.file)));
        // The same default currency is set for every layout.
        r.setVariable("ParaBirimID", "'TL'");
        const PreparedReport p = r.prepare();
        QStringList t;
        for (int i = 0; i < static_cast<int>(p.pages.size()); ++i)
            t += p.pageTexts(i);
        const QString all = t.join('|');
        for (const QString& footer : *c.footers)
            EXPECT_TRUE(all.contains(footer)) << footer.toStdString() << " in " << all.toStdString();
        for (const QString& sum : c.mixed)
            EXPECT_FALSE(t.contains(sum)) << "a sum of TL and USD: " << sum.toStdString();
    }
}

} // namespace

// Each list must print both accounts, including the one without movements. The second layouts also
// print a total for each currency and a "(Hareketsiz)" group for the account with no currency. The
// bank layouts print the bank name and IBAN as one text.
TEST_F(ShippedTemplates, TheCashAndBankListsPrintEveryAccountAndTheSecondTotalsPerCurrency) {
    struct Case {
        const char* file;
        bool banka;
        bool toplamlar;
    };
    const Case cases[] = {
        {"kasabanka/kasalist-liste1.fr3", false, false},
        {"kasabanka/kasalist-liste2.fr3", false, true},
        {"kasabanka/bankalist-liste1.fr3", true, false},
        {"kasabanka/bankalist-liste2.fr3", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Report r;
        r.loadFromFile(templateFile(QString::fromLatin1(c.file)));
        const PreparedReport p = r.prepare();
        ASSERT_GE(p.pages.size(), 1);
        const QStringList t = p.pageTexts(0);
        // The title tells the cash list from the bank list.
        EXPECT_TRUE(t.contains(c.banka ? "BANKA LİSTESİ" : "KASA LİSTESİ"));
        EXPECT_TRUE(t.contains("MERKEZ HESABI"));
        EXPECT_TRUE(t.contains("YEDEK HESAP")) << "an account without movements is listed too";
        EXPECT_TRUE(t.contains("2.500,50"));
        EXPECT_TRUE(t.contains("700,25"));
        EXPECT_EQ(t.count("1.800,25"), c.toplamlar ? 2 : 1) << "the row, and the currency's total";
        EXPECT_EQ(t.contains("Para Birimi: TL"), c.toplamlar);
        // K-2's empty currency is expected to print under this label, and only in the totalling
        // layouts.
        EXPECT_EQ(t.contains("Para Birimi: (Hareketsiz)"), c.toplamlar);
        // The bank name and IBAN joined with a space, printed only by the bank layouts.
        EXPECT_EQ(t.contains("Örnek Bankası TR00 0001"), c.banka);
    }
}

// Runs the bank movement report with the default currency and checks the account heading, the bank
// line, the running balance and the no-date-filter caption. A cash layout over the same bank
// account must name it as a bank.
TEST_F(ShippedTemplates, TheCashBankMovementReportsRunTheDefaultCurrencyAndNameTheAccountsKind) {
    Report bank;
    bank.loadFromFile(templateFile("kasabanka/bankahar-hareket1.fr3"));
    bank.setVariable("ParaBirimID", "'TL'");
    const QStringList b = bank.prepare().pageTexts(0);
    EXPECT_TRUE(b.contains("B-1 ÖRNEK BANKA"));
    EXPECT_TRUE(b.contains("Banka: Örnek Bankası  Şube: Kızılay  Hesap No: 123456  IBAN: TR00 0000"));
    // In minus out, row by row: 1.500,00 then 1.300,00.
    const qsizetype first = b.indexOf("1.500,00");
    ASSERT_GE(first, 0);
    // Searching from the position of 1.500,00 makes 1.300,00 count only if it comes later on the
    // page.
    EXPECT_GE(b.indexOf("1.300,00", first), 0);
    // No date filter variables are set, so the report is expected to say all dates.
    EXPECT_TRUE(b.contains("Tüm Tarihler"));

    // The cash layouts name the kind of the account they print.
    Report cash;
    cash.loadFromFile(templateFile("kasabanka/kasahar-hareket2.fr3"));
    const QStringList c = cash.prepare().pageTexts(0);
    // KBLIST's account has KASABANKATURU 2, and the cash layout prints a bank title for it.
    EXPECT_TRUE(c.contains("BANKA HAREKET RAPORU"));
    EXPECT_TRUE(c.contains("ALICI LTD"));
}

// The monthly report prints the account with its currency, the year, the year's totals, the March
// and December figures and the month names, all from the one AYLIK row.
TEST_F(ShippedTemplates, TheMonthlyAccountReportPrintsEachMonthAndTheYear) {
    Report r;
    r.loadFromFile(templateFile("cari/cari-aylik-rapor1.fr3"));
    // The trailing space in the year comes back in "Yıl: 2024 ".
    r.setVariable("IslemYili", "'2024 '");
    const QStringList t = r.prepare().pageTexts(0);
    // 1.200,50 is March's debit and 300,00 is December's. The totals are the row's HSB_TOPLAM
    // fields.
    for (const char* expected :
         {"Yıl: 2024 ", "Işıklar Gıda (TL)", "Top. Borç: 1.500,50", "Top. Alacak: 400,00", "Bakiye: 1.100,50",
          "1.200,50", "300,00", "MART", "ARALIK"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                             << t.join('\n').toStdString();
}
