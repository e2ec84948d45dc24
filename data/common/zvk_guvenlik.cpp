/*
 * Provides two text encodings. The first is standard base64 of UTF-8, broken into 76-character
 * lines with CRLF. The second is a scrambler that masks bytes with a running 16-bit key and writes
 * them in its own unpadded base64-like form. The scrambler's key and two constants are read from
 * the installation settings on every call, with built-in fallbacks, and the public routines
 * replace only the key with the caller's. Both decoders check their input strictly and report
 * failure instead of returning partial bytes.
 */
#include "data/common/zvk_guvenlik.h"

#include "data/common/KurulumAyar.h"

#include <QtDebug>

#include <algorithm>

namespace {

constexpr qsizetype kLineLength = 76;
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Built-in scrambler values for installations that set none. Any fixed values serve; changing
// them makes earlier scrambled settings unreadable.
constexpr quint16 kDefaultKey = 47851;
constexpr quint16 kDefaultC1 = 52845;
constexpr quint16 kDefaultC2 = 22719;

QByteArray breakLines(const QByteArray& base64) {
    // Example: 100 characters become 76, then CRLF, then the other 24; no break follows the last
    // line.
    if (base64.size() <= kLineLength)
        return base64;
    QByteArray out;
    // Two extra bytes are reserved per full line for the CRLF.
    out.reserve(base64.size() + base64.size() / kLineLength * 2);
    for (qsizetype i = 0; i < base64.size(); i += kLineLength) {
        if (i > 0)
            out += "\r\n";
        out += base64.mid(i, kLineLength);
    }
    return out;
}

int alphabetIndex(char c) {
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    // '=' is not in the alphabet, so padding must be removed before this check.
    return -1;
}

quint16 settingValue(const char* name, quint16 fallback) {
    const QString text = kurulum::value(name).trimmed();
    // An unset value falls back silently; only a value that is set but invalid logs a warning.
    if (text.isEmpty())
        return fallback;
    bool ok = false;
    const uint v = text.toUInt(&ok);
    if (!ok || v > 0xFFFF) {
        qWarning("Installation setting %s is not a number from 0 to 65535; the built-in value is used", name);
        return fallback;
    }
    return static_cast<quint16>(v);
}

void mask(QByteArray& bytes, const ScrambleKey& k, bool scrambling) {
    quint16 state = k.key;
    for (char& ch : bytes) {
        const quint8 in = static_cast<quint8>(ch);
        // Each byte is XORed with the high byte of the state; for example, a state of 0x1200 turns
        // 0x41 into 0x53.
        const quint8 out = in ^ static_cast<quint8>(state >> 8);
        // The key follows the scrambled byte: the output when scrambling, the input when not.
        const quint8 scrambled = scrambling ? out : in;
        // Encoding feeds the output byte and decoding feeds the input byte, and both are the
        // scrambled byte. So both sides advance the state through the same values, which lets
        // unmasking restore the bytes. The sum and product are taken in 32 bits and then cut to
        // 16.
        state = static_cast<quint16>((quint32(scrambled) + state) * quint32(k.c1) + k.c2); // mod 2^16
        ch = static_cast<char>(out);
    }
}

} // namespace

QString fnk_Base64EncodeUTF8(const QString& text) {
    return QString::fromLatin1(breakLines(text.toUtf8().toBase64()));
}

bool base64TryDecode(const QString& text, QByteArray& out) {
    QByteArray data;
    data.reserve(text.size());
    for (const QChar c : text) {
        // Skipping whitespace lets the line-broken output of breakLines decode.
        if (c.isSpace())
            continue; // line breaks of any style
        if (c.unicode() > 0x7F)
            return false;
        data += static_cast<char>(c.unicode());
    }
    qsizetype padding = 0;
    // At most two trailing '=' count as padding; a third stays in the body and fails the alphabet
    // check.
    while (padding < 2 && data.size() > padding && data.at(data.size() - 1 - padding) == '=')
        ++padding;
    const qsizetype body = data.size() - padding;
    for (qsizetype i = 0; i < body; ++i) {
        if (alphabetIndex(data.at(i)) < 0)
            return false;
    }
    // A body of 4k+1 characters cannot hold whole bytes, and padded text must have a length that
    // is a multiple of 4. So "QQ==" passes, "QQ=" fails, and the unpadded "QQ" passes.
    if (body % 4 == 1 || (padding > 0 && data.size() % 4 != 0))
        return false;
    out = QByteArray::fromBase64(data);
    return true;
}

QString fnk_Base64DecodeUTF8(const QString& text) {
    QByteArray bytes;
    if (!base64TryDecode(text, bytes))
        return {};
    return QString::fromUtf8(bytes);
}

QByteArray fnk_Base64EncodeBytes(const QByteArray& bytes, qsizetype count) {
    // A negative count means the whole array; a count larger than the array is cut back by left().
    const QByteArray part = count < 0 ? bytes : bytes.left(count);
    return breakLines(part.toBase64());
}

ScrambleKey scrambleKey() {
    ScrambleKey k;
    k.key = settingValue(kurulum::KaristirmaAnahtari, kDefaultKey);
    k.c1 = settingValue(kurulum::KaristirmaSabit1, kDefaultC1);
    k.c2 = settingValue(kurulum::KaristirmaSabit2, kDefaultC2);
    return k;
}

QByteArray scrambleEncodeBytes(const QByteArray& bytes, const ScrambleKey& key) {
    QByteArray masked = bytes;
    mask(masked, key, true);
    QByteArray out;
    // This is the upper bound: four characters for each started group of three bytes.
    out.reserve((masked.size() + 2) / 3 * 4);
    for (qsizetype i = 0; i < masked.size(); i += 3) {
        const qsizetype n = std::min<qsizetype>(3, masked.size() - i);
        quint32 group = 0;
        for (qsizetype j = 0; j < n; ++j)
            group |= quint32(quint8(masked.at(i + j))) << (8 * j);
        for (qsizetype c = 0; c < n + 1; ++c)
            out += kAlphabet[(group >> (6 * c)) & 0x3F];
    }
    return out;
}

bool scrambleDecodeBytes(const QByteArray& text, const ScrambleKey& key, QByteArray& out) {
    // A lone character in the last group carries only six bits, which is less than one byte.
    if (text.size() % 4 == 1)
        return false;
    QByteArray bytes;
    bytes.reserve(text.size() / 4 * 3 + 2);
    for (qsizetype i = 0; i < text.size(); i += 4) {
        const qsizetype chars = std::min<qsizetype>(4, text.size() - i);
        quint32 group = 0;
        for (qsizetype c = 0; c < chars; ++c) {
            const int v = alphabetIndex(text.at(i + c));
            if (v < 0)
                return false;
            group |= quint32(v) << (6 * c);
        }
        const qsizetype n = chars - 1;
        // Example: two characters give 12 bits, but one byte uses only 8. The top 4 bits must be
        // zero, so each byte string has exactly one accepted text.
        if (group >> (8 * n))
            return false; // bits that no byte of a short group sets
        for (qsizetype j = 0; j < n; ++j)
            bytes += static_cast<char>((group >> (8 * j)) & 0xFF);
    }
    // Unmasking happens only after the whole text has decoded, and out is left untouched on
    // failure.
    mask(bytes, key, false);
    out = bytes;
    return true;
}

QString fnk_ScrambleEncode(const QString& text, quint16 key) {
    ScrambleKey k = scrambleKey();
    // The constants come from the settings; only the key is replaced by the caller's.
    k.key = key;
    return QString::fromLatin1(scrambleEncodeBytes(text.toUtf8(), k));
}

bool scrambleTryDecode(const QString& text, quint16 key, QString& out) {
    for (const QChar c : text) {
        // This check runs before toLatin1, which would otherwise change such characters into other
        // bytes.
        if (c.unicode() > 0x7F)
            return false;
    }
    ScrambleKey k = scrambleKey();
    k.key = key;
    QByteArray bytes;
    if (!scrambleDecodeBytes(text.toLatin1(), k, bytes))
        return false;
    out = QString::fromUtf8(bytes);
    return true;
}

QString fnk_ScrambleDecode(const QString& text, quint16 key) {
    QString out;
    // A failure and an empty scrambled text both give an empty string; scrambleTryDecode tells the
    // two apart.
    return scrambleTryDecode(text, key, out) ? out : QString();
}
