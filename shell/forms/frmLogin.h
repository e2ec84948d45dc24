#pragma once
// The login form: checks a user name and password against KULLANICI, lets the user choose one
// company and one of its periods, and starts the session (table prefix, folders, currency,
// e-invoice endpoints, the login event, the main window's session timer). The main window's start
// timer shows it again and again until the session has started or "KAPAT" was pressed.

#include "data/zvk_fonkDB.h"
#include "platform/browser/FormPost.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace platform::db {
class Query;
}

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);
    ~TfrmLogin() override;

    // "KullaniciPanel": the user page, "SirketSec": the company page; then shown modally unless it
    // is showing already. The result is always empty.
    QString fnkLoginFormAc(const QString& xPanelName);

    // What is done each time the form is shown: remembered login and captions, focus, position.
    void FormShow();

    // ---- the hidden buttons, run as named operations -------------------------------------------
    void btnLoginLocal();      // "DEVAM ET": checks the user
    void btnLoginAyarKaydet(); // remembered login into section "login"
    void btnLoginAyarYukle();  // remembered login and captions
    void btnAcSirket();        // company list
    void btnAcSirketDonem();   // period list of the current company
    void btnSifreHatirlat();   // "Şifremi Unuttum"

    // ---- the visible buttons ---------------------------------------------------------------------
    void btnDevamClick() { btnLoginLocal(); }
    void btnSirketGirisClick(); // "GİRİŞ YAP": starts the session
    void btnKapatClick();       // either "KAPAT"
    void sirketSayfasiGoster(); // the company page (reopens the company list)

    // The request that the password-renewal page gets (form post of the program id and the
    // administrator's name; no password).
    struct SifreYenilemeIstegi {
        QString url;
        platform::browser::FormFields fields;
    };
    static SifreYenilemeIstegi sifreYenilemeIstegi(const QString& adminKullaniciAdi);

    // Column lists of the three queries (their persistent fields).
    static const FieldList& sirketAlanlari();
    static const FieldList& donemAlanlari();

    QStackedWidget* pcLogin = nullptr;
    QWidget* tblogin = nullptr;
    QLabel* lbluser = nullptr;
    QLabel* lblpass = nullptr;
    QLineEdit* edtUserName = nullptr;
    QLineEdit* edtUserSifre = nullptr;
    QCheckBox* cbSifreHatirla = nullptr;
    QPushButton* btnDevam = nullptr;
    QPushButton* btnkapat1 = nullptr;
    QLabel* lblSifremiUnuttum = nullptr;
    QLabel* lblProgInfo = nullptr;

    QWidget* tbSirketSec = nullptr;
    QLabel* lblsirket = nullptr;
    QLabel* lbldonem = nullptr;
    QComboBox* cb_SirketSec = nullptr;
    QComboBox* cb_DonemSec = nullptr;
    QPushButton* btnSirketGiris = nullptr;
    QPushButton* btnKapat = nullptr;

    QCheckBox* cbClose = nullptr;

    platform::db::Query* adoLogin = nullptr;
    platform::db::Query* adoSirket = nullptr;
    platform::db::Query* adoDonemList = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls(); // frmLoginLayout.cpp
    // The combo box holds `field` of every row of `query`, the current row chosen; its own change
    // signal does not move the query meanwhile.
    void fillList(QComboBox* list, platform::db::Query* query, const QString& field);
    void fillSirketList();
    void fillDonemList();
    void oturumKlasorleri(const QString& prefix);
    void tarayiciPenceresiAc(const SifreYenilemeIstegi& istek);
    void reattachQueries();

    bool m_filling = false;
};

inline TfrmLogin* frmLogin = nullptr;

namespace shell {
// Fills the main window's login slots (fnkLoginFormAc, cbClose, lblProgInfo) from frmLogin.
void installLoginEntryPoints();
} // namespace shell
