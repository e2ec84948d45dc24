#include "shell/AppAyarIni.h"

#include "platform/ini/IniFile.h"
#include "shell/StartupError.h"
#include "types/zvk_globals.h"

#include <QDir>

#include <stdexcept>

namespace shell {

QString appAyarIniFileName() {
    return AktifDizin.dir_Root + QStringLiteral("app-ayar.ini");
}

void writeAppAyarIni(const QString& fileName) {
    const QString appInfo = QStringLiteral("app-info");
    const QString baglanti = QStringLiteral("baglanti");
    try {
        platform::ini::IniFile ini(fileName);
        ini.writeString(appInfo, QStringLiteral("programid"), ProgramInfo.programID);
        ini.writeString(appInfo, QStringLiteral("programadi"), ProgramInfo.ProgramAdi);
        ini.writeFloat(appInfo, QStringLiteral("surumid"), ProgramInfo.surumid);
        ini.writeString(appInfo, QStringLiteral("surumText"), ProgramInfo.surumText);
        ini.writeString(appInfo, QStringLiteral("songuncellemet"), ProgramInfo.sonGuncellemeTarih);
        ini.writeString(baglanti, QStringLiteral("dbtype"), DBConnInfo.Db_Type);
        ini.writeBool(baglanti, QStringLiteral("isclient"), DBConnInfo.isClient);
        ini.writeString(baglanti, QStringLiteral("tbl"), DBConnInfo.tabloAdi_Main);
    } catch (const std::runtime_error& e) {
        throw StartupError(QStringLiteral("Program bilgi dosyası yazılamadı:\r%1\r%2")
                               .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(e.what())));
    }
}

} // namespace shell
