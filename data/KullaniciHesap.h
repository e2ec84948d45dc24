#pragma once
// The user rows of the main table KULLANICI without widgets: the login's check of a name and
// password, the one-time upgrade of a password stored before hashing, and the rules for adding a
// user. User names compare without regard to case with Turkish rules (i/İ, ı/I) everywhere.

#include "data/zvk_fonkDB.h"

#include <QString>

class TFonkDB;

namespace platform::db {
class Connection;
class Query;
} // namespace platform::db

namespace kullanicihesap {

// The active-user columns of KULLANICI, in order (the login's adoLogin and frmData.AKtifUser).
const FieldList& kullaniciAlanlari();

// "Select <columns> FROM <main prefix>KULLANICI tblMAIN" followed by `where`.
QString kullaniciSql(const QString& where);

// How a typed password meets a row's stored SIFRE.
enum class SifreDurumu {
    Yanlis,         // does not verify
    Dogru,          // verifies against the salted hash
    DogruEskiBicim, // the row still holds the password itself (written before hashing)
};
// Letter case counts. An empty stored value never verifies.
SifreDurumu sifreDurumu(const QString& sifre, const QString& stored);

// The login's check: opens `adoLogin` through FonkDB on the top live (AKTIF, not SILINDI) row whose
// KULLANICIADI equals `kullaniciAdi` (a parameter; the database's comparison ignores case) and
// verifies the password. A legacy row is upgraded to the hash (sifreyiYukselt). True when the
// password verified; the row is then current in `adoLogin`.
bool girisDogrula(TFonkDB& db, platform::db::Query& adoLogin, const QString& kullaniciAdi,
                  const QString& sifre);

// Replaces the plain password of row `kullaniciId` by its hash, only while the row still holds
// `eskiDeger`. The stored value is read back: when the column could not hold the hash whole, the
// old value is put back and the clear message is shown. True when the hash is in place.
bool sifreyiYukselt(TFonkDB& db, int kullaniciId, const QString& sifre, const QString& eskiDeger);

// The message when SIFRE is too narrow for the hash.
QString sifreAlaniDarMesaji();

// Whether a user name is taken, deleted rows included; names differing only in letter case
// (Turkish rules) are the same name. Throws DbError.
bool kullaniciVarMi(platform::db::Connection& conn, const QString& kullaniciAdi);

// Adds a user with the rules of the user screen: "admin" refused, name of 3 characters or more,
// password of 4 or more, the name not taken in any letter case; SIFRE holds the salted hash and the
// other columns take their defaults. Returns the refusal message, or "" when the row was added.
// Throws DbError when the table cannot be read or written.
QString kullaniciEkle(platform::db::Connection& conn, const QString& adiSoyadi, const QString& kullaniciAdi,
                      const QString& sifre);

} // namespace kullanicihesap
