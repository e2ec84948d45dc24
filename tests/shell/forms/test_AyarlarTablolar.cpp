// The small tables the settings form edits: the stock units and their seed, the mail sender with
// its protected password, the counters, the currencies, the favourite tax codes and the data repair.

#include "data/frmCreateAyarDB.h"
#include "platform/db/JetRewriter.h"
#include "platform/db/Query.h"
#include "resources/tools/SabitTanimlarSource.h"
#include "shell/KayitliSifre.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/frmAyarlar.h"
#include "tests/shell/forms/AyarTestEnv.h"

#include "platform/grid/GridView.h"
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using platform::db::Params;

// Every test starts with the mail, counter, stock unit and currency tables. Tests that need more
// tables call createTables themselves.
class AyarlarTablolar : public ayartest::AyarFixture {
protected:
    void SetUp() override {
        AyarFixture::SetUp();
        createTables({"MAILAYAR", "KODLAR", "STOKBIRIMLIST", "DVZ_PARABIRIMLIST"});
    }

    QList<std::pair<QString, QString>> storedUnits() {
        QList<std::pair<QString, QString>> out;
        // Read back in STOKBIRIMID order, so comparing with the expected list also checks the
        // order in which the seed inserted the units.
        const auto rs = rows(QStringLiteral("SELECT STOKBIRIMKODU, STOKBIRIMADI FROM QB_1_1_STOKBIRIMLIST "
                                            "ORDER BY STOKBIRIMID"));
        for (int r = 0; r < rs.rows.size(); ++r)
            out.append({rs.value(r, "STOKBIRIMKODU").toString(), rs.value(r, "STOKBIRIMADI").toString()});
        return out;
    }

    QString storedPassword() {
        const auto rs = rows(QStringLiteral("SELECT STRSIFRE FROM QB_MAILAYAR"));
        // Returns an empty string both when no mail row exists and when the stored password is
        // empty.
        return rs.rows.isEmpty() ? QString() : rs.value(0, "STRSIFRE").toString();
    }

    // Inserts one currency whose name is its id plus " adı" (for example "USD adı"). The three
    // flags let a test mix active, default and deleted rows.
    void addCurrency(const QString& id, bool aktif, bool varsayilan, bool silindi) {
        conn()->execute(
            QStringLiteral("INSERT INTO QB_1_1_DVZ_PARABIRIMLIST (PARABIRIMID, ADI, AKTIF, VARSAYILAN, "
                           "SILINDI) VALUES (:ID, :ADI, :AKTIF, :VARSAYILAN, :SILINDI)"),
            Params{{"ID", id},
                   {"ADI", id + QStringLiteral(" adı")},
                   {"AKTIF", aktif},
                   {"VARSAYILAN", varsayilan},
                   {"SILINDI", silindi}});
    }

    // The form is built with the fixture, before SetUp creates the database and its tables. Tests
    // therefore load its data through FormShow or the form's own methods.
    TFrmAyarlar form;
};

// A fresh unit table is empty, so fnk_StokListYukle seeds the sixteen units in this order. Each
// combo item shows the name and carries the code as its item data.
TEST_F(AyarlarTablolar, AnEmptyUnitListIsSeededOnceWithTheSixteenUnitsInOrder) {
    const QList<std::pair<QString, QString>> expected{
        {"C62", "ADET"},   {"MTR", "METRE"}, {"LTR", "LİTRE"}, {"GRM", "GRAM"},
        {"KGM", "KG"},     {"MTK", "M2"},    {"B32", "KG/M2"}, {"DAY", "Gün"},
        {"MON", "AY"},     {"PA", "PAKET"},  {"ANN", "YIL"},   {"HUR", "SAAT"},
        {"D61", "DAKİKA"}, {"SET", "SET"},   {"TNE", "ton"},   {"DR", "Bidon"},
    };
    QComboBox combo;
    form.fnk_StokListYukle(&combo);
    EXPECT_EQ(storedUnits(), expected);
    // ASSERT so that the loop below indexes only items that exist.
    ASSERT_EQ(combo.count(), 16);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(combo.itemText(i), expected[i].second);
        EXPECT_EQ(combo.itemData(i).toString(), expected[i].first);
    }

    // Filled again: the same items, nothing seeded twice.
    form.fnk_StokListYukle(&combo);
    // Filling the form's own unit editor as well must not seed again. Sixteen stored rows prove
    // the seed ran once, and an empty dialog record shows no message was raised.
    form.fnk_StokListYukle(form.edtStok_BirimList);
    EXPECT_EQ(storedUnits().size(), 16);
    EXPECT_EQ(combo.count(), 16);
    EXPECT_EQ(form.edtStok_BirimList->count(), 16);
    EXPECT_TRUE(dialogs.records.isEmpty());
}

// Seeding happens only on an empty list. A single row of the user's stops it, and the combo then
// lists just that row.
TEST_F(AyarlarTablolar, AListWithUnitsOfItsOwnIsNotSeeded) {
    conn()->execute(QStringLiteral(
        "INSERT INTO QB_1_1_STOKBIRIMLIST (STOKBIRIMKODU, STOKBIRIMADI) VALUES ('KOLI', 'Koli')"));
    QComboBox combo;
    form.fnk_StokListYukle(&combo);
    EXPECT_EQ(storedUnits(), (QList<std::pair<QString, QString>>{{"KOLI", "Koli"}}));
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemData(0).toString(), QStringLiteral("KOLI"));
}

// The reset button empties the table at once and only arms a one-second timer.
TEST_F(AyarlarTablolar, ResetDeletesEveryUnitAndSeedsTheSixteenAgain) {
    conn()->execute(QStringLiteral(
        "INSERT INTO QB_1_1_STOKBIRIMLIST (STOKBIRIMKODU, STOKBIRIMADI) VALUES ('KOLI', 'Koli')"));
    form.btnStokBirimSifirlaClick();
    EXPECT_TRUE(storedUnits().isEmpty());
    EXPECT_TRUE(form.tmrStokBirim->isActive());
    EXPECT_EQ(form.tmrStokBirim->interval(), 1000);

    // Calls the timer handler directly instead of waiting. It must stop the timer, reseed the
    // sixteen units with C62 first and refill the unit editor.
    form.tmrStokBirimTimer();
    EXPECT_FALSE(form.tmrStokBirim->isActive());
    const auto units = storedUnits();
    ASSERT_EQ(units.size(), 16);
    EXPECT_EQ(units.first().first, QStringLiteral("C62"));
    EXPECT_EQ(form.edtStok_BirimList->count(), 16);
}

// The sender's text editors stop at their columns' widths; the password, stored protected, does not.
TEST_F(AyarlarTablolar, TheMailEditorsStopAtTheirColumnsWidth) {
    form.FormShow();
    const schemasource::Source schema =
        schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt"));
    // Finds a MAILAYAR column's declared width in the schema source. It returns 0 when the column
    // is missing, which the ASSERT_GT below turns into a failure.
    const auto width = [&schema](const char* column) {
        for (const schemasource::Table& t : schema.tables)
            if (t.name == QStringLiteral("MAILAYAR"))
                for (const schemasource::Column& c : t.columns)
                    if (c.name == QLatin1String(column))
                        return platform::db::jet::declaredWidth(c.type);
        return 0;
    };
    const QList<std::pair<QLineEdit*, const char*>> editors{
        {form.dbedtUNVAN, "UNVAN"}, {form.dbedtSTRMAIL, "STRMAIL"}, {form.dbedtSMTPHOST, "SMTPHOST"}};
    for (const auto& [editor, column] : editors) {
        ASSERT_GT(width(column), 0) << column;
        EXPECT_EQ(editor->maxLength(), width(column)) << column;
    }
    // Compared with a fresh QLineEdit's maximum, so the password editor is shown to keep the
    // default instead of a column width.
    EXPECT_EQ(form.dbedtSTRSIFRE->maxLength(), QLineEdit().maxLength());

    // kept fills the column exactly. The five letters typed after it must be dropped by maxLength,
    // and the saved value must equal kept.
    const QString kept(width("SMTPHOST"), QLatin1Char('h'));
    form.dbedtSMTPHOST->setFocus();
    QTest::keyClicks(form.dbedtSMTPHOST, kept + QStringLiteral("fazla"));
    EXPECT_EQ(form.dbedtSMTPHOST->text(), kept);
    form.btnMailKaydetClick();
    EXPECT_EQ(rows(QStringLiteral("SELECT SMTPHOST FROM QB_MAILAYAR")).value(0, "SMTPHOST").toString(), kept);
}

// Saves the whole sender through the form, then checks the stored row, the message, the data
// module's copy and a second form's view.
TEST_F(AyarlarTablolar, TheMailPasswordIsStoredProtectedAndShownPlainAgain) {
    form.FormShow();
    form.dbedtUNVAN->setText(QStringLiteral("Deneme Ltd"));
    form.dbedtSTRMAIL->setText(QStringLiteral("muhasebe@example.com"));
    form.dbedtSTRSIFRE->setText(QStringLiteral("Gizli-Şifre-42"));
    form.dbedtSMTPHOST->setText(QStringLiteral("smtp.example.com"));
    form.dbedtSMTPPORT->setValue(587);
    form.btnMailKaydetClick();

    const QString stored = storedPassword();
    // A protected value begins with kMarker and must no longer contain any of the typed text.
    EXPECT_TRUE(stored.startsWith(QLatin1String(kayitlisifre::kMarker))) << stored.toStdString();
    EXPECT_FALSE(stored.contains(QStringLiteral("Gizli")));
    const auto row = rows(QStringLiteral("SELECT UNVAN, STRMAIL, SMTPHOST, SMTPPORT FROM QB_MAILAYAR"));
    ASSERT_EQ(row.rows.size(), 1);
    EXPECT_EQ(row.value(0, "UNVAN").toString(), QStringLiteral("Deneme Ltd"));
    EXPECT_EQ(row.value(0, "SMTPPORT").toInt(), 587);
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("Mail Ayarlarınız Kaydedildi.")}));
    // The data module's own copy was reloaded.
    ASSERT_TRUE(data->adoMailAyar->isOpen());
    EXPECT_EQ(data->adoMailAyar->value("STRSIFRE").toString(), stored);
    // The key lives in the installation settings, never in the database.
    EXPECT_FALSE(kurulum::value(kurulum::PostaSifreAnahtari).isEmpty());

    // A second form built afresh must turn the stored protected value back into the typed
    // password, still shown in password echo mode.
    TFrmAyarlar next;
    next.FormShow();
    EXPECT_EQ(next.dbedtSTRSIFRE->text(), QStringLiteral("Gizli-Şifre-42"));
    EXPECT_EQ(next.dbedtSTRSIFRE->echoMode(), QLineEdit::Password);
    EXPECT_EQ(next.dbedtSMTPHOST->text(), QStringLiteral("smtp.example.com"));
}

// A row holding a plain password is shown as it stands. The next save replaces it with a protected
// value that unprotects to the same text.
TEST_F(AyarlarTablolar, APasswordStoredInTheClearIsReadAsItStandsAndProtectedOnTheNextSave) {
    conn()->execute(
        QStringLiteral("INSERT INTO QB_MAILAYAR (UNVAN, STRSIFRE) VALUES ('Eski', 'eski-sifre')"));
    form.FormShow();
    EXPECT_EQ(form.dbedtSTRSIFRE->text(), QStringLiteral("eski-sifre"));
    form.btnMailKaydetClick();
    EXPECT_TRUE(kayitlisifre::isProtected(storedPassword()));
    EXPECT_EQ(kayitlisifre::unprotect(storedPassword()), QStringLiteral("eski-sifre"));
}

TEST_F(AyarlarTablolar, APasswordThisInstallationCannotOpenIsKeptUntilANewOneIsTyped) {
    // The password is protected under one installation key, and the key is then changed, so this
    // form cannot open the stored value.
    testenv::setKurulum(kurulum::PostaSifreAnahtari, QStringLiteral("baska-kurulum"));
    const QString foreign = kayitlisifre::protect(QStringLiteral("onun-sifresi"));
    conn()->execute(QStringLiteral("INSERT INTO QB_MAILAYAR (UNVAN, STRSIFRE) VALUES ('X', :S)"),
                    Params{{"S", foreign}});
    testenv::setKurulum(kurulum::PostaSifreAnahtari, QStringLiteral("bu-kurulum"));

    form.FormShow();
    // An unreadable password shows as an empty editor. Saving with it empty keeps the stored value
    // unchanged, and only a typed password replaces it.
    EXPECT_TRUE(form.dbedtSTRSIFRE->text().isEmpty());
    form.dbedtUNVAN->setText(QStringLiteral("Yeni Ünvan"));
    form.btnMailKaydetClick();
    EXPECT_EQ(storedPassword(), foreign);

    form.dbedtSTRSIFRE->setText(QStringLiteral("yeni-sifre"));
    form.btnMailKaydetClick();
    EXPECT_EQ(kayitlisifre::unprotect(storedPassword()), QStringLiteral("yeni-sifre"));
}

// Of four rows, only TRY and USD (active, not deleted) reach the editors; EUR is inactive and GBP
// deleted. The currencies page grid still shows all four.
TEST_F(AyarlarTablolar, TheCurrencyEditorsListOnlyLiveCurrenciesThePageListsEveryRow) {
    addCurrency(QStringLiteral("USD"), true, false, false);
    addCurrency(QStringLiteral("TRY"), true, true, false);
    addCurrency(QStringLiteral("EUR"), false, false, false);
    addCurrency(QStringLiteral("GBP"), true, false, true);

    form.btn_YukleER_ParaBirim();
    QStringList values;
    for (const TImageComboItem& item : form.cxER_IT_ParaBirimList->items()) {
        // Each image combo item's description equals its value, the currency id.
        EXPECT_EQ(item.description, item.value.toString());
        values << item.value.toString();
    }
    // Access keeps True as -1: the default currency comes first.
    EXPECT_EQ(values, (QStringList{"TRY", "USD"}));
    // A lookup filled through applyTo must key on PARABIRIMID, show two captioned columns and hold
    // the same two live rows.
    TLookupComboBox lookup;
    form.cxER_lup_ParaBirimList->applyTo(&lookup);
    EXPECT_EQ(lookup.properties().keyField, QStringLiteral("PARABIRIMID"));
    ASSERT_EQ(lookup.properties().listColumns.size(), 2);
    EXPECT_EQ(lookup.properties().listColumns[0].caption, QStringLiteral("PARA BİRİMİ"));
    EXPECT_EQ(lookup.properties().listColumns[1].caption, QStringLiteral("ADI"));
    EXPECT_EQ(lookup.count(), 2);

    // Opening the page loads every row into its grid. It must not clear the filter on the list the
    // editors share, which the next lines check.
    form.fnk_SayfaGoster(form.tabParaBirimleri);
    EXPECT_EQ(form.grdParaBirim->model()->rowCount(), 4);
    EXPECT_EQ(form.adoParaBirimList->recordCount(), 2); // the editors' list keeps its filter
    EXPECT_EQ(lookup.count(), 2);
    EXPECT_TRUE(dialogs.records.isEmpty());
}

TEST_F(AyarlarTablolar, ACurrencyEditedOnThePageIsWrittenBack) {
    addCurrency(QStringLiteral("TRY"), true, true, false);
    form.fnk_SayfaGoster(form.tabParaBirimleri);
    platform::grid::DatasetModel* model = form.grdParaBirim->model();
    // Columns are found by field name, so the test does not rest on column order. -1 means absent,
    // which the ASSERTs catch.
    const int adiColumn = model->columnOfField(QStringLiteral("Adi"));
    const int pbidColumn = model->columnOfField(QStringLiteral("PBID"));
    ASSERT_GE(adiColumn, 0);
    ASSERT_GE(pbidColumn, 0);
    // The PBID column is read-only, while the name column takes an edit that reaches the table at
    // once.
    EXPECT_FALSE(model->flags(model->index(0, pbidColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model->setData(model->index(0, adiColumn), QStringLiteral("Türk Lirası")));
    EXPECT_EQ(rows(QStringLiteral("SELECT ADI FROM QB_1_1_DVZ_PARABIRIMLIST")).value(0, "ADI").toString(),
              QStringLiteral("Türk Lirası"));
}

// A METIN edit in the counter grid is stored by the save button, which shows one message. A change
// made in the database behind the form shows only after the refresh button.
TEST_F(AyarlarTablolar, CountersEditedInTheGridAreSavedWithTheirMessage) {
    conn()->execute(
        QStringLiteral("INSERT INTO QB_1_1_KODLAR (KODADI, METIN, SAYI, ARTISSAYI, KODHANESIUZUNLUK, "
                       "YIL) VALUES ('FATURA', 'FTR', 7, 1, 6, '2031')"));
    form.FormShow();
    platform::grid::DatasetModel* model = form.grdKodlar->model();
    ASSERT_EQ(model->rowCount(), 1);
    const int metin = model->columnOfField(QStringLiteral("METIN"));
    ASSERT_GE(metin, 0);
    EXPECT_TRUE(model->setData(model->index(0, metin), QStringLiteral("FAT")));
    form.btnKodlarKaydetClick();
    EXPECT_EQ(rows(QStringLiteral("SELECT METIN FROM QB_1_1_KODLAR")).value(0, "METIN").toString(),
              QStringLiteral("FAT"));
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("Otomatik Kod tanımları kaydedildi")}));

    // Changed directly in the table so that only btnKodlarYenileClick can bring the new SAYI into
    // adoKodlar.
    conn()->execute(QStringLiteral("UPDATE QB_1_1_KODLAR SET SAYI = 8"));
    form.btnKodlarYenileClick();
    EXPECT_EQ(form.adoKodlar->value("SAYI").toInt(), 8);
}

// Both grids must show captions in field order, and FRMID must not be a column at all
// (columnOfField returns -1).
TEST_F(AyarlarTablolar, TheCounterAndCurrencyGridsShowCaptionsNotColumnNames) {
    conn()->execute(
        QStringLiteral("INSERT INTO QB_1_1_KODLAR (KODADI, METIN, SAYI, ARTISSAYI, KODHANESIUZUNLUK, "
                       "YIL) VALUES ('FATURA', 'FTR', 7, 1, 6, '2031')"));
    addCurrency(QStringLiteral("TRY"), true, true, false);
    form.FormShow();
    form.fnk_SayfaGoster(form.tabParaBirimleri);
    struct Case {
        platform::grid::GridView* grid;
        QStringList captions;
    };
    for (const Case& c :
         {Case{form.grdKodlar, {"No", "Kod Adı", "Ön Ek", "Sayı", "Açıklama", "Artış", "Hane Sayısı", "Yıl"}},
          Case{form.grdParaBirim,
               {"No", "Kodu", "Adı", "Simge", "Hane Adı", "Ondalık Hane Adı", "Aktif", "Varsayılan"}}}) {
        // Names the grid in any failure inside this loop.
        SCOPED_TRACE(c.grid->objectName().toStdString());
        platform::grid::DatasetModel* model = c.grid->model();
        QStringList shown;
        for (int col = 0; col < model->columnCount(); ++col)
            shown << model->headerData(col, Qt::Horizontal).toString();
        EXPECT_EQ(shown, c.captions);
        EXPECT_EQ(model->columnOfField(QStringLiteral("FRMID")), -1);
    }
}

// Three movement rows hold NULL, an empty string and USD. btnFClick must set the first two to the
// company currency TRY set in SetUp and leave USD alone.
TEST_F(AyarlarTablolar, TheDataRepairGivesEmptyCurrenciesTheCompanyDefault) {
    createTables({"CARIHAREKET", "KASABANKATANIM"});
    for (const QVariant& v : {QVariant(), QVariant(QString()), QVariant(QStringLiteral("USD"))})
        conn()->execute(
            QStringLiteral("INSERT INTO QB_1_1_CARIHAREKET (ACIKLAMA, PARABIRIMID) VALUES ('x', :P)"),
            Params{{"P", v}});
    form.btnFClick();
    const auto rs = rows(QStringLiteral("SELECT PARABIRIMID FROM QB_1_1_CARIHAREKET ORDER BY CARIHAREKETID"));
    QStringList ids;
    for (int r = 0; r < rs.rows.size(); ++r)
        ids << rs.value(r, "PARABIRIMID").toString();
    EXPECT_EQ(ids, (QStringList{"TRY", "TRY", "USD"}));
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("işlem tamamlandı")}));
}

// Builds the separate code-list file with two istisna codes and one tevkifat code. After 302 is
// checked and saved, two istisna codes are marked, with 302 second in code order.
TEST_F(AyarlarTablolar, FavouriteTaxCodesAreMarkedInTheCodeListFile) {
    TfrmCreateAyarDB creator;
    creator.btnCreateSabitTanimlarACC();
    {
        platform::db::Connection sabit;
        sabit.setConnectionString(frmData->fnk_connStrVariableDb(QStringLiteral("sabit-tanimlar-db.fdb")));
        sabit.open();
        sabittanimlar::insertRows(sabit,
                                  sabittanimlar::parse(QStringLiteral("istisna|301|1|Mal ihracatı\n"
                                                                      "istisna|302|0|Hizmet ihracatı\n"
                                                                      "tevkifat|601|0|4|10|Yapım işleri\n")));
    }
    form.fnk_SayfaGoster(form.tabEFatura);
    EXPECT_EQ(form.istisna.ado->recordCount(), 2);
    EXPECT_EQ(form.tevkifat.ado->recordCount(), 1);

    // The first column of the istisna grid holds the check mark. Row 1 is 302, since the seed
    // lists it second.
    QAbstractItemModel* model = form.istisna.grd->model();
    const QModelIndex fav = model->index(1, 0); // "Sık Kullanılan" of 302
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Sık Kullanılan"));
    EXPECT_EQ(model->data(fav, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_TRUE(model->setData(fav, Qt::Checked, Qt::CheckStateRole));
    form.istisna.grd->table()->setCurrentIndex(fav);
    form.btnIstisnaKaydetClick();
    EXPECT_EQ(dialogs.messages(), (QStringList{QStringLiteral("KAydedildi...")}));

    platform::db::Connection check;
    check.setConnectionString(frmData->fnk_connStrVariableDb(QStringLiteral("sabit-tanimlar-db.fdb")));
    check.open();
    // A separate connection reads the file itself, so the mark is shown to have reached the file
    // and not only the grid's model.
    const auto marked = check.executeQuery(
        QStringLiteral("SELECT kodu FROM efatura_istisnakodlist WHERE SikKullanilan = True ORDER BY kodu"));
    ASSERT_EQ(marked.rows.size(), 2);
    EXPECT_EQ(marked.value(1, "kodu").toString(), QStringLiteral("302"));
    // Codes and texts are not editable; only the mark is.
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
}

// FormShow switches the page control back to tabGenel whatever page was current. It opens the
// counters, loads the mail row into its editors, and seeds the units into both the unit editor and
// the unit grid, all with no dialog.
TEST_F(AyarlarTablolar, ShowingTheFormOpensTheCountersTheMailRowAndTheUnits) {
    conn()->execute(
        QStringLiteral("INSERT INTO QB_MAILAYAR (UNVAN, SMTPHOST) VALUES ('Firma', 'smtp.example.com')"));
    form.pcAyarlar->setCurrentWidget(form.tabStok);
    form.FormShow();
    EXPECT_EQ(form.pcAyarlar->currentWidget(), form.tabGenel);
    EXPECT_TRUE(form.adoKodlar->isOpen());
    EXPECT_EQ(form.dbedtSMTPHOST->text(), QStringLiteral("smtp.example.com"));
    EXPECT_EQ(form.edtStok_BirimList->count(), 16);
    EXPECT_EQ(form.grdStokBirim->model()->rowCount(), 16);
    EXPECT_TRUE(dialogs.records.isEmpty());
}

} // namespace

namespace {

TEST_F(AyarlarTablolar, ThePagesGridsTakeTheirEditModes) {
    addCurrency(QStringLiteral("TRY"), true, true, false);
    form.FormShow();
    form.fnk_SayfaGoster(form.tabParaBirimleri);
    struct Case {
        platform::grid::GridView* grid;
        bool editing;
        bool inserting;
    };
    // Currency and counter grids edit and insert, the tevkifat grid only edits, and the mail and
    // unit grids do neither. No grid deletes.
    for (const Case& c : {Case{form.grdParaBirim, true, true}, Case{form.grdKodlar, true, true},
                          Case{form.tevkifat.grd, true, false}, Case{form.grdMail, false, false},
                          Case{form.grdStokBirim, false, false}}) {
        EXPECT_EQ(c.grid->options().editing, c.editing) << c.grid->objectName().toStdString();
        EXPECT_EQ(c.grid->options().inserting, c.inserting) << c.grid->objectName().toStdString();
        EXPECT_FALSE(c.grid->options().deleting) << c.grid->objectName().toStdString();
    }
    // The currencies' new-item row adds a row that is then typed in; it is stored when left.
    ASSERT_TRUE(shell::runNewItemRow(form.grdParaBirim));
    auto* model = form.grdParaBirim->model();
    // The new row comes after the single TRY row, so it is row 1. Setting its column 1 to USD and
    // settling the row stores it as a second record.
    EXPECT_EQ(model->insertRow(), 1);
    EXPECT_TRUE(model->setData(model->index(1, 1), QStringLiteral("USD")));
    shell::settleNewRow(form.grdParaBirim);
    EXPECT_EQ(rows(QStringLiteral("SELECT PBID FROM QB_1_1_DVZ_PARABIRIMLIST")).rows.size(), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT PARABIRIMID FROM QB_1_1_DVZ_PARABIRIMLIST ORDER BY PBID"))
                  .value(1, "PARABIRIMID")
                  .toString(),
              QStringLiteral("USD"));
    EXPECT_FALSE(shell::runNewItemRow(form.grdMail));
}

} // namespace

namespace {

// The currencies grid driven by its keys, with the settings form showing.
class AyarlarGridKeys : public AyarlarTablolar {
protected:
    // The form must be shown and active for key clicks to reach the table. The current cell is
    // column 2, the currency name, so editCurrent opens that cell's editor.
    void SetUp() override {
        AyarlarTablolar::SetUp();
        addCurrency(QStringLiteral("TRY"), true, true, false);
        form.show();
        form.fnk_SayfaGoster(form.tabParaBirimleri);
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        table = form.grdParaBirim->table();
        table->setFocus();
        table->setCurrentIndex(form.grdParaBirim->model()->index(0, 2)); // Adi
    }

    // Counts the stored currency rows, so the tests can tell a row shown in the grid from one
    // written to the table.
    int storedCurrencies() {
        return rows(QStringLiteral("SELECT PBID FROM QB_1_1_DVZ_PARABIRIMLIST")).rows.size();
    }
    QString storedName() {
        return rows(QStringLiteral("SELECT ADI FROM QB_1_1_DVZ_PARABIRIMLIST ORDER BY PBID"))
            .value(0, "ADI")
            .toString();
    }
    // The editor of the current cell, opened as a click into it opens it.
    QWidget* editCurrent() {
        // edit opens the cell's editor, which takes the focus. If no editor opened, focus stays on
        // the table and null is returned, which the tests ASSERT against.
        table->edit(table->currentIndex());
        QWidget* editor = QApplication::focusWidget();
        return editor != table ? editor : nullptr;
    }

    QTableView* table = nullptr;
};

// Escape must end only the cell edit. The form stays visible, nothing is stored, and moving to
// column 3 afterwards stores nothing either.
TEST_F(AyarlarGridKeys, EscapeInACellEditorCancelsTheEditNotTheForm) {
    QWidget* editor = editCurrent();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, QStringLiteral(" yazildi"));
    QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(storedName(), QStringLiteral("TRY adı"));
    table->setCurrentIndex(form.grdParaBirim->model()->index(0, 3)); // leaving the cell stores nothing
    QApplication::processEvents();
    EXPECT_EQ(storedName(), QStringLiteral("TRY adı"));
    EXPECT_EQ(form.grdParaBirim->model()->index(0, 2).data().toString(), QStringLiteral("TRY adı"));
}

// Enter must finish a cell edit and store what was typed after End, without clicking btnUygula.
// The same holds for Enter on the table and in a field of the mail page; only Enter on the focused
// button clicks it.
TEST_F(AyarlarGridKeys, EnterInTheGridOrAFieldDoesNotPressUygula) {
    bool applied = false;
    // Any click of the button, by key or otherwise, sets applied.
    QObject::connect(form.btnUygula, &QPushButton::clicked, [&] { applied = true; });
    QWidget* editor = editCurrent();
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral(" 2"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(applied);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(storedName(), QStringLiteral("TRY adı 2")) << "Enter keeps what was typed";

    QTest::keyClick(table, Qt::Key_Return);
    QTest::keyClick(table, Qt::Key_Enter);
    form.fnk_SayfaGoster(form.tabMail);
    form.dbedtUNVAN->setFocus();
    QTest::keyClick(form.dbedtUNVAN, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(applied);
    EXPECT_TRUE(form.isVisible());
    // The button itself still answers Enter.
    form.btnUygula->setFocus();
    QTest::keyClick(form.btnUygula, Qt::Key_Return);
    EXPECT_TRUE(applied);
}

TEST_F(AyarlarGridKeys, ANewRowNobodyTypedIntoIsDroppedATypedOneIsKept) {
    auto* model = form.grdParaBirim->model();
    // Insert shows a new row at once but stores nothing until the row is typed into.
    QTest::keyClick(table, Qt::Key_Insert);
    EXPECT_EQ(model->rowCount(), 2) << "the new row is shown";
    EXPECT_EQ(storedCurrencies(), 1) << "but not stored before it is typed into";
    QTest::keyClick(table, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(storedCurrencies(), 1);
    EXPECT_EQ(model->rowCount(), 1);
    // Down on the last row adds another empty row, and Up leaves it, so it is dropped again and
    // the count returns to 1.
    QTest::keyClick(table, Qt::Key_Down); // again on the last row: a new row, dropped again
    QTest::keyClick(table, Qt::Key_Up);
    QApplication::processEvents();
    EXPECT_EQ(storedCurrencies(), 1);
    EXPECT_EQ(model->rowCount(), 1);

    QTest::keyClick(table, Qt::Key_Insert);
    ASSERT_EQ(model->insertRow(), 1);
    // Only a row given a currency id before it is left is kept, and Down then stores it as the
    // second record.
    EXPECT_TRUE(model->setData(model->index(1, 1), QStringLiteral("USD")));
    QTest::keyClick(table, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(storedCurrencies(), 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT PARABIRIMID FROM QB_1_1_DVZ_PARABIRIMLIST ORDER BY PBID"))
                  .value(1, "PARABIRIMID")
                  .toString(),
              QStringLiteral("USD"));
}

} // namespace
