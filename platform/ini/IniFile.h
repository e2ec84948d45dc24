#pragma once
// Windows-style INI files: sections and keys kept in file order, names case-insensitive, UTF-8,
// no escaping. Every write goes straight to the file, as the programs expect.

#include <QString>
#include <QStringList>

namespace platform::ini {

class IniFile {
public:
    explicit IniFile(const QString& fileName);

    QString fileName() const { return m_fileName; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;
    // Floats read and write with the process's format settings (decimal "," once Turkish).
    double readFloat(const QString& section, const QString& key, double defaultValue = 0.0) const;

    // Each write rewrites the file; throws std::runtime_error with the file name when it cannot.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"
    void writeFloat(const QString& section, const QString& key, double value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

private:
    QString m_fileName;
};

} // namespace platform::ini
