#pragma once
// The database dialog: creates the main database (the Access file, or the SQL Server database) and
// brings its tables up to the schema file db-quilba-opt.fdata, seeds the first company, period and
// administrator, then does the same for the tables of every company and period. Adding what is
// missing is the whole upgrade: nothing is dropped, renamed or retyped.

#include "data/VeriKurulum.h"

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
    static bool anaVeriVarMi();
    // Whether the update marker dir_Root + "_update.file" exists.
    static bool guncellemeIsaretiVarMi();
    // Whether the start has to run the dialog: the main database is missing, the marker exists, or
    // the database lacks a table, column or first record (a creation that was stopped).
    static bool kontrolGerekli();

    // Shows the dialog modally: on the company page when the main database is missing (or has no
    // company), otherwise on the check page, where tmrCreateAll presses "VERİ KONTROLÜ" one second
    // later. Returns the modal result, or mrNone without showing anything when no check is needed.
    // Throws DbError (Turkish text for the user) when the schema file or the database cannot be
    // reached; the start ends.
    int fnk_Show();

    // ---- buttons and timer -----------------------------------------------------------------------

    // "ŞİRKET OLUŞTUR": checks the name and the currency, runs the check, writes the two check boxes
    // into section GenelAyarlar of the settings file.
    void btnSirketOlusturClick();
    // "VERİ KONTROLÜ" as the button and the timer run it: failures that end the start are kept and
    // the dialog closes; fnk_Show throws them.
    void btnVeriKontrolClick();
    void tmrCreateAllTimer();

    // The check itself (verikurulum::VeriKurulum with the page's values). Returns false when it
    // stopped on bad input (currency, no administrator password) before creating anything; throws
    // DbError when a connection cannot be made.
    bool veriKontrol();
    // The schema and seed routine on the connected work and schema connections. False when it
    // stopped on the currency check.
    bool semaVeKayitlar();
    // The table routine: every table row of the schema under the root with the given scope, each
    // with its columns, under the prefix; the work connection is connected to the main database.
    void tabloKontrol(int rootId, bool kokDizin, const QString& prefix);

    // The company page's values.
    verikurulum::SirketBilgileri sirketBilgileri() const;

    // The first administrator's password: the installation setting IlkYoneticiSifresi, or, when that
    // is empty, asked once through an input box (empty and too short answers refused). Empty when
    // the user cancelled. Kept only until the check ends.
    QString ilkYoneticiSifresi();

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
    verikurulum::VeriKurulum kurulum();
    void writeGenelAyarlar();
    void setBusy(bool busy);

    bool m_busy = false;
    std::optional<QString> m_pendingError; // a failure that ends the start, thrown by fnk_Show
    std::optional<QString> m_adminPassword;
};

inline TfrmDbCreate* frmDbCreate = nullptr;
