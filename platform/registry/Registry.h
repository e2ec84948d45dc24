#pragma once
// Per-user registry stand-in: key paths as on Windows ("Software\Maker\Product"), values kept in an
// INI file under the user's configuration folder ($XDG_CONFIG_HOME/Sorvanta/registry.ini).

#include <QString>

namespace platform::registry {

enum class RootKey { CurrentUser, LocalMachine };

// The file behind the store.
QString storeFileName();

class Registry {
public:
    explicit Registry(RootKey root = RootKey::CurrentUser);

    bool openKey(const QString& keyPath, bool canCreate); // false when missing and not created
    void closeKey();
    bool keyExists(const QString& keyPath) const;
    bool valueExists(const QString& name) const;

    QString readString(const QString& name) const; // "" when missing
    void writeString(const QString& name, const QString& value);
    int readInteger(const QString& name) const;
    void writeInteger(const QString& name, int value);

private:
    RootKey m_root;
    QString m_key;
};

} // namespace platform::registry
