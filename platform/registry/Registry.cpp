/*
 * Emulates a registry in one INI file under the user's configuration folder. Each key is a section
 * named by its backslash path, prefixed "HKLM" for the machine root, and each value is an entry in
 * that section, with "@" for the unnamed one. A Registry keeps the open key's path without that
 * prefix. Every call opens the file anew, and each write first creates its folder.
 */
#include "platform/registry/Registry.h"

#include "platform/Error.h"
#include "platform/files/FileMode.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform::registry {
namespace {

const QString kMachinePrefix = QStringLiteral("HKLM");

// "\Software\\Maker\" -> "Software\Maker"
QString normalise(const QString& path) {
    // Skipping empty parts drops leading, trailing and doubled backslashes.
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

QString valueKey(const QString& name) {
    return name.isEmpty() ? QStringLiteral("@") : name;
}

platform::ini::IniFile store() {
    return platform::ini::IniFile(storeFileName());
}

platform::ini::IniFile writableStore() {
    const QString file = storeFileName();
    // A folder that cannot be created throws platform::Error naming the file.
    if (!platform::files::makePath(QFileInfo(file).absolutePath()))
        throw Error(QString::fromUtf8("Kayıt deposunun klasörü oluşturulamadı: %1").arg(file));
    return platform::ini::IniFile(file);
}

} // namespace

QString storeFileName() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG rules require, and ~/.config is used
    // instead.
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Sorvanta/registry.ini");
}

Registry::Registry(RootKey root) : m_root(root) {}

QString Registry::sectionName(const QString& keyPath) const {
    const QString path = normalise(keyPath);
    if (m_root == RootKey::LocalMachine)
        return path.isEmpty() ? kMachinePrefix : kMachinePrefix + QLatin1Char('\\') + path;
    return path;
}

bool Registry::openKey(const QString& keyPath, bool canCreate) {
    QString path = normalise(keyPath);
    // A path with a leading backslash starts from the root; any other path is taken below the open
    // key, so "Maker" under "Software" becomes "Software\Maker".
    if (!keyPath.startsWith(QLatin1Char('\\')) && !m_key.isEmpty())
        path = path.isEmpty() ? m_key : m_key + QLatin1Char('\\') + path;
    // On every false return the open key is left as it was.
    if (!keyExists(path)) {
        if (!canCreate)
            return false;
        try {
            writableStore().addSection(sectionName(path));
        } catch (const std::exception&) {
            return false;
        }
    }
    m_key = path;
    return true;
}

void Registry::closeKey() {
    m_key.clear();
}

bool Registry::keyExists(const QString& keyPath) const {
    const QString section = sectionName(keyPath);
    if (normalise(keyPath).isEmpty())
        return true; // the root itself
    const QString prefix = section + QLatin1Char('\\');
    for (const QString& s : store().sections()) {
        // A key also exists when only keys below it have sections, with letter case ignored:
        // "Software" exists when only "Software\Maker" does.
        if (s.compare(section, Qt::CaseInsensitive) == 0 || s.startsWith(prefix, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool Registry::valueExists(const QString& name) const {
    return store().valueExists(sectionName(m_key), valueKey(name));
}

QString Registry::readString(const QString& name) const {
    return store().readString(sectionName(m_key), valueKey(name));
}

void Registry::writeString(const QString& name, const QString& value) {
    writableStore().writeString(sectionName(m_key), valueKey(name), value);
}

int Registry::readInteger(const QString& name) const {
    // Passes 0 to the store as the default.
    return store().readInteger(sectionName(m_key), valueKey(name), 0);
}

void Registry::writeInteger(const QString& name, int value) {
    writableStore().writeInteger(sectionName(m_key), valueKey(name), value);
}

} // namespace platform::registry
