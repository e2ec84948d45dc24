/*
 * Finds kurulum-ayar.ini and reads single values from its [kurulum] section. setFolder redirects
 * every later fileName and value call, and an empty folder brings back the program folder.
 */
#include "data/common/KurulumAyar.h"

#include "platform/ini/IniFile.h"
#include "platform/process/Process.h"

namespace kurulum {
namespace {
QString g_folder;
const QString kSection = QStringLiteral("kurulum");
} // namespace

QString fileName() {
    QString folder = g_folder.isEmpty() ? platform::process::installationFolder() : g_folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("kurulum-ayar.ini");
}

void setFolder(const QString& folder) {
    g_folder = folder;
}

QString value(const char* key, const QString& defaultValue) {
    const platform::ini::IniFile ini(fileName());
    // A new IniFile is built for each call, so nothing is cached in this file.
    return ini.readString(kSection, QString::fromLatin1(key), defaultValue);
}

} // namespace kurulum
