/*
 * Edits language files and uses them to translate forms. dosya() opens the selected file
 * (AktifDizin.dir_langfileName) the first time it is needed. fnk_Dil_Ini_Ayar looks up a
 * lower-cased section and key in it, and writes the caller's default back when the entry is
 * missing, so translating a form also fills the file with that form's captions. fnk_Dil_Form_Save
 * walks a form's tagged children and replaces their captions. The editor loads the language from
 * the settings on its first show, lists every entry of the file and writes each edited Value back
 * to the file at once. m_filling keeps the handlers from reacting to changes the code makes
 * itself.
 */
#include "data/forms/frmLisan.h"

#include "data/common/zvk_fonk.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "types/zvk_globals.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <iterator>

using platform::dialogs::DialogType;

namespace {

struct Lisan {
    const char* caption;
    const char* file;
};
// The combo's index is the index into this array: lisanAdlari and lisanDosyasi both read it, so
// the captions and file names must stay in the same order.
constexpr Lisan kLisanlar[] = {
    {"Türkçe", "lang-tr.lng"},
    {"English", "lang-en.lng"},
    {"Azerbaycan Türkçesi", "lang-az.lng"},
};

// Shared sections: a grid field or toolbar action name gets one translation across all forms,
// while menus and the other controls are keyed under the form's own section.
const QString kGridField = QStringLiteral("grid_field");
const QString kMenuButton = QStringLiteral("menu_button");

// The model's column order. fillTable appends the columns in this order and satirKaydet reads them
// back by these indexes.
enum Sutun { SutunSelection = 0, SutunKey = 1, SutunValue = 2 };

int tagOf(const QObject* object) {
    // A missing tag property converts to 0, so untagged objects are skipped by fnk_Dil_Form_Save.
    return object->property("tag").toInt();
}

} // namespace

TfrmLisan::TfrmLisan(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLisan"));
    setWindowTitle(QStringLiteral("Lisan Dosyası Düzenle"));
    resize(900, 600);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    cbLisan = new QComboBox(this);
    cbLisan->setObjectName(QStringLiteral("cbLisan"));
    for (int i = 0; i < lisanAdlari().size(); ++i)
        cbLisan->addItem(lisanAdlari().at(i), lisanDosyasi(i));
    cbLisan->setCurrentIndex(0);
    btnLisanYukle = new QPushButton(QStringLiteral("Lisan Dosyası Yükle"), this);
    btnLisanYukle->setObjectName(QStringLiteral("btnLisanYukle"));
    btnLisanYukle->setAutoDefault(false);
    top->addWidget(cbLisan, 1);
    top->addWidget(btnLisanYukle);
    layout->addLayout(top);

    memLisan = new QStandardItemModel(0, 3, this);
    memLisan->setObjectName(QStringLiteral("memLisan"));
    memLisan->setHorizontalHeaderLabels(
        {QStringLiteral("Selection"), QStringLiteral("Key"), QStringLiteral("Value")});
    grdLisan = new QTableView(this);
    grdLisan->setObjectName(QStringLiteral("grdLisan"));
    grdLisan->setModel(memLisan);
    grdLisan->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdLisan, 1);

    btnKapat = new QPushButton(QStringLiteral("KAPAT"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    btnKapat->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(btnKapat);
    layout->addLayout(bottom);

    tmrShow = formkit::singleShotTimer("tmrShow", this, 100);

    connect(tmrShow, &QTimer::timeout, this, &TfrmLisan::tmrShowTimer);
    connect(btnLisanYukle, &QPushButton::clicked, this, &TfrmLisan::btnLisanYukleClick);
    connect(btnKapat, &QPushButton::clicked, this, &QDialog::accept);
    // Reloads only on a user's change while the dialog is visible. The index set in the
    // constructor comes before this connection, and tmrShowTimer sets m_filling around its own
    // change and then loads the file itself.
    connect(cbLisan, &QComboBox::currentIndexChanged, this, [this] {
        if (isVisible() && !m_filling)
            btnLisanYukleClick();
    });
    connect(memLisan, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // Only the Value column is editable. Changes made while fillTable runs are ignored, so
        // rebuilding the table does not write anything back.
        if (!m_filling && item != nullptr && item->column() == SutunValue)
            satirKaydet(item->row());
    });
}

TfrmLisan::~TfrmLisan() {
    // Clears the global pointer so it never points at a destroyed dialog.
    if (frmLisan == this)
        frmLisan = nullptr;
}

// ---- the file ----------------------------------------------------------------------------------

QString TfrmLisan::lisanDosyasi(int itemIndex) {
    // An index out of range, such as -1 when nothing is selected, gives an empty name, and
    // btnLisanYukleClick then does nothing.
    if (itemIndex < 0 || itemIndex >= int(std::size(kLisanlar)))
        return {};
    return QString::fromLatin1(kLisanlar[itemIndex].file);
}

const QStringList& TfrmLisan::lisanAdlari() {
    static const QStringList adlar = [] {
        QStringList list;
        for (const Lisan& l : kLisanlar)
            list << QString::fromUtf8(l.caption);
        return list;
    }();
    return adlar;
}

// Example: the text a"b, then a line break, then c, is written as "a""b\nc". tirnakKaldir turns it
// back into the same text.
QString TfrmLisan::tirnakla(const QString& value) {
    // A line of the file holds one value: line breaks are written as \r and \n, so a backslash
    // itself is doubled.
    QString inner;
    inner.reserve(value.size() + 2);
    for (const QChar c : value) {
        if (c == QLatin1Char('"'))
            inner += QStringLiteral("\"\"");
        else if (c == QLatin1Char('\\'))
            inner += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\r'))
            inner += QStringLiteral("\\r");
        else if (c == QLatin1Char('\n'))
            inner += QStringLiteral("\\n");
        else
            inner += c;
    }
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString TfrmLisan::tirnakKaldir(const QString& raw) {
    // Text that is not wrapped in quotes is returned unchanged. A lone " is returned as it stands
    // because its size is below 2.
    if (raw.size() < 2 || !raw.startsWith(QLatin1Char('"')) || !raw.endsWith(QLatin1Char('"')))
        return raw;
    const QString inner = raw.mid(1, raw.size() - 2);
    QString value;
    value.reserve(inner.size());
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner.at(i);
        const QChar next = i + 1 < inner.size() ? inner.at(i + 1) : QChar();
        // A doubled quote becomes one quote. A single quote falls through to the last branch and
        // is kept.
        if (c == QLatin1Char('"') && next == QLatin1Char('"')) {
            value += c;
            ++i;
        } else if (c == QLatin1Char('\\') &&
                   (next == QLatin1Char('\\') || next == QLatin1Char('r') || next == QLatin1Char('n'))) {
            // Example: the raw text \\n (backslash, backslash, n) gives one backslash and then a
            // plain n, not a line break. This is why tirnakla doubles backslashes.
            value += next == QLatin1Char('r')   ? QChar(QLatin1Char('\r'))
                     : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                                                : next;
            ++i;
        } else {
            value += c; // any other backslash is kept as it stands
        }
    }
    return value;
}

platform::ini::IniFile& TfrmLisan::dosya() {
    if (!m_ini) {
        // Opened on first use with the path that is current at that moment; the file is written
        // with a BOM.
        m_ini = std::make_unique<platform::ini::IniFile>(AktifDizin.dir_langfileName);
        m_ini->setWriteBom(true);
    }
    return *m_ini;
}

void TfrmLisan::dilDosyasiDegistir(const QString& fileName) {
    AktifDizin.dir_langfileName = AktifDizin.dir_langfileDir + fileName;
    // Every write has gone to disk at once, so nothing of the old file is pending; the object is
    // re-pointed and reads the new file from now on.
    if (m_ini) {
        // Only an object that is already open is replaced. If none is open, dosya() opens the new
        // path when it is next called.
        m_ini = std::make_unique<platform::ini::IniFile>(AktifDizin.dir_langfileName);
        m_ini->setWriteBom(true);
    }
}

QString TfrmLisan::fnk_Dil_Ini_Ayar(const QString& formName, const QString& DilKodu,
                                    const QString& xdefault) {
    // Without the folder record (no program folder yet) there is no file to read or fill.
    if (AktifDizin.dir_langfileName.isEmpty())
        return xdefault;
    const QString section = formName.toLower();
    const QString key = DilKodu.toLower();
    platform::ini::IniFile& ini = dosya();
    const QString raw = ini.readRawString(section, key);
    // A missing key, or one whose raw text is empty, gets the quoted default written back. A value
    // saved through tirnakla as "" is not empty raw text, and it unquotes to an empty caption.
    if (raw.isEmpty()) {
        ini.writeString(section, key, tirnakla(xdefault));
        return xdefault;
    }
    return tirnakKaldir(raw);
}

// ---- the form translator -----------------------------------------------------------------------

void TfrmLisan::fnk_Dil_Form_Save(QWidget* form) {
    if (form == nullptr)
        return;
    const QString formName = form->objectName();
    try {
        const QList<QObject*> components = form->findChildren<QObject*>();
        for (QObject* c : components) {
            // Only objects with a positive tag are translated.
            if (tagOf(c) <= 0)
                continue;
            const QString name = c->objectName();
            if (auto* grid = qobject_cast<platform::grid::GridView*>(c)) {
                platform::grid::DatasetModel* model = grid->model();
                for (int i = 0; i < model->columns().size(); ++i) {
                    const platform::grid::GridColumn& column = model->column(i);
                    // A column with no caption uses its field name as the default; the key is
                    // always the field name.
                    const QString current = column.caption.isEmpty() ? column.fieldName : column.caption;
                    model->setColumnCaption(i, fnk_Dil_Ini_Ayar(kGridField, column.fieldName, current));
                }
            } else if (auto* bar = qobject_cast<QToolBar*>(c)) {
                for (QAction* action : bar->actions()) {
                    // An action without a name has no key, so it is skipped.
                    if (action->isSeparator() || action->objectName().isEmpty())
                        continue;
                    action->setText(fnk_Dil_Ini_Ayar(kMenuButton, action->objectName(), action->text()));
                }
            } else if (auto* menu = qobject_cast<QMenu*>(c)) {
                for (QAction* action : menu->actions()) {
                    // Menus also skip invisible actions, which toolbars translate as well.
                    if (!action->isVisible() || action->isSeparator() || action->objectName().isEmpty())
                        continue;
                    action->setText(fnk_Dil_Ini_Ayar(formName, action->objectName(), action->text()));
                }
            } else if (auto* group = qobject_cast<QButtonGroup*>(c)) {
                // A radio group: its items in the order they were added, keyed name + "_" + index.
                const QList<QAbstractButton*> items = group->buttons();
                for (int i = 0; i < items.size(); ++i)
                    items[i]->setText(fnk_Dil_Ini_Ayar(formName, name + QLatin1Char('_') + QString::number(i),
                                                       items[i]->text()));
            } else if (auto* box = qobject_cast<QGroupBox*>(c)) {
                box->setTitle(fnk_Dil_Ini_Ayar(formName, name, box->title()));
            } else if (auto* button = qobject_cast<QAbstractButton*>(c)) {
                button->setText(fnk_Dil_Ini_Ayar(formName, name, button->text()));
            } else if (auto* label = qobject_cast<QLabel*>(c)) {
                label->setText(fnk_Dil_Ini_Ayar(formName, name, label->text()));
            }
        }
    } catch (const std::exception&) {
        // A failing lookup ends the walk; the captions done so far stay.
    }
}

// ---- the editor --------------------------------------------------------------------------------

void TfrmLisan::fnkEditorAc() {
    // Opens maximized and runs modally. The first show starts tmrShow, which loads the file.
    setWindowState(windowState() | Qt::WindowMaximized);
    platform::dialogs::execModal(this);
}

void TfrmLisan::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first show reads the settings and loads the file; later shows keep the current
    // selection and table.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    tmrShow->start();
}

void TfrmLisan::tmrShowTimer() {
    tmrShow->stop();
    int index = cbLisan->currentIndex();
    // The cbProgramLanguage value from GenelAyarlar in the main settings file chooses the
    // language. An index outside the combo's range leaves the current selection.
    if (!AktifDizin.dir_iniFileMain.isEmpty())
        index = fnk_IniValue(AktifDizin.dir_iniFileMain, QStringLiteral("GenelAyarlar"),
                             QStringLiteral("cbProgramLanguage"), index, ikInteger, true, false)
                    .toInt();
    if (index >= 0 && index < cbLisan->count()) {
        // Stops the currentIndexChanged handler from loading here, so the file is loaded once, by
        // the call below.
        m_filling = true;
        cbLisan->setCurrentIndex(index);
        m_filling = false;
    }
    btnLisanYukleClick();
}

void TfrmLisan::btnLisanYukleClick() {
    const QString file = lisanDosyasi(cbLisan->currentIndex());
    if (file.isEmpty())
        return;
    dilDosyasiDegistir(file);
    fillTable();
}

void TfrmLisan::fillTable() {
    m_filling = true;
    // The table is rebuilt from scratch. Every section and key of the file becomes one row, even
    // when the file is empty or missing, which gives no rows.
    memLisan->removeRows(0, memLisan->rowCount());
    if (!AktifDizin.dir_langfileName.isEmpty()) {
        platform::ini::IniFile& ini = dosya();
        for (const QString& section : ini.sections()) {
            for (const QString& key : ini.keys(section)) {
                auto* sectionItem = new QStandardItem(section);
                auto* keyItem = new QStandardItem(key);
                // Shown without quotes. satirKaydet adds the quotes again when the row is saved.
                auto* valueItem = new QStandardItem(tirnakKaldir(ini.readRawString(section, key)));
                sectionItem->setEditable(false);
                keyItem->setEditable(false);
                memLisan->appendRow({sectionItem, keyItem, valueItem});
            }
        }
    }
    m_filling = false;
}

void TfrmLisan::satirKaydet(int row) {
    if (row < 0 || row >= memLisan->rowCount() || AktifDizin.dir_langfileName.isEmpty())
        return;
    // The Section and Key columns are not editable, so they still name the file entry this row
    // came from.
    const QString section = memLisan->item(row, SutunSelection)->text();
    const QString key = memLisan->item(row, SutunKey)->text();
    const QString value = memLisan->item(row, SutunValue)->text();
    try {
        dosya().writeString(section, key, tirnakla(value));
    } catch (const std::exception& e) {
        platform::dialogs::showMessage(
            QStringLiteral("Lisan dosyası kaydedilemedi.\r") + platform::errorText(e), DialogType::Error);
    }
}
