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
// verifies the password. A legacy row is upgraded to the hash (sifreyiYaz). True when the
// password verified; the row is then current in `adoLogin`.
bool girisDogrula(TFonkDB& db, platform::db::Query& adoLogin, const QString& kullaniciAdi,
                  const QString& sifre);

// How writing a new SIFRE went.
enum class SifreYazimi {
    Yazildi,   // the hash is in place
    Basarisiz, // not written, or put back; the reason has been shown
    Degismis,  // the row no longer held `eskiDeger` (changed meanwhile): nothing written
};
// Replaces the stored SIFRE of row `kullaniciId` by the hash of `sifre`, only while the row still
// holds `eskiDeger` (the value read with the row): the login's upgrade of a plain password and the
// user screen's password change. The stored value is read back: when the column could not hold the
// hash whole, the old value is put back and the clear message is shown.
SifreYazimi sifreyiYaz(TFonkDB& db, int kullaniciId, const QString& sifre, const QString& eskiDeger);

// The message when SIFRE is too narrow for the hash.
QString sifreAlaniDarMesaji();

// Widths of the text columns the user screen writes.
inline constexpr int kKullaniciAdiEnFazla = 150; // KULLANICIADI
inline constexpr int kAdiSoyadiEnFazla = 100;    // ADISOYADI
inline constexpr int kKullaniciAdiEnAz = 3;
inline constexpr int kSifreEnAz = 4;

// Whether a user name is taken, deleted rows included; names differing only in letter case
// (Turkish rules) are the same name. The row `haricKullaniciId` (the one being renamed) does not
// count. Throws DbError.
bool kullaniciVarMi(platform::db::Connection& conn, const QString& kullaniciAdi, int haricKullaniciId = 0);

// Whether the name reads as the administrator's: "admin" in any letter case, with either casing of
// i (Admin, ADMİN, ADMIN, admın). Only the seeded row may carry it.
bool adminAdiMi(const QString& kullaniciAdi);

// The refusal for a login name given to a new user or to the row `haricKullaniciId`, or "" when it
// may be used: not the administrator's name, 3 to 150 characters, nothing that the login's
// cleaning (fnk_SQLSanitize) would take out (the user could never log in), not taken in any letter
// case. Throws DbError.
QString kullaniciAdiKontrol(platform::db::Connection& conn, const QString& kullaniciAdi,
                            int haricKullaniciId = 0);
// The refusal for a person's name longer than its column, or "".
QString adiSoyadiKontrol(const QString& adiSoyadi);

// The refusal for a password change, or "": unless `eskiSifreGerekmez` (the administrator), the old
// password must verify against `stored` as the login verifies it; the new one needs 4 characters.
QString sifreDegisikligiKontrol(bool eskiSifreGerekmez, const QString& eskiSifre, const QString& stored,
                                const QString& yeniSifre);

// Adds a user with the rules of the user screen: the name checks of kullaniciAdiKontrol, a password
// of 4 characters or more and a person's name that fits; SIFRE holds the salted hash and the other
// columns take their defaults. Returns the refusal message, or "" when the row was added.
// Throws DbError when the table cannot be read or written.
QString kullaniciEkle(platform::db::Connection& conn, const QString& adiSoyadi, const QString& kullaniciAdi,
                      const QString& sifre);

} // namespace kullanicihesap
