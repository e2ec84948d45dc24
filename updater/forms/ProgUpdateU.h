#pragma once
// The updater's window "Güncelle": identifies the installed product from app-ayar.ini, asks the
// update service for the current release, downloads its installer in a worker thread and starts it.

#include "types/zvk_types.h"
#include "updater/UpdateServer.h"
#include "updater/zvk_download.h"

#include <QChar>
#include <QString>
#include <QWidget>

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QNetworkAccessManager;
class QNetworkReply;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace gorvalin {

// The target of the update.
struct tfSetupInfo {
    QString programID;
    QString appExeName;     // the product's executable file name
    QString appRegName;     // its registry name
    QString appRegExeDir;   // installation folder recorded in the registry
    QString appLocalExeDir; // the updater's own folder, without a trailing separator
};

class TfrmGorvalin;

// The updater's own process-wide state (the main program has globals of the same names).
inline tfAktifDizin AktifDizin;
inline tfProgramInfo ProgramInfo;
inline tfDBConnInfo DBConnInfo;
inline tfSetupInfo rrSetupInfo;
inline TfrmGorvalin* frmGorvalin = nullptr;

// Puts the globals above back to their start values (tests).
void resetGlobals();

class TfrmGorvalin : public QWidget {
    Q_OBJECT
public:
    // `programFolder` is the updater's own folder; "" means the folder of the running executable.
    explicit TfrmGorvalin(const QString& programFolder = {}, QWidget* parent = nullptr);
    ~TfrmGorvalin() override;

    // Title bar.
    QFrame* pnlTitle = nullptr;
    QLabel* lblTitle = nullptr;
    QToolButton* btnTitleClose = nullptr;
    QStackedWidget* pageControl = nullptr;
    // Start page.
    QWidget* tabStart = nullptr;
    QPlainTextEdit* mmProgInfo = nullptr;
    QPlainTextEdit* mmBilgilendirme = nullptr;
    QLineEdit* edtSetupDir = nullptr;
    QToolButton* btnSetupDir = nullptr;
    QPushButton* btnKapat = nullptr;
    QPushButton* btnDevamEt = nullptr;
    // Update page.
    QWidget* tabUpdate = nullptr;
    QPlainTextEdit* mmInfo = nullptr;
    QLabel* lblBoyut = nullptr;
    QProgressBar* pbIndirme = nullptr;
    QCheckBox* cbOtomatikKurulum = nullptr;
    QPushButton* btnKapat2 = nullptr;
    QPushButton* btnGuncelle = nullptr;
    // One-shot timers: the start check (250 ms) and the installer start (1000 ms).
    QTimer* tmrBaslat = nullptr;
    QTimer* tmrKurulum = nullptr;

    // The release-information request; true when a usable reply arrived.
    bool fnk_UpdInfo();

    QString programFolder() const { return m_programFolder; }
    QString downloadUrl() const { return m_downloadUrl; }
    QString setupFile() const { return m_setupFile; }
    // Why the last release request was refused on purpose ("" for an ordinary failure).
    QString refusalMessage() const { return m_refusal; }
    rDownloadStatus lastStatus() const { return m_lastStatus; }
    bool isDownloading() const { return m_worker != nullptr; }
    QChar versionDecimalSeparator() const { return m_versionSeparator; }
    void setRequestTimeout(int ms) { m_requestTimeoutMs = ms; }

public slots:
    void tmrBaslatTimer();
    void btnDevamEtClick();
    void btnGuncelleClick();
    void tmrKurulumTimer();

signals:
    // After the worker ended and the window handled its end; `complete` when the file is ready.
    void downloadEnded(bool complete);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onDownloadProgress(qint64 byteMax, qint64 byteCount);
    void onDownloadStatus(int status, const QString& message);
    void onDownloadTerminated();

private:
    void buildWindow();
    void buildFolders();
    void readIdentityFile();
    void stopDownload();
    QString identityFile() const;

    QString m_programFolder; // with a trailing "/"
    QChar m_versionSeparator;
    QString m_downloadUrl;
    QString m_setupFile;
    QString m_refusal; // a specific reason shown instead of the general failure message
    rDownloadStatus m_lastStatus = dws_idle;
    bool m_startTimerArmed = false;
    bool m_closing = false;
    int m_requestTimeoutMs = 30000;
    QNetworkAccessManager* m_nam = nullptr;
    QNetworkReply* m_infoReply = nullptr; // the running release request
    std::unique_ptr<TfrmDownloadThr> m_worker;
};

} // namespace gorvalin
