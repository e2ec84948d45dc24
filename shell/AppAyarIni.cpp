/*
 * Builds the settings file's path from the program folder, then writes ProgramInfo and DBConnInfo
 * into it, turning a platform::Error into a StartupError.
 */
#include "shell/AppAyarIni.h"

#include "data/common/AppAyarIni.h"
#include "shell/StartupError.h"
#include "types/zvk_globals.h"

#include <QDir>

namespace shell {

QString appAyarIniFileName() {
    return AktifDizin.dir_Root + QString::fromLatin1(appayar::kFileName);
}

void writeAppAyarIni(const QString& fileName) {
    try {
        appayar::write(fileName, ProgramInfo, DBConnInfo);
    } catch (const platform::Error& e) {
        // The message carries the file's path in native separators and the underlying error's
        // message, separated by CR characters.
        throw StartupError(QStringLiteral("Program bilgi dosyası yazılamadı:\r%1\r%2")
                               .arg(QDir::toNativeSeparators(fileName), e.message()));
    }
}

} // namespace shell
