// Base64 and the settings scrambler on any text: decoding never crashes, whatever decodes encodes
// back to a text that decodes to the same bytes, and any bytes scrambled with any key unscramble to
// themselves.

#include "data/common/zvk_guvenlik.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Reader in(data, size);
    ScrambleKey key;
    key.key = in.raw<quint16>();
    key.c1 = in.raw<quint16>();
    key.c2 = in.raw<quint16>();
    const QByteArray input = in.rest();
    const QString text = QString::fromLatin1(input);

    // Base64 of the input as a text, and of the input as bytes.
    QByteArray decoded;
    if (base64TryDecode(text, decoded)) {
        QByteArray again;
        fuzz::require(base64TryDecode(QString::fromLatin1(fnk_Base64EncodeBytes(decoded)), again) &&
                          again == decoded,
                      "re-encoded Base64 decodes to other bytes");
    }
    fnk_Base64DecodeUTF8(text);
    QByteArray back;
    fuzz::require(base64TryDecode(QString::fromLatin1(fnk_Base64EncodeBytes(input)), back) && back == input,
                  "Base64 of bytes decodes to other bytes");
    const QString utf8Text = QString::fromUtf8(input);
    fuzz::require(fnk_Base64DecodeUTF8(fnk_Base64EncodeUTF8(utf8Text)) == utf8Text,
                  "Base64 of a text decodes to another text");

    // The scrambler both ways.
    QByteArray unscrambled;
    if (scrambleDecodeBytes(input, key, unscrambled)) {
        QByteArray again;
        fuzz::require(scrambleDecodeBytes(scrambleEncodeBytes(unscrambled, key), key, again) &&
                          again == unscrambled,
                      "re-scrambled bytes unscramble to other bytes");
    }
    QByteArray plain;
    fuzz::require(scrambleDecodeBytes(scrambleEncodeBytes(input, key), key, plain) && plain == input,
                  "scrambled bytes unscramble to other bytes");
    QString out;
    if (scrambleTryDecode(utf8Text, key.key, out))
        fnk_ScrambleEncode(out, key.key);
    return 0;
}
