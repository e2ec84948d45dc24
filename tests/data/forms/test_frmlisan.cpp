// The language files: the lookup and what it writes, the form translator (tag 0 against tag > 0),
// switching files, the editor, and the three files that ship with the program.

#include "data/common/KurulumAyar.h"
#include "data/forms/frmLisan.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Returns empty bytes when the file cannot be opened, so a missing file reads as empty.
QByteArray bytesOf(const QString& fileName) {
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates the parent folders first, so a language file can be written before its directory exists.
void writeBytes(const QString& fileName, const QByteArray& data) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(data);
}

// The UTF-8 byte order mark, which the language files are expected to begin with.
const QByteArray kBom = QByteArrayLiteral("\xEF\xBB\xBF");

class Lisan : public ::testing::Test {
protected:
    // startProgramIn points the AktifDizin paths into a temporary program folder; both folders are
    // created before the form is built, and the form is destroyed in TearDown before endProgram
    // runs.
    void SetUp() override {
        testenv::startProgramIn(prog.path());
        QDir().mkpath(AktifDizin.dir_langfileDir);
        QDir().mkpath(AktifDizin.dir_iniFile);
        lisan = std::make_unique<TfrmLisan>();
    }
    void TearDown() override {
        lisan.reset();
        testenv::endProgram();
    }
    // Decoded as UTF-8; a leading byte order mark stays in the text as one character, which the
    // contains checks do not mind.
    QString fileText() const { return QString::fromUtf8(bytesOf(AktifDizin.dir_langfileName)); }
    // Reads the stored text exactly as written, quotes and doubled quotes included, through a
    // fresh IniFile rather than through the form.
    QString raw(const QString& section, const QString& key) const {
        return platform::ini::IniFile(AktifDizin.dir_langfileName).readRawString(section, key);
    }

    testenv::ProgramFolder prog;
    platform::dialogs::ScriptedDialogs dialogs;
    std::unique_ptr<TfrmLisan> lisan;
};

TEST_F(Lisan, StartsOnTheDefaultFileAndCreatesItWithABomOnTheFirstLookup) {
    // Before the first lookup the file is only named: it does not exist yet and dosyaAcikMi is
    // false.
    ASSERT_EQ(AktifDizin.dir_langfileName, AktifDizin.dir_langfileDir + "lang-default.lng");
    EXPECT_FALSE(QFile::exists(AktifDizin.dir_langfileName));
    EXPECT_FALSE(lisan->dosyaAcikMi());

    // A key that is missing returns its default and, as the checks below show, writes it to the
    // file.
    EXPECT_EQ(lisan->fnk_Dil_Ini_Ayar("frmLogin", "lblUser", "Kullanıcı :"), "Kullanıcı :");

    EXPECT_TRUE(lisan->dosyaAcikMi());
    const QByteArray bytes = bytesOf(AktifDizin.dir_langfileName);
    EXPECT_TRUE(bytes.startsWith(kBom));
    // Mixed-case names go in lower case; the value is quoted.
    EXPECT_TRUE(fileText().contains("[frmlogin]")) << fileText().toStdString();
    EXPECT_TRUE(fileText().contains("lbluser=\"Kullanıcı :\"")) << fileText().toStdString();
    // No original-case name is left in the file, so both sections and keys are stored in lower
    // case.
    EXPECT_FALSE(fileText().contains("frmLogin"));
}

TEST_F(Lisan, LookupReadsWhatTheFileHoldsAndFillsWhatItLacks) {
    // CRLF endings and five value shapes: quoted, quoted empty, bare empty, unquoted, and doubled
    // quotes inside quotes.
    writeBytes(AktifDizin.dir_langfileName, kBom + QByteArrayLiteral("[frmdeneme]\r\n"
                                                                     "cevrilmis=\"Translated\"\r\n"
                                                                     "bostirnak=\"\"\r\n"
                                                                     "bosdeger=\r\n"
                                                                     "tirnaksiz=Plain text\r\n"
                                                                     "ictirnak=\"Say \"\"hi\"\"\"\r\n"));
    // Each case checks both the returned text and the raw stored form afterwards; the raw read
    // lowercases the names itself.
    struct Case {
        const char* form;
        const char* key;
        const char* xdefault;
        const char* expected;
        const char* storedRaw; // what the file holds afterwards
    } cases[] = {
        {"frmDeneme", "Cevrilmis", "Çevrilmemiş", "Translated", "\"Translated\""},
        {"FRMDENEME", "CEVRILMIS", "x", "Translated", "\"Translated\""},         // names in any case
        {"frmDeneme", "bosTirnak", "Varsayılan", "", "\"\""},                    // "" is the empty text
        {"frmDeneme", "bosDeger", "Varsayılan", "Varsayılan", "\"Varsayılan\""}, // empty: refilled
        {"frmDeneme", "tirnaksiz", "x", "Plain text", "Plain text"},
        {"frmDeneme", "icTirnak", "x", "Say \"hi\"", "\"Say \"\"hi\"\"\""},
        {"frmDeneme", "yeniAnahtar", "Ana \"Menü\"", "Ana \"Menü\"", "\"Ana \"\"Menü\"\"\""},
        {"yeniForm", "btnKaydet", "KAYDET", "KAYDET", "\"KAYDET\""},
    };
    // The bosTirnak and bosDeger cases differ only in quoting: two quotes are a stored empty text
    // and are kept, while a bare empty value counts as missing and is rewritten with the default.
    for (const Case& c : cases) {
        EXPECT_EQ(lisan->fnk_Dil_Ini_Ayar(QString::fromUtf8(c.form), QString::fromUtf8(c.key),
                                          QString::fromUtf8(c.xdefault)),
                  QString::fromUtf8(c.expected))
            << c.form << "/" << c.key;
        EXPECT_EQ(raw(QString::fromUtf8(c.form).toLower(), QString::fromUtf8(c.key).toLower()),
                  QString::fromUtf8(c.storedRaw))
            << c.form << "/" << c.key;
    }
    // The missing key came back with its default and survives a new run.
    lisan = std::make_unique<TfrmLisan>();
    // A new form instance returns the default written earlier and ignores the new one it is given,
    // so written defaults persist across runs.
    EXPECT_EQ(lisan->fnk_Dil_Ini_Ayar("frmDeneme", "yeniAnahtar", "başka"), "Ana \"Menü\"");
    // Rewriting the file keeps its byte order mark.
    EXPECT_TRUE(bytesOf(AktifDizin.dir_langfileName).startsWith(kBom));
}

TEST_F(Lisan, QuotingRoundTripsEveryShape) {
    // Each value must come back unchanged from tirnakla then tirnakKaldir: empty, lone and paired
    // quotes, quotes at both ends, outer spaces, CR, CRLF and LF, and backslashes before letters
    // or at the end.
    for (const char* text : {"", "a", "\"", "\"\"", "x \"y\" z", "\"baş ve son\"", "Şirket :", " boşluklu ",
                             "iki\rsatır", "a\r\nb\n", "C:\\yedek\\new", "\\r değil", "son\\"}) {
        const QString value = QString::fromUtf8(text);
        EXPECT_EQ(TfrmLisan::tirnakKaldir(TfrmLisan::tirnakla(value)), value) << text;
    }
}

TEST_F(Lisan, FormTranslatorTouchesOnlyTaggedComponents) {
    // lbletiketsiz holds a value that must not be applied because its control has tag 0; toolbar
    // actions are read from [menu_button] and grid columns from [grid_field].
    writeBytes(AktifDizin.dir_langfileName, kBom + QString::fromUtf8("[frmdeneme]\n"
                                                                     "lbletiketsiz=\"ÇEVRİLMEMELİ\"\n"
                                                                     "lbletiketli=\"Label EN\"\n"
                                                                     "cbsecim=\"Choice EN\"\n"
                                                                     "gbgrup=\"Group EN\"\n"
                                                                     "btntamam=\"OK EN\"\n"
                                                                     "rgtur_1=\"Second EN\"\n"
                                                                     "mnsil=\"Delete EN\"\n"
                                                                     "[menu_button]\n"
                                                                     "tbyeni=\"New EN\"\n"
                                                                     "[grid_field]\n"
                                                                     "unvan=\"Title EN\"\n")
                                                       .toUtf8());

    QWidget form;
    form.setObjectName("frmDeneme");
    // Sets both the object name used as the key and the "tag" property that decides whether the
    // translator touches the object; 0 means leave it alone.
    const auto tagged = [](QObject* o, const char* name, int tag) {
        o->setObjectName(QString::fromLatin1(name));
        o->setProperty("tag", tag);
    };
    auto* untagged = new QLabel("Etiketsiz", &form);
    tagged(untagged, "lblEtiketsiz", 0);
    auto* label = new QLabel("Etiketli", &form);
    tagged(label, "lblEtiketli", 1);
    auto* check = new QCheckBox("Seçim", &form);
    tagged(check, "cbSecim", 2);
    auto* group = new QGroupBox("Grup", &form);
    tagged(group, "gbGrup", 1);
    auto* button = new QPushButton("Tamam", &form);
    tagged(button, "btnTamam", 1);
    auto* missing = new QPushButton("Dosyada Yok", &form);
    tagged(missing, "btnYok", 1);
    // The tag sits on the button group; its buttons are keyed by the group's name, an underscore
    // and their index in adding order, giving rgtur_0 and rgtur_1.
    auto* radios = new QButtonGroup(&form);
    tagged(radios, "rgTur", 1);
    auto* first = new QRadioButton("Birinci", &form);
    auto* second = new QRadioButton("İkinci", &form);
    radios->addButton(first);
    radios->addButton(second);
    // The tag sits on the menu; its actions are keyed by their own object names in the form's
    // section.
    auto* menu = new QMenu(&form);
    tagged(menu, "popDeneme", 1);
    QAction* sil = menu->addAction("Sil");
    sil->setObjectName("mnSil");
    QAction* gizli = menu->addAction("Gizli");
    gizli->setObjectName("mnGizli");
    // A hidden action is neither translated nor written to the file.
    gizli->setVisible(false);
    // Actions of a tagged toolbar are looked up in [menu_button] instead of the form's section.
    auto* bar = new QToolBar(&form);
    tagged(bar, "tbAna", 1);
    QAction* yeni = bar->addAction("Yeni");
    yeni->setObjectName("tbYeni");
    // Columns are keyed by their lowercased field name in [grid_field]; kod has no caption, so its
    // header shows the field name, and that is the text stored for it.
    auto* grid = new platform::grid::GridView(&form);
    tagged(grid, "grdDeneme", 1);
    platform::grid::GridColumn unvan;
    unvan.fieldName = "UNVAN";
    unvan.caption = "Ünvan";
    platform::grid::GridColumn kod;
    kod.fieldName = "CHKODU";
    grid->setColumns({unvan, kod});

    // Applies stored captions and, in the same walk, writes entries for controls the file lacks.
    lisan->fnk_Dil_Form_Save(&form);

    EXPECT_EQ(untagged->text(), "Etiketsiz"); // tag 0 keeps its caption
    EXPECT_EQ(label->text(), "Label EN");
    EXPECT_EQ(check->text(), "Choice EN");
    EXPECT_EQ(group->title(), "Group EN");
    EXPECT_EQ(button->text(), "OK EN");
    // btnYok has no entry, so it keeps its caption, which becomes its new entry (checked below).
    EXPECT_EQ(missing->text(), "Dosyada Yok");
    EXPECT_EQ(first->text(), "Birinci");
    EXPECT_EQ(second->text(), "Second EN");
    EXPECT_EQ(sil->text(), "Delete EN");
    EXPECT_EQ(gizli->text(), "Gizli");
    EXPECT_EQ(yeni->text(), "New EN");
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Title EN");
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "CHKODU");

    // What the file lacked was written with the current captions; nothing for tag 0 or hidden items.
    EXPECT_EQ(raw("frmdeneme", "btnyok"), "\"Dosyada Yok\"");
    EXPECT_EQ(raw("frmdeneme", "rgtur_0"), "\"Birinci\"");
    EXPECT_EQ(raw("grid_field", "chkodu"), "\"CHKODU\"");
    // The tag-0 entry is left in the file exactly as it was.
    EXPECT_EQ(raw("frmdeneme", "lbletiketsiz"), "\"ÇEVRİLMEMELİ\"");
    EXPECT_FALSE(fileText().contains("mngizli"));
}

TEST_F(Lisan, CaptionsWithLineBreaksAreStoredOnOneLineAndTheWalkGoesOn) {
    QWidget form;
    form.setObjectName("frmDeneme");
    // One caption that mixes a lone CR with a CRLF.
    auto* twoLines = new QLabel("UYARI!\rİki satırlık\r\netiket", &form);
    twoLines->setObjectName("lblIkiSatir");
    twoLines->setProperty("tag", 1);
    auto* after = new QPushButton("Sonraki", &form);
    after->setObjectName("btnSonraki");
    after->setProperty("tag", 1);
    lisan->fnk_Dil_Form_Save(&form);

    EXPECT_EQ(twoLines->text(), "UYARI!\rİki satırlık\r\netiket");
    // Breaks are stored as backslash escapes inside the quotes, so the entry stays on a single
    // line of the file.
    EXPECT_EQ(raw("frmdeneme", "lblikisatir"), "\"UYARI!\\rİki satırlık\\r\\netiket\"");
    EXPECT_EQ(raw("frmdeneme", "btnsonraki"), "\"Sonraki\"") << "the controls after it were reached";

    // A translation with a break, typed in the file, comes back as a break; a new run reads it.
    writeBytes(AktifDizin.dir_langfileName,
               kBom + QString::fromUtf8("[frmdeneme]\nlblikisatir=\"WARNING!\\rTwo lines\"\n").toUtf8());
    // A new instance makes the next walk read the file written by hand just above.
    lisan = std::make_unique<TfrmLisan>();
    lisan->fnk_Dil_Form_Save(&form);
    // The escaped break in the file becomes a real CR in the caption; btnSonraki keeps the caption
    // the first walk stored for it.
    EXPECT_EQ(twoLines->text(), "WARNING!\rTwo lines");
    EXPECT_EQ(after->text(), "Sonraki");
}

TEST_F(Lisan, FormTranslatorStopsSilentlyWhenTheFileCannotBeWritten) {
    // A folder in the file's place: every write fails.
    QDir().mkpath(AktifDizin.dir_langfileName);
    // A direct lookup reports the failed write by throwing.
    EXPECT_THROW(lisan->fnk_Dil_Ini_Ayar("frmDeneme", "lblA", "A"), std::exception);

    QWidget form;
    form.setObjectName("frmDeneme");
    auto* label = new QLabel("Aynı Kalır", &form);
    label->setObjectName("lblA");
    label->setProperty("tag", 1);
    // The form walk absorbs the same failure and stops, so the label keeps its caption.
    lisan->fnk_Dil_Form_Save(&form); // no exception
    EXPECT_EQ(label->text(), "Aynı Kalır");
}

TEST_F(Lisan, SwitchingFilesRepointsTheOpenFile) {
    writeBytes(AktifDizin.dir_langfileDir + "lang-en.lng",
               kBom + QByteArrayLiteral("[frmlogin]\nbtnkapat=\"CLOSE\"\n"));
    // This first lookup creates the default file with KAPAT, while the English file already holds
    // CLOSE for the same key.
    EXPECT_EQ(lisan->fnk_Dil_Ini_Ayar("frmLogin", "btnKapat", "KAPAT"), "KAPAT");
    const QString defaultFile = AktifDizin.dir_langfileName;

    // Takes a bare file name, resolves it inside dir_langfileDir and updates the global
    // AktifDizin.dir_langfileName.
    lisan->dilDosyasiDegistir("lang-en.lng");
    EXPECT_EQ(AktifDizin.dir_langfileName, AktifDizin.dir_langfileDir + "lang-en.lng");
    EXPECT_EQ(lisan->fnk_Dil_Ini_Ayar("frmLogin", "btnKapat", "KAPAT"), "CLOSE");
    // A key missing from the new file is written into the new file, not the old one.
    EXPECT_EQ(lisan->fnk_Dil_Ini_Ayar("frmLogin", "lblUser", "Kullanıcı :"), "Kullanıcı :");
    EXPECT_EQ(platform::ini::IniFile(AktifDizin.dir_langfileName).readRawString("frmlogin", "lbluser"),
              "\"Kullanıcı :\"");
    // The old file kept what it had and got nothing of the new one.
    EXPECT_EQ(platform::ini::IniFile(defaultFile).readRawString("frmlogin", "btnkapat"), "\"KAPAT\"");
    EXPECT_FALSE(platform::ini::IniFile(defaultFile).valueExists("frmlogin", "lbluser"));

    // Before the first lookup a switch only moves the name.
    auto fresh = std::make_unique<TfrmLisan>();
    fresh->dilDosyasiDegistir("lang-az.lng");
    EXPECT_FALSE(fresh->dosyaAcikMi());
    // The first lookup after the switch creates lang-az.lng, which did not exist.
    EXPECT_EQ(fresh->fnk_Dil_Ini_Ayar("frmLogin", "btnKapat", "KAPAT"), "KAPAT");
    EXPECT_TRUE(QFile::exists(AktifDizin.dir_langfileDir + "lang-az.lng"));
}

TEST_F(Lisan, EditorLoadsTheStoredChoiceAndWritesEditedValuesBack) {
    writeBytes(AktifDizin.dir_langfileDir + "lang-en.lng",
               kBom + QByteArrayLiteral("[frmlogin]\nbtnkapat=\"CLOSE\"\nlbluser=\"Say \"\"user\"\"\"\n"
                                        "[menu_button]\ntbyeni=\"New\"\n"));
    // Index 1 stored as the program language; the editor selects that entry of cbLisan, which here
    // is lang-en.lng, as the checks after fnkEditorAc show.
    platform::ini::IniFile(AktifDizin.dir_iniFileMain).writeInteger("GenelAyarlar", "cbProgramLanguage", 1);

    EXPECT_EQ(lisan->windowTitle(), "Lisan Dosyası Düzenle");
    EXPECT_EQ(lisan->btnLisanYukle->text(), "Lisan Dosyası Yükle");
    // The show timer fires 100 ms after the first showing.
    EXPECT_EQ(lisan->tmrShow->interval(), 100);
    // Stands in for the modal loop: it checks that the form passes itself maximised, shows it so
    // the timer starts, runs the timer slot by hand instead of waiting, and returns 1 as the modal
    // result.
    dialogs.onModal = [&](QDialog* d) {
        EXPECT_EQ(d, lisan.get());
        EXPECT_TRUE(d->windowState() & Qt::WindowMaximized);
        d->show(); // the timer starts on the first showing
        EXPECT_TRUE(lisan->tmrShow->isActive());
        lisan->tmrShowTimer();
        return 1;
    };
    lisan->fnkEditorAc();

    EXPECT_EQ(lisan->cbLisan->currentIndex(), 1);
    EXPECT_EQ(AktifDizin.dir_langfileName, AktifDizin.dir_langfileDir + "lang-en.lng");
    // Each row holds section, key and the value without its quotes; only the value column is
    // editable.
    QStandardItemModel* m = lisan->memLisan;
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->item(0, 0)->text(), "frmlogin");
    EXPECT_EQ(m->item(0, 1)->text(), "btnkapat");
    EXPECT_EQ(m->item(0, 2)->text(), "CLOSE");
    EXPECT_EQ(m->item(1, 2)->text(), "Say \"user\"");
    EXPECT_EQ(m->item(2, 0)->text(), "menu_button");
    EXPECT_FALSE(m->item(0, 0)->isEditable());
    EXPECT_FALSE(m->item(0, 1)->isEditable());
    EXPECT_TRUE(m->item(0, 2)->isEditable());

    // Editing a value cell writes it back to the file at once, quoted with inner quotes doubled,
    // and later lookups return the new text.
    m->item(1, 2)->setText("The \"user\"");
    EXPECT_EQ(platform::ini::IniFile(AktifDizin.dir_langfileName).readRawString("frmlogin", "lbluser"),
              "\"The \"\"user\"\"\"");
    EXPECT_EQ(lisan->fnk_Dil_Ini_Ayar("frmLogin", "lblUser", "x"), "The \"user\"");

    // Another language in the showing editor loads at once.
    lisan->cbLisan->setCurrentIndex(2);
    EXPECT_EQ(AktifDizin.dir_langfileName, AktifDizin.dir_langfileDir + "lang-az.lng");
    EXPECT_EQ(m->rowCount(), 0);
    // Hidden before the fixture's teardown destroys the form.
    lisan->hide();
}

TEST(LisanDosyalari, ShippedFilesAreQuotedUtf8WithBomAndHaveTheSameKeys) {
    // Reads the files in the source tree, not those in the temporary program folder.
    const QString dir = testenv::sourceDir() + "/resources/language/";
    // The Turkish file is the reference for the sections and keys the others must have.
    const platform::ini::IniFile tr(dir + "lang-tr.lng");
    ASSERT_FALSE(tr.sections().isEmpty());
    for (const char* name : {"lang-tr.lng", "lang-en.lng", "lang-az.lng"}) {
        const QString file = dir + QLatin1String(name);
        ASSERT_TRUE(bytesOf(file).startsWith(kBom)) << name;
        const platform::ini::IniFile ini(file);
        // Lists are compared whole, so the sections must also come in the same order, and the keys
        // likewise within each section.
        EXPECT_EQ(ini.sections(), tr.sections()) << name;
        for (const QString& section : tr.sections()) {
            EXPECT_EQ(section, section.toLower());
            EXPECT_EQ(ini.keys(section), tr.keys(section)) << name << " " << section.toStdString();
            for (const QString& key : ini.keys(section)) {
                EXPECT_EQ(key, key.toLower());
                const QString value = ini.readRawString(section, key);
                // Every value has to be quoted and must not be empty once the quotes are removed.
                EXPECT_TRUE(value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                    << name << " " << key.toStdString();
                EXPECT_FALSE(TfrmLisan::tirnakKaldir(value).isEmpty()) << name << " " << key.toStdString();
            }
        }
    }
    // The Turkish file holds the built-in captions.
    EXPECT_EQ(TfrmLisan::tirnakKaldir(tr.readRawString("frmlogin", "btnsirketgiris")), "GİRİŞ YAP");
    EXPECT_EQ(TfrmLisan::tirnakKaldir(tr.readRawString("frmlogin", "btndevam")), "DEVAM");
}

} // namespace
