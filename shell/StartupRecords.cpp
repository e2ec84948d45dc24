#include "shell/StartupRecords.h"

#include "data/common/KurulumAyar.h"
#include "shell/StartupError.h"
#include "types/zvk_globals.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace shell {
namespace {
Q_LOGGING_CATEGORY(lcStartup, "pendra.shell.startup")

QString webRoot(const QString& path) {
    QString host = kurulum::value(kurulum::WebSunucu).trimmed();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    if (host.isEmpty())
        return {};
    if (!host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        host = QStringLiteral("https://") + host;
    return host + path;
}
} // namespace

void fillProgramInfo() {
    ProgramInfo.programID = QString::fromLatin1(kProgramID);
    ProgramInfo.surumid = kSurumId;
    ProgramInfo.surumText = QString::fromLatin1(kSurumText);
    ProgramInfo.ProgramAdi = QString::fromLatin1(kProgramAdi);
    ProgramInfo.sonGuncellemeTarih = QString::fromLatin1(kSonGuncellemeTarih);
    ProgramInfo.urlInfoRoot = webRoot(QStringLiteral("/online/quilba/"));
    ProgramInfo.urlAPIRoot = webRoot(QStringLiteral("/api/"));
    if (ProgramInfo.urlInfoRoot.isEmpty())
        qCInfo(lcStartup) << "No WebSunucu installation setting: the maker's web roots stay empty";
    ProgramInfo.guncellemeYapildiMi = false;
    ProgramInfo.paraBirimInfo = {QStringLiteral("TRY"), QStringLiteral("TL"), QStringLiteral("KRŞ")};
    ProgramInfo.PencereStilId = 1;
    ProgramInfo.fullCaption.clear();
    ProgramInfo.zorunluSonSurumid = 0;
    ProgramInfo.is_error = 0;
    ProgramInfo.is_halt = 0;
}

QString normalizedFolder(const QString& folder) {
    QString result = QDir::fromNativeSeparators(QFileInfo(folder).absoluteFilePath());
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

QString backupFolder() {
    return QDir::homePath() + QStringLiteral("/SorvantaDB/Quilba/");
}

void fillFolderRecord(const QString& programFolder) {
    tfAktifDizin& d = AktifDizin;
    d = {};
    d.dir_Root = normalizedFolder(programFolder);
    d.dir_veri = d.dir_Root + QStringLiteral("Veri/");
    d.dir_appdata = d.dir_Root + QStringLiteral("app-data/");
    d.dir_langfileDir = d.dir_appdata + QStringLiteral("language/");
    d.dir_langfileName = d.dir_langfileDir + QStringLiteral("lang-default.lng");
    d.dir_startPage = d.dir_appdata + QStringLiteral("home-page/");
    d.dir_Library = d.dir_appdata + QStringLiteral("library/");
    d.dir_Skin = d.dir_appdata + QStringLiteral("Skin/");
    d.dir_Yazdir = d.dir_Root + QStringLiteral("yazdir/");
    d.dir_dbYedek = backupFolder();
    d.dir_userData = d.dir_Root + QStringLiteral("user-files/");
    d.dir_userDataSirket = d.dir_userData;
    d.dir_iniFile = d.dir_userData + QStringLiteral("ini/");
    d.dir_iniFileMain = d.dir_iniFile + QStringLiteral("quilba-ayar.ini");
    d.dir_efaturaData = d.dir_veri + QStringLiteral("e-fatura-Data/");
    d.dir_Download = d.dir_userData + QStringLiteral("download/");
    d.dir_Temp = d.dir_userData + QStringLiteral("temp/");
}

QStringList startFolders() {
    const tfAktifDizin& d = AktifDizin;
    return {d.dir_veri,
            d.dir_appdata,
            d.dir_langfileDir,
            d.dir_startPage,
            d.dir_startPage + QStringLiteral("data/"),
            d.dir_Yazdir,
            d.dir_dbYedek,
            d.dir_userData,
            d.dir_iniFile,
            d.dir_efaturaData,
            d.dir_Download,
            d.dir_Temp};
}

void createStartFolders() {
    for (const QString& folder : startFolders()) {
        if (folder.isEmpty() || QFileInfo(folder).isDir())
            continue;
        if (QDir().mkpath(folder))
            continue;
        if (folder == AktifDizin.dir_dbYedek) {
            qCWarning(lcStartup) << "Backup folder could not be created:" << folder;
            continue;
        }
        throw StartupError(
            QStringLiteral("Klasör oluşturulamadı:\r%1\rProgram klasörüne yazma izniniz olduğundan "
                           "emin olun.")
                .arg(QDir::toNativeSeparators(folder)));
    }
}

} // namespace shell
