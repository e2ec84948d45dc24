/*
 * Reads and writes INI files the way the Windows profile API does, editing the file's own lines so
 * comments, order and blank lines survive. parse splits the text into lines and indexes sections
 * and keys by trimmed, case-folded name, with the first occurrence winning; serialize joins the
 * lines back. Reads go through load, which shares one parsed Document per absolute path in a
 * process-wide cache guarded by a mutex and checked against the file's stat stamp. Writes go
 * through modify, which under the same lock re-reads the file, edits its lines, writes it whole
 * and caches the re-parsed result.
 */
#include "platform/ini/IniFile.h"

#include "platform/Error.h"
#include "platform/files/FileMode.h"
#include "platform/locale/Locale.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QStringDecoder>

#include <limits>
#include <memory>
#include <sys/stat.h>

namespace platform::ini {
namespace {

// line indexes Document::lines, so it holds only until lines are inserted or removed.
struct KeyEntry {
    QString name;
    QString value;
    QString raw; // as written after "=", trimmed, quotes kept
    int line = 0;
};

// header..end spans the header and every line up to the next header, comments and blanks included;
// keys holds every entry in file order, duplicates too.
struct Section {
    QString name;
    int header = 0; // line of "[name]"
    int end = 0;    // first line after the section
    QList<KeyEntry> keys;
    QHash<QString, int> keyIndex; // folded name -> first entry
};

// exists is false for a missing or unread file, whose lines and sections are empty. bom and eol
// are kept so a rewrite reproduces them.
struct Document {
    bool exists = false;
    bool bom = false;
    QString eol = QStringLiteral("\n");
    QStringList lines;
    QList<Section> sections;
    QHash<QString, int> sectionIndex; // folded name -> first section

    const Section* section(const QString& name) const {
        // Trimming and folding the asked name means " Sec " and "sec" find the same first section.
        const auto it = sectionIndex.constFind(name.trimmed().toCaseFolded());
        return it == sectionIndex.cend() ? nullptr : &sections[*it];
    }
    const KeyEntry* entry(const QString& sectionName, const QString& key) const {
        const Section* s = section(sectionName);
        if (!s)
            return nullptr;
        const auto it = s->keyIndex.constFind(key.trimmed().toCaseFolded());
        return it == s->keyIndex.cend() ? nullptr : &s->keys[*it];
    }
};

// The profile API drops one pair of enclosing quotes from a value.
QString unquote(const QString& value) {
    // For example 'abc' gives abc, while "abc' and a lone quote stay as they are.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

QString decodeText(const QByteArray& data) {
    // UTF-8 is tried strictly first. Latin-1 is the last resort and maps every byte, so decoding
    // always yields text.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Files written by the Windows programs may still be in the Turkish ANSI code page.
    QStringDecoder ansi("windows-1254");
    if (ansi.isValid()) {
        text = ansi.decode(data);
        if (!ansi.hasError())
            return text;
    }
    return QString::fromLatin1(data);
}

Document parse(const QByteArray& raw) {
    Document doc;
    doc.exists = true;
    QByteArray data = raw;
    // The BOM is stripped before decoding and remembered so serialize can put it back.
    if (data.startsWith("\xEF\xBB\xBF")) {
        doc.bom = true;
        data.remove(0, 3);
    }
    const QString text = decodeText(data);
    // Only the first break decides the style: "a\r\nb\nc" is written back with \r\n after every
    // line.
    const qsizetype firstLf = text.indexOf(QLatin1Char('\n'));
    if (firstLf > 0 && text.at(firstLf - 1) == QLatin1Char('\r'))
        doc.eol = QStringLiteral("\r\n");

    // For example "a\r\nb\r\n" splits into "a\r", "b\r" and "", and ends as the lines "a" and "b".
    doc.lines = text.split(QLatin1Char('\n'));
    if (!doc.lines.isEmpty() && doc.lines.back().isEmpty())
        doc.lines.removeLast(); // the final line break
    for (QString& line : doc.lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }

    Section* current = nullptr;
    for (int i = 0; i < doc.lines.size(); ++i) {
        const QString line = doc.lines[i].trimmed();
        // A header without ']' takes the rest of the line ("[abc" gives "abc"), and text after ']'
        // is dropped ("[a] x" gives "a"). The previous section ends at this header's line.
        if (line.startsWith(QLatin1Char('['))) {
            if (current)
                current->end = i;
            qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close < 0)
                close = line.size();
            Section s;
            s.name = line.mid(1, close - 1).trimmed();
            s.header = i;
            s.end = doc.lines.size();
            doc.sections.append(s);
            current = &doc.sections.back();
            continue;
        }
        // Lines before the first header, blank lines, ';' comments, and lines without '=' or
        // starting with it carry no key.
        if (!current || line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // The split is at the first '=', so "a=b=c" gives key a with value "b=c".
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        KeyEntry e;
        e.name = line.left(eq).trimmed();
        if (e.name.isEmpty())
            continue;
        e.raw = line.mid(eq + 1).trimmed();
        e.value = unquote(e.raw);
        e.line = i;
        current->keys.append(e);
        current->keyIndex.insert(e.name.toCaseFolded(), current->keys.size() - 1);
    }
    // The first occurrence of a section or key wins, as with the profile API.
    doc.sectionIndex.clear();
    // Inserting from last to first leaves each folded name at its lowest index: keys "A=1" and
    // "a=2" map to entry 0.
    for (int s = doc.sections.size() - 1; s >= 0; --s) {
        Section& sec = doc.sections[s];
        doc.sectionIndex.insert(sec.name.toCaseFolded(), s);
        sec.keyIndex.clear();
        for (int k = sec.keys.size() - 1; k >= 0; --k)
            sec.keyIndex.insert(sec.keys[k].name.toCaseFolded(), k);
    }
    return doc;
}

QByteArray serialize(const Document& doc) {
    QString text;
    // Every line gets eol, so a file without a final break gains one. The output is always UTF-8,
    // so a windows-1254 file becomes UTF-8 on its first write.
    for (const QString& line : doc.lines) {
        text += line;
        text += doc.eol;
    }
    QByteArray out = text.toUtf8();
    if (doc.bom)
        out.prepend("\xEF\xBB\xBF");
    return out;
}

// Equal device, inode, size and nanosecond mtime count as an unchanged file; a different file
// renamed into place has another inode and so another stamp.
struct Stamp {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtimeSec = 0;
    qint64 mtimeNsec = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path) {
    struct stat st {};
    Stamp s;
    // A failed stat, such as for a missing file, leaves the all-false stamp, which equals any
    // other failed stat.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = st.st_size;
    s.mtimeSec = st.st_mtim.tv_sec;
    s.mtimeNsec = st.st_mtim.tv_nsec;
    return s;
}

QString tr(const char* text) {
    // Only decodes UTF-8; there is no translation lookup.
    return QString::fromUtf8(text);
}

[[noreturn]] void fail(const QString& message) {
    throw Error(message);
}

// Reads the file as it is on disk. `forWrite`: a file that exists but cannot be read must not be
// replaced by a new one that lacks its contents.
Document readDocument(const QString& path, bool forWrite) {
    QFile file(path);
    // A missing file reads as an empty document with exists false; an unreadable one does too on a
    // pure read.
    if (!file.exists())
        return Document{};
    if (!file.open(QIODevice::ReadOnly)) {
        if (forWrite)
            fail(tr("\"%1\" dosyası okunamadığı için yazılamadı: %2").arg(path, file.errorString()));
        return Document{};
    }
    return parse(file.readAll());
}

struct CacheEntry {
    Stamp stamp;
    std::shared_ptr<const Document> doc;
};

QMutex& cacheMutex() {
    // Function-local statics are built on first use; the mutex guards every access to the hash.
    static QMutex m;
    return m;
}

QHash<QString, CacheEntry>& cache() {
    static QHash<QString, CacheEntry> c;
    return c;
}

QString cacheKey(const QString& fileName) {
    // Relative names resolve against the current directory, so "a.ini" and "./a.ini" share one
    // cache entry.
    return QFileInfo(fileName).absoluteFilePath();
}

std::shared_ptr<const Document> load(const QString& fileName) {
    const QString key = cacheKey(fileName);
    // The lock is held across stat, read and insert, so only one thread parses a file at a time.
    QMutexLocker lock(&cacheMutex());
    const Stamp stamp = stampOf(key);
    auto it = cache().find(key);
    // File times move in clock ticks, so a same-sized rewrite in place within one tick keeps the
    // stamp: a file changed in the last seconds is read again rather than trusted.
    const bool settled = QDateTime::currentSecsSinceEpoch() - stamp.mtimeSec > 2;
    if (it != cache().end() && it->stamp == stamp && settled)
        return it->doc;
    // The document is shared as const, so a reader keeps a consistent snapshot after the lock is
    // released even if a write replaces the entry.
    auto doc = std::make_shared<const Document>(stamp.exists ? readDocument(key, false) : Document{});
    cache().insert(key, CacheEntry{stamp, doc});
    return doc;
}

void save(const QString& fileName, const Document& doc) {
    QString why;
    if (!platform::files::writeAtomically(fileName, serialize(doc), &why))
        fail(tr("\"%1\" dosyası yazılamadı: %2").arg(fileName, why));
}

// A change of the file under the cache lock: read fresh, edit, replace, remember.
template <typename Edit> void modify(const QString& fileName, bool writeBom, Edit edit) {
    const QString key = cacheKey(fileName);
    QMutexLocker lock(&cacheMutex());
    // forWrite makes an unreadable existing file throw here instead of being replaced.
    Document doc = readDocument(key, true);
    // An existing file without a BOM must be rewritten when a BOM is wanted, even if the edit
    // changes nothing; a missing file is not created for a BOM alone.
    const bool bomChange = writeBom && doc.exists && !doc.bom;
    doc.bom = doc.bom || writeBom;
    // edit is evaluated first, so it always runs before bomChange is consulted.
    if (!edit(doc) && !bomChange)
        return; // nothing to change: the file is not touched
    save(key, doc);
    // The cache gets a re-parse of the written text, because doc's sections and line indexes are
    // stale after the edit; the stamp is taken after the write.
    cache().insert(key, CacheEntry{stampOf(key), std::make_shared<const Document>(parse(serialize(doc)))});
}

bool hasLineBreak(const QString& s) {
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

void checkSection(const QString& fileName, const QString& section) {
    // A ']' or line break would be cut or split when the header is parsed back, so such a name
    // could never be read again.
    if (hasLineBreak(section) || section.contains(QLatin1Char(']')))
        fail(tr("\"%1\" dosyasına geçersiz bölüm adı yazılamaz: %2").arg(fileName, section));
}

void checkKey(const QString& fileName, const QString& key) {
    const QString k = key.trimmed();
    // A trimmed key that is empty, contains '=', or starts with '[' or ';' would be read back as
    // another key, a header or a comment.
    if (k.isEmpty() || hasLineBreak(k) || k.contains(QLatin1Char('=')) || k.startsWith(QLatin1Char('[')) ||
        k.startsWith(QLatin1Char(';')))
        fail(tr("\"%1\" dosyasına geçersiz anahtar adı yazılamaz: %2").arg(fileName, key));
}

// Index of the line after which a new key of the section goes: its last non-blank line.
int insertionLine(const Document& doc, const Section& s) {
    // The last non-blank line counts comments too. For "[s]", "a=1", a blank line, then "[t]", the
    // new key goes after a=1 and the blank stays before [t]; in an empty section it goes right
    // after the header.
    int last = s.header;
    for (int i = s.header + 1; i < s.end; ++i) {
        if (!doc.lines[i].trimmed().isEmpty())
            last = i;
    }
    return last;
}

bool parseInteger(const QString& text, int& value) {
    QString t = text.trimmed();
    bool negative = false;
    // One optional sign, then a '$' or 0x prefix for hex, then digits; a second sign such as "+-5"
    // or "-$-5" is refused.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1Char('$'))) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty() || t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-'))
        return false;
    bool ok = false;
    const qlonglong v = t.toLongLong(&ok, base);
    if (!ok)
        return false;
    const qlonglong signedValue = negative ? -v : v;
    // Hexadecimal texts may spell the full 32-bit pattern ("$FFFFFFFF" is -1).
    if (base == 16 && !negative && v <= 0xFFFFFFFFLL) {
        value = static_cast<int>(static_cast<quint32>(v));
        return true;
    }
    if (signedValue < std::numeric_limits<int>::min() || signedValue > std::numeric_limits<int>::max())
        return false;
    value = static_cast<int>(signedValue);
    return true;
}

} // namespace

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    // The value has one pair of enclosing quotes removed; readRawString returns it as written.
    const auto doc = load(m_fileName);
    const KeyEntry* e = doc->entry(section, key);
    return e ? e->value : defaultValue;
}

QString IniFile::readRawString(const QString& section, const QString& key,
                               const QString& defaultValue) const {
    const auto doc = load(m_fileName);
    const KeyEntry* e = doc->entry(section, key);
    return e ? e->raw : defaultValue;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    int value = 0;
    // A value that does not parse, such as "abc" or an empty one, gives the default.
    return parseInteger(readString(section, key), value) ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // "2" and "-1" read as true and "0" as false; "yes" does not parse and gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

double IniFile::readFloat(const QString& section, const QString& key, double defaultValue) const {
    const QString text = readString(section, key);
    double value = 0.0;
    // Conversion follows platform::locale; an empty value gives the default.
    if (text.isEmpty() || !platform::locale::tryStrToFloat(text, value))
        return defaultValue;
    return value;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    // All input is checked before modify, so invalid input never touches the file.
    checkSection(m_fileName, section);
    checkKey(m_fileName, key);
    if (hasLineBreak(value))
        fail(tr("\"%1\" dosyasına satır sonu içeren değer yazılamaz: [%2] %3").arg(m_fileName, section, key));
    modify(m_fileName, m_writeBom, [&](Document& doc) {
        const QString sec = section.trimmed();
        const QString k = key.trimmed();
        // The line is rewritten as name=value with the name as first spelled, dropping old spacing
        // and quotes. An identical line returns false, so nothing is written. The value goes in
        // unquoted, so one written with enclosing quotes reads back without them.
        if (const KeyEntry* e = doc.entry(sec, k)) {
            if (doc.lines[e->line] == e->name + QLatin1Char('=') + value)
                return false;
            doc.lines[e->line] = e->name + QLatin1Char('=') + value;
        } else if (const Section* s = doc.section(sec)) {
            // The key goes into the first section of that name, after its last non-blank line.
            doc.lines.insert(insertionLine(doc, *s) + 1, k + QLatin1Char('=') + value);
        } else {
            // A new section is appended at the end of the file with the trimmed names.
            doc.lines.append(QLatin1Char('[') + sec + QLatin1Char(']'));
            doc.lines.append(k + QLatin1Char('=') + value);
        }
        return true;
    });
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString& section, const QString& key, double value) {
    writeString(section, key, platform::locale::floatToStr(value));
}

QStringList IniFile::sections() const {
    const auto doc = load(m_fileName);
    QStringList out;
    for (int i = 0; i < doc->sections.size(); ++i) {
        // Each folded name is listed once, at its first position and spelling: [A], [b], [a] gives
        // A and b.
        if (doc->sectionIndex.value(doc->sections[i].name.toCaseFolded()) == i)
            out.append(doc->sections[i].name);
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const {
    QStringList out;
    for (const auto& [name, value] : sectionValues(section))
        out.append(name);
    return out;
}

QList<std::pair<QString, QString>> IniFile::sectionValues(const QString& section) const {
    const auto doc = load(m_fileName);
    QList<std::pair<QString, QString>> out;
    // Only the first section of that name counts, and each key appears once with its first value.
    if (const Section* s = doc->section(section)) {
        for (int i = 0; i < s->keys.size(); ++i) {
            if (s->keyIndex.value(s->keys[i].name.toCaseFolded()) == i)
                out.append({s->keys[i].name, s->keys[i].value});
        }
    }
    return out;
}

bool IniFile::sectionExists(const QString& section) const {
    return load(m_fileName)->section(section) != nullptr;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return load(m_fileName)->entry(section, key) != nullptr;
}

void IniFile::addSection(const QString& section) {
    checkSection(m_fileName, section);
    modify(m_fileName, m_writeBom, [&](Document& doc) {
        // The header is appended at the end of the file only when no section of that name exists.
        if (doc.section(section))
            return false;
        doc.lines.append(QLatin1Char('[') + section.trimmed() + QLatin1Char(']'));
        return true;
    });
}

void IniFile::eraseSection(const QString& section) {
    modify(m_fileName, m_writeBom, [&](Document& doc) {
        const QString folded = section.trimmed().toCaseFolded();
        bool changed = false;
        // Every occurrence goes, from the last so that line numbers stay valid.
        for (int i = doc.sections.size() - 1; i >= 0; --i) {
            const Section& s = doc.sections[i];
            if (s.name.toCaseFolded() != folded)
                continue;
            // Header through end goes, so comments and blank lines inside the section are removed
            // too.
            doc.lines.erase(doc.lines.begin() + s.header, doc.lines.begin() + s.end);
            changed = true;
        }
        return changed;
    });
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    modify(m_fileName, m_writeBom, [&](Document& doc) {
        // Only the first section of that name is searched. Every line of the key there is removed,
        // from the last, because each removal shifts the later lines; the header stays even when
        // the section empties.
        const Section* s = doc.section(section);
        if (!s)
            return false;
        const QString folded = key.trimmed().toCaseFolded();
        bool changed = false;
        for (int i = s->keys.size() - 1; i >= 0; --i) {
            if (s->keys[i].name.toCaseFolded() == folded) {
                doc.lines.removeAt(s->keys[i].line);
                changed = true;
            }
        }
        return changed;
    });
}

} // namespace platform::ini
