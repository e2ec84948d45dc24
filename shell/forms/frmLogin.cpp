/*
 * Runs the frameless login dialog in two pages: the user page checks name and password, and the
 * company page picks a company and one of its periods. Three queries on the data module's main
 * connection hold the login row, the live companies and that company's periods. The two combos
 * mirror the company and period queries record for record. A guard flag suppresses their signals
 * during refills. Starting the session writes the chosen ids, currency, table prefix, folders and
 * e-invoice endpoints into program-wide globals, logs the login and accepts the dialog.
 */
#include "shell/forms/frmLogin.h"

#include "data/FonkDB.h"
#include "data/KullaniciHesap.h"
#include "data/SystemLog.h"
#include "data/common/zvk_dizin.h"
#include "data/forms/frmLisan.h"
#include "data/frmData.h"
#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/files/FileMode.h"
#include "platform/formkit/FormKit.h"
#include "platform/ini/IniFile.h"
#include "shell/EntryPoints.h"
#include "shell/SirketKart.h"
#include "shell/forms/ExplorerUnit.h"
#include "shell/forms/frmAnaForm.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

Q_LOGGING_CATEGORY(lcLogin, "pendra.login")

const QString kFormAdi = QStringLiteral("frmLogin");
const QString kLoginBolum = QStringLiteral("login");

// Both helpers read the current record and give empty text or 0 when the query is null, closed or
// empty. The session start reads companies and periods through them.
QString textOf(const Query* q, const char* field) {
    if (q == nullptr || !q->isOpen() || q->isEmpty())
        return {};
    return q->value(QString::fromLatin1(field)).toString();
}

int idOf(const Query* q, const char* field) {
    if (q == nullptr || !q->isOpen() || q->isEmpty())
        return 0;
    return q->value(QString::fromLatin1(field)).toInt();
}

// The settings file is reopened from the main ini path on each call.
platform::ini::IniFile ayarDosyasi() {
    return platform::ini::IniFile(AktifDizin.dir_iniFileMain);
}

} // namespace

// ---- construction ------------------------------------------------------------------------------

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(kFormAdi);
    setFixedSize(553, 269);
    buildControls();

    adoLogin = formkit::named(new Query(this), "adoLogin");
    adoSirket = formkit::named(new Query(this), "adoSirket");
    adoDonemList = formkit::named(new Query(this), "adoDonemList");
    // Attached right after creation so the queries use the data module's main connection when it
    // already exists.
    reattachQueries();

    // The four entry fields and the label get this dialog's event filter: Enter moves focus, and a
    // click on the label acts as a link.
    for (QWidget* w : {static_cast<QWidget*>(edtUserName), static_cast<QWidget*>(edtUserSifre),
                       static_cast<QWidget*>(cb_SirketSec), static_cast<QWidget*>(cb_DonemSec)})
        w->installEventFilter(this);
    lblSifremiUnuttum->installEventFilter(this);

    connect(btnDevam, &QPushButton::clicked, this, &TfrmLogin::btnDevamClick);
    connect(btnkapat1, &QPushButton::clicked, this, &TfrmLogin::btnKapatClick);
    connect(btnKapat, &QPushButton::clicked, this, &TfrmLogin::btnKapatClick);
    connect(btnSirketGiris, &QPushButton::clicked, this, &TfrmLogin::btnSirketGirisClick);
    // A company chosen in the combo becomes the query's current record, and its periods are
    // reloaded. Changes made during fillList are ignored through m_filling.
    connect(cb_SirketSec, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_filling || index < 0 || !adoSirket->isOpen())
            return;
        adoSirket->setRecNo(index);
        btnAcSirketDonem();
    });
    // Choosing a period only moves the period query's record.
    connect(cb_DonemSec, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling && index >= 0 && adoDonemList->isOpen())
            adoDonemList->setRecNo(index);
    });
}

TfrmLogin::~TfrmLogin() {
    if (frmLogin == this)
        frmLogin = nullptr;
}

// Runs at the start of each step that queries, so all three queries follow the connection the data
// module holds at that moment. A query is touched only when its connection differs.
void TfrmLogin::reattachQueries() {
    if (frmData == nullptr)
        return;
    for (Query* q : {adoLogin, adoSirket, adoDonemList}) {
        if (q->connection() != frmData->Bagla_AdoMainConnect)
            q->setConnection(frmData->Bagla_AdoMainConnect);
    }
}

const FieldList& TfrmLogin::sirketAlanlari() {
    return sirketkart::girisAlanlari();
}

const FieldList& TfrmLogin::donemAlanlari() {
    // Built once, on the first call.
    static const FieldList fields =
        fieldList({"DONEMID", "BAGLISIRKETID", "DONEMKODU", "SILINDI", "VARSAYILAN"});
    return fields;
}

namespace {
// The periods of a company that are not deleted, and the further condition; the parameters
// start afresh with the company's.
void donemSorgusu(Query* q, int sirketId, const QString& ekKosul) {
    // The statement is replaced on a closed query. Its parameters are reset to SIRKETID alone, and
    // the caller adds any parameter that ekKosul needs afterwards, as btnSirketGirisClick does
    // with DONEMID.
    q->close();
    q->setSql(
        QStringLiteral("Select ") + fnk_SQLFieldList(TfrmLogin::donemAlanlari(), QStringLiteral("tblMAIN")) +
        QStringLiteral(" FROM ") + anaTablo("SIRKETDONEM") +
        QStringLiteral(" tblMAIN WHERE tblMAIN.SILINDI=False AND tblMAIN.BAGLISIRKETID=:SIRKETID") + ekKosul);
    q->parameters().clear();
    q->parameters().set(QStringLiteral("SIRKETID"), sirketId);
}
} // namespace

// ---- showing -----------------------------------------------------------------------------------

QString TfrmLogin::fnkLoginFormAc(const QString& xPanelName) {
    // Any other panel name keeps the current page. The returned text is always empty.
    if (xPanelName == QLatin1String("KullaniciPanel"))
        pcLogin->setCurrentWidget(tblogin);
    else if (xPanelName == QLatin1String("SirketSec"))
        pcLogin->setCurrentWidget(tbSirketSec);
    // Shows the dialog modally only when it is hidden. A call while it is open just switches the
    // page.
    if (!isVisible()) {
        FormShow();
        platform::dialogs::execModal(this);
    }
    return {};
}

void TfrmLogin::FormShow() {
    reattachQueries();
    btnLoginAyarYukle();
    edtUserName->setFocus(); // a failure to focus is of no consequence
    if (const QScreen* screen = QApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        // Centred horizontally and raised above centre. On a 1920 by 1080 screen: x = 960 - 276 =
        // 684 and y = 1080 * 7 / 16 - 134 - 50 = 472 - 184 = 288 (integer division).
        move(s.width() / 2 - width() / 2, (s.height() * 7) / 16 - (height() / 2) - 50);
    }
}

void TfrmLogin::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The name field takes focus only when the user page is showing.
    if (pcLogin->currentWidget() == tblogin)
        edtUserName->setFocus();
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter or Return in one of the four fields moves to the next control and is consumed, so
        // the dialog does not also act on the key.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (watched == edtUserName || watched == edtUserSifre || watched == cb_SirketSec ||
             watched == cb_DonemSec)) {
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == lblSifremiUnuttum) {
        // A mouse release on the label opens the password-renewal page and is consumed.
        btnSifreHatirlat();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- remembered login and captions -------------------------------------------------------------

void TfrmLogin::btnLoginAyarYukle() {
    if (!AktifDizin.dir_iniFileMain.isEmpty()) {
        const platform::ini::IniFile ini = ayarDosyasi();
        // The remembered name is loaded only when the remember box, itself read from the file, is
        // ticked. The current values are the defaults when a key is missing.
        cbSifreHatirla->setChecked(
            ini.readBool(kLoginBolum, QStringLiteral("cbSifreHatirla"), cbSifreHatirla->isChecked()));
        if (cbSifreHatirla->isChecked())
            edtUserName->setText(
                ini.readString(kLoginBolum, QStringLiteral("edtUserName"), edtUserName->text()));
    }
    // The password field starts empty on every showing.
    edtUserSifre->clear();

    if (frmLisan == nullptr)
        return;
    try {
        const auto dil = [](const char* key, const QString& xdefault) {
            return frmLisan->fnk_Dil_Ini_Ayar(kFormAdi, QString::fromLatin1(key), xdefault);
        };
        lblsirket->setText(dil("lblsirket", QStringLiteral("Şirket :")));
        lbluser->setText(dil("lbluser", QStringLiteral("Kullanıcı :")));
        lblpass->setText(dil("lblpass", QStringLiteral("Şifre :")));
        lbldonem->setText(dil("lbldonem", QStringLiteral("Dönem :")));
        btnSirketGiris->setText(dil("btnSirketGiris", QStringLiteral("GİRİŞ YAP")));
        // One caption serves both close buttons.
        const QString kapat = dil("btnKapat", QStringLiteral("KAPAT"));
        btnKapat->setText(kapat);
        btnkapat1->setText(kapat);
        btnDevam->setText(dil("btnDevam", QStringLiteral("DEVAM")));
        cbSifreHatirla->setText(dil("cbSifreHatirla", cbSifreHatirla->text()));
    } catch (const std::exception& e) {
        // A language file that cannot be written leaves the built-in captions.
        qCWarning(lcLogin) << "language file:" << qPrintable(platform::errorText(e));
    }
}

void TfrmLogin::btnLoginAyarKaydet() {
    if (AktifDizin.dir_iniFileMain.isEmpty())
        return;
    try {
        platform::ini::IniFile ini = ayarDosyasi();
        // The name is written even when the remember box is unticked; btnLoginAyarYukle only uses
        // it when the box is ticked.
        ini.writeString(kLoginBolum, QStringLiteral("edtUserName"), edtUserName->text());
        ini.writeBool(kLoginBolum, QStringLiteral("cbSifreHatirla"), cbSifreHatirla->isChecked());
        // Older files may hold the password itself under this key: it must not stay on disk.
        ini.deleteKey(kLoginBolum, QStringLiteral("edtUserSifre"));
    } catch (const std::exception& e) {
        // Not remembering the name must not keep the user out.
        qCWarning(lcLogin) << "settings file:" << qPrintable(platform::errorText(e));
    }
}

// ---- checking the user -------------------------------------------------------------------------

void TfrmLogin::btnLoginLocal() {
    // The name is cleaned as it always was (and shown so); the password never enters a statement,
    // so it is verified exactly as typed.
    const QString ad = fnk_SQLSanitize(edtUserName->text());
    // The cleaned name is written back into the field, so the user sees the name that was checked.
    edtUserName->setText(ad);
    const QString sifre = edtUserSifre->text();

    reattachQueries();
    // A missing database or data module and a wrong name or password all give the same message.
    // The session flag is cleared, and the user page is shown again.
    if (FonkDB == nullptr || frmData == nullptr ||
        !kullanicihesap::girisDogrula(*FonkDB, *adoLogin, ad, sifre)) {
        platform::dialogs::showMessage(QStringLiteral("Yanlış Kullanıcı Adı veya Şifre "),
                                       DialogType::Warning);
        UserInfo.isLogin = false;
        pcLogin->setCurrentWidget(tblogin);
        return;
    }
    // Checked: the password has done its work and stays in no control (a dashboard page reads
    // the program's controls).
    edtUserSifre->clear();

    // The active user is reopened on the checked user's KULLANICIID, taken from the login query's
    // current record.
    frmData->AKtifUser->close();
    frmData->AKtifUser->setSql(
        kullanicihesap::kullaniciSql(QStringLiteral("WHERE tblMAIN.KULLANICIID=:KULLANICIID")));
    frmData->AKtifUser->parameters().clear();
    frmData->AKtifUser->parameters().set(QStringLiteral("KULLANICIID"), idOf(adoLogin, "KULLANICIID"));
    FonkDB->fnk_tblOPEN(frmData->AKtifUser);

    // The name is remembered only after a successful check.
    btnLoginAyarKaydet();
    btnAcSirket();

    // With exactly one company and one period there is nothing to choose, and the session starts
    // at once.
    if (adoSirket->isOpen() && adoSirket->recordCount() == 1 && adoDonemList->isOpen() &&
        adoDonemList->recordCount() == 1) {
        btnSirketGirisClick();
        return;
    }
    sirketSayfasiGoster();
}

// ---- company and period lists ------------------------------------------------------------------

void TfrmLogin::btnAcSirket() {
    reattachQueries();
    if (FonkDB == nullptr)
        return;
    // A company without its currency would start sessions with none.
    FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + anaTablo("SIRKETKARTI") +
                         QStringLiteral(" SET PARABIRIMID=\"TRY\" WHERE PARABIRIMID IS NULL OR "
                                        "PARABIRIMID=\"\""));
    adoSirket->close();
    adoSirket->parameters().clear();
    adoSirket->setSql(QStringLiteral("Select ") +
                      fnk_SQLFieldList(sirketAlanlari(), QStringLiteral("tblMAIN")) +
                      QStringLiteral(" FROM ") + anaTablo("SIRKETKARTI") +
                      QStringLiteral(" tblMAIN WHERE tblMAIN.SILINDI=False"));
    // The first company flagged VARSAYILAN becomes current, or record 0 when none is. Example:
    // with the flag on records 1 and 2, the loop stops at 1.
    if (FonkDB->fnk_tblOPEN(adoSirket)) {
        int varsayilan = 0;
        for (int i = 0; i < adoSirket->recordCount(); ++i) {
            adoSirket->setRecNo(i);
            if (adoSirket->value(QStringLiteral("VARSAYILAN")).toBool()) {
                varsayilan = i;
                break;
            }
        }
        if (!adoSirket->isEmpty())
            adoSirket->setRecNo(varsayilan);
    }
    // The company list is filled first, because btnAcSirketDonem reads the current company's id.
    fillSirketList();
    btnAcSirketDonem();
}

// Fills the combo with the field of each record and selects the query's current record. m_filling
// keeps the combo handlers from moving records or reloading periods while items are added.
void TfrmLogin::fillList(QComboBox* list, Query* query, const QString& field) {
    m_filling = true;
    list->clear();
    if (query->isOpen()) {
        const int current = query->recNo();
        for (int i = 0; i < query->recordCount(); ++i)
            list->addItem(query->cell(i, query->fieldIndex(field)).toString());
        list->setCurrentIndex(current);
    }
    m_filling = false;
}

void TfrmLogin::fillSirketList() {
    fillList(cb_SirketSec, adoSirket, QStringLiteral("SIRKETADI"));
}

void TfrmLogin::btnAcSirketDonem() {
    reattachQueries();
    if (FonkDB == nullptr)
        return;
    // With no current company the id is 0, and the period query runs with that id.
    donemSorgusu(adoDonemList, idOf(adoSirket, "SIRKETID"), QString());
    if (FonkDB->fnk_tblOPEN(adoDonemList) && !adoDonemList->isEmpty())
        adoDonemList->last();
    fillDonemList();
}

void TfrmLogin::fillDonemList() {
    fillList(cb_DonemSec, adoDonemList, QStringLiteral("DONEMKODU"));
}

void TfrmLogin::sirketSayfasiGoster() {
    // When the companies are already open, only the current company's row is read again by its id.
    // A failure is shown, and the lists are still refreshed. Otherwise the full company load runs.
    if (adoSirket->isOpen() && FonkDB != nullptr) {
        const int id = idOf(adoSirket, "SIRKETID");
        try {
            FonkDB->fnk_ReLoad_id(adoSirket, QStringLiteral("SirketID"), id);
        } catch (const std::exception& e) {
            platform::dialogs::showMessage(platform::errorText(e), DialogType::Error);
        }
        fillSirketList();
        btnAcSirketDonem();
    } else {
        btnAcSirket();
    }
    pcLogin->setCurrentWidget(tbSirketSec);
    cb_SirketSec->setFocus();
}

// ---- starting the session ----------------------------------------------------------------------

void TfrmLogin::btnSirketGirisClick() {
    if (FonkDB == nullptr || frmData == nullptr)
        return; // no main connection: nothing to start a session on
    // Both ids come from the current records and are 0 when a query is closed or empty.
    const int sirketId = idOf(adoSirket, "SIRKETID");
    const int donemId = idOf(adoDonemList, "DONEMID");
    // A session on company or period 0 would find none of its tables.
    if (sirketId <= 0 || donemId <= 0) {
        platform::dialogs::showMessage(QStringLiteral("Giriş için bir Şirket ve Dönem seçmelisiniz!"),
                                       DialogType::Warning);
        return;
    }

    // 1.
    cbClose->setChecked(true);
    UserInfo.isLogin = true;
    UserInfo.userName = edtUserName->text();

    // 2.
    DBConnInfo.tabloAdi_SirketId = QString::number(sirketId);
    DBConnInfo.tabloAdi_DonemId = QString::number(donemId);

    // 3. The default currency of new rows from now on.
    ProgramInfo.paraBirimInfo.ParaBirimID = textOf(adoSirket, "PARABIRIMID");
    ProgramInfo.paraBirimInfo.HaneAdi = textOf(adoSirket, "PARABIRIM_HANEADI");
    ProgramInfo.paraBirimInfo.HaneOndalikAdi = textOf(adoSirket, "PARABIRIM_HANEONDALIKADI");

    // 4. and 5. The data module's active company and period.
    Query* aktifSirket = frmData->AktifSirket;
    aktifSirket->close();
    // The data module's active company is reopened on the chosen id. A failure is only reported,
    // and the session start goes on.
    aktifSirket->setSql(QStringLiteral("Select ") +
                        fnk_SQLFieldList(sirketAlanlari(), QStringLiteral("tblMAIN")) +
                        QStringLiteral(" FROM ") + anaTablo("SIRKETKARTI") +
                        QStringLiteral(" tblMAIN WHERE tblMAIN.SIRKETID=:SIRKETID"));
    aktifSirket->parameters().clear();
    aktifSirket->parameters().set(QStringLiteral("SIRKETID"), sirketId);
    if (!FonkDB->fnk_tblOPEN(aktifSirket) || aktifSirket->isEmpty())
        platform::dialogs::showMessage(QStringLiteral("Şirket Hatası!"), DialogType::Error);

    Query* aktifDonem = frmData->AktifDonemList;
    // The period's company id is read from the reopened active company, not from adoSirket, so it
    // is 0 when that query failed.
    donemSorgusu(aktifDonem, idOf(aktifSirket, "SIRKETID"), QStringLiteral(" AND tblMAIN.DONEMID=:DONEMID"));
    aktifDonem->parameters().set(QStringLiteral("DONEMID"), donemId);
    if (!FonkDB->fnk_tblOPEN(aktifDonem) || aktifDonem->isEmpty())
        platform::dialogs::showMessage(QStringLiteral("DÖNEM Hatası!"), DialogType::Error);

    // 6. Every company-period table name of the session starts with this prefix.
    DBConnInfo.tabloAdi_SirketDonem = DBConnInfo.tabloAdi_Main + DBConnInfo.tabloAdi_SirketId +
                                      QLatin1Char('_') + DBConnInfo.tabloAdi_DonemId + QLatin1Char('_');
    SirketDonemTablePrefix = DBConnInfo.tabloAdi_SirketDonem;

    // 7.
    oturumKlasorleri(SirketDonemTablePrefix);

    // 8. E-invoice endpoints of the chosen company.
    EFtrConnInfo.cnn_defWSDL = textOf(adoSirket, "EFTR_DEFWSDL").trimmed();
    EFtrConnInfo.cnn_defURL = textOf(adoSirket, "EFTR_DEFURL").trimmed();
    // Any non-zero value of the flag field counts as set.
    EFtrConnInfo.cnn_UseWSDL = idOf(adoSirket, "EFTR_USEWDSL") != 0;
    EIrsConnInfo.cnn_defWSDL = textOf(adoSirket, "EIRS_DEFWSDL").trimmed();
    EIrsConnInfo.cnn_defURL = textOf(adoSirket, "EIRS_DEFURL").trimmed();
    EIrsConnInfo.cnn_UseWSDL = idOf(adoSirket, "EIRS_USEWDSL") != 0;

    // 9. The login event.
    SystemLogInfo = systemlog::logKullaniciGirisi(
        textOf(adoLogin, "KULLANICIADI"), textOf(adoSirket, "SIRKETADI"), textOf(adoDonemList, "DONEMKODU"));
    // The user id in the log record is set to 0 after the record is built and before it is added.
    SystemLogInfo.lg_userid = 0;
    systemlog::addEvent(SystemLogInfo);

    // 10.
    if (frmAnaForm != nullptr)
        frmAnaForm->tmrDataCtrl->start();
    accept();
}

void TfrmLogin::oturumKlasorleri(const QString& prefix) {
    // The session folders are set from the prefix, and each one is created. Every failure is
    // collected and reported in one message, and the session goes on.
    dizin::setSessionFolders(AktifDizin, prefix);
    QStringList failed;
    for (const QString& folder : dizin::sessionFolders(AktifDizin)) {
        if (!platform::files::makePath(folder))
            failed << QDir::toNativeSeparators(folder);
    }
    if (!failed.isEmpty())
        platform::dialogs::showMessage(QStringLiteral("Oturum klasörleri oluşturulamadı:\r") +
                                           failed.join(QLatin1Char('\r')),
                                       DialogType::Error);
}

// ---- closing and password renewal --------------------------------------------------------------

void TfrmLogin::btnKapatClick() {
    // cbClose is ticked here as on a successful login; loginCbClose reports this box.
    cbClose->setChecked(true);
    reject();
}

TfrmLogin::SifreYenilemeIstegi TfrmLogin::sifreYenilemeIstegi(const QString& adminKullaniciAdi) {
    SifreYenilemeIstegi istek;
    // The page address comes from the API root. The program id and the administrator's login name
    // are posted with it.
    istek.url = ProgramInfo.urlAPIRoot + QStringLiteral("html/quilba-sifre-yenile.php");
    istek.fields = {{QStringLiteral("ProgramID"), ProgramInfo.programID},
                    {QStringLiteral("username"), adminKullaniciAdi}};
    return istek;
}

void TfrmLogin::btnSifreHatirlat() {
    reattachQueries();
    QString admin;
    // The administrator's name is looked up in KULLANICI. Without a database or such a row it
    // stays empty, and the request is still sent.
    if (FonkDB != nullptr) {
        const auto rs = FonkDB->fnk_ExecSQLf(
            QStringLiteral("Select Top 1 KULLANICIADI FROM ") + anaTablo("KULLANICI") +
                QStringLiteral(" WHERE KULLANICIADI=:KULLANICIADI"),
            platform::db::Params{{QStringLiteral("KULLANICIADI"), QStringLiteral("admin")}});
        if (rs && !rs->rows.isEmpty())
            admin = rs->rows.front().value(0).toString();
    }
    tarayiciPenceresiAc(sifreYenilemeIstegi(admin));
    raise();
    activateWindow();
}

void TfrmLogin::tarayiciPenceresiAc(const SifreYenilemeIstegi& istek) {
    TFrmExplorer* window = frmExplorer();
    // In front of the login, which waits for it: owned by the login while it is shown.
    QWidget* owner = window->parentWidget();
    const Qt::WindowFlags flags = window->windowFlags();
    // The browser window is made a child of this dialog for the post and then given back to its
    // previous owner. The flags are passed each time because setParent would otherwise reset them.
    window->setParent(this, flags);
    window->postForm(QUrl(istek.url), istek.fields);
    window->setParent(owner, flags);
}

namespace shell {

void installLoginEntryPoints() {
    EntryPoints& ep = entryPoints();
    // Each entry point tolerates a missing login form. loginCbClose reports true when there is
    // none.
    ep.loginFormAc = [](const QString& xPanelName) {
        return frmLogin != nullptr ? frmLogin->fnkLoginFormAc(xPanelName) : QString();
    };
    ep.loginCbClose = [] { return frmLogin == nullptr || frmLogin->cbClose->isChecked(); };
    ep.setLoginProgInfo = [](const QString& text) {
        if (frmLogin != nullptr)
            frmLogin->lblProgInfo->setText(text);
    };
}

} // namespace shell
