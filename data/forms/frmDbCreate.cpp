/*
 * Runs a modal dialog with two stacked pages: one that creates a company and one that checks the
 * data. fnk_Show picks the page. The company page opens when the main database or its company is
 * missing. The check page opens and starts its check after a one-second timer when a check is
 * needed. Otherwise nothing is shown. Each check builds a fresh verikurulum::VeriKurulum on the
 * dialog's two connections, with callbacks for the log, event processing and the administrator
 * password. m_busy blocks closing and re-entry while a check runs. An exception from the check is
 * stored, closes the dialog, and fnk_Show rethrows it as DbError.
 */
#include "data/forms/frmDbCreate.h"

#include "data/common/KurulumAyar.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "platform/ini/IniFile.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

using platform::db::Connection;
using platform::db::DbError;
using platform::dialogs::DialogType;

namespace {

// Under a page's head: the part that takes the height, then the page's one action button at the right.
QPushButton* govdeVeButon(QVBoxLayout* sayfa, QWidget* govde, QAnyStringView butonAdi,
                          const QString& baslik) {
    // The layout must already be set on its page (both callers construct it with the page), so
    // parentWidget names that page.
    QPushButton* b = formkit::dialogButton(butonAdi, baslik, sayfa->parentWidget());
    // Stretch 1 gives the body all spare height, and the button keeps its natural size below it.
    sayfa->addWidget(govde, 1);
    sayfa->addWidget(b, 0, Qt::AlignRight);
    return b;
}

} // namespace

// ---- construction ---------------------------------------------------------------------------------

TfrmDbCreate::TfrmDbCreate(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDbCreate"));
    setWindowTitle(QStringLiteral("Veritabanı Oluştur"));
    setModal(true);

    // Both connections are owned by the dialog and handed together to each VeriKurulum that
    // kurulum() builds.
    AdoConnWork = new Connection(this);
    AdoConnWork->setObjectName(QStringLiteral("AdoConnWork"));
    AdoConnSchema = new Connection(this);
    AdoConnSchema->setObjectName(QStringLiteral("AdoConnSchema"));

    // An edit with no text argument starts empty; it is parented to the dialog and moves to its
    // page when a form layout adopts it.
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
    // The heading is 1.4 times the default size: a 9-point font becomes 12.6 points.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    baslik->setFont(font);

    edtSirketAdi = edit("edtSirketAdi", QStringLiteral("YENİ ŞİRKET"));
    edtAdres = edit("edtAdres");
    edtSehir = edit("edtSehir");
    edtIlce = edit("edtIlce");
    edtVergiDairesi = edit("edtVergiDairesi");
    // The company name and currency start filled, so an untouched page passes the name and
    // currency checks of btnSirketOlusturClick.
    edtVergiNo = edit("edtVergiNo", QStringLiteral("1111111111"));
    edt_ParaBirimID = edit("edt_ParaBirimID", QStringLiteral("TRY"));
    edt_ParaBirimID->setToolTip(QStringLiteral("USD, EUR gibi uluslar arası para birim kodunu yazın"));
    cb_efatura_modulkullan =
        new QCheckBox(QStringLiteral("E-fatura/e-Arşiv Eklentisini Kullanmak istemiyorum"), this);
    cb_efatura_modulkullan->setObjectName(QStringLiteral("cb_efatura_modulkullan"));
    cb_yabanciparabirimkullan =
        new QCheckBox(QStringLiteral("Yabancı para birimi kullanmama izin ver"), this);
    cb_yabanciparabirimkullan->setObjectName(QStringLiteral("cb_yabanciparabirimkullan"));
    // The user cannot tick this hidden box, yet writeGenelAyarlar still writes its state.
    cb_yabanciparabirimkullan->setVisible(false);

    pcSirket = new QTabWidget(tabSirketOlustur);
    pcSirket->setObjectName(QStringLiteral("pcSirket"));
    // The tab pages are made without a parent; addTab hands them to pcSirket.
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

    auto* sirketLayout = new QVBoxLayout(tabSirketOlustur);
    sirketLayout->addWidget(baslik);
    btnSirketOlustur =
        govdeVeButon(sirketLayout, pcSirket, "btnSirketOlustur", QStringLiteral("ŞİRKET OLUŞTUR"));

    // Check page.
    tabVeriKontrol = new QWidget(this);
    tabVeriKontrol->setObjectName(QStringLiteral("tabVeriKontrol"));
    edtTableOnEki = edit("edtTableOnEki");
    edtTableOnEki->setReadOnly(true);
    mmLog = new QPlainTextEdit(tabVeriKontrol);
    mmLog->setObjectName(QStringLiteral("mmLog"));
    mmLog->setReadOnly(true);
    auto* onEki = new QFormLayout;
    onEki->addRow(QStringLiteral("Tablo Ön Eki"), edtTableOnEki);
    auto* kontrolLayout = new QVBoxLayout(tabVeriKontrol);
    kontrolLayout->addLayout(onEki);
    btnVeriKontrol = govdeVeButon(kontrolLayout, mmLog, "btnVeriKontrol", QStringLiteral("VERİ KONTROLÜ"));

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

    // A single-shot timer of 1000 ms; fnk_Show starts it before the dialog opens, so the dialog is
    // on screen before the check begins.
    tmrCreateAll = formkit::singleShotTimer("tmrCreateAll", this, 1000);

    connect(btnSirketOlustur, &QPushButton::clicked, this, &TfrmDbCreate::btnSirketOlusturClick);
    connect(btnVeriKontrol, &QPushButton::clicked, this, &TfrmDbCreate::btnVeriKontrolClick);
    // KAPAT, like Escape, goes through the overridden reject, so it does nothing while a check
    // runs.
    connect(btnKapat, &QPushButton::clicked, this, &TfrmDbCreate::reject);
    connect(tmrCreateAll, &QTimer::timeout, this, &TfrmDbCreate::tmrCreateAllTimer);
}

TfrmDbCreate::~TfrmDbCreate() = default;

// ---- entry points ---------------------------------------------------------------------------------

bool TfrmDbCreate::anaVeriVarMi() {
    // True when the main database exists; fnk_Show and the company button branch on it.
    return verikurulum::anaVeritabani()->varMi();
}

bool TfrmDbCreate::guncellemeIsaretiVarMi() {
    return verikurulum::guncellemeIsaretiVarMi();
}

bool TfrmDbCreate::kontrolGerekli() {
    return verikurulum::kontrolGerekli();
}

int TfrmDbCreate::fnk_Show() {
    // Drops an error left from an earlier show so it is not thrown again.
    m_pendingError.reset();
    // A database that a stopped creation left without its company gets the company page too.
    if (!anaVeriVarMi() || !verikurulum::sirketVarMi()) {
        pcMain->setCurrentWidget(tabSirketOlustur);
    } else if (kontrolGerekli()) {
        pcMain->setCurrentWidget(tabVeriKontrol);
        tmrCreateAll->start();
    } else {
        // Nothing to do: the dialog is not shown, and mrNone tells the caller so.
        return platform::dialogs::mrNone;
    }
    // Blocks until the dialog closes; the checks started by the timer or the buttons run inside
    // this loop.
    const int result = platform::dialogs::execModal(this);
    // A start still pending when the dialog closed must not run the check on a hidden dialog.
    tmrCreateAll->stop();
    if (m_pendingError) {
        // std::exchange empties m_pendingError before the throw, so nothing is left stored once
        // the error leaves.
        const QString message = *std::exchange(m_pendingError, std::nullopt);
        throw DbError(message);
    }
    return result;
}

void TfrmDbCreate::reject() {
    // While m_busy is set, closing is refused; the check's own endings close the dialog through
    // done, which does not pass here.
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
    if (!verikurulum::paraBirimGecerli(edt_ParaBirimID->text())) {
        platform::dialogs::showMessage(
            QStringLiteral("Varsayılan Para Birim Hatalı. Para biriminin uluslar arası kodunu yazın"),
            DialogType::Warning);
        return;
    }
    // A new database needs its first administrator's password: asked while the company page still
    // shows, so İptal leaves the user on it with what was typed.
    if (!anaVeriVarMi() && ilkYoneticiSifresi().isEmpty()) {
        platform::dialogs::showMessage(
            QStringLiteral("Yönetici şifresi belirlenmeden yeni veritabanı oluşturulamaz."),
            DialogType::Warning);
        return;
    }
    // The check page is shown first so its log is visible; the check then runs to its end inside
    // this handler.
    pcMain->setCurrentWidget(tabVeriKontrol);
    btnVeriKontrolClick();
    // The settings are written whatever the check's outcome, also after an exception has already
    // closed the dialog.
    writeGenelAyarlar();
}

// The automatic start that fnk_Show arms for the check page; it takes the same path as a press of
// VERİ KONTROLÜ.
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
        veriKontrol();
    } catch (const platform::Error& e) {
        m_pendingError = e.message();
    } catch (const std::exception& e) { // not ours (std::bad_alloc) must not leave the event loop either
        m_pendingError = QString::fromStdString(e.what());
    }
    // Only an exception closes the dialog here. A check that returns false leaves it open on its
    // log, and a successful one has already closed it with Accepted.
    if (m_pendingError) {
        setBusy(false);
        done(QDialog::Rejected);
    }
}

void TfrmDbCreate::setBusy(bool busy) {
    // The busy flag and the two buttons it governs always change together.
    m_busy = busy;
    btnVeriKontrol->setEnabled(!busy);
    btnKapat->setEnabled(!busy);
}

void TfrmDbCreate::log(const QString& line) {
    // Each line is appended as its own paragraph, so logLines can split the text back on line
    // breaks.
    mmLog->appendPlainText(line);
}

QStringList TfrmDbCreate::logLines() const {
    const QString text = mmLog->toPlainText();
    // An empty log gives an empty list, not the one empty line that split would give.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TfrmDbCreate::writeGenelAyarlar() {
    // Without a main settings file path, nothing is written and no message is shown.
    if (AktifDizin.dir_iniFileMain.isEmpty())
        return;
    try {
        // Both values are stored under GenelAyarlar, keyed by the check boxes' object names.
        platform::ini::IniFile ini(AktifDizin.dir_iniFileMain);
        ini.writeBool(QStringLiteral("GenelAyarlar"), cb_efatura_modulkullan->objectName(),
                      cb_efatura_modulkullan->isChecked());
        ini.writeBool(QStringLiteral("GenelAyarlar"), cb_yabanciparabirimkullan->objectName(),
                      cb_yabanciparabirimkullan->isChecked());
    } catch (const std::exception& e) {
        platform::dialogs::showMessage(
            QStringLiteral("Ayar dosyasına yazılamadı.\r") + platform::errorText(e), DialogType::Warning);
    }
}

// ---- the check ------------------------------------------------------------------------------------

QString TfrmDbCreate::ilkYoneticiSifresi() {
    // The password is asked at most once per check, because veriKontrol's guard clears this cache
    // when the check ends.
    if (m_adminPassword)
        return *m_adminPassword;
    // A password from the installation settings is used as it is: no dialog and no length check.
    const QString configured = kurulum::value(kurulum::IlkYoneticiSifresi);
    if (!configured.isEmpty()) {
        m_adminPassword = configured;
        return configured;
    }
    // Asked twice, typed as dots: a typing mistake would leave the only administrator locked out.
    for (;;) {
        QString value;
        // Cancelling either box returns an empty text, which the company button reads as no
        // password.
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
        // size counts UTF-16 units, so a character outside the basic plane counts as two of the
        // four.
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
        // Cached, so a second request in the same check does not ask again.
        m_adminPassword = value;
        return value;
    }
}

verikurulum::SirketBilgileri TfrmDbCreate::sirketBilgileri() const {
    // The values go in by position, so their order must follow SirketBilgileri's.
    return {edtSirketAdi->text(),    edtAdres->text(),   edtSehir->text(),       edtIlce->text(),
            edtVergiDairesi->text(), edtVergiNo->text(), edt_ParaBirimID->text()};
}

verikurulum::VeriKurulum TfrmDbCreate::kurulum() {
    // A fresh VeriKurulum on every call; its callbacks capture this, so it must not outlive the
    // dialog.
    verikurulum::VeriKurulum k(*AdoConnWork, *AdoConnSchema);
    k.onLog = [this](const QString& line) { log(line); };
    // Lets the log memo repaint during a long check.
    k.onColumn = [] { QCoreApplication::processEvents(); };
    // The check gets the password through this callback, so any dialog appears during the run and
    // the answer is cached.
    k.yoneticiSifresi = [this] { return ilkYoneticiSifresi(); };
    return k;
}

bool TfrmDbCreate::veriKontrol() {
    // Busy comes first, so closing and repeat starts stay blocked through the whole run, including
    // the event processing after each column.
    setBusy(true);
    // The guard clears the busy state and forgets the password on every exit, whether the check
    // returns or throws.
    struct Done {
        TfrmDbCreate* form;
        ~Done() {
            form->setBusy(false);
            form->m_adminPassword.reset(); // the secret lives no longer than the check
        }
    } guard{this};

    // A false result leaves the dialog open on its log; the guard re-enables the buttons.
    if (!kurulum().veriKontrol(sirketBilgileri(), edtTableOnEki->text()))
        return false;
    // Shown once the new database is in place: a kill while the box is open loses nothing.
    platform::dialogs::showMessage(QStringLiteral("İŞLEM TAMAMLANDI"), DialogType::Information);
    setBusy(false);
    // Ends the execModal loop in fnk_Show with Accepted.
    QDialog::done(QDialog::Accepted);
    return true;
}

// Runs the same setup through semaVeKayitlar, but without the busy state, without forgetting the
// password, and without closing the dialog.
bool TfrmDbCreate::semaVeKayitlar() {
    if (!kurulum().semaVeKayitlar(sirketBilgileri(), edtTableOnEki->text()))
        return false;
    platform::dialogs::showMessage(QStringLiteral("İŞLEM TAMAMLANDI"), DialogType::Information);
    return true;
}

void TfrmDbCreate::tabloKontrol(int rootId, bool kokDizin, const QString& prefix) {
    // The work connection is joined to the main database before the tables under rootId are
    // checked on it.
    verikurulum::anaVeritabani()->baglan(*AdoConnWork);
    kurulum().tabloKontrol(rootId, kokDizin, prefix);
}
