#pragma once
// The stored form of the passwords the program keeps (the outgoing mail's MAILAYAR.STRSIFRE, the
// company card's e-invoice and web-account passwords): "{AES1}" followed by the
// Base64 of a 12-byte nonce, the AES-256-GCM cipher text and its 16-byte tag. The key is the SHA-256
// of the installation setting PostaSifreAnahtari; when the installation has none, a random one is
// made once and written there, so no key is ever built into the program. Rows written before the
// password was protected hold it in plain text and are read as they stand.

#include <QString>

#include <optional>

namespace kayitlisifre {

inline constexpr const char* kMarker = "{AES1}";
// The column is VARCHAR(225); a longer stored form would be cut and could never be opened again.
inline constexpr int kStoredMaxLength = 225;

// The installation key (made and stored when missing). Throws platform::Error with a Turkish
// text when the system gives no random bytes or the installation settings cannot be written.
QByteArray installationKey();

// The text to store: "" for an empty password, else the protected form. Throws platform::Error
// with a Turkish text when it cannot be protected or does not fit the column.
QString protect(const QString& plain);

// True for the protected form (marker present).
bool isProtected(const QString& stored);

// The plain password: a protected value opened with the installation key, any other value as it
// stands. std::nullopt when a protected value cannot be opened (another installation's key, a
// damaged value); the caller then keeps the stored value untouched.
std::optional<QString> unprotect(const QString& stored);

// What the user is told when the company card's stored e-invoice password cannot be opened.
QString eFaturaSifresiAcilamadi();

} // namespace kayitlisifre
