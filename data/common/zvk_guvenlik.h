#pragma once
// Base64 texts and the program's own reversible text scrambler. The scrambler only obscures
// stored settings (database passwords in the settings files); it is not encryption.

#include <QByteArray>
#include <QString>

// Base64 (RFC 4648 alphabet, "=" padding) of the text's UTF-8 bytes, with CR LF between lines of
// 76 characters.
QString fnk_Base64EncodeUTF8(const QString& text);
// Base64 decoded, line breaks and other blanks ignored, the bytes read as UTF-8. Text that is not
// Base64 (characters outside the alphabet, misplaced padding, a length that no bytes give) gives
// "", so a caller that must tell an empty reply from a broken one uses base64TryDecode.
QString fnk_Base64DecodeUTF8(const QString& text);
// The checked decoder: false, and `out` untouched, when the text is not Base64.
bool base64TryDecode(const QString& text, QByteArray& out);
// The first `count` bytes (all when negative) as Base64 with the same 76-character lines.
QByteArray fnk_Base64EncodeBytes(const QByteArray& bytes, qsizetype count = -1);

// The scrambler's start key and its two multiply-and-add constants.
struct ScrambleKey {
    quint16 key = 0;
    quint16 c1 = 0;
    quint16 c2 = 0;
};
// The program's scrambler values: from the installation settings (KaristirmaAnahtari,
// KaristirmaSabit1, KaristirmaSabit2), else the built-in ones. The same in every call.
ScrambleKey scrambleKey();

// Byte level: running-key mask, then 3-byte little-endian groups packed into Base64-alphabet
// characters without padding (1 byte -> 2 characters, 2 -> 3, 3 -> 4).
QByteArray scrambleEncodeBytes(const QByteArray& bytes, const ScrambleKey& key);
// False for text that no scrambled bytes give (a foreign character, a lone last character,
// bits left over in a short group).
bool scrambleDecodeBytes(const QByteArray& text, const ScrambleKey& key, QByteArray& out);

// Text level, with `key` as the start key and the program's constants: the text's UTF-8 bytes
// scrambled, and back. A text that does not unscramble gives "" (scrambleTryDecode tells).
QString fnk_ScrambleEncode(const QString& text, quint16 key);
QString fnk_ScrambleDecode(const QString& text, quint16 key);
bool scrambleTryDecode(const QString& text, quint16 key, QString& out);
