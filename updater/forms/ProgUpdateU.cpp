/*
 * Implements the updater window: the constructor builds a frameless two-page window, creates the
 * working folders, fills the process-wide globals ProgramInfo, DBConnInfo and rrSetupInfo from the
 * identity file and the product table, and creates two single-shot timers. The first show starts
 * tmrBaslat, which checks the identity file and reads the registered folder; "DEVAM ET" asks the
 * update service for the release and switches to the update page. "ŞİMDİ GÜNCELLE" starts a
 * TfrmDownloadThr whose queued signals drive the progress bar and memo, and a complete download
 * starts tmrKurulum, which after confirmation ends the product and launches the installer. Closing
 * aborts the release request and cancels and waits for any download.
 */
#include "updater/forms/ProgUpdateU.h"

#include "data/common/AppAyarIni.h"
#include "data/common/zvk_dizin.h"
#include "data/common/zvk_fonk.h"
#include "platform/Error.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/FileMode.h"
#include "platform/formkit/FormKit.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "platform/process/Process.h"
#include "platform/registry/Registry.h"
#include "updater/UpdateInfo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDebug>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace gorvalin {

namespace {

using platform::dialogs::DialogType;

// The installer is saved under this name in the download folder's update-temp subfolder, whatever
// file name the download address has.
const QString kSetupFileName = QStringLiteral("updateSetup.exe"); // the installer keeps its name
// Process names for fnk_KillProcess in tmrKurulumTimer: the helper ends before the installer
// starts, the updater only after it started.
const QString kUpdaterExe = QStringLiteral("Gorvalin");
const QString kHelperExe = QStringLiteral("Tessilor");

// Adds "/" only when it is missing, so "C:/Prog" and "C:/Prog/" both give "C:/Prog/"; identityFile
// appends the file name directly to this.
QString withSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Divides by 1024², so 5 242 880 bytes gives 5.0, formatted with two decimals by the "###.00"
// pattern.
QString megabytes(qint64 bytes) {
    return platform::locale::formatFloat(QStringLiteral("###.00"), double(bytes) / (1024.0 * 1024.0));
}

// A read-only memo of the window.
QPlainTextEdit* memo(QAnyStringView name, QWidget* parent) {
    auto* m = formkit::named(new QPlainTextEdit(parent), name);
    m->setReadOnly(true);
    return m;
}

// A page's button row: its close button on the left, its next step on the right.
QHBoxLayout* buttonRow(QPushButton* kapat, QPushButton* ileri) {
    auto* row = new QHBoxLayout;
    row->addWidget(kapat);
    row->addStretch(1);
    row->addWidget(ileri);
    return row;
}

} // namespace

// Assigns value-initialised records so the next window starts from empty state; frmGorvalin is
// left as it is.
void resetGlobals() {
    AktifDizin = {};
    ProgramInfo = {};
    DBConnInfo = {};
    rrSetupInfo = {};
}

// An empty folder argument falls back to the installation folder, and the result always ends in
// "/".
TfrmGorvalin::TfrmGorvalin(const QString& programFolder, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_programFolder(
          withSlash(programFolder.isEmpty() ? platform::process::installationFolder() : programFolder)) {
    setObjectName(QStringLiteral("frmGorvalin"));
    setWindowTitle(QStringLiteral("Güncelle"));
    // A child of the window, so it is deleted with it; fnk_UpdInfo sends the release request
    // through it.
    m_nam = new QNetworkAccessManager(this);
    // The widgets must exist first: step 3 uses pageControl, the buttons and mmProgInfo.
    buildWindow();

    // 1. folders and program identity, as the main program sets them at start
    buildFolders();
    ProgramInfo.guncellemeYapildiMi = false;
    ProgramInfo.paraBirimInfo = {QStringLiteral("TRY"), QStringLiteral("TL"), QStringLiteral("KRŞ")};
    ProgramInfo.PencereStilId = 1;
    ProgramInfo.urlInfoRoot = dizin::makerWebRoot(QStringLiteral("/online/quilba/"));
    ProgramInfo.urlAPIRoot = dizin::makerWebRoot(QStringLiteral("/api/"));
    // The library folder is no DLL or TLS-library folder here: Qt uses the system's OpenSSL.

    // 2. the identity the main program wrote
    const QString regional = platform::locale::userRegionalValue(
        platform::locale::kTurkishLocaleId, QString::fromLatin1(platform::locale::kDecimal));
    // The regional decimal value is used only when it is exactly one character, e.g. ","; an empty
    // or longer value falls back to the user's format settings. The same separator parses the
    // version in readIdentityFile and formats it again in fnk_UpdInfo, so both ends agree.
    m_versionSeparator =
        regional.size() == 1 ? regional.at(0) : platform::locale::userFormatSettings().decimalSeparator;
    // Needs m_versionSeparator, set just above.
    readIdentityFile();

    // 3. start page and product
    pageControl->setCurrentWidget(tabStart);
    btnDevamEt->setEnabled(true);
    btnGuncelle->setEnabled(true);
    rrSetupInfo.programID = ProgramInfo.programID;
    // The product row chosen by programID supplies the names later used: appRegName for the
    // registry key in tmrBaslatTimer, appExeName for the process ended in tmrKurulumTimer.
    const TProductRow product = productFor(rrSetupInfo.programID);
    rrSetupInfo.appExeName = product.appExeName;
    rrSetupInfo.appRegName = product.appRegName;
    mmProgInfo->setPlainText(QStringList{product.titleLine,
                                         QStringLiteral("programID :") + rrSetupInfo.programID,
                                         QStringLiteral("appExeName :") + rrSetupInfo.appExeName}
                                 .join(QLatin1Char('\n')));

    // showEvent starts tmrBaslat and onDownloadTerminated starts tmrKurulum; each handler also
    // stops its own timer.
    tmrBaslat = formkit::singleShotTimer("tmrBaslat", this, 250);
    connect(tmrBaslat, &QTimer::timeout, this, &TfrmGorvalin::tmrBaslatTimer);
    tmrKurulum = formkit::singleShotTimer("tmrKurulum", this, 1000);
    connect(tmrKurulum, &QTimer::timeout, this, &TfrmGorvalin::tmrKurulumTimer);
}

// The worker is cancelled and joined before the unique_ptr would destroy a running thread; the
// global pointer is cleared only when it refers to this window.
TfrmGorvalin::~TfrmGorvalin() {
    stopDownload();
    if (frmGorvalin == this)
        frmGorvalin = nullptr;
}

void TfrmGorvalin::buildWindow() {
    resize(560, 470);
    // Borderless: the title strip and a thin frame in the main program's menu colour.
    setAttribute(Qt::WA_StyledBackground);
    // The selectors match object names, so they depend on "frmGorvalin" set in the constructor and
    // the names given through formkit; WA_StyledBackground lets the plain QWidget paint the
    // stylesheet border.
    setStyleSheet(QStringLiteral("#frmGorvalin { border: 1px solid rgb(102, 115, 130); }"
                                 "#pnlTitle { background: rgb(102, 115, 130); }"
                                 "#lblTitle, #btnTitleClose { color: white; font-weight: bold; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);

    pnlTitle = formkit::panel("pnlTitle", this);
    pnlTitle->setFixedHeight(30);
    pnlTitle->setAutoFillBackground(true);
    formkit::dragsWindow(pnlTitle);
    auto* titleRow = new QHBoxLayout(pnlTitle);
    titleRow->setContentsMargins(8, 0, 2, 0);
    lblTitle = formkit::label("lblTitle", QStringLiteral("Güncelle"), pnlTitle);
    // Mouse events pass through the label to pnlTitle, so pressing on the title text reaches the
    // panel too.
    lblTitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    btnTitleClose = formkit::toolButton("btnTitleClose", QStringLiteral("✕"), pnlTitle);
    btnTitleClose->setAutoRaise(true);
    titleRow->addWidget(lblTitle, 1);
    titleRow->addWidget(btnTitleClose);
    outer->addWidget(pnlTitle);

    // The page control's tabs are hidden: a stack that the code switches.
    pageControl = formkit::named(new QStackedWidget(this), "pageControl");
    outer->addWidget(pageControl, 1);

    tabStart = formkit::page("tabStart", pageControl);
    auto* start = new QVBoxLayout(tabStart);
    mmProgInfo = memo("mmProgInfo", tabStart);
    mmProgInfo->setMaximumHeight(80);
    mmBilgilendirme = memo("mmBilgilendirme", tabStart);
    mmBilgilendirme->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mmBilgilendirme->setPlainText(QStringList{
        QStringLiteral("Mevcut programınızın güncel sürümünü indirip kurmak üzeresiniz"),
        QStringLiteral("Bu işlem sonrasında eski sürüme tekrar geçiş yapamazsınız."),
        QString(),
        QStringLiteral("Programın güncellenmesi verilerinize herhangi bir zarar vermez fakat olumsuz durumun "
                       "oluşmaması için programı ve verilerinizin yedeğini almanız önerilir"),
        QString(),
        QStringLiteral(
            "Güncelleme işlemi program ayarlarınızı ve yazıcı çıktılarınızı orjinal haline geri döndürür."),
    }
                                      .join(QLatin1Char('\n')));
    auto* folderRow = new QHBoxLayout;
    QLabel* lblSetupDir = formkit::label("lblSetupDir", QStringLiteral("Program Yeri :"), tabStart);
    edtSetupDir = formkit::lineEdit("edtSetupDir", tabStart);
    // Only an initial value; tmrBaslatTimer replaces it with the registered folder or the
    // product's default.
    edtSetupDir->setText(homeFolder({}));
    btnSetupDir = formkit::ellipsisButton("btnSetupDir", tabStart);
    folderRow->addWidget(lblSetupDir);
    folderRow->addWidget(edtSetupDir, 1);
    folderRow->addWidget(btnSetupDir);
    btnKapat = formkit::button("btnKapat", QStringLiteral("KAPAT"), tabStart);
    btnDevamEt = formkit::button("btnDevamEt", QStringLiteral("DEVAM ET"), tabStart);
    start->addWidget(mmProgInfo);
    start->addWidget(mmBilgilendirme, 1);
    start->addLayout(folderRow);
    start->addLayout(buttonRow(btnKapat, btnDevamEt));
    pageControl->addWidget(tabStart);

    tabUpdate = formkit::page("tabUpdate", pageControl);
    auto* update = new QVBoxLayout(tabUpdate);
    mmInfo = memo("mmInfo", tabUpdate);
    mmInfo->setPlainText(QStringLiteral("Program güncelleme"));
    lblBoyut = formkit::label("lblBoyut", QStringLiteral("Boyut : ..."), tabUpdate);
    pbIndirme = formkit::named(new QProgressBar(tabUpdate), "pbIndirme");
    pbIndirme->setRange(0, 100);
    pbIndirme->setValue(0);
    cbOtomatikKurulum =
        formkit::checkBox("cbOtomatikKurulum", QStringLiteral("Otomatik Kurulum yap"), tabUpdate);
    // Hidden, so it stays unchecked and tmrKurulumTimer passes "/D=" without "/S".
    cbOtomatikKurulum->setVisible(false);
    btnKapat2 = formkit::button("btnKapat2", QStringLiteral("KAPAT"), tabUpdate);
    btnGuncelle = formkit::button("btnGuncelle", QStringLiteral(" ŞİMDİ GÜNCELLE"), tabUpdate);
    update->addWidget(mmInfo, 1);
    update->addWidget(lblBoyut);
    update->addWidget(pbIndirme);
    update->addWidget(cbOtomatikKurulum);
    update->addLayout(buttonRow(btnKapat2, btnGuncelle));
    pageControl->addWidget(tabUpdate);

    // All three close routes go through close(), and so through closeEvent, which aborts the
    // request and stops the download.
    connect(btnTitleClose, &QToolButton::clicked, this, &QWidget::close);
    connect(btnKapat, &QPushButton::clicked, this, &QWidget::close);
    connect(btnKapat2, &QPushButton::clicked, this, &QWidget::close);
    connect(btnDevamEt, &QPushButton::clicked, this, &TfrmGorvalin::btnDevamEtClick);
    connect(btnGuncelle, &QPushButton::clicked, this, &TfrmGorvalin::btnGuncelleClick);
    // A cancelled dialog returns "" and keeps the current text; the chosen folder becomes the
    // installer's /D= target.
    connect(btnSetupDir, &QToolButton::clicked, this, [this] {
        const QString dir =
            QFileDialog::getExistingDirectory(this, QStringLiteral("Program Yeri"), edtSetupDir->text());
        if (!dir.isEmpty())
            edtSetupDir->setText(QDir::toNativeSeparators(dir));
    });
}

void TfrmGorvalin::buildFolders() {
    // The fixed backup folder on C: of the platform lives under the user's home here.
    AktifDizin =
        dizin::startFolderRecord(m_programFolder, QDir::homePath() + QStringLiteral("/SorvantaDB/QuilbaV3/"));
    // A folder that cannot be made is only logged; the window still opens.
    for (const QString& folder : dizin::startFolders(AktifDizin)) {
        if (!platform::files::makePath(folder))
            qWarning("Gorvalin: cannot create folder %s", qPrintable(folder));
    }
}

QString TfrmGorvalin::identityFile() const {
    return m_programFolder + QString::fromLatin1(appayar::kFileName);
}

void TfrmGorvalin::readIdentityFile() {
    QString surumidText;
    appayar::read(identityFile(), ProgramInfo, DBConnInfo, surumidText);
    double surumid = 0.0;
    // Version text that cannot be parsed gives 0.0 instead of keeping an earlier value.
    ProgramInfo.surumid = readVersionNumber(surumidText, m_versionSeparator, surumid) ? surumid : 0.0;
}

void TfrmGorvalin::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Reset on every show so a window shown again reports failures; the start check and centring
    // run only on the first show.
    m_closing = false;
    if (m_startTimerArmed)
        return;
    m_startTimerArmed = true;
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    tmrBaslat->start();
}

void TfrmGorvalin::tmrBaslatTimer() {
    tmrBaslat->stop();
    // Without the identity file there is nothing to update: a warning, then the window closes.
    if (!QFileInfo::exists(identityFile())) {
        platform::dialogs::showMessage(
            QStringLiteral("Güncellemeye uygun bir program bulunamadı.\rWeb sitemizden "
                           "güncel sürümü indirip kurabilirsiniz"),
            DialogType::Warning);
        close();
        return;
    }
    platform::registry::Registry reg;
    const QString key = appayar::productKey(rrSetupInfo.appRegName);
    if (reg.openKey(key, true)) {
        // The key's default value (empty name) holds the registered installation folder.
        rrSetupInfo.appRegExeDir = reg.readString(QString());
        // A missing default value is created empty; a failure to write is only logged.
        if (!reg.valueExists(QString())) {
            try {
                reg.writeString(QString(), QString());
            } catch (const std::exception& e) {
                qWarning("Gorvalin: %s", qPrintable(platform::errorText(e)));
            }
        }
    } else {
        qWarning("Gorvalin: cannot open the registry key %s", qPrintable(key));
        rrSetupInfo.appRegExeDir.clear();
    }
    rrSetupInfo.appLocalExeDir = appayar::recordedFolderText(m_programFolder);
    edtSetupDir->setText(rrSetupInfo.appRegExeDir);
    // A folder text shorter than three characters, e.g. "" or "C:", is replaced by the product's
    // default folder.
    if (edtSetupDir->text().size() < 3)
        edtSetupDir->setText(productFor(rrSetupInfo.programID).defaultDir);
}

void TfrmGorvalin::btnDevamEtClick() {
    // Disabled while the request runs; it is enabled again only on failure, so after success it
    // stays off.
    btnDevamEt->setEnabled(false);
    // Folders compare as written, ignoring case; only a trailing separator does not count.
    if (QDir::cleanPath(rrSetupInfo.appRegExeDir)
            .compare(QDir::cleanPath(rrSetupInfo.appLocalExeDir), Qt::CaseInsensitive) != 0) {
        platform::dialogs::showMessage(
            QStringLiteral("DİKKAT\rProgramın kurulumunun yapıldığı klasörle çalışılan "
                           "klasör farklı görünüyor \rLütfen programı kullandığınız "
                           "klasöre kurulum yapın"),
            DialogType::Warning);
    }
    m_refusal.clear();
    if (fnk_UpdInfo()) {
        pageControl->setCurrentWidget(tabUpdate);
        return;
    }
    // m_closing is set by closeEvent, which can run while fnk_UpdInfo waits for its reply.
    if (m_closing)
        return; // closed while the request ran: nothing more to say
    if (!m_refusal.isEmpty())
        platform::dialogs::showMessage(m_refusal, DialogType::Error);
    else
        platform::dialogs::showMessage(
            QStringLiteral("Güncelleme bilgisi alınamadı.\rİnternete bağlı olduğunuzdan "
                           "emin olun. Daha sonra tekrar deneyin"),
            DialogType::Warning);
    btnDevamEt->setEnabled(true);
}

bool TfrmGorvalin::fnk_UpdInfo() {
    mmInfo->clear();
    TUpdateRequest body;
    body.programID = ProgramInfo.programID;
    body.programAdi = ProgramInfo.ProgramAdi;
    body.surumid = versionNumberText(ProgramInfo.surumid, m_versionSeparator);
    body.surumText = ProgramInfo.surumText;
    body.dbType = DBConnInfo.Db_Type;
    // The server settings are read anew on each attempt; &m_infoReply lets closeEvent abort the
    // request while it runs.
    const TUpdateInfoResult result =
        fetchUpdateInfo(*m_nam, TUpdateServer::fromSettings(), body, m_requestTimeoutMs, &m_infoReply);
    m_refusal = result.refusal;
    if (!result.ok)
        return false;
    const TUpdateReply& info = result.info;
    // Only updateUrl1 is used; the download worker checks it against the server's accepted
    // addresses before fetching.
    m_downloadUrl = info.updateUrl1;
    mmInfo->appendPlainText(QStringLiteral("Program Adı : ") + info.apptitle);
    mmInfo->appendPlainText(QStringLiteral("Mevcut Sürüm :") + ProgramInfo.surumText);
    mmInfo->appendPlainText(QStringLiteral("Güncel Sürüm : ") + info.srmtxt + QStringLiteral(" (") +
                            info.srm + QStringLiteral(")"));
    mmInfo->appendPlainText(QStringLiteral("İndirme Adresi : ") + m_downloadUrl);
    return true;
}

void TfrmGorvalin::btnGuncelleClick() {
    // A running worker ignores further clicks, so one download runs at a time.
    if (m_worker)
        return;
    // The product keeps running during the download: a failed download must not have closed it.
    btnGuncelle->setEnabled(false);
    mmInfo->appendPlainText(QStringLiteral("Güncelleme indiriliyor "));
    mmInfo->appendPlainText(QStringLiteral("URL :") + m_downloadUrl);
    const QString folder = AktifDizin.dir_Download + QStringLiteral("update-temp/");
    platform::files::makePath(folder);
    m_setupFile = folder + kSetupFileName;
    mmInfo->appendPlainText(QStringLiteral("İndirme verileri toplanıyor..."));

    // A new attempt shows its statuses again, an error equal to the last one included.
    m_lastStatus = dws_idle;
    // The worker gets its own server settings, read now, and the same setup file path that
    // tmrKurulumTimer later starts.
    m_worker =
        std::make_unique<TfrmDownloadThr>(QUrl(m_downloadUrl), m_setupFile, TUpdateServer::fromSettings());
    // Queued because the worker emits from its own thread; the slots then run in the window's
    // thread.
    connect(m_worker.get(), &TfrmDownloadThr::progress, this, &TfrmGorvalin::onDownloadProgress,
            Qt::QueuedConnection);
    connect(m_worker.get(), &TfrmDownloadThr::status, this, &TfrmGorvalin::onDownloadStatus,
            Qt::QueuedConnection);
    connect(m_worker.get(), &QThread::finished, this, &TfrmGorvalin::onDownloadTerminated,
            Qt::QueuedConnection);
    m_worker->start();
}

void TfrmGorvalin::onDownloadProgress(qint64 byteMax, qint64 byteCount) {
    lblBoyut->setText(QStringLiteral("Boyut : ") + megabytes(byteMax) + QStringLiteral("mb / ") +
                      megabytes(byteCount) + QStringLiteral("mb"));
    // The bar counts in ints; large files are shown in kilobytes.
    const bool scale = byteMax > std::numeric_limits<int>::max();
    const qint64 max = scale ? byteMax / 1024 : byteMax;
    const qint64 pos = scale ? byteCount / 1024 : byteCount;
    pbIndirme->setRange(0, int(max));
    pbIndirme->setValue(int(qMin(pos, max)));
}

void TfrmGorvalin::onDownloadStatus(int status, const QString& message) {
    const auto s = static_cast<rDownloadStatus>(status);
    // Consecutive repeats are dropped, even when the message differs, so each chunk's
    // dws_downloading adds one line only.
    if (s == m_lastStatus)
        return;
    if (s == dws_complete)
        mmInfo->appendPlainText(QStringLiteral("İndirme işlemi tamamlandı. Yükleme başlatılacak"));
    else
        mmInfo->appendPlainText(downloadStatusText(s, message));
    m_lastStatus = s;
}

void TfrmGorvalin::onDownloadTerminated() {
    // Ignores a finished notice for a worker already reset by stopDownload or not yet finished;
    // the result is read before reset destroys the worker.
    if (!m_worker || !m_worker->isFinished())
        return;
    const bool complete = m_worker->result() == TfrmDownloadThr::Result::Complete;
    m_worker.reset();
    if (complete)
        tmrKurulum->start();
    else
        btnGuncelle->setEnabled(true);
    // Emitted after the buttons and timer are set, so receivers see the window's final state.
    emit downloadEnded(complete);
}

void TfrmGorvalin::tmrKurulumTimer() {
    tmrKurulum->stop();
    // Enabled before the question, so answering no allows the download to be repeated.
    btnGuncelle->setEnabled(true);
    if (fnk_AskDialog(QStringLiteral("Güncel sürüm indirildi.\rKurulumu başlatmak ister misiniz"),
                      DialogType::Confirmation, platform::dialogs::kEvetHayir) != platform::dialogs::mrYes)
        return;
    // The product ends only now, right before its installer: by its lower-case id and by the
    // product row. An unknown id ends nothing (an empty name would end the updater itself).
    const QString productExe = productExeForLowerId(ProgramInfo.programID);
    if (!productExe.isEmpty())
        fnk_KillProcess(productExe);
    if (!rrSetupInfo.appExeName.isEmpty() && rrSetupInfo.appExeName != productExe)
        fnk_KillProcess(rrSetupInfo.appExeName);
    fnk_KillProcess(kHelperExe);
    QString folder = edtSetupDir->text();
    // The parameters are split like a command line, so a folder with blanks goes in quotes.
    if (std::any_of(folder.cbegin(), folder.cend(), [](QChar c) { return c.isSpace(); }))
        folder = QLatin1Char('"') + folder + QLatin1Char('"');
    const QString parameters =
        (cbOtomatikKurulum->isChecked() ? QStringLiteral("/S /D=") : QStringLiteral("/D=")) + folder;
    const int started = fnk_ShellOpen(m_setupFile, parameters, QFileInfo(m_setupFile).absolutePath());
    // A result of 32 or less counts as a failed start.
    if (started <= 32) {
        // Reported, and the updater stays open: ending silently would leave the user with neither
        // the old program running nor the new one installed.
        platform::dialogs::showMessage(
            QStringLiteral("Kurulum programı başlatılamadı.\rDosya : %1\rHata kodu : %2")
                .arg(m_setupFile)
                .arg(started),
            DialogType::Error);
        return;
    }
    // Every copy of the updater ends; this one closes its window in case it was not among them.
    fnk_KillProcess(kUpdaterExe);
    close();
}

void TfrmGorvalin::stopDownload() {
    if (!m_worker)
        return;
    // Disconnecting first keeps queued progress, status and finished notices from reaching the
    // window for a worker being destroyed; wait blocks this thread until run returns.
    m_worker->disconnect(this);
    m_worker->cancel();
    m_worker->wait();
    m_worker.reset();
}

void TfrmGorvalin::closeEvent(QCloseEvent* event) {
    // Set first so btnDevamEtClick, returning after the abort, shows no message; stopping
    // tmrKurulum keeps the installer question from appearing after close.
    m_closing = true;
    if (m_infoReply)
        m_infoReply->abort();
    tmrKurulum->stop();
    stopDownload(); // the only moment the window waits for the worker
    QWidget::closeEvent(event);
}

} // namespace gorvalin
