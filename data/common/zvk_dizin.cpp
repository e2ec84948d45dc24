/*
 * Derives every folder path of the program from one normalized program folder by joining strings;
 * nothing here touches the disk. startFolderRecord fills the start-time fields, and startFolders
 * lists the ones to create. setSessionFolders must run after startFolderRecord because it builds
 * on dir_userData and dir_appdata; sessionFolders then lists the company folders. makerWebRoot
 * reads the web host from the installation settings on each call.
 */
#include "data/common/zvk_dizin.h"

#include "data/common/KurulumAyar.h"

#include <QDir>
#include <QFileInfo>

namespace dizin {

QString normalizedFolder(const QString& folder) {
    // A relative folder is resolved against the current directory before its separators become
    // "/".
    QString result = QDir::fromNativeSeparators(QFileInfo(folder).absoluteFilePath());
    if (!result.endsWith(QLatin1Char('/')))
        result += QLatin1Char('/');
    return result;
}

tfAktifDizin startFolderRecord(const QString& programFolder, const QString& backupFolder) {
    tfAktifDizin d;
    d.dir_Root = normalizedFolder(programFolder);
    d.dir_veri = d.dir_Root + QStringLiteral("Veri/");
    d.dir_appdata = d.dir_Root + QStringLiteral("app-data/");
    d.dir_langfileDir = d.dir_appdata + QStringLiteral("language/");
    d.dir_langfileName = d.dir_langfileDir + QStringLiteral("lang-default.lng");
    d.dir_startPage = d.dir_appdata + QStringLiteral("home-page/");
    d.dir_Library = d.dir_appdata + QStringLiteral("library/");
    d.dir_Skin = d.dir_appdata + QStringLiteral("Skin/");
    d.dir_Yazdir = d.dir_Root + QStringLiteral("yazdir/");
    // The backup folder is stored as given and is not normalized, unlike the program folder.
    d.dir_dbYedek = backupFolder;
    d.dir_userData = d.dir_Root + QStringLiteral("user-files/");
    d.dir_userDataSirket = d.dir_userData;
    d.dir_iniFile = d.dir_userData + QStringLiteral("ini/");
    d.dir_iniFileMain = d.dir_iniFile + QStringLiteral("quilba-ayar.ini");
    d.dir_efaturaData = d.dir_veri + QStringLiteral("e-fatura-Data/");
    d.dir_Download = d.dir_userData + QStringLiteral("download/");
    d.dir_Temp = d.dir_userData + QStringLiteral("temp/");
    return d;
}

QStringList startFolders(const tfAktifDizin& d) {
    // Each parent comes before its children: dir_appdata before dir_langfileDir, dir_userData
    // before dir_iniFile. The "data/" folder under the start page has no field of its own.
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

void setSessionFolders(tfAktifDizin& d, const QString& prefix) {
    // The two per-company roots have no trailing separator; the folders below them do.
    d.dir_userDataSirket = d.dir_userData + prefix;
    d.dir_userDataSirket_Resim = d.dir_userDataSirket + QStringLiteral("/resimler/");
    d.dir_userDataSirket_efatura = d.dir_userDataSirket + QStringLiteral("/e-fatura/");
    d.dir_userDataSirket_efatura_gelen = d.dir_userDataSirket_efatura + QStringLiteral("gelen/");
    d.dir_userDataSirket_efatura_giden = d.dir_userDataSirket_efatura + QStringLiteral("giden/");
    d.dir_userDataSirket_dosyalar = d.dir_userDataSirket + QStringLiteral("/dosyalar/");
    d.dir_userDataSirket_download = d.dir_userDataSirket + QStringLiteral("/indirilen/");
    d.dir_userDataSirket_temp = d.dir_userDataSirket + QStringLiteral("/temp/");
    // Example: prefix "qb_1_1_" gives dir_userDataSirket ".../user-files/qb_1_1_" and
    // dir_appdataSirket ".../app-data/qb_1_1_data". Only the app-data name is lower-cased.
    d.dir_appdataSirket = d.dir_appdata + prefix.toLower() + QStringLiteral("data");
    d.dir_appdataSkin = d.dir_appdataSirket + QStringLiteral("/skin/");
    d.dir_appdataSkin_edonusum = d.dir_appdataSkin + QStringLiteral("e-donusum/");
}

QStringList sessionFolders(const tfAktifDizin& d) {
    // This list keeps the same parent-before-child order as startFolders.
    return {d.dir_userDataSirket,
            d.dir_userDataSirket_Resim,
            d.dir_userDataSirket_efatura,
            d.dir_userDataSirket_efatura_gelen,
            d.dir_userDataSirket_efatura_giden,
            d.dir_userDataSirket_dosyalar,
            d.dir_userDataSirket_download,
            d.dir_userDataSirket_temp,
            d.dir_appdataSirket,
            d.dir_appdataSkin,
            d.dir_appdataSkin_edonusum};
}

QString tasarimSablonKlasoru(const tfAktifDizin& d) {
    // An empty dir_Skin, as in a record not built by startFolderRecord, gives an empty folder
    // instead of the relative "e-fatura/".
    return d.dir_Skin.isEmpty() ? QString() : d.dir_Skin + QStringLiteral("e-fatura/");
}

QString makerWebRoot(const QString& path) {
    QString host = kurulum::value(kurulum::WebSunucu).trimmed();
    while (host.endsWith(QLatin1Char('/')))
        host.chop(1);
    // An empty setting returns an empty root, so no address is made up.
    if (host.isEmpty())
        return {};
    // A bare host gets https; a scheme the installation writes itself (a local test page over
    // http) is kept, not buried under a second one.
    if (!host.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) &&
        !host.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        host = QStringLiteral("https://") + host;
    return host + path;
}

} // namespace dizin
