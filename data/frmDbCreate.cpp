/*
 * Creates or upgrades the main database from a modal dialog. fnk_Show opens it on the company page
 * when the database is missing, or on the check page when the update marker file exists; there a
 * one-second timer starts the check. fnk_VeriKontrol connects AdoConnWork to the server or the
 * Access file and AdoConnSchema to the schema file, and creates the server database or the Access
 * file when needed. fnk_SemaVeKayitlar then walks the schema tree, adding every missing table and
 * column, seeds a company, a period and an administrator, and repeats the table pass for each live
 * company period. Failures raised inside the event loop are kept in m_pendingError, the dialog
 * closes, and fnk_Show throws them once the modal loop returns. m_busy, set through setBusy,
 * blocks a second check and any closing while one runs.
 */
#include "data/frmDbCreate.h"

#include "data/FonkDB.h"
#include "data/common/KurulumAyar.h"
#include "data/common/SifreHash.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/ini/IniFile.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Params;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

// Only the exact text "msSQL" selects the server path; every other Db_Type, an empty one included,
// is treated as an Access file.
bool isSqlServer() {
    return DBConnInfo.Db_Type == QLatin1String("msSQL");
}

// Built from the globals at each call, so a changed data folder or file name is picked up on the
// next call.
QString mainFilePath() {
    return AktifDizin.dir_veri + DBConnInfo.dbFileName;
}

// Throwing DbError instead of dereferencing null lets the callers' DbError handlers, and through
// them fnk_Show, report a missing data module like any other database failure.
TfrmData& requireData() {
    if (!frmData)
        throw DbError(QStringLiteral("Veri modülü oluşturulmadan veritabanı hazırlanamaz."));
    return *frmData;
}

// Runs a schema statement; a failure means the table or column is there already (or cannot be
// made), and adding what is missing is the whole upgrade, so it is ignored.
void executeIgnoringFailure(Connection* conn, const QString& sql) {
    try {
        conn->execute(sql);
    } catch (const DbError&) {
    }
}

} // namespace

// ---- construction ---------------------------------------------------------------------------------

TfrmDbCreate::TfrmDbCreate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDbCreate"));
    setWindowTitle(QStringLiteral("Veritabanı Oluştur"));
    setModal(true);

    // Both connections are children of the dialog. AdoConnWork reaches the main database (or
    // master) and AdoConnSchema reads the schema file; the check queries one while it executes
    // statements on the other.
    AdoConnWork = new Connection(this);
    AdoConnWork->setObjectName(QStringLiteral("AdoConnWork"));
    AdoConnSchema = new Connection(this);
    AdoConnSchema->setObjectName(QStringLiteral("AdoConnSchema"));

    // Each field starts with the dialog as parent; adding it to a form layout later moves it under
    // that layout's page.
    const auto edit = [this](const char* name, const QString& text = {}) {
        auto* e = new QLineEdit(text, this);
        e->setObjectName(QLatin1String(name));
        return e;
    };

    // Company-creation page.
    tabSirketOlustur = new QWidget(this);
    tabSirketOlustur->setObjectName(QStringLiteral("tabSirketOlustur"));
    auto* baslik = new QLabel(QStringLiteral("ŞİRKET OLUŞTURUN"), tabSirketOlustur);
    QFont font = baslik->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    baslik->setFont(font);

    edtSirketAdi = edit("edtSirketAdi", QStringLiteral("YENİ ŞİRKET"));
    edtAdres = edit("edtAdres");
    edtSehir = edit("edtSehir");
    edtIlce = edit("edtIlce");
    edtVergiDairesi = edit("edtVergiDairesi");
    edtVergiNo = edit("edtVergiNo", QStringLiteral("1111111111"));
    edt_ParaBirimID = edit("edt_ParaBirimID", QStringLiteral("TRY"));
    edt_ParaBirimID->setToolTip(QStringLiteral("USD, EUR gibi uluslar arası para birim kodunu yazın"));
    cb_efatura_modulkullan =
        new QCheckBox(QStringLiteral("E-fatura/e-Arşiv Eklentisini Kullanmak istemiyorum"), this);
    cb_efatura_modulkullan->setObjectName(QStringLiteral("cb_efatura_modulkullan"));
    cb_yabanciparabirimkullan =
        new QCheckBox(QStringLiteral("Yabancı para birimi kullanmama izin ver"), this);
    cb_yabanciparabirimkullan->setObjectName(QStringLiteral("cb_yabanciparabirimkullan"));
    // Hidden, yet writeGenelAyarlar still stores its checked state under its object name.
    cb_yabanciparabirimkullan->setVisible(false);

    pcSirket = new QTabWidget(tabSirketOlustur);
    pcSirket->setObjectName(QStringLiteral("pcSirket"));
    auto* tabBilgi = new QWidget;
    auto* bilgi = new QFormLayout(tabBilgi);
    bilgi->addRow(QStringLiteral("Şirket Adı"), edtSirketAdi);
    bilgi->addRow(QStringLiteral("Adres"), edtAdres);
    bilgi->addRow(QStringLiteral("Şehir"), edtSehir);
    bilgi->addRow(QStringLiteral("İlçe"), edtIlce);
    bilgi->addRow(QStringLiteral("Vergi Dairesi"), edtVergiDairesi);
    bilgi->addRow(QStringLiteral("Vergi No"), edtVergiNo);
    pcSirket->addTab(tabBilgi, QStringLiteral("Şirket Bilgileri"));
    auto* tabEk = new QWidget;
    auto* ek = new QFormLayout(tabEk);
    ek->addRow(QStringLiteral("Varsayılan Para Birimi"), edt_ParaBirimID);
    ek->addRow(cb_efatura_modulkullan);
    ek->addRow(cb_yabanciparabirimkullan);
    pcSirket->addTab(tabEk, QStringLiteral("Ek bilgiler"));

    btnSirketOlustur = new QPushButton(QStringLiteral("ŞİRKET OLUŞTUR"), tabSirketOlustur);
    btnSirketOlustur->setObjectName(QStringLiteral("btnSirketOlustur"));
    auto* sirketLayout = new QVBoxLayout(tabSirketOlustur);
    sirketLayout->addWidget(baslik);
    sirketLayout->addWidget(pcSirket, 1);
    sirketLayout->addWidget(btnSirketOlustur, 0, Qt::AlignRight);

    // Check page.
    tabVeriKontrol = new QWidget(this);
    tabVeriKontrol->setObjectName(QStringLiteral("tabVeriKontrol"));
    // Read-only on the page. Its text is the table-name prefix used by every statement of the
    // check and of the seeding; an empty text means bare table names.
    edtTableOnEki = edit("edtTableOnEki");
    edtTableOnEki->setReadOnly(true);
    mmLog = new QPlainTextEdit(tabVeriKontrol);
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    btnVeriKontrol = new QPushButton(QStringLiteral("VERİ KONTROLÜ"), tabVeriKontrol);
    btnVeriKontrol->setObjectName(QStringLiteral("btnVeriKontrol"));
    auto* onEki = new QFormLayout;
    onEki->addRow(QStringLiteral("Tablo Ön Eki"), edtTableOnEki);
    auto* kontrolLayout = new QVBoxLayout(tabVeriKontrol);
    kontrolLayout->addLayout(onEki);
    kontrolLayout->addWidget(mmLog, 1);
    kontrolLayout->addWidget(btnVeriKontrol, 0, Qt::AlignRight);

    // The pages switch in code only; their tabs are never shown.
    pcMain = new QStackedWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    pcMain->addWidget(tabSirketOlustur);
    pcMain->addWidget(tabVeriKontrol);

    btnKapat = new QPushButton(QStringLiteral("KAPAT"), this);
    btnKapat->setObjectName(QStringLiteral("btnKapat"));
    auto* alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(btnKapat);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain, 1);
    layout->addLayout(alt);
    resize(560, 420);

    // Single-shot, one second. fnk_Show starts it before entering the modal loop, so the check
    // begins only after that loop runs with the check page on screen.
    tmrCreateAll = new QTimer(this);
    tmrCreateAll->setObjectName(QStringLiteral("tmrCreateAll"));
    tmrCreateAll->setInterval(1000);
    tmrCreateAll->setSingleShot(true);

    connect(btnSirketOlustur, &QPushButton::clicked, this, &TfrmDbCreate::btnSirketOlusturClick);
    connect(btnVeriKontrol, &QPushButton::clicked, this, &TfrmDbCreate::btnVeriKontrolClick);
    // Routed through the reject override, which ignores the request while a check runs.
    connect(btnKapat, &QPushButton::clicked, this, &TfrmDbCreate::reject);
    connect(tmrCreateAll, &QTimer::timeout, this, &TfrmDbCreate::tmrCreateAllTimer);
}

TfrmDbCreate::~TfrmDbCreate() = default;

// ---- entry points ---------------------------------------------------------------------------------

bool TfrmDbCreate::fnk_AnaVeriVarMi() {
    // On the server path any DbError, a missing data module included, is rethrown with the
    // database name in front. An unreachable server therefore never reads as a missing database
    // and never sends the user to the company page.
    if (!isSqlServer())
        return QFile::exists(mainFilePath());

    // A local Access file says nothing about a server database: ask the server.
    const QString db = DBConnInfo.ty_dbName;
    try {
        Connection master;
        master.setConnectionString(requireData().fnk_ConnString(QStringLiteral("master"), DBConnInfo));
        master.open();
        const auto rows = master.executeQuery(
            QStringLiteral("SELECT COUNT(*) AS SAYI FROM sys.databases WHERE name = :DBADI"),
            Params{{QStringLiteral("DBADI"), db}});
        master.close();
        // COUNT(*) gives one row; the empty test covers a result with none. Example: when
        // ty_dbName exists, SAYI is 1 and the result is true.
        return !rows.isEmpty() && rows.value(0, QStringLiteral("SAYI")).toInt() > 0;
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("SQL Server'a bağlanılamadı; \"%1\" veritabanının var olup olmadığı "
                                     "denetlenemedi.\r")
                          .arg(db) +
                      e.message());
    }
}

// The marker in the root folder asks for a check of an existing database; this file only tests for
// it and never removes it.
bool TfrmDbCreate::fnk_GuncellemeIsaretiVarMi() {
    return QFile::exists(AktifDizin.dir_Root + QStringLiteral("_update.file"));
}

// Can throw through fnk_AnaVeriVarMi on the server path.
bool TfrmDbCreate::fnk_KontrolGerekli() {
    return !fnk_AnaVeriVarMi() || fnk_GuncellemeIsaretiVarMi();
}

int TfrmDbCreate::fnk_Show() {
    // Cleared first, so an error left from an earlier run cannot be thrown after this one.
    m_pendingError.reset();
    if (!fnk_AnaVeriVarMi()) {
        pcMain->setCurrentWidget(tabSirketOlustur);
    } else if (fnk_GuncellemeIsaretiVarMi()) {
        pcMain->setCurrentWidget(tabVeriKontrol);
        tmrCreateAll->start();
    } else {
        // In neither case is the dialog shown at all.
        return platform::dialogs::mrNone;
    }
    const int result = platform::dialogs::execModal(this);
    // Stopped after the loop ends, so a pending tick cannot start a check on a closed dialog.
    tmrCreateAll->stop();
    if (m_pendingError) {
        // std::exchange empties the member before the throw, so the next fnk_Show starts clean.
        const QString message = *std::exchange(m_pendingError, std::nullopt);
        throw DbError(message);
    }
    return result;
}

// While m_busy is set, closing by Escape or KAPAT is ignored, because the running check processes
// events between columns.
void TfrmDbCreate::reject() {
    if (!m_busy)
        QDialog::reject();
}

// ---- buttons --------------------------------------------------------------------------------------

void TfrmDbCreate::btnSirketOlusturClick() {
    if (edtSirketAdi->text().isEmpty()) {
        platform::dialogs::showMessage(QStringLiteral("Şirket Adı yetersiz!"), DialogType::Warning);
        return;
    }
    // Checked here too, so that a bad code keeps the page open and nothing is created.
    if (!fnk_ParaBirimGecerli(edt_ParaBirimID->text())) {
        platform::dialogs::showMessage(
            QStringLiteral("Varsayılan Para Birim Hatalı. Para biriminin uluslar arası kodunu yazın"),
            DialogType::Warning);
        return;
    }
    // The check page is shown first so its log fills in view; the check then runs synchronously
    // inside this click.
    pcMain->setCurrentWidget(tabVeriKontrol);
    btnVeriKontrolClick();
    // Runs after the check returns, whatever its result, because btnVeriKontrolClick keeps
    // failures in m_pendingError instead of throwing them.
    writeGenelAyarlar();
}

void TfrmDbCreate::tmrCreateAllTimer() {
    tmrCreateAll->stop();
    btnVeriKontrolClick();
}

void TfrmDbCreate::btnVeriKontrolClick() {
    // The check processes events after each column: a timer or a second press must not start it
    // again while it runs.
    tmrCreateAll->stop();
    if (m_busy)
        return;
    // Called from the event loop: nothing may leave it as an exception. A failure that ends the
    // start closes the dialog and fnk_Show throws it.
    try {
        fnk_VeriKontrol();
    } catch (const DbError& e) {
        // DbError is caught before std::exception so that its own message is kept.
        m_pendingError = e.message();
    } catch (const std::exception& e) {
        m_pendingError = QString::fromStdString(e.what());
    }
    // A false return from fnk_VeriKontrol (bad currency code, no password) sets no error, so the
    // dialog stays open for another try.
    if (m_pendingError) {
        setBusy(false);
        done(QDialog::Rejected);
    }
}

// The one place that sets m_busy. The buttons follow it, so a running check cannot be restarted or
// closed from them.
void TfrmDbCreate::setBusy(bool busy) {
    m_busy = busy;
    btnVeriKontrol->setEnabled(!busy);
    btnKapat->setEnabled(!busy);
}

void TfrmDbCreate::log(const QString& line) {
    mmLog->appendPlainText(line);
}

// An empty memo gives an empty list; splitting an empty text would give one empty line.
QStringList TfrmDbCreate::logLines() const {
    const QString text = mmLog->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// Without a main settings file path nothing is written. Each key is the checkbox's object name in
// section GenelAyarlar, so renaming a checkbox changes the stored key.
void TfrmDbCreate::writeGenelAyarlar() {
    if (AktifDizin.dir_iniFileMain.isEmpty())
        return;
    try {
        platform::ini::IniFile ini(AktifDizin.dir_iniFileMain);
        ini.writeBool(QStringLiteral("GenelAyarlar"), cb_efatura_modulkullan->objectName(),
                      cb_efatura_modulkullan->isChecked());
        ini.writeBool(QStringLiteral("GenelAyarlar"), cb_yabanciparabirimkullan->objectName(),
                      cb_yabanciparabirimkullan->isChecked());
    } catch (const std::exception& e) {
        platform::dialogs::showMessage(QStringLiteral("Ayar dosyasına yazılamadı.\r") +
                                           QString::fromStdString(e.what()),
                                       DialogType::Warning);
    }
}

// ---- the check ------------------------------------------------------------------------------------

QString TfrmDbCreate::fnk_IlkYoneticiSifresi() {
    // The password is cached for the rest of the check, so the user is asked at most once although
    // fnk_VeriKontrol and seedAdministrator both call this; the Done guard in fnk_VeriKontrol
    // clears it.
    if (m_adminPassword)
        return *m_adminPassword;
    // A password from the installation settings skips both dialogs.
    const QString configured = kurulum::value(kurulum::IlkYoneticiSifresi);
    if (!configured.isEmpty()) {
        m_adminPassword = configured;
        return configured;
    }
    // Asked twice, typed as dots: a typing mistake would leave the only administrator locked out.
    for (;;) {
        QString value;
        // Cancel on either box returns an empty string, which callers read as no password set.
        if (!platform::dialogs::passwordBox(
                QStringLiteral("Yönetici Şifresi"),
                QStringLiteral("Yeni veritabanının yönetici (admin) hesabı için bir şifre "
                               "belirleyin (en az 4 karakter):"),
                value))
            return {};
        if (value.isEmpty()) {
            platform::dialogs::showMessage(QStringLiteral("Yönetici şifresi boş bırakılamaz."),
                                           DialogType::Warning);
            continue;
        }
        // The length counts UTF-16 units: "abc" is refused and "abcd" accepted.
        if (value.size() < 4) {
            platform::dialogs::showMessage(QStringLiteral("Şifre en az 4 karakter olmalı."),
                                           DialogType::Warning);
            continue;
        }
        QString again;
        if (!platform::dialogs::passwordBox(QStringLiteral("Yönetici Şifresi"),
                                            QStringLiteral("Şifreyi tekrar yazın:"), again))
            return {};
        if (again != value) {
            platform::dialogs::showMessage(
                QStringLiteral("Yazılan şifreler aynı değil. Lütfen yeniden deneyin."), DialogType::Warning);
            continue;
        }
        m_adminPassword = value;
        return value;
    }
}

void TfrmDbCreate::connectWork(const QString& dbName) {
    // reConnect is true: fnk_TabloKontrol calls this once per prefix, each time reopening the work
    // connection.
    requireData().fnk_bagladbADO(AdoConnWork, dbName, DBConnInfo, true);
}

void TfrmDbCreate::connectSchema() {
    // When connStrSchemaDb is empty, the schema file is taken from the root folder through the Jet
    // provider.
    QString connStr = connStrSchemaDb;
    if (connStr.isEmpty())
        connStr = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + AktifDizin.dir_Root +
                  QStringLiteral("db-quilba-opt.fdata;Persist Security Info=False");
    // The Data Source value is turned into a local path, so the file is tested before the open and
    // a missing file gets its own message instead of a provider error.
    const QString path = platform::db::localPathFromWindows(
        platform::db::ConnectionString::parse(connStr).value(QStringLiteral("Data Source")));
    if (!QFile::exists(path))
        throw DbError(
            QStringLiteral("Veritabanı şema dosyası bulunamadı:\r%1\rVeritabanı oluşturulamaz; programı "
                           "yeniden kurun.")
                .arg(path));
    try {
        // Closed first, so a second call reopens with the current string.
        AdoConnSchema->close();
        AdoConnSchema->setConnectionString(connStr);
        AdoConnSchema->open();
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("Veritabanı şema dosyası açılamadı:\r%1\r").arg(path) + e.message());
    }
}

bool TfrmDbCreate::fnk_VeriKontrol() {
    setBusy(true);
    // The guard clears m_busy and the cached administrator password on every exit, whether by
    // return or by exception.
    struct Done {
        TfrmDbCreate* form;
        ~Done() {
            form->setBusy(false);
            form->m_adminPassword.reset(); // the secret lives no longer than the check
        }
    } guard{this};

    log(QStringLiteral("Bağlantı Türü : ") + DBConnInfo.Db_Type);
    QString createdFile;

    // Bad input stops the check before anything is created.
    if (!fnk_ParaBirimGecerli(edt_ParaBirimID->text())) {
        platform::dialogs::showMessage(
            QStringLiteral("Varsayılan Para Birim Hatalı. Para biriminin uluslar arası kodunu yazın"),
            DialogType::Warning);
        return false;
    }
    // A new database needs the administrator password before anything is made, so cancelling the
    // prompt leaves nothing half-built. On an existing database the password is asked only later,
    // and only if seedAdministrator finds no administrator.
    if (!fnk_AnaVeriVarMi() && fnk_IlkYoneticiSifresi().isEmpty()) {
        platform::dialogs::showMessage(
            QStringLiteral("Yönetici şifresi belirlenmeden yeni veritabanı oluşturulamaz."),
            DialogType::Warning);
        return false;
    }

    if (isSqlServer()) {
        // On the server the work connection goes to master, because the target database may not
        // exist yet.
        connectWork(QStringLiteral("master"));
        connectSchema();
        const QString db = DBConnInfo.ty_dbName;
        // The name is pasted into the statement (a database name cannot be a parameter).
        if (!fnk_VeritabaniAdiGecerli(db))
            throw DbError(QStringLiteral("Veritabanı adı geçersiz: \"%1\". Ad yalnız harf, rakam ve \"_\" "
                                         "içerebilir.")
                              .arg(db));
        // An existing database refuses the statement; that is the normal case of an upgrade.
        executeIgnoringFailure(AdoConnWork, fnk_CreateDatabaseSQL(db));
    } else {
        // The schema file first: without it a new, empty main file would be left behind and the
        // next start would take it for a finished database.
        connectSchema();
        const QString path = mainFilePath();
        if (!QFile::exists(path)) {
            try {
                // Path and password pass through connStringValue, so a ";" or a quote in either is
                // quoted instead of splitting the string.
                Connection::createJetDatabase(
                    QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source =") +
                    TfrmData::connStringValue(path) + QStringLiteral(";Jet OLEDB:Engine Type=5;") +
                    QStringLiteral("Jet OLEDB:Database Password=") +
                    TfrmData::connStringValue(requireData().mainFilePassword()) + QStringLiteral(";") +
                    QStringLiteral("Locale Identifier=0x0000041f "));
                // Set only when this check made the file. An existing file or a failed creation
                // leaves it empty, so the cleanup below removes only a file made here.
                createdFile = path;
            } catch (const DbError&) {
                // The connect of the table routine reports a file that could not be made.
            }
        }
    }

    // openSeed reads this flag while seeding. Both exits clear it, so a later check of an existing
    // file follows the lenient rule.
    m_newMainFile = !createdFile.isEmpty();
    try {
        fnk_SemaVeKayitlar();
        m_newMainFile = false;
    } catch (...) {
        m_newMainFile = false;
        // A main file made by this check and left half-built would pass for a database at the
        // next start: take it away so that the next start creates it again.
        if (!createdFile.isEmpty()) {
            // The work connection is closed first, so it no longer holds the file being removed.
            AdoConnWork->close();
            QFile::remove(createdFile);
        }
        // Rethrown to btnVeriKontrolClick, which keeps the message for fnk_Show.
        throw;
    }

    // The buttons are enabled again before the dialog closes; the guard clears m_busy once more on
    // return.
    setBusy(false);
    QDialog::done(QDialog::Accepted);
    return true;
}

bool TfrmDbCreate::fnk_SemaVeKayitlar() {
    if (!fnk_ParaBirimGecerli(edt_ParaBirimID->text())) {
        platform::dialogs::showMessage(
            QStringLiteral("Varsayılan Para Birim Hatalı. Para biriminin uluslar arası kodunu yazın"),
            DialogType::Warning);
        return false;
    }
    const QString prefix = edtTableOnEki->text();

    // The schema is a tree in one table. The root row has ana_createid 0, each table row points to
    // the root through ana_createid, and each column row points to its table the same way.
    const auto root =
        AdoConnSchema->executeQuery(QStringLiteral("Select * from info_quilba_db_v3 Where ana_createid=0 "));
    // A schema file without a root fails the whole check, because no table could be resolved.
    if (root.isEmpty())
        throw DbError(QStringLiteral("Veritabanı şema dosyası bozuk: kök kaydı yok."));
    const int rootId = root.value(0, QStringLiteral("createid")).toInt();

    // Root tables come first, under the bare prefix: the company, period and user tables must
    // exist before the seeding below writes to them.
    fnk_TabloKontrol(rootId, true, prefix);

    seedCompany();
    seedPeriod();
    seedAdministrator();

    // Every live period of every live company gets its tables. Read the lists first: the table
    // routine reconnects the work connection.
    QList<QPair<int, int>> periods;
    const auto companies = AdoConnWork->executeQuery(TFonkDB::fnk_SQL_Suz(
        QStringLiteral("Select * From ") + prefix + QStringLiteral("SIRKETKARTI Where SILINDI=False  ")));
    for (int c = 0; c < companies.rows.size(); ++c) {
        const int sirketId = companies.value(c, QStringLiteral("SIRKETID")).toInt();
        const auto donemler = AdoConnWork->executeQuery(TFonkDB::fnk_SQL_Suz(
            QStringLiteral("Select * From ") + prefix + QStringLiteral("SIRKETDONEM ") +
            QStringLiteral("Where SILINDI=False and BAGLISIRKETID=") + QString::number(sirketId)));
        for (int d = 0; d < donemler.rows.size(); ++d)
            periods.append({sirketId, donemler.value(d, QStringLiteral("DONEMID")).toInt()});
    }
    // Example: with an empty prefix, company 1 and period 3 give the prefix "1_3_", so the schema
    // table "Fatura" becomes 1_3_FATURA.
    for (const auto& [sirketId, donemId] : periods)
        fnk_TabloKontrol(rootId, false,
                         prefix + QString::number(sirketId) + QLatin1Char('_') + QString::number(donemId) +
                             QLatin1Char('_'));

    platform::dialogs::showMessage(QStringLiteral("İŞLEM TAMAMLANDI"), DialogType::Information);
    return true;
}

void TfrmDbCreate::fnk_TabloKontrol(int rootId, bool kokDizin, const QString& prefix) {
    // Each pass reconnects the work connection to the main database, which on the server path
    // moves it off master.
    connectWork(DBConnInfo.ty_dbName);

    // KokDizin selects the root tables (kokDizin true) or the per-period ones. SN, then createid,
    // fixes the order of creation.
    const auto tables = AdoConnSchema->executeQuery(
        QStringLiteral("Select * From info_quilba_db_v3 ") + QStringLiteral("Where ana_createid=") +
        QString::number(rootId) + QStringLiteral(" ") + QStringLiteral("and Silindi=False ") +
        // The blank before ORDER BY is ours: the statement would not parse without it.
        (kokDizin ? QStringLiteral("AND KokDizin=True ") : QStringLiteral("AND KokDizin=False ")) +
        QStringLiteral("ORDER BY SN ASC ,createid ASC "));
    for (int t = 0; t < tables.rows.size(); ++t) {
        // The name is the prefix plus the schema title, raised by asciiUpper; the same name feeds
        // CREATE TABLE and every ALTER TABLE below.
        const QString name = asciiUpper(prefix + tables.value(t, QStringLiteral("baslik")).toString());
        // The table is created with a single FRMID column. The failure on an existing table is
        // ignored, and the columns are then added one by one.
        executeIgnoringFailure(AdoConnWork, fnk_CreateTableSQL(name));
        log(name + QStringLiteral(" : Tablo Kontrol Edildi"));

        // Columns are the children of the table row; unlike tables, they are not filtered by
        // KokDizin.
        const auto columns = AdoConnSchema->executeQuery(
            QStringLiteral("Select * from info_quilba_db_v3 ") + QStringLiteral("Where ana_createid=") +
            QString::number(tables.value(t, QStringLiteral("createid")).toInt()) + QStringLiteral(" ") +
            QStringLiteral("and Silindi=False ") + QStringLiteral("ORDER BY SN ASC ,createid ASC"));
        for (int c = 0; c < columns.rows.size(); ++c) {
            // An existing column makes ALTER TABLE fail and is skipped, so an upgrade adds only
            // the columns that are missing.
            executeIgnoringFailure(
                AdoConnWork, fnk_AddColumnSQL(name, columns.value(c, QStringLiteral("FieldAdi")).toString(),
                                              columns.value(c, QStringLiteral("FieldTuru")).toString(),
                                              columns.value(c, QStringLiteral("DefaultDeger")).toString(),
                                              DBConnInfo.Db_Type));
            // Lets the log memo repaint during a long check.
            QCoreApplication::processEvents();
        }
    }
}

// The query runs on the work connection. With the FonkDB service, its result decides; without it,
// the SQL is filtered and opened directly, and opened stays true.
bool TfrmDbCreate::openSeed(Query& query) {
    query.setConnection(AdoConnWork);
    bool opened = true;
    if (FonkDB) {
        opened = FonkDB->fnk_tblOPEN(&query);
    } else {
        query.setSql(TFonkDB::fnk_SQL_Suz(query.sql()));
        query.open();
    }
    // A new main file without its company, period or administrator must not pass for a finished
    // database: the check fails and the file is taken away. An existing one keeps the rule that the
    // query service reports the failure and the check goes on.
    if (!opened && m_newMainFile)
        throw DbError(QStringLiteral("Yeni veritabanının ilk kayıtları okunamadı (%1); veritabanı "
                                     "oluşturulmadı.")
                          .arg(query.objectName()));
    return opened;
}

// Seeds one company from the page's fields, and only when no live company exists; an existing
// database keeps its companies untouched.
void TfrmDbCreate::seedCompany() {
    Query q;
    q.setObjectName(QStringLiteral("adoSirket"));
    q.setSql(QStringLiteral("Select * From ") + edtTableOnEki->text() +
             QStringLiteral("SIRKETKARTI Where SILINDI=False  "));
    // No row is added when the open failed or a live company is already there.
    if (!openSeed(q) || !q.isEmpty())
        return;
    q.append();
    q.setValue(QStringLiteral("SIRKETADI"), edtSirketAdi->text());
    q.setValue(QStringLiteral("ADRES1"), edtAdres->text());
    q.setValue(QStringLiteral("SEHIR1"), edtSehir->text());
    q.setValue(QStringLiteral("ILCE1"), edtIlce->text());
    q.setValue(QStringLiteral("VERGIDAIRESI"), edtVergiDairesi->text());
    q.setValue(QStringLiteral("VERGINO"), edtVergiNo->text());
    q.setValue(QStringLiteral("PARABIRIMID"), edt_ParaBirimID->text());
    q.post();
    log(QStringLiteral("----- "));
    log(QStringLiteral("Şirket Oluşturuldu "));
    log(QStringLiteral("------ "));
}

// Adds a first period to the first live company returned, and only when that company has no live
// period.
void TfrmDbCreate::seedPeriod() {
    const QString prefix = edtTableOnEki->text();
    Query sirket;
    sirket.setObjectName(QStringLiteral("adoSirket"));
    sirket.setSql(QStringLiteral("Select * From ") + prefix +
                  QStringLiteral("SIRKETKARTI Where SILINDI=False  "));
    if (!openSeed(sirket) || sirket.isEmpty())
        return;
    sirket.first();
    const int sirketId = sirket.value(QStringLiteral("SIRKETID")).toInt();

    Query q;
    q.setObjectName(QStringLiteral("adoDonem"));
    q.setSql(QStringLiteral("Select * From ") + prefix + QStringLiteral("SIRKETDONEM ") +
             QStringLiteral("Where SILINDI=False and BAGLISIRKETID=") + QString::number(sirketId));
    if (!openSeed(q) || !q.isEmpty())
        return;
    // The period code is the current calendar year, taken from the platform clock and written as
    // digits.
    const QString year = QString::number(platform::clock::now().date().year());
    q.append();
    q.setValue(QStringLiteral("BAGLISIRKETID"), sirketId);
    q.setValue(QStringLiteral("DONEMKODU"), year);
    q.post();
    log(QStringLiteral("----- "));
    log(year + QStringLiteral("Dönem Oluşturuldu "));
    log(QStringLiteral("------ "));
}

// Adds the admin account only when no live administrator exists; Top 1 keeps the probe to at most
// one row.
void TfrmDbCreate::seedAdministrator() {
    Query q;
    q.setObjectName(QStringLiteral("adoKullanici"));
    q.setSql(QStringLiteral("Select Top 1 * From ") + edtTableOnEki->text() + QStringLiteral("KULLANICI ") +
             QStringLiteral("Where SILINDI=False and ADMIN=True "));
    if (!openSeed(q) || !q.isEmpty())
        return;
    const QString password = fnk_IlkYoneticiSifresi();
    // On an existing database a cancelled prompt does not fail the check: it logs, warns, and the
    // password is asked for again at the next check.
    if (password.isEmpty()) {
        log(QStringLiteral("Yönetici hesabı oluşturulmadı: şifre belirlenmedi."));
        platform::dialogs::showMessage(
            QStringLiteral("Yönetici hesabı oluşturulmadı: şifre belirlenmedi. Bir "
                           "sonraki veri kontrolünde yeniden sorulacak."),
            DialogType::Warning);
        return;
    }
    q.append();
    q.setValue(QStringLiteral("ADISOYADI"), QStringLiteral("Yönetici Hesap"));
    q.setValue(QStringLiteral("KULLANICIADI"), QStringLiteral("admin"));
    q.setValue(QStringLiteral("ADMIN"), true);
    // Only the result of sifrehash::hashPassword is stored in SIFRE, never the typed text.
    q.setValue(QStringLiteral("SIFRE"), sifrehash::hashPassword(password));
    q.post();
}

// ---- statement builders ---------------------------------------------------------------------------

QString TfrmDbCreate::asciiUpper(const QString& text) {
    // Only a–z are raised, whatever the locale: "i" becomes "I", never the Turkish dotted capital,
    // and letters such as "ş" stay as they are.
    QString out = text;
    for (QChar& ch : out) {
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
            ch = QChar(ch.unicode() - 'a' + 'A');
    }
    return out;
}

QString TfrmDbCreate::fnk_FieldTuru(const QString& fieldTuru) {
    QString t = asciiUpper(fieldTuru);
    const auto is = [&t](const char* other) {
        return t.compare(QLatin1String(other), Qt::CaseInsensitive) == 0;
    };
    // Example: "VarChar(500)" is raised to "VARCHAR(500)", matches here regardless of case, and
    // becomes "VarChar(225)"; "NVarChar(Max)" becomes "NText".
    if (is("NVarChar(Max)") || is("NVarChar(1000)") || is("NVarChar(500)") || is("VarChar(Max)"))
        t = QStringLiteral("NText");
    else if (is("VarChar(1000)") || is("VarChar(500)"))
        t = QStringLiteral("VarChar(225)");
    // Example: "VarChar(50)" is raised to "VARCHAR(50)", starts with VARCHAR and becomes
    // "NVARCHAR(50)". "VarChar(225)" from the line above likewise ends as "NVARCHAR(225)", while
    // "NVarChar(50)" starts with "NVARCHA" and stays "NVARCHAR(50)".
    if (t.left(7).compare(QLatin1String("VARCHAR"), Qt::CaseInsensitive) == 0)
        t.replace(QStringLiteral("VarCHar"), QStringLiteral("NVARCHAR"), Qt::CaseInsensitive);
    return t;
}

// The placeholder column makes the statement valid; every schema column comes later through
// fnk_AddColumnSQL.
QString TfrmDbCreate::fnk_CreateTableSQL(const QString& tableName) {
    return QStringLiteral("CREATE TABLE ") + tableName + QStringLiteral(" (FRMID  integer) ");
}

QString TfrmDbCreate::fnk_AddColumnSQL(const QString& tableName, const QString& fieldAdi,
                                       const QString& fieldTuru, const QString& defaultDeger,
                                       const QString& dbType) {
    const QString column = asciiUpper(fieldAdi);
    const QString type = fnk_FieldTuru(fieldTuru);
    QString def = defaultDeger;
    // On Access the quotes are dropped from the default: "'TRY'" becomes "TRY" and "'0'" becomes
    // "0".
    if (dbType == QLatin1String("Access"))
        def.remove(QLatin1Char('\''));
    const QString head = QStringLiteral("ALTER TABLE ") + tableName + QStringLiteral(" ADD ") + column;
    // A column typed ID, in any case once asciiUpper has run, becomes an identity primary key, and
    // its default is ignored.
    if (type == QLatin1String("ID"))
        return head + QStringLiteral(" int IDENTITY (1, 1) NOT NULL  PRIMARY KEY ");
    // Example: table X, field "tutar", type "Money" and default "0" give "ALTER TABLE X ADD TUTAR
    // MONEY DEFAULT 0 "; a blank default drops the DEFAULT clause.
    if (!def.trimmed().isEmpty())
        return head + QLatin1Char(' ') + type + QStringLiteral(" DEFAULT ") + def + QLatin1Char(' ');
    return head + QLatin1Char(' ') + type + QStringLiteral("  ");
}

// The name is pasted in as it stands, so callers pass it through fnk_VeritabaniAdiGecerli first.
// The data and log files go to a fixed folder on the server's C: drive, named after the database.
QString TfrmDbCreate::fnk_CreateDatabaseSQL(const QString& db) {
    return QStringLiteral(" CREATE DATABASE ") + db + QStringLiteral(" ") + QStringLiteral(" ON (NAME = ") +
           db + QStringLiteral("_dat,") + QStringLiteral(" FILENAME = ") +
           QStringLiteral("'C:\\SorvantaDB\\") + db + QStringLiteral(".mdf'") + QStringLiteral(",") +
           QStringLiteral("   SIZE = 10,") + QStringLiteral("  MAXSIZE = 50,") +
           QStringLiteral("   FILEGROWTH = 5 )") + QStringLiteral("LOG ON") + QStringLiteral("( NAME = ") +
           QStringLiteral("\"") + db + QStringLiteral("_log\"") + QStringLiteral(",") +
           QStringLiteral("   FILENAME = ") + QStringLiteral("'C:\\SorvantaDB\\") + db +
           QStringLiteral(".ldf'") + QStringLiteral(",") + QStringLiteral("   SIZE = 10MB,") +
           QStringLiteral("   MAXSIZE = 150MB,") + QStringLiteral("   FILEGROWTH = 50MB )") +
           QStringLiteral("  COLLATE Turkish_CI_AS ");
}

// One to one hundred characters: first a letter or "_", then letters, digits or "_". "Muhasebe_1"
// passes; "1Muhasebe" and "my-db" fail.
bool TfrmDbCreate::fnk_VeritabaniAdiGecerli(const QString& db) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,99}$"));
    return re.match(db).hasMatch();
}

// Only the length is checked: "TRY" and "EUR" pass, an empty text or "EURO1" fails, and any one to
// four characters pass, letters or not.
bool TfrmDbCreate::fnk_ParaBirimGecerli(const QString& paraBirimId) {
    return paraBirimId.size() >= 1 && paraBirimId.size() <= 4;
}
