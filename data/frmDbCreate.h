#pragma once
// The database dialog: creates the main database (the Access file, or the SQL Server database) and
// brings its tables up to the schema file db-quilba-opt.fdata, seeds the first company, period and
// administrator, then does the same for the tables of every company and period. Adding what is
// missing is the whole upgrade: nothing is dropped, renamed or retyped.

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QTimer;

class TfrmDbCreate : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDbCreate(QWidget* parent = nullptr);
    ~TfrmDbCreate() override;

    // ---- entry points for the start-up -----------------------------------------------------------

    // Whether the main database exists. Access: the main data file dir_veri + dbFileName. SQL Server:
    // the server is asked; a failure to ask throws DbError with a Turkish text.
    static bool fnk_AnaVeriVarMi();
    // Whether the update marker dir_Root + "_update.file" exists.
    static bool fnk_GuncellemeIsaretiVarMi();
    // Whether the start has to run the dialog: the main database is missing or the marker exists.
    static bool fnk_KontrolGerekli();

    // Shows the dialog modally: on the company page when the main database is missing, otherwise on
    // the check page, where tmrCreateAll presses "VERİ KONTROLÜ" one second later. Returns the modal
    // result, or mrNone without showing anything when neither case holds. Throws DbError (Turkish
    // text for the user) when the schema file or the database cannot be reached; the start ends.
    int fnk_Show();

    // ---- buttons and timer -----------------------------------------------------------------------

    // "ŞİRKET OLUŞTUR": checks the name and the currency, runs the check, writes the two check boxes
    // into section GenelAyarlar of the settings file.
    void btnSirketOlusturClick();
    // "VERİ KONTROLÜ" as the button and the timer run it: failures that end the start are kept and
    // the dialog closes; fnk_Show throws them.
    void btnVeriKontrolClick();
    void tmrCreateAllTimer();

    // The check itself. Returns false when it stopped on bad input (currency, no administrator
    // password) before creating anything; throws DbError when a connection cannot be made.
    bool fnk_VeriKontrol();
    // The schema and seed routine on the connected work and schema connections. False when it
    // stopped on the currency check.
    bool fnk_SemaVeKayitlar();
    // The table routine: every table row of the schema under the root with the given scope, each
    // with its columns, under the prefix.
    void fnk_TabloKontrol(int rootId, bool kokDizin, const QString& prefix);

    // ---- statement builders (pure, checked verbatim by the tests) -------------------------------

    // Column-type mapping, the same for both engines.
    static QString fnk_FieldTuru(const QString& fieldTuru);
    // "CREATE TABLE <NAME> (FRMID  integer) ".
    static QString fnk_CreateTableSQL(const QString& tableName);
    // One column's ALTER TABLE for the engine kind ("Access" drops every single quote of the default).
    static QString fnk_AddColumnSQL(const QString& tableName, const QString& fieldAdi,
                                    const QString& fieldTuru, const QString& defaultDeger,
                                    const QString& dbType);
    // The SQL Server CREATE DATABASE statement for a database name.
    static QString fnk_CreateDatabaseSQL(const QString& db);
    // A database name that may be pasted into that statement: letters, digits and "_".
    static bool fnk_VeritabaniAdiGecerli(const QString& db);
    // The default currency must be 1 to 4 characters long.
    static bool fnk_ParaBirimGecerli(const QString& paraBirimId);
    // Upper-cases a-z only, as table and column names are created.
    static QString asciiUpper(const QString& text);

    // The first administrator's password: the installation setting IlkYoneticiSifresi, or, when that
    // is empty, asked once through an input box (empty and too short answers refused). Empty when
    // the user cancelled. Kept only until the check ends.
    QString fnk_IlkYoneticiSifresi();

    // The log memo's lines.
    QStringList logLines() const;

    // Closing is refused while the check runs (it processes events after each column).
    void reject() override;

    // ---- controls --------------------------------------------------------------------------------

    QStackedWidget* pcMain = nullptr; // pages without tabs
    QWidget* tabSirketOlustur = nullptr;
    QWidget* tabVeriKontrol = nullptr;

    QTabWidget* pcSirket = nullptr;
    QLineEdit* edtSirketAdi = nullptr;
    QLineEdit* edtAdres = nullptr;
    QLineEdit* edtSehir = nullptr;
    QLineEdit* edtIlce = nullptr;
    QLineEdit* edtVergiDairesi = nullptr;
    QLineEdit* edtVergiNo = nullptr;
    QLineEdit* edt_ParaBirimID = nullptr;
    QCheckBox* cb_efatura_modulkullan = nullptr;
    QCheckBox* cb_yabanciparabirimkullan = nullptr;
    QPushButton* btnSirketOlustur = nullptr;

    QLineEdit* edtTableOnEki = nullptr;
    QPlainTextEdit* mmLog = nullptr;
    QPushButton* btnVeriKontrol = nullptr;
    QPushButton* btnKapat = nullptr;
    QTimer* tmrCreateAll = nullptr;

    platform::db::Connection* AdoConnWork = nullptr;   // the main database (or "master")
    platform::db::Connection* AdoConnSchema = nullptr; // the schema file

private:
    void log(const QString& line);
    void connectWork(const QString& dbName);
    void connectSchema();
    // Opens a seed query through the query service (its error dialog); false after a failure.
    bool openSeed(platform::db::Query& query);
    void seedCompany();
    void seedPeriod();
    void seedAdministrator();
    void writeGenelAyarlar();
    void setBusy(bool busy);

    bool m_busy = false;
    bool m_newMainFile = false; // the running check created the main Access file
    std::optional<QString> m_pendingError; // a failure that ends the start, thrown by fnk_Show
    std::optional<QString> m_adminPassword;
};

inline TfrmDbCreate* frmDbCreate = nullptr;
