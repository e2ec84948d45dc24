/*
 * Wraps the platform PBKDF2 verifier routines, using base64 and this module's salt and hash sizes.
 */
#include "data/common/SifreHash.h"

#include "platform/crypto/Pbkdf2.h"

namespace sifrehash {

namespace crypto = platform::crypto;

QString hashPassword(const QString& password, int iterations) {
    return crypto::makeVerifier(password, iterations, crypto::Encoding::Base64, kSaltBytes, kHashBytes);
}

bool verifyPassword(const QString& password, const QString& stored) {
    crypto::Verifier verifier;
    // The && stops a malformed text before matches is called, so that text gives false without any
    // comparison.
    return crypto::readVerifier(stored, crypto::Encoding::Base64, verifier) == crypto::ReadResult::Ok &&
           crypto::matches(password, verifier);
}

bool isPasswordHash(const QString& stored) {
    crypto::Verifier verifier;
    return crypto::readVerifier(stored, crypto::Encoding::Base64, verifier) == crypto::ReadResult::Ok;
}

} // namespace sifrehash
