#include "shell/AppAyarIni.h"

#include "data/common/AppAyarIni.h"
#include "shell/StartupError.h"
#include "types/zvk_globals.h"

#include <QDir>

#include <stdexcept>

namespace shell {

QString appAyarIniFileName() {
    return AktifDizin.dir_Root + QString::fromLatin1(appayar::kFileName);
}

void writeAppAyarIni(const QString& fileName) {
    try {
        appayar::write(fileName, ProgramInfo, DBConnInfo);
    } catch (const std::runtime_error& e) {
        throw StartupError(QStringLiteral("Program bilgi dosyası yazılamadı:\r%1\r%2")
                               .arg(QDir::toNativeSeparators(fileName), QString::fromUtf8(e.what())));
    }
}

} // namespace shell
