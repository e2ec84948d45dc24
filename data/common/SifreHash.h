#pragma once
// The stored form of every user password: a salted PBKDF2-SHA256 verifier kept as text,
//   "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".
// The password itself is never stored, logged or kept longer than the call needs it.

#include <QString>

namespace sifrehash {

// Iterations for new verifiers (the current OWASP figure for PBKDF2-SHA256). Stored verifiers
// carry their own count, so raising this later keeps old rows valid.
inline constexpr int kDefaultIterations = 600000;
inline constexpr int kSaltBytes = 16;
inline constexpr int kHashBytes = 32;

// A new verifier with a fresh random salt. Throws platform::Error when the system cannot give
// random bytes or the iteration count is out of range (1 to platform::crypto::kMaxIterations).
QString hashPassword(const QString& password, int iterations = kDefaultIterations);

// True when `stored` is a verifier of this form and the password matches it (constant-time
// compare). A malformed verifier, one asking more iterations than the bound, or a plain text that
// is not a verifier, gives false.
bool verifyPassword(const QString& password, const QString& stored);

// True when the text has the verifier form (rows written before hashing hold the password itself).
bool isPasswordHash(const QString& stored);

} // namespace sifrehash
