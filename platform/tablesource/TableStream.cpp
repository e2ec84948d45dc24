/*
 * Writes and parses the byte stream between the reader process and the program. Each item is a
 * one-byte tag followed by little-endian numbers, or by strings given as a u32 length and UTF-8
 * bytes. TableStreamWriter writes to a C FILE and skips every write after the first one that
 * fails. parseTableNames, parseTable and parseTables first check the stream's size, then walk it
 * with a Parser that throws the caller's `unreadable` text on cut or inconsistent input. A stream
 * ends with 'E', or with 'X' and a message that is thrown as the error itself.
 */
#include "platform/tablesource/TableStream.h"

#include "platform/Error.h"

#include <QDateTime>
#include <QtEndian>

#include <cstring>

namespace platform::tablesource {
namespace {

// Milliseconds in a day; a time of day at or above this is refused.
constexpr int kMsPerDay = 86400000;

// Every read is checked against what is left, so a stream cut anywhere or lying about a length
// gives the caller's error and never a read outside the bytes.
class Parser {
public:
    // Keeps references to the stream and the message, so both must outlive the Parser.
    Parser(const QByteArray& s, const QString& unreadable) : m_s(s), m_unreadable(unreadable) {}

    [[noreturn]] void fail() const { throw platform::Error(m_unreadable); }

    bool atEnd() const { return m_at >= m_s.size(); }

    char tag() {
        need(1);
        return m_s.at(m_at++);
    }

    quint32 u32() {
        need(4);
        const quint32 v = qFromLittleEndian<quint32>(m_s.constData() + m_at);
        m_at += 4;
        return v;
    }

    qint64 i64() {
        need(8);
        const qint64 v = qFromLittleEndian<qint64>(m_s.constData() + m_at);
        m_at += 8;
        return v;
    }

    double f64() {
        const qint64 bits = i64();
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // The length is checked against the bytes left before any copy, so a length of 4 with two
    // bytes left fails rather than reading past the end.
    QByteArray bytes() {
        const quint32 n = u32();
        need(n);
        const QByteArray out = m_s.mid(m_at, n);
        m_at += n;
        return out;
    }

    QString text() { return QString::fromUtf8(bytes()); }

    // The count is capped at kMaxStreamNames before the loop, and each name still checks its own
    // length.
    QStringList names() {
        const quint32 n = u32();
        if (n > kMaxStreamNames)
            fail();
        QStringList out;
        for (quint32 i = 0; i < n; ++i)
            out << text();
        return out;
    }

    // The tag sets what follows: 'N' nothing, 'S' a text, 'I' and 'D' eight bytes, 'B' one byte
    // that must be 0 or 1, 'T' a Julian day and milliseconds, 'd' a day, 't' milliseconds, 'Y' raw
    // bytes. Any other tag fails.
    QVariant value() {
        switch (tag()) {
        case 'N':
            return {};
        case 'S':
            return text();
        case 'I':
            return i64();
        case 'D':
            return f64();
        case 'B': {
            need(1);
            const char b = m_s.at(m_at++);
            if (b != 0 && b != 1)
                fail();
            return b == 1;
        }
        case 'T': {
            // Example: 12:00 on a day travels as that day's Julian number and 43200000
            // milliseconds.
            const qint64 day = i64();
            const quint32 ms = u32();
            const QDate date = QDate::fromJulianDay(day);
            if (!date.isValid() || ms >= quint32(kMsPerDay))
                fail();
            // A day far outside what a moment can hold; the reader writes none (it gives nulls for
            // moments that are not valid).
            const QDateTime at(date, QTime::fromMSecsSinceStartOfDay(int(ms)));
            if (!at.isValid())
                fail();
            return at;
        }
        case 'd': {
            const QDate date = QDate::fromJulianDay(i64());
            if (!date.isValid())
                fail();
            return date;
        }
        case 't': {
            const quint32 ms = u32();
            if (ms >= quint32(kMsPerDay))
                fail();
            return QTime::fromMSecsSinceStartOfDay(int(ms));
        }
        case 'Y':
            return bytes();
        default:
            fail();
        }
    }

    // The end of a stream: 'E' with nothing after it, or the reader's error.
    void finish(char t) {
        // An 'X' must carry a non-empty message and be the last item; its text becomes the thrown
        // error, just as the reader wrote it.
        if (t == 'X') {
            const QString message = text();
            if (!atEnd() || message.isEmpty())
                fail();
            throw platform::Error(message);
        }
        if (t != 'E' || !atEnd())
            fail();
    }

private:
    // Written as n > size - at, so that at + n is never computed and cannot overflow; a negative n
    // fails too.
    void need(qsizetype n) const {
        if (n < 0 || n > m_s.size() - m_at)
            fail();
    }

    const QByteArray& m_s;
    const QString& m_unreadable;
    qsizetype m_at = 0;
};

} // namespace

// Expects 'L', then the names, then 'E' at the very end.
QStringList parseTableNames(const QByteArray& stream, const QString& unreadable) {
    if (stream.size() > kMaxStreamBytes)
        throw platform::Error(unreadable);
    Parser p(stream, unreadable);
    const char t = p.tag();
    if (t != 'L') {
        p.finish(t); // only an error may stand in its place
        // Reached when finish accepted a lone 'E': a stream of just "E" has no names and is
        // refused.
        p.fail();
    }
    const QStringList names = p.names();
    p.finish(p.tag());
    return names;
}

namespace {

// The columns (after their 'C') and the rows of a table; gives the tag that ends them.
char readTable(Parser& p, StreamedTable& table, qsizetype& cells, qsizetype maxCells) {
    // Each row costs max(width, 1) against maxCells, so rows with no columns still count. `cells`
    // is the caller's counter, which parseTables shares across every table, so the limit covers
    // the whole stream.
    table.columns = p.names();
    const qsizetype width = table.columns.size();
    char t = p.tag();
    for (; t == 'R'; t = p.tag()) {
        cells += qMax<qsizetype>(width, 1);
        if (cells > maxCells)
            p.fail();
        QVariantList row;
        row.reserve(width);
        for (qsizetype c = 0; c < width; ++c)
            row << p.value();
        table.rows << row;
    }
    return t;
}

} // namespace

// A single table: 'C', its columns and rows, then 'E' at the end; an 'X' in place of 'C' throws
// the reader's message.
StreamedTable parseTable(const QByteArray& stream, const QString& unreadable, qsizetype maxCells) {
    if (stream.size() > kMaxStreamBytes)
        throw platform::Error(unreadable);
    Parser p(stream, unreadable);
    StreamedTable table;
    const char t = p.tag();
    if (t != 'C') {
        p.finish(t);
        p.fail();
    }
    qsizetype cells = 0;
    p.finish(readTable(p, table, cells, maxCells));
    return table;
}

// Expects 'W' and a part count; then, per part, its name and either 'X' with a non-empty message
// or 'C', a table and its 'E'; one final 'E' ends the stream. A part's error is kept in the part,
// while an 'X' at the stream's start throws.
QList<StreamedPart> parseTables(const QByteArray& stream, const QString& unreadable, qsizetype maxCells) {
    if (stream.size() > kMaxStreamBytes)
        throw platform::Error(unreadable);
    Parser p(stream, unreadable);
    const char t = p.tag();
    if (t != 'W') {
        p.finish(t);
        p.fail();
    }
    const quint32 count = p.u32();
    if (count > kMaxStreamNames)
        p.fail();
    QList<StreamedPart> parts;
    qsizetype cells = 0;
    for (quint32 i = 0; i < count; ++i) {
        StreamedPart part;
        part.name = p.text();
        const char kind = p.tag();
        if (kind == 'X') {
            part.error = p.text();
            if (part.error.isEmpty())
                p.fail();
        } else if (kind != 'C' || readTable(p, part.table, cells, maxCells) != 'E') {
            p.fail();
        }
        parts << part;
    }
    p.finish(p.tag());
    return parts;
}

// After the first failed write, m_ok stays false and later writes are skipped, so callers check
// ok() rather than each write.
void TableStreamWriter::bytes(const char* data, qsizetype size) {
    if (m_ok && size > 0 && std::fwrite(data, 1, size_t(size), m_out) != size_t(size))
        m_ok = false;
}

void TableStreamWriter::u32(quint32 v) {
    char b[4];
    qToLittleEndian(v, b);
    bytes(b, 4);
}

void TableStreamWriter::string(const QByteArray& s) {
    u32(quint32(s.size()));
    bytes(s.constData(), s.size());
}

void TableStreamWriter::names(char tag, const QStringList& names) {
    bytes(&tag, 1);
    u32(quint32(names.size()));
    for (const QString& n : names)
        string(n.toUtf8());
}

void TableStreamWriter::tableNames(const QStringList& names) {
    this->names('L', names);
}

void TableStreamWriter::columns(const QStringList& names) {
    this->names('C', names);
}

namespace {

// A null, and a date, time or moment that is not valid: each is written as a null.
bool travelsAsNull(const QVariant& v) {
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    default:
        return false;
    }
}

} // namespace

void TableStreamWriter::row(const QVariantList& values) {
    bytes("R", 1);
    for (const QVariant& v : values) {
        char b[8];
        // The tag follows the QVariant's type: qint64 and int as 'I', double and float as 'D', and
        // any type not listed here as 'Y' with its toByteArray bytes.
        switch (travelsAsNull(v) ? QMetaType::UnknownType : v.typeId()) {
        case QMetaType::QString:
            bytes("S", 1);
            string(v.toString().toUtf8());
            break;
        case QMetaType::LongLong:
        case QMetaType::Int:
            bytes("I", 1);
            qToLittleEndian(v.toLongLong(), b);
            bytes(b, 8);
            break;
        case QMetaType::Double:
        case QMetaType::Float: {
            bytes("D", 1);
            const double d = v.toDouble();
            qint64 bits = 0;
            std::memcpy(&bits, &d, sizeof bits);
            qToLittleEndian(bits, b);
            bytes(b, 8);
            break;
        }
        case QMetaType::Bool:
            bytes("B", 1);
            bytes(v.toBool() ? "\1" : "\0", 1);
            break;
        case QMetaType::QDateTime: {
            const QDateTime at = v.toDateTime();
            bytes("T", 1);
            // A moment travels as its date's Julian day in eight bytes and its milliseconds since
            // midnight; no time zone is written.
            qToLittleEndian(at.date().toJulianDay(), b);
            bytes(b, 8);
            u32(quint32(at.time().msecsSinceStartOfDay()));
            break;
        }
        case QMetaType::QDate:
            bytes("d", 1);
            qToLittleEndian(v.toDate().toJulianDay(), b);
            bytes(b, 8);
            break;
        case QMetaType::QTime:
            bytes("t", 1);
            u32(quint32(v.toTime().msecsSinceStartOfDay()));
            break;
        case QMetaType::UnknownType:
            bytes("N", 1);
            break;
        default:
            bytes("Y", 1);
            string(v.toByteArray());
            break;
        }
    }
}

// Flushes the FILE so the whole stream reaches the pipe; a failed flush marks the writer as not
// ok.
void TableStreamWriter::end() {
    bytes("E", 1);
    if (m_ok && std::fflush(m_out) != 0)
        m_ok = false;
}

void TableStreamWriter::tablesStart(quint32 count) {
    bytes("W", 1);
    u32(count);
}

void TableStreamWriter::part(const QString& name) {
    string(name.toUtf8());
}

// Closes one part of a 'W' stream; end() still has to close the stream as a whole.
void TableStreamWriter::partEnd() {
    bytes("E", 1);
}

void TableStreamWriter::partError(const QString& message) {
    bytes("X", 1);
    string(message.toUtf8());
}

// Unlike partError, this flushes at once, as this error takes the place of the whole stream.
void TableStreamWriter::error(const QString& message) {
    bytes("X", 1);
    string(message.toUtf8());
    if (m_ok && std::fflush(m_out) != 0)
        m_ok = false;
}

} // namespace platform::tablesource
