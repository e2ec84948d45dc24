#include "platform/sheet/BiffFormulas.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace platform::sheet::biff {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFA; // this and above: no further sector

quint16 u16(const QByteArray& b, qsizetype at) {
    return at >= 0 && at + 2 <= b.size() ? qFromLittleEndian<quint16>(b.constData() + at) : 0;
}
quint32 u32(const QByteArray& b, qsizetype at) {
    return at >= 0 && at + 4 <= b.size() ? qFromLittleEndian<quint32>(b.constData() + at) : 0;
}

// The compound file's streams, read sector chain by sector chain. Every index is checked, and a
// chain longer than the file has sectors is cut, so a crafted file cannot loop or read outside.
class CompoundFile {
public:
    explicit CompoundFile(const QByteArray& file) : m_file(file) {
        static const char kMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
        if (file.size() < 512 || std::memcmp(file.constData(), kMagic, 8) != 0)
            return;
        const quint16 shift = u16(file, 30);
        const quint16 miniShift = u16(file, 32);
        if (shift < 7 || shift > 16 || miniShift > shift)
            return;
        m_sectorSize = 1u << shift;
        m_miniSectorSize = 1u << miniShift;
        m_miniCutoff = u32(file, 56);
        readFat();
        m_directory = chain(u32(file, 48));
        m_miniFat = chain(u32(file, 60));
        if (m_directory.size() >= 128)
            m_miniStream = chain(u32(m_directory, 116)); // the root entry holds the mini stream
        m_ok = !m_fat.isEmpty();
    }

    // The named stream of the root storage; empty when there is none.
    QByteArray stream(const QString& name) const {
        if (!m_ok)
            return {};
        for (qsizetype at = 0; at + 128 <= m_directory.size(); at += 128) {
            const quint16 nameBytes = u16(m_directory, at + 64);
            if (m_directory.at(at + 66) != 2 || nameBytes < 2 || nameBytes > 64)
                continue;
            const QString entry = QString::fromUtf16(
                reinterpret_cast<const char16_t*>(m_directory.constData() + at), nameBytes / 2 - 1);
            if (entry.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 start = u32(m_directory, at + 116);
            const quint32 size = u32(m_directory, at + 120);
            const QByteArray data = size < m_miniCutoff ? miniChain(start) : chain(start);
            return data.left(size);
        }
        return {};
    }

private:
    qsizetype sectorCount() const { return (m_file.size() - 512) / m_sectorSize; }

    QByteArray sector(quint32 index) const {
        const qsizetype at = 512 + qsizetype(index) * m_sectorSize;
        return at + m_sectorSize <= m_file.size() ? m_file.mid(at, m_sectorSize) : QByteArray();
    }

    void readFat() {
        QList<quint32> fatSectors;
        for (int i = 0; i < 109; ++i) {
            const quint32 s = u32(m_file, 76 + 4 * i);
            if (s < kEndOfChain)
                fatSectors.append(s);
        }
        // Further FAT sector ids in the DIFAT chain: each sector's last entry names the next one.
        quint32 difat = u32(m_file, 68);
        for (qsizetype guard = 0; difat < kEndOfChain && guard < sectorCount(); ++guard) {
            const QByteArray s = sector(difat);
            if (s.isEmpty())
                break;
            const qsizetype entries = m_sectorSize / 4 - 1;
            for (qsizetype i = 0; i < entries; ++i)
                if (const quint32 id = u32(s, 4 * i); id < kEndOfChain)
                    fatSectors.append(id);
            difat = u32(s, 4 * entries);
        }
        for (quint32 id : fatSectors) {
            const QByteArray s = sector(id);
            for (qsizetype i = 0; i + 4 <= s.size(); i += 4)
                m_fat.append(u32(s, i));
        }
    }

    QByteArray chain(quint32 start) const {
        QByteArray out;
        for (qsizetype guard = 0;
             start < kEndOfChain && start < quint32(m_fat.size()) && guard < sectorCount(); ++guard) {
            const QByteArray s = sector(start);
            if (s.isEmpty())
                break;
            out += s;
            start = m_fat.at(start);
        }
        return out;
    }

    QByteArray miniChain(quint32 start) const {
        QByteArray out;
        const qsizetype entries = m_miniFat.size() / 4;
        for (qsizetype guard = 0; start < kEndOfChain && start < entries && guard <= entries; ++guard) {
            const qsizetype at = qsizetype(start) * m_miniSectorSize;
            if (at + m_miniSectorSize > m_miniStream.size())
                break;
            out += m_miniStream.mid(at, m_miniSectorSize);
            start = u32(m_miniFat, 4 * qsizetype(start));
        }
        return out;
    }

    const QByteArray& m_file;
    bool m_ok = false;
    quint32 m_sectorSize = 512;
    quint32 m_miniSectorSize = 64;
    quint32 m_miniCutoff = 4096;
    QList<quint32> m_fat;
    QByteArray m_directory;
    QByteArray m_miniFat;
    QByteArray m_miniStream;
};

// A BIFF8 string body: 8-bit (compressed) or UTF-16 characters after the flags byte, with the
// rich-text run count and the extension size skipped when the flags announce them.
QString biffText(const QByteArray& b, qsizetype at, int chars, quint8 flags) {
    if (flags & 0x08)
        at += 2;
    if (flags & 0x04)
        at += 4;
    if (flags & 0x01) {
        const int n = int(qMin<qsizetype>(chars, (b.size() - at) / 2));
        return n > 0 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(b.constData() + at), n)
                     : QString();
    }
    const int n = int(qMin<qsizetype>(chars, b.size() - at));
    return n > 0 ? QString::fromLatin1(b.constData() + at, n) : QString();
}

struct Record {
    quint16 type = 0;
    QByteArray body;
};

Record recordAt(const QByteArray& s, qsizetype at) {
    const quint16 length = u16(s, at + 2);
    if (at + 4 + length > s.size())
        return {};
    return {u16(s, at), s.mid(at + 4, length)};
}

// The shared-string table's body and its CONTINUE records, read as one run of bytes that knows
// where each record starts: a string's characters that go on in the next record start there with
// a flags byte of their own, which says whether they are 8- or 16-bit.
class SharedStrings {
public:
    void add(const QByteArray& body) {
        m_starts.append(m_bytes.size());
        m_bytes += body;
    }

    // The strings holding a NUL, by their index; FreeXL gives them cut short at it.
    QHash<quint32, QString> withNul() {
        QHash<quint32, QString> out;
        m_at = 8; // total and unique counts
        const quint32 count = u32(m_bytes, 4);
        for (quint32 i = 0; i < count && m_at + 3 <= m_bytes.size(); ++i) {
            const quint16 chars = u16(m_bytes, m_at);
            quint8 flags = quint8(m_bytes.at(m_at + 2));
            m_at += 3;
            const quint16 runs = (flags & 0x08) ? u16(m_bytes, m_at) : 0;
            m_at += (flags & 0x08) ? 2 : 0;
            const quint32 extension = (flags & 0x04) ? u32(m_bytes, m_at) : 0;
            m_at += (flags & 0x04) ? 4 : 0;
            QString text;
            for (int c = 0; c < chars && m_at < m_bytes.size(); ++c) {
                if (isRecordStart(m_at)) {
                    flags = quint8(m_bytes.at(m_at));
                    ++m_at;
                }
                if (flags & 0x01) {
                    text.append(QChar(u16(m_bytes, m_at)));
                    m_at += 2;
                } else if (m_at < m_bytes.size()) {
                    text.append(QChar(quint8(m_bytes.at(m_at))));
                    m_at += 1;
                }
            }
            m_at += qsizetype(runs) * 4 + qsizetype(extension);
            if (text.contains(QChar(0)))
                out.insert(i, text);
        }
        return out;
    }

private:
    bool isRecordStart(qsizetype at) const {
        return std::binary_search(m_starts.cbegin(), m_starts.cend(), at);
    }

    QByteArray m_bytes;
    QList<qsizetype> m_starts;
    qsizetype m_at = 0;
};

QHash<quint64, Cell> sheetFormulas(const QByteArray& s, qsizetype at,
                                   const QHash<quint32, QString>& nulTexts) {
    QHash<quint64, Cell> out;
    quint64 pending = 0;
    bool waitingForString = false;
    while (at + 4 <= s.size()) {
        const Record r = recordAt(s, at);
        at += 4 + u16(s, at + 2);
        if (r.type == 0x000A || r.type == 0) // EOF of the sheet, or a damaged record
            break;
        if (r.type == 0x0006 && r.body.size() >= 14) { // FORMULA
            const quint64 key = cellKey(u16(r.body, 0), u16(r.body, 2));
            waitingForString = false;
            Cell c;
            if (u16(r.body, 12) != 0xFFFF) {
                c.type = CellType::Number;
                c.number = qFromLittleEndian<double>(r.body.constData() + 6);
            } else {
                switch (quint8(r.body.at(6))) {
                case 0: // the text follows in a STRING record
                    pending = key;
                    waitingForString = true;
                    continue;
                case 1:
                    c.type = CellType::Boolean;
                    c.number = r.body.at(8) != 0 ? 1.0 : 0.0;
                    break;
                case 3:
                    c.type = CellType::Text;
                    break;
                default: // an error value reads as an empty cell
                    break;
                }
            }
            out.insert(key, c);
        } else if (r.type == 0x00FD && r.body.size() >= 10) { // LABELSST
            const auto it = nulTexts.constFind(u32(r.body, 6));
            if (it != nulTexts.constEnd())
                out.insert(cellKey(u16(r.body, 0), u16(r.body, 2)), Cell{CellType::Text, 0.0, *it, {}});
        } else if (r.type == 0x0204 && r.body.size() >= 9) { // LABEL (a text in the cell itself)
            const QString text = biffText(r.body, 9, u16(r.body, 6), quint8(r.body.at(8)) & 0x01);
            if (text.contains(QChar(0)))
                out.insert(cellKey(u16(r.body, 0), u16(r.body, 2)), Cell{CellType::Text, 0.0, text, {}});
        } else if (r.type == 0x0207 && waitingForString && r.body.size() >= 3) { // STRING
            Cell c;
            c.type = CellType::Text;
            c.text = biffText(r.body, 3, u16(r.body, 0), quint8(r.body.at(2)));
            out.insert(pending, c);
            waitingForString = false;
        }
    }
    return out;
}

} // namespace

FormulaResults readFormulaResults(const QByteArray& file) {
    const CompoundFile cf(file);
    QByteArray s = cf.stream(QStringLiteral("Workbook"));
    if (s.isEmpty())
        return {};
    FormulaResults out;
    // The workbook globals name every sheet and where its records start, and hold the shared strings.
    QList<QPair<QString, quint32>> sheets;
    SharedStrings strings;
    bool inStrings = false;
    qsizetype at = 0;
    while (at + 4 <= s.size()) {
        const Record r = recordAt(s, at);
        at += 4 + u16(s, at + 2);
        if (r.type == 0x000A || r.type == 0)
            break;
        if (r.type == 0x00FC) { // SST
            strings.add(r.body);
            inStrings = true;
            continue;
        }
        if (r.type == 0x003C && inStrings) { // its CONTINUE records
            strings.add(r.body);
            continue;
        }
        inStrings = false;
        if (r.type != 0x0085 || r.body.size() < 8 || r.body.at(5) != 0) // BOUNDSHEET of a worksheet
            continue;
        const QString name = biffText(r.body, 8, quint8(r.body.at(6)), quint8(r.body.at(7)) & 0x01);
        sheets.append({name, u32(r.body, 0)});
    }
    const QHash<quint32, QString> nulTexts = strings.withNul();
    for (const auto& [name, start] : sheets)
        out.insert(name, sheetFormulas(s, start, nulTexts));
    return out;
}

} // namespace platform::sheet::biff
