#pragma once
// Windows-style INI files: sections and keys kept in file order, names case-insensitive (the first
// spelling in the file is kept), UTF-8, no escaping. Values are the text after the first "=",
// trimmed, with one pair of enclosing quotes removed, as the Windows profile API reads them.
// Every write re-reads the file and replaces it atomically, so other sections, keys, comments and
// blank lines survive and a crash never leaves half a file. Reads are cached per file and checked
// against the file's identity (inode, size, modification time), so another writer is always seen.

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace platform::ini {

class IniFile {
public:
    explicit IniFile(const QString& fileName);

    QString fileName() const { return m_fileName; }

    // Every write leaves the file with a byte-order mark (files that other programs expect so).
    void setWriteBom(bool writeBom) { m_writeBom = writeBom; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // The value as written, enclosing quotes kept (files that quote every value themselves).
    QString readRawString(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // Decimal, "$FF" or "0xFF" as the platform reads integers; anything else gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue = 0) const;
    // Any integer other than 0 is true; a value that is no integer gives the default.
    bool readBool(const QString& section, const QString& key, bool defaultValue = false) const;
    // Floats read and write with the process's format settings (decimal "," once Turkish).
    double readFloat(const QString& section, const QString& key, double defaultValue = 0.0) const;

    // Each write rewrites the file; throws platform::Error with the file name when it cannot,
    // and when a name or value would break the file's lines (line breaks, "=" in a key, "]" in a
    // section name). The file is then left as it was.
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value); // "1" / "0"
    void writeFloat(const QString& section, const QString& key, double value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;
    // Key and value pairs of a section in file order (first occurrence of each key).
    QList<std::pair<QString, QString>> sectionValues(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    // Adds an empty section when it is missing (the registry stand-in's empty keys).
    void addSection(const QString& section);
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

private:
    QString m_fileName;
    bool m_writeBom = false;
};

} // namespace platform::ini
