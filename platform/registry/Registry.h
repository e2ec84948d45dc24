#pragma once
// Per-user registry stand-in: key paths as on Windows ("Software\Maker\Product"), values kept in an
// INI file under the user's configuration folder ($XDG_CONFIG_HOME/Sorvanta/registry.ini, else
// ~/.config/...). One section per key; key paths and value names are case-insensitive. The local
// machine root lives in the same file under sections prefixed "HKLM\" (no administrator rights
// are needed, nor available, for it here). A key's default value has the name "" (stored as "@").

#include <QString>

namespace platform::registry {

enum class RootKey { CurrentUser, LocalMachine };

// The file behind the store.
QString storeFileName();

class Registry {
public:
    explicit Registry(RootKey root = RootKey::CurrentUser);

    // As on the platform: a path starting with "\" is absolute, any other path is relative to the
    // open key (absolute when none is open). False when missing and not created, or when the store
    // cannot be written.
    bool openKey(const QString& keyPath, bool canCreate);
    void closeKey();
    QString currentPath() const { return m_key; }
    bool keyExists(const QString& keyPath) const; // absolute path; a parent of a key exists too
    bool valueExists(const QString& name) const;

    // Values of the open key. Writes throw platform::Error when the store cannot be written.
    QString readString(const QString& name) const; // "" when missing
    void writeString(const QString& name, const QString& value);
    int readInteger(const QString& name) const; // 0 when missing or no integer
    void writeInteger(const QString& name, int value);

private:
    QString sectionName(const QString& keyPath) const;

    RootKey m_root;
    QString m_key;
};

} // namespace platform::registry
