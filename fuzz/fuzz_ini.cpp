// The INI reader on any file content: every section, key and typed value reads without a crash, and
// a value written through the writer reads back as written while the rest of the file keeps what
// it read before.

#include "fuzz/FuzzSupport.h"
#include "platform/Error.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::ini::IniFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every write replaces the file through a synced rename; on a memory file system that is cheap.
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/pendra-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/pendra-fuzz-XXXXXX"));
    fuzz::Reader in(data, size);
    const QString section = QString::fromUtf8(in.chunk(12));
    const QString key = QString::fromUtf8(in.chunk(12));
    const QString value = QString::fromUtf8(in.chunk(24));
    const QByteArray content = in.rest();

    // A new name per input, so the reader's cache never sees an old file under the same identity.
    static int serial = 0;
    const QString path = dir.filePath(QStringLiteral("f%1.ini").arg(++serial));
    {
        QFile file(path);
        fuzz::require(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(),
                      "file written");
    }
    IniFile ini(path);
    QList<std::pair<QString, QList<std::pair<QString, QString>>>> before;
    for (const QString& s : ini.sections()) {
        fuzz::require(ini.sectionExists(s), "a listed section exists");
        const auto values = ini.sectionValues(s);
        for (const auto& [k, v] : values) {
            fuzz::require(ini.valueExists(s, k), "a listed key exists");
            fuzz::require(ini.readString(s, k) == v, "a listed value reads back");
            ini.readInteger(s, k, -7);
            ini.readBool(s, k);
            ini.readFloat(s, k);
        }
        before.append({s, values});
    }

    bool written = true;
    try {
        ini.writeString(section, key, value);
    } catch (const platform::Error&) {
        written = false; // a name or value the file's lines cannot hold
    }
    if (written) {
        fuzz::require(ini.valueExists(section, key), "a written key exists");
        // The reader trims and takes off one pair of enclosing quotes, as the profile API does.
        QString expected = value.trimmed();
        if (expected.size() >= 2 && expected.front() == expected.back() &&
            (expected.front() == u'"' || expected.front() == u'\''))
            expected = expected.mid(1, expected.size() - 2);
        fuzz::require(ini.readString(section, key) == expected, "a written value reads back");
    }
    for (const auto& [s, values] : before) {
        for (const auto& [k, v] : values) {
            if (written && s.toCaseFolded() == section.trimmed().toCaseFolded() &&
                k.toCaseFolded() == key.trimmed().toCaseFolded())
                continue;
            fuzz::require(ini.readString(s, k) == v, "a write kept the other values");
        }
    }
    QFile::remove(path);
    return 0;
}
