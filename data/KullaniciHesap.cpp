/*
 * Implements the user-account rules over the KULLANICI table: checking a password, logging in,
 * writing a hashed password, and validating or adding users. sifreDurumu classifies a stored
 * SIFRE, and girisDogrula reads the row and calls sifreyiYaz when the row still holds a plain
 * password. sifreyiYaz guards its UPDATE with the previous value, then reads the column back to
 * tell a written hash from a changed row or a cut one. The name checks apply format rules first
 * and then scan every row for a clash; kullaniciEkle runs the same checks before its INSERT.
 */
#include "data/KullaniciHesap.h"

#include "data/FonkDB.h"
#include "data/common/SifreHash.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QCryptographicHash>

using platform::db::Connection;
using platform::db::Params;
using platform::db::Query;

namespace kullanicihesap {

namespace {

// Plain texts compared without leaking where they differ (both sides hashed first).
bool esitMi(const QString& a, const QString& b) {
    // Hashing first gives both sides 32 bytes, so the loop always runs the same length and ORs
    // every byte difference instead of stopping at the first mismatch.
    const QByteArray ha = QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray hb = QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
    unsigned char diff = 0;
    for (int i = 0; i < ha.size(); ++i)
        diff |= static_cast<unsigned char>(ha[i] ^ hb[i]);
    return diff == 0;
}

QString buyukHarf(const QString& name) {
    return platform::db::jet::turkishUpper(name);
}

} // namespace

// Built once on the first call and then shared by kullaniciSql and girisDogrula, which both list
// these columns under the alias tblMAIN.
const FieldList& kullaniciAlanlari() {
    static const FieldList fields = fieldList({"KULLANICIID", "KULLANICIADI", "SIFRE", "ADISOYADI", "ADMIN",
                                               "AKTIF", "SILINDI", "YETKI_JSON", "SILINDI_TARIHSAAT"});
    return fields;
}

// `where` is appended as given after the alias, so it must be a whole clause that refers to
// tblMAIN.
QString kullaniciSql(const QString& where) {
    return QStringLiteral("Select ") + fnk_SQLFieldList(kullaniciAlanlari(), QStringLiteral("tblMAIN")) +
           QStringLiteral(" FROM ") + anaTablo("KULLANICI") + QStringLiteral(" tblMAIN ") + where;
}

// Decided in this order: an empty stored value, a readable hash, a hash-prefixed value that did
// not read, then a plain comparison. For example, a stored "1234" with a typed "1234" gives
// DogruEskiBicim, which the login then upgrades.
SifreDurumu sifreDurumu(const QString& sifre, const QString& stored) {
    if (stored.isEmpty())
        return SifreDurumu::Yanlis;
    if (sifrehash::isPasswordHash(stored))
        return sifrehash::verifyPassword(sifre, stored) ? SifreDurumu::Dogru : SifreDurumu::Yanlis;
    // A verifier that does not read (damaged, or asking too many rounds) is no plain password.
    if (stored.startsWith(QLatin1String("pbkdf2-sha256$")))
        return SifreDurumu::Yanlis;
    return esitMi(sifre, stored) ? SifreDurumu::DogruEskiBicim : SifreDurumu::Yanlis;
}

bool girisDogrula(TFonkDB& db, Query& adoLogin, const QString& kullaniciAdi, const QString& sifre) {
    // The query is closed before its text and parameters change, so it can be reused across login
    // attempts.
    adoLogin.close();
    adoLogin.setSql(QStringLiteral("Select Top 1 ") +
                    fnk_SQLFieldList(kullaniciAlanlari(), QStringLiteral("tblMAIN")) +
                    QStringLiteral(" FROM ") + anaTablo("KULLANICI") +
                    QStringLiteral(" tblMAIN WHERE tblMAIN.KULLANICIADI=:KULLANICIADI AND tblMAIN.AKTIF=True "
                                   "AND tblMAIN.SILINDI=False"));
    adoLogin.parameters().clear();
    adoLogin.parameters().set(QStringLiteral("KULLANICIADI"), kullaniciAdi);
    // An unknown name, an inactive or deleted user and a failed open all give the same false as a
    // wrong password.
    if (!db.fnk_tblOPEN(&adoLogin) || adoLogin.isEmpty())
        return false;
    const QString stored = adoLogin.value(QStringLiteral("SIFRE")).toString();
    switch (sifreDurumu(sifre, stored)) {
    case SifreDurumu::Yanlis:
        return false;
    case SifreDurumu::Dogru:
        return true;
    case SifreDurumu::DogruEskiBicim:
        // The password did verify; a failed upgrade leaves the old value and lets the user in.
        if (sifreyiYaz(db, adoLogin.value(QStringLiteral("KULLANICIID")).toInt(), sifre, stored) ==
            SifreYazimi::Yazildi)
            adoLogin.requery();
        return true;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

QString sifreAlaniDarMesaji() {
    return QStringLiteral("Şifre özeti ") + anaTablo("KULLANICI") +
           QStringLiteral(" tablosunun SIFRE alanına sığmadı; şifre eski biçimiyle bırakıldı.\r"
                          "SIFRE alanı en az 225 karakter olacak şekilde genişletilmelidir.");
}

SifreYazimi sifreyiYaz(TFonkDB& db, int kullaniciId, const QString& sifre, const QString& eskiDeger) {
    const QString hash = sifrehash::hashPassword(sifre);
    // A row without a password may hold a null as well as an empty text.
    const bool yazildi =
        eskiDeger.isEmpty()
            ? db.fnk_ExecSQLx(
                  QStringLiteral("UPDATE ") + anaTablo("KULLANICI") +
                      QStringLiteral(" SET SIFRE=:SIFRE WHERE KULLANICIID=:ID AND (SIFRE IS NULL OR "
                                     "SIFRE=\"\")"),
                  Params{{QStringLiteral("SIFRE"), hash}, {QStringLiteral("ID"), kullaniciId}})
            : db.fnk_ExecSQLx(QStringLiteral("UPDATE ") + anaTablo("KULLANICI") +
                                  QStringLiteral(" SET SIFRE=:SIFRE WHERE KULLANICIID=:ID AND SIFRE=:ESKI"),
                              Params{{QStringLiteral("SIFRE"), hash},
                                     {QStringLiteral("ID"), kullaniciId},
                                     {QStringLiteral("ESKI"), eskiDeger}});
    if (!yazildi)
        return SifreYazimi::Basarisiz; // the error dialog has shown why; the old value is untouched
    // A successful UPDATE does not prove the column now holds the hash: the guard may have matched
    // no row, or the column may have cut the text.
    const auto rs = db.fnk_ExecSQLf(QStringLiteral("Select SIFRE FROM ") + anaTablo("KULLANICI") +
                                        QStringLiteral(" WHERE KULLANICIID=:ID"),
                                    Params{{QStringLiteral("ID"), kullaniciId}});
    if (!rs)
        return SifreYazimi::Basarisiz;
    // The row was removed in the meantime.
    if (rs->rows.isEmpty())
        return SifreYazimi::Degismis;
    const QString simdiki = rs->rows.front().value(0).toString();
    if (simdiki == hash)
        return SifreYazimi::Yazildi;
    // If the column keeps only its first N characters, the read-back is a non-empty proper prefix
    // of hash and falls through to the restore below.
    if (simdiki.isEmpty() || !hash.startsWith(simdiki))
        return SifreYazimi::Degismis; // another value than ours: the UPDATE matched nothing
    // The column cut the hash: the row would no longer let anybody in. Put the old value back.
    db.fnk_ExecSQLx(QStringLiteral("UPDATE ") + anaTablo("KULLANICI") +
                        QStringLiteral(" SET SIFRE=:ESKI WHERE KULLANICIID=:ID AND SIFRE=:KESIK"),
                    Params{{QStringLiteral("ESKI"), eskiDeger},
                           {QStringLiteral("ID"), kullaniciId},
                           {QStringLiteral("KESIK"), simdiki}});
    platform::dialogs::showMessage(sifreAlaniDarMesaji(), platform::dialogs::DialogType::Warning);
    return SifreYazimi::Basarisiz;
}

// Every row is read, deleted ones included, and compared here after turkishUpper so that Turkish
// casing rules apply. The cost grows with the size of the table.
bool kullaniciVarMi(Connection& conn, const QString& kullaniciAdi, int haricKullaniciId) {
    const auto rs = conn.executeQuery(TFonkDB::fnk_SQL_Suz(
        QStringLiteral("Select KULLANICIID, KULLANICIADI FROM ") + anaTablo("KULLANICI")));
    const QString aranan = buyukHarf(kullaniciAdi);
    for (const auto& row : rs.rows) {
        // Zero means no row is excluded.
        if (haricKullaniciId != 0 && row.value(0).toInt() == haricKullaniciId)
            continue;
        if (buyukHarf(row.value(1).toString()) == aranan)
            return true;
    }
    return false;
}

bool adminAdiMi(const QString& kullaniciAdi) {
    // Upper case with Turkish rules gives ADMİN for admin and ADMIN for admın; both read as admin.
    QString buyuk = buyukHarf(kullaniciAdi);
    buyuk.replace(QChar(0x0130), QLatin1Char('I'));
    return buyuk == QLatin1String("ADMIN");
}

namespace {

const QString kAdminMesaji = QStringLiteral("admin isimli kullanıcı adı veremezsiniz!.");

// The checks that need no table, in the order the screen makes them.
QString adBicimKontrol(const QString& kullaniciAdi) {
    // Only the exact lower-case "admin" is caught here; other casings reach adminAdiMi in
    // adCakismaKontrol after the table lookup.
    if (kullaniciAdi == QLatin1String("admin"))
        return kAdminMesaji;
    // Length counts UTF-16 code units: "ab" is refused and "abc" passes.
    if (kullaniciAdi.size() < kKullaniciAdiEnAz)
        return QStringLiteral("Kullanıcı Adı çok küçük veya yok.");
    if (kullaniciAdi.size() > kKullaniciAdiEnFazla)
        return QStringLiteral("Kullanıcı Adı en fazla %1 karakter olabilir.").arg(kKullaniciAdiEnFazla);
    // The login cleans the typed name before it looks for it: such a name would never be found.
    if (fnk_SQLSanitize(kullaniciAdi) != kullaniciAdi)
        return QStringLiteral("Kullanıcı Adında ' \" * işaretleri ve SELECT, UPDATE, DELETE sözcükleri "
                              "kullanılamaz.");
    return {};
}

QString adCakismaKontrol(Connection& conn, const QString& kullaniciAdi, int haricKullaniciId) {
    if (kullaniciVarMi(conn, kullaniciAdi, haricKullaniciId))
        return QStringLiteral("Kullanıcı Zaten Var!");
    // Only the seeded row is the administrator; a look-alike would pass for it.
    if (adminAdiMi(kullaniciAdi))
        return kAdminMesaji;
    return {};
}

QString sifreUzunlukKontrol(const QString& sifre, const QString& mesaj) {
    // Returns the given message for fewer than 4 characters ("abc"), and an empty text from 4 on
    // ("abcd").
    return sifre.size() < kSifreEnAz ? mesaj : QString();
}

} // namespace

// The format checks run before any table read, so a badly formed name never queries the table.
QString kullaniciAdiKontrol(Connection& conn, const QString& kullaniciAdi, int haricKullaniciId) {
    if (QString red = adBicimKontrol(kullaniciAdi); !red.isEmpty())
        return red;
    return adCakismaKontrol(conn, kullaniciAdi, haricKullaniciId);
}

QString adiSoyadiKontrol(const QString& adiSoyadi) {
    if (adiSoyadi.size() > kAdiSoyadiEnFazla)
        return QStringLiteral("İsim en fazla %1 karakter olabilir.").arg(kAdiSoyadiEnFazla);
    return {};
}

QString sifreDegisikligiKontrol(bool eskiSifreGerekmez, const QString& eskiSifre, const QString& stored,
                                const QString& yeniSifre) {
    // DogruEskiBicim counts as a match here, so a user whose row still holds the plain password
    // can still change it.
    if (!eskiSifreGerekmez && sifreDurumu(eskiSifre, stored) == SifreDurumu::Yanlis)
        return QStringLiteral(" Eski şifreyi yalnış girdiniz");
    return sifreUzunlukKontrol(yeniSifre, QStringLiteral("Yeni şifre en az 4 karakter olmalı"));
}

// The checks run in this order: name format, password length, person's name, then name clash. The
// first refusal is returned and nothing is written.
QString kullaniciEkle(Connection& conn, const QString& adiSoyadi, const QString& kullaniciAdi,
                      const QString& sifre) {
    if (QString red = adBicimKontrol(kullaniciAdi); !red.isEmpty())
        return red;
    if (QString red = sifreUzunlukKontrol(sifre, QStringLiteral("Şifre en az 4 karakter olmalı."));
        !red.isEmpty())
        return red;
    if (QString red = adiSoyadiKontrol(adiSoyadi); !red.isEmpty())
        return red;
    if (QString red = adCakismaKontrol(conn, kullaniciAdi, 0); !red.isEmpty())
        return red;
    // Only ADISOYADI, KULLANICIADI and SIFRE are supplied, and the password is hashed just before
    // the insert.
    conn.execute(TFonkDB::fnk_SQL_Suz(QStringLiteral("INSERT INTO ") + anaTablo("KULLANICI") +
                                      QStringLiteral(" (ADISOYADI, KULLANICIADI, SIFRE) VALUES (:ADISOYADI, "
                                                     ":KULLANICIADI, :SIFRE)")),
                 Params{{QStringLiteral("ADISOYADI"), adiSoyadi},
                        {QStringLiteral("KULLANICIADI"), kullaniciAdi},
                        {QStringLiteral("SIFRE"), sifrehash::hashPassword(sifre)}});
    return {};
}

} // namespace kullanicihesap
