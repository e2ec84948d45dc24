// The settings form as the settings store: the settings file's sections, keys and defaults, the
// settings that are never stored, "Uygula" and "İptal", the language choice, the navigation bar.

#include "data/forms/frmLisan.h"
#include "platform/ini/IniFile.h"
#include "shell/AyarStore.h"
#include "shell/EntryPoints.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmAyarlar.h"
#include "tests/shell/forms/AyarTestEnv.h"
#include "tests/support/ScriptedDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using platform::ini::IniFile;

// Persisted controls with their design-time value as the file text and a changed value.
struct Setting {
    const char* section;
    const char* key;
    const char* defaultText;
    const char* changedText;
};
// Each row's changed text differs from its default, so a key that is never written or never read
// back cannot pass by chance. The row order is the expected key order in the file: the key lists
// built from this table are compared whole against the file.
const Setting kPersisted[] = {
    {"GenelAyarlar", "cbProgramLanguage", "0", "2"},
    {"GenelAyarlar", "EdtSayiFormatMiktar", "###,###,##0.###", "#,##0.##"},
    {"GenelAyarlar", "EdtSayiFormatTutar", "###,###,##0.00#", "#,##0.00"},
    {"GenelAyarlar", "EdtYuzdeFormat", "%##", "%#.#"},
    {"GenelAyarlar", "edtTarihFormat", "dd.mm.yyyy", "dd/mm/yy"},
    {"GenelAyarlar", "edtSaatFormat", "hh:mm", "hh:mm:ss"},
    {"GenelAyarlar", "edtgnl_anasayfarefreshtime", "120", "45"},
    {"GenelAyarlar", "cb_efatura_modul_iptal", "0", "1"},
    {"carihesap", "cariayar_AyniUnvanGirilebilir", "0", "1"},
    {"carihesap", "cariayar_AyniChKoduGirilebilir", "0", "1"},
    {"carihesap", "cariayar_edt_aramaSonucSayisi", "100", "250"},
};

// The control's value as the file writes it.
QString controlText(TFrmAyarlar& form, const char* name) {
    // findChild searches the whole widget tree by object name, so each key must equal the
    // control's objectName. A missing name gives null, every cast below fails, and the lookup ends
    // in ADD_FAILURE.
    QObject* o = form.findChild<QObject*>(QString::fromLatin1(name));
    if (auto* c = qobject_cast<QComboBox*>(o))
        return QString::number(c->currentIndex());
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* s = qobject_cast<QSpinBox*>(o))
        return QString::number(s->value());
    if (auto* b = qobject_cast<QCheckBox*>(o))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    // ADD_FAILURE does not stop the test. The empty string it returns also fails the caller's
    // EXPECT_EQ, which names the key.
    ADD_FAILURE() << "no control " << name;
    return {};
}

// Mirrors controlText: combo and spin values go through toInt, so non-numeric text becomes 0, and
// a check box is set only by exactly "1".
void setControlText(TFrmAyarlar& form, const char* name, const QString& text) {
    QObject* o = form.findChild<QObject*>(QString::fromLatin1(name));
    if (auto* c = qobject_cast<QComboBox*>(o))
        c->setCurrentIndex(text.toInt());
    else if (auto* e = qobject_cast<QLineEdit*>(o))
        e->setText(text);
    else if (auto* s = qobject_cast<QSpinBox*>(o))
        s->setValue(text.toInt());
    else if (auto* b = qobject_cast<QCheckBox*>(o))
        b->setChecked(text == QLatin1String("1"));
    else
        ADD_FAILURE() << "no control " << name;
}

// Never-stored controls changed away from their design-time value.
void changeNeverStored(TFrmAyarlar& form) {
    // Each value differs from the one expectNeverStoredDefaults checks. A control that wrongly
    // went through the file would therefore show the changed value in a new form.
    form.cbKasaBanka_KayitTarihAralik->setChecked(false);
    form.cbKasaBanka_TarihFarkGun->setCurrentText(QStringLiteral("30"));
    form.CBKodBolumuBossaKodVer->setChecked(false);
    form.edtfatura_ftrkalem_stokbirlestir->setChecked(false);
    form.cb_efatura_FaturaTarihiBugunZorunlu->setChecked(true);
    form.EdtTLBirim->setText(QStringLiteral("-USD"));
    form.EdtKurusBirim->setText(QStringLiteral("-Cent"));
}

// The design-time values of the controls that are never stored. Every later form must show them,
// whatever the earlier form held.
void expectNeverStoredDefaults(const TFrmAyarlar& form) {
    EXPECT_TRUE(form.cbKasaBanka_KayitTarihAralik->isChecked());
    EXPECT_EQ(form.cbKasaBanka_TarihFarkGun->currentText(), QStringLiteral("0"));
    EXPECT_TRUE(form.CBKodBolumuBossaKodVer->isChecked());
    EXPECT_TRUE(form.edtfatura_ftrkalem_stokbirlestir->isChecked());
    EXPECT_FALSE(form.cb_efatura_FaturaTarihiBugunZorunlu->isChecked());
    EXPECT_EQ(form.EdtTLBirim->text(), QStringLiteral("-TL"));
    EXPECT_EQ(form.EdtKurusBirim->text(), QStringLiteral("-Krş"));
}

class FrmAyarlarFile : public ayartest::AyarFixture {
protected:
    // The file the form reads and writes. The first test pins it to dir_iniFile plus a fixed file
    // name.
    QString iniFile() const { return AktifDizin.dir_iniFileMain; }
};

TEST_F(FrmAyarlarFile, FirstStartShowsTheDesignDefaultsAndCreatesNoFile) {
    TFrmAyarlar form;
    // No file exists yet, so loading has nothing to read; the controls keep their design values.
    form.btnAyarYukle();
    for (const Setting& s : kPersisted)
        EXPECT_EQ(controlText(form, s.key), QString::fromUtf8(s.defaultText)) << s.key;
    expectNeverStoredDefaults(form);
    EXPECT_FALSE(QFile::exists(iniFile()));
    // A missing file is not an error: loading shows no message.
    EXPECT_TRUE(dialogs.records.isEmpty());
    EXPECT_EQ(iniFile(), AktifDizin.dir_iniFile + QStringLiteral("quilba-ayar.ini"));
}

TEST_F(FrmAyarlarFile, UygulaWritesExactlyThePersistedKeysInTheirSectionsAndOrder) {
    TFrmAyarlar form;
    form.btnAyarYukle();
    for (const Setting& s : kPersisted)
        setControlText(form, s.key, QString::fromUtf8(s.changedText));
    // The never-stored controls are changed too, so the exact key lists checked below prove they
    // are left out of the file.
    changeNeverStored(form);

    form.btnUygulaClick();

    ASSERT_TRUE(QFile::exists(iniFile()));
    const IniFile ini(iniFile());
    // Sections come in the order of their first key in kPersisted: GenelAyarlar, then carihesap.
    EXPECT_EQ(ini.sections(), (QStringList{"GenelAyarlar", "carihesap"}));
    QStringList genel, cari;
    for (const Setting& s : kPersisted) {
        (QLatin1String(s.section) == QLatin1String("GenelAyarlar") ? genel : cari)
            << QString::fromLatin1(s.key);
        EXPECT_EQ(ini.readString(QString::fromLatin1(s.section), QString::fromLatin1(s.key)),
                  QString::fromUtf8(s.changedText))
            << s.key;
    }
    // Only these keys: none of the never-stored controls reaches the file.
    EXPECT_EQ(ini.keys(QStringLiteral("GenelAyarlar")), genel);
    EXPECT_EQ(ini.keys(QStringLiteral("carihesap")), cari);

    // The single message joins its two sentences with "\r". No other dialog may appear.
    EXPECT_EQ(dialogs.messages(),
              (QStringList{QStringLiteral("Ayarlar Kaydedildi.\rBazı ayarların etkin olması için "
                                          "programı yeniden başlatmanız gerekebilir.")}));
    // A successful "Uygula" closes the dialog as accepted.
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(FrmAyarlarFile, ANewFormReadingTheFileShowsTheStoredValuesAndTheDesignDefaultsOfTheRest) {
    {
        // The inner block destroys the first form before the next one is made, so nothing but the
        // file carries the values over.
        TFrmAyarlar first;
        first.btnAyarYukle();
        for (const Setting& s : kPersisted)
            setControlText(first, s.key, QString::fromUtf8(s.changedText));
        changeNeverStored(first);
        first.btnUygulaClick();
    }
    shell::resetAyarStore(); // the next start's store holds no value of this one
    TFrmAyarlar next;        // as the next start creates it
    next.btnAyarYukle();
    for (const Setting& s : kPersisted)
        EXPECT_EQ(controlText(next, s.key), QString::fromUtf8(s.changedText)) << s.key;
    // The never-stored controls come back at their design values even though the first form
    // changed them before writing.
    expectNeverStoredDefaults(next);
}

TEST_F(FrmAyarlarFile, ValuesWrittenByHandAreReadAndBadOnesKeepTheControl) {
    // The file is written by hand before any form exists, so these values reach the form only
    // through loading.
    IniFile ini(iniFile());
    ini.writeString(QStringLiteral("GenelAyarlar"), QStringLiteral("cbprogramlanguage"), QStringLiteral("7"));
    ini.writeString(QStringLiteral("GenelAyarlar"), QStringLiteral("edtgnl_anasayfarefreshtime"),
                    QStringLiteral("abc"));
    ini.writeString(QStringLiteral("GenelAyarlar"), QStringLiteral("EdtSayiFormatTutar"),
                    QStringLiteral("0.00"));
    ini.writeString(QStringLiteral("GenelAyarlar"), QStringLiteral("cb_efatura_modul_iptal"),
                    QStringLiteral("-1"));
    ini.writeString(QStringLiteral("carihesap"), QStringLiteral("cariayar_edt_aramaSonucSayisi"),
                    QStringLiteral("$20"));
    // Written by company creation, read by nothing: the form neither reads nor drops them.
    ini.writeBool(QStringLiteral("GenelAyarlar"), QStringLiteral("cb_efatura_modulkullan"), true);

    TFrmAyarlar form;
    form.btnAyarYukle();
    EXPECT_EQ(form.cbProgramLanguage->currentIndex(), 0); // no such item: the selection stays
    // "abc" is not a number, so the spin box keeps its design value of 120.
    EXPECT_EQ(form.edtgnl_anasayfarefreshtime->value(), 120);
    // Format fields take any text as it stands, even a format other than the design one.
    EXPECT_EQ(form.EdtSayiFormatTutar->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(form.cb_efatura_modul_iptal->isChecked());
    // A key the form has no control for survives the form's own write; writeBool stored it as "1".
    EXPECT_EQ(form.cariayar_edt_aramaSonucSayisi->value(), 32);

    form.btnUygulaClick();
    EXPECT_EQ(IniFile(iniFile()).readString(QStringLiteral("GenelAyarlar"),
                                            QStringLiteral("cb_efatura_modulkullan")),
              QStringLiteral("1"));
}

TEST_F(FrmAyarlarFile, IptalReturnsThePersistedValuesButKeepsTheNeverStoredOnes) {
    TFrmAyarlar form;
    form.btnAyarYukle();
    // The defaults are written first, so there are stored values for "İptal" to return to.
    form.btnUygulaClick(); // stores the defaults
    // Clears the "Uygula" message, so the check below sees only what "İptal" shows.
    dialogs.records.clear();

    form.EdtSayiFormatTutar->setText(QStringLiteral("#,##0"));
    form.cbKasaBanka_TarihFarkGun->setCurrentText(QStringLiteral("45"));
    form.btnIptalClick();

    EXPECT_EQ(form.EdtSayiFormatTutar->text(), QStringLiteral("###,###,##0.00#"));
    // A never-stored control keeps its edit after "İptal", because there is no stored value to
    // return it to.
    EXPECT_EQ(form.cbKasaBanka_TarihFarkGun->currentText(), QStringLiteral("45"));
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(dialogs.records.isEmpty());
}

TEST_F(FrmAyarlarFile, EscapeIsIptalButClosingByTheFrameKeepsTheEditsUnstored) {
    createTables({QStringLiteral("KODLAR"), QStringLiteral("MAILAYAR"), QStringLiteral("STOKBIRIMLIST")});
    TFrmAyarlar form;
    form.btnAyarYukle();
    // btnAyarkaydet writes the file directly; the check below reads back the stored default.
    form.btnAyarkaydet(); // the defaults are stored
    // Reads the file again on each call, so every check sees the disk and not a cached value.
    const auto stored = [this] {
        return IniFile(iniFile()).readString(QStringLiteral("GenelAyarlar"),
                                             QStringLiteral("EdtSayiFormatMiktar"));
    };
    form.show();
    form.EdtSayiFormatMiktar->setText(QStringLiteral("0.0"));
    // Closing by the frame neither stores the edit nor undoes it.
    form.close();
    EXPECT_EQ(form.EdtSayiFormatMiktar->text(), QStringLiteral("0.0"));
    EXPECT_EQ(stored(), QStringLiteral("###,###,##0.###"));

    form.show();
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key at once, so the checks right after it already see the "İptal"
    // behaviour: values reloaded and the form hidden.
    QCoreApplication::sendEvent(&form, &escape);
    EXPECT_EQ(form.EdtSayiFormatMiktar->text(), QStringLiteral("###,###,##0.###"));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(stored(), QStringLiteral("###,###,##0.###"));
}

TEST_F(FrmAyarlarFile, AFileThatCannotBeWrittenIsReportedAndTheFormStaysOpen) {
    // A folder where the file should be: the write cannot replace it.
    QDir().mkpath(iniFile());
    createTables({QStringLiteral("KODLAR"), QStringLiteral("MAILAYAR"), QStringLiteral("STOKBIRIMLIST")});
    TFrmAyarlar form;
    form.show();
    // Drops anything recorded while showing, so exactly one dialog must come from the failed
    // write.
    dialogs.records.clear();
    form.btnUygulaClick();
    ASSERT_EQ(dialogs.records.size(), 1);
    EXPECT_TRUE(dialogs.records[0].text.startsWith(QStringLiteral("Ayarlar kaydedilemedi.\r")));
    EXPECT_EQ(dialogs.records[0].type, platform::dialogs::DialogType::Error);
    // On failure the dialog is neither accepted nor hidden, so the user can try again.
    EXPECT_TRUE(form.isVisible());
}

TEST_F(FrmAyarlarFile, TheLanguageFileChangesOnlyWhileTheFormIsShowing) {
    // A known starting file name, so the checks can tell whether loading changed it.
    AktifDizin.dir_langfileName = AktifDizin.dir_langfileDir + QStringLiteral("lang-default.lng");
    // Stored before the form exists, so loading reads index 1.
    IniFile(iniFile()).writeInteger(QStringLiteral("GenelAyarlar"), QStringLiteral("cbProgramLanguage"), 1);
    TFrmAyarlar form;
    form.btnAyarYukle(); // at start: the selection moves, the file in use does not
    EXPECT_EQ(form.cbProgramLanguage->currentIndex(), 1);
    EXPECT_EQ(AktifDizin.dir_langfileName, AktifDizin.dir_langfileDir + QStringLiteral("lang-default.lng"));

    form.show();
    struct Case {
        int index;
        const char* file;
    };
    // The index goes 1 → 2 → 0 → 1 and each step changes it. A step to the index already selected
    // would not signal a change, and the file name would not move.
    for (const Case& c : {Case{2, "lang-az.lng"}, Case{0, "lang-tr.lng"}, Case{1, "lang-en.lng"}}) {
        form.cbProgramLanguage->setCurrentIndex(c.index);
        EXPECT_EQ(AktifDizin.dir_langfileName, AktifDizin.dir_langfileDir + QLatin1String(c.file));
        // The index-to-file mapping is static and can be called without a form.
        EXPECT_EQ(TFrmAyarlar::fnk_LisanDosyasi(c.index), QLatin1String(c.file));
    }
    EXPECT_EQ(form.cbProgramLanguage->itemText(2), QStringLiteral("Azerbaycan Türkçesi"));
    // The choice is stored only by "Uygula".
    EXPECT_EQ(
        IniFile(iniFile()).readInteger(QStringLiteral("GenelAyarlar"), QStringLiteral("cbProgramLanguage")),
        1);
}

TEST_F(FrmAyarlarFile, ChoosingALanguageTranslatesTheFormFromTheShippedFiles) {
    // Copies the language files from the source tree into the folder the form reads, so the
    // translations come from the files that ship.
    QDir().mkpath(AktifDizin.dir_langfileDir);
    for (const char* name : {"lang-tr.lng", "lang-en.lng", "lang-az.lng"})
        ASSERT_TRUE(
            QFile::copy(testenv::sourceDir() + QStringLiteral("/resources/language/") + QLatin1String(name),
                        AktifDizin.dir_langfileDir + QLatin1String(name)));
    TfrmLisan lisan;
    // Points the global editor pointer at a local form. It is reset to null before the local goes
    // out of scope.
    frmLisan = &lisan;
    TFrmAyarlar form;
    form.show();
    struct Case {
        int index;
        const char* uygula;
        const char* grup;
    };
    // Turkish comes last, so the form ends in its design language.
    for (const Case& c : {Case{1, "Apply", "Date Range Of Cash/Bank Movements"},
                          Case{2, "Tətbiq et", "Kassa Bank Hərəkətlərində Tarix Aralığı"},
                          Case{0, "Uygula", "Kasa Banka Hareketlerinde Tarih Aralığı"}}) {
        form.cbProgramLanguage->setCurrentIndex(c.index);
        EXPECT_EQ(form.btnUygula->text(), QString::fromUtf8(c.uygula)) << c.index;
        EXPECT_EQ(form.findChild<QGroupBox*>(QStringLiteral("gbKasaBankaTarih"))->title(),
                  QString::fromUtf8(c.grup));
    }
    // "Düzenle" opens the language-file editor.
    QStringList modals;
    // The comma expression records the dialog's objectName and returns 1 as the modal result, so
    // no real modal loop runs.
    dialogs.onModal = [&](QDialog* d) { return modals << d->objectName(), 1; };
    form.btnLisanDuzenleClick();
    EXPECT_EQ(modals, QStringList{QStringLiteral("frmLisan")});
    form.hide();
    frmLisan = nullptr;
}

TEST_F(FrmAyarlarFile, TheFixedEditorsHoldTheirTwoItems) {
    TFrmAyarlar form;
    form.btnAyarYukle();
    // A second load must replace the items, so each editor still holds exactly two.
    form.btnAyarYukle(); // filled again, not appended
    struct Case {
        TImageComboProperties* editor;
        QStringList descriptions;
    };
    for (const Case& c : {Case{form.cxER_IT_CariHareket, {"BORÇ", "ALACAK"}},
                          Case{form.cxER_IT_StokHareket, {"SATIŞ", "ALIŞ"}},
                          Case{form.cxER_IT_KasaHareket, {"TEDİYE", "TAHSİLAT"}}}) {
        ASSERT_EQ(c.editor->items().size(), 2) << c.editor->objectName().toStdString();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(c.editor->items()[i].description, c.descriptions[i]);
            // Each item's value is its position: 0 for the first description, 1 for the second.
            EXPECT_EQ(c.editor->items()[i].value, QVariant(i));
        }
    }
}

TEST_F(FrmAyarlarFile, EveryNavigationItemShowsItsPage) {
    TFrmAyarlar form;
    struct Case {
        const char* group;
        const char* item;
        QWidget* page;
    };
    const Case cases[] = {
        {"Genel Ayarlar", "Genel Ayarlar", form.tabGenel},
        {"Genel Ayarlar", "Kod Tanımları", form.tabKodTanimlari},
        {"Genel Ayarlar", "Mail Gönderme Ayarları", form.tabMail},
        {"Yapılandırma Ayarları", "Veri Aktarımı", form.tabVeriAktarimi},
        {"Modül Ayarları", "Cari Hesap", form.tabCariHesap},
        {"Modül Ayarları", "Kasa Banka", form.tabKasaBanka},
        {"Modül Ayarları", "Stok İşlemleri", form.tabStok},
        {"Modül Ayarları", "Fatura Ayarları", form.tabFatura},
        {"Modül Ayarları", "E-Fatura", form.tabEFatura},
        {"Modül Ayarları", "Para Birimleri", form.tabParaBirimleri},
    };
    QList<QWidget*> reached;
    int items = 0;
    // Counts the child items under every group. This total must equal the case count, so no
    // navigation item goes untested.
    for (int g = 0; g < form.nbAyarlar->topLevelItemCount(); ++g)
        items += form.nbAyarlar->topLevelItem(g)->childCount();
    EXPECT_EQ(items, int(std::size(cases)));
    for (const Case& c : cases) {
        const auto groups = form.nbAyarlar->findItems(QString::fromUtf8(c.group), Qt::MatchExactly);
        ASSERT_EQ(groups.size(), 1) << c.group;
        QTreeWidgetItem* item = nullptr;
        // Scans a group's children for the exact caption; with duplicate captions the last match
        // wins.
        for (int i = 0; i < groups[0]->childCount(); ++i)
            if (groups[0]->child(i)->text(0) == QString::fromUtf8(c.item))
                item = groups[0]->child(i);
        ASSERT_NE(item, nullptr) << c.item;
        // Resets to the first page before each click, so the page seen afterwards comes from this
        // click and not from the previous one.
        form.pcAyarlar->setCurrentIndex(0);
        form.nbAyarlarItemClick(item);
        EXPECT_EQ(form.pcAyarlar->currentWidget(), c.page) << c.item;
        reached << c.page;
    }
    // reached has one entry per case, so this compares the number of cases with the number of
    // pages in the page control.
    EXPECT_EQ(reached.size(), form.pcAyarlar->count());
    // The e-invoice page opens on its first sub-page.
    form.pcEFatura->setCurrentWidget(form.istisna.tab);
    form.fnk_SayfaGoster(form.tabEFatura);
    EXPECT_EQ(form.pcEFatura->currentWidget(), form.tabEFaturaAyar);
    EXPECT_EQ(form.pcEFatura->tabText(1), QStringLiteral("Tevkifat Kod Listesi"));
    EXPECT_EQ(form.pcEFatura->tabText(2), QStringLiteral("Vergi İstisna Kodları"));
}

TEST_F(FrmAyarlarFile, TheImportButtonsOpenTheFormsWithTheSettingsFormAsOwner) {
    TFrmAyarlar form;
    QList<QWidget*> owners;
    // The import hooks are replaced by recorders of the owner they receive, so no import form is
    // built.
    shell::entryPoints().aktarOstrikaAc = [&](QWidget* owner) { owners << owner; };
    shell::entryPoints().aktarPendra3Ac = [&](QWidget* owner) { owners << owner; };
    form.btnAktarOstrikaClick();
    form.btnAktarPendra3Click();
    EXPECT_EQ(owners, (QList<QWidget*>{&form, &form}));
}

} // namespace
