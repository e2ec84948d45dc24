#pragma once
// The one PBKDF2-SHA256 routine behind every stored password verifier, kept as self-describing text
//   "pbkdf2-sha256$<iterations>$<salt>$<hash>"
// The database file writes salt and hash in hex, the user rows in base64; each caller names its
// encoding, so files and rows written before still verify. The password itself is never stored,
// logged or kept longer than the call needs it.

#include <QByteArray>
#include <QString>

namespace platform::crypto {

enum class Encoding { Hex, Base64 };

// Verifiers come from files and rows anyone may have written: a huge count would stall every open
// (the event log opens its file for each entry). Over three times the count new user rows get.
inline constexpr int kMaxIterations = 2000000;

struct Verifier {
    int iterations = 0;
    QByteArray salt;
    QByteArray hash;
};

enum class ReadResult { Ok, Malformed, TooManyIterations };

// A new verifier with a fresh random salt. Throws platform::Error with a Turkish text when the
// count is outside 1 to kMaxIterations or the system cannot give random bytes.
QString makeVerifier(const QString& password, int iterations, Encoding encoding, int saltBytes,
                     int hashBytes);

// Splits a stored verifier; salt of 8 to 64 bytes, hash of 16 to 64 bytes.
ReadResult readVerifier(const QString& text, Encoding encoding, Verifier& out);

// True when the password derives the verifier's hash (compared in constant time).
bool matches(const QString& password, const Verifier& verifier);

// The error text for a count beyond kMaxIterations.
QString tooManyIterationsText(const QString& text);

} // namespace platform::crypto
