#include "data/KullaniciHesap.h"

#include "data/FonkDB.h"
#include "data/common/SifreHash.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "types/zvk_globals.h"

#include <QCryptographicHash>

using platform::db::Connection;
using platform::db::Params;
using platform::db::Query;

namespace kullanicihesap {

namespace {

QString tablo() {
    return MainTablePrefix + QStringLiteral("KULLANICI");
}

// Plain texts compared without leaking where they differ (both sides hashed first).
bool esitMi(const QString& a, const QString& b) {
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

const FieldList& kullaniciAlanlari() {
    static const FieldList fields = [] {
        FieldList list;
        for (const char* name : {"KULLANICIID", "KULLANICIADI", "SIFRE", "ADISOYADI", "ADMIN", "AKTIF",
                                 "SILINDI", "YETKI_JSON", "SILINDI_TARIHSAAT"})
            list.append(FieldDesc{QString::fromLatin1(name)});
        return list;
    }();
    return fields;
}

QString kullaniciSql(const QString& where) {
    return QStringLiteral("Select ") + fnk_SQLFieldList(kullaniciAlanlari(), QStringLiteral("tblMAIN")) +
           QStringLiteral(" FROM ") + tablo() + QStringLiteral(" tblMAIN ") + where;
}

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
    adoLogin.close();
    adoLogin.setSql(QStringLiteral("Select Top 1 ") +
                    fnk_SQLFieldList(kullaniciAlanlari(), QStringLiteral("tblMAIN")) +
                    QStringLiteral(" FROM ") + tablo() +
                    QStringLiteral(" tblMAIN WHERE tblMAIN.KULLANICIADI=:KULLANICIADI AND tblMAIN.AKTIF=True "
                                   "AND tblMAIN.SILINDI=False"));
    adoLogin.parameters().clear();
    adoLogin.parameters().set(QStringLiteral("KULLANICIADI"), kullaniciAdi);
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
        if (sifreyiYukselt(db, adoLogin.value(QStringLiteral("KULLANICIID")).toInt(), sifre, stored))
            adoLogin.requery();
        return true;
    }
    return false;
}

QString sifreAlaniDarMesaji() {
    return QStringLiteral("Şifre özeti ") + tablo() +
           QStringLiteral(" tablosunun SIFRE alanına sığmadı; şifre eski biçimiyle bırakıldı.\r"
                          "SIFRE alanı en az 225 karakter olacak şekilde genişletilmelidir.");
}

bool sifreyiYukselt(TFonkDB& db, int kullaniciId, const QString& sifre, const QString& eskiDeger) {
    const QString hash = sifrehash::hashPassword(sifre);
    const bool yazildi =
        db.fnk_ExecSQLx(QStringLiteral("UPDATE ") + tablo() +
                            QStringLiteral(" SET SIFRE=:SIFRE WHERE KULLANICIID=:ID AND SIFRE=:ESKI"),
                        Params{{QStringLiteral("SIFRE"), hash},
                               {QStringLiteral("ID"), kullaniciId},
                               {QStringLiteral("ESKI"), eskiDeger}});
    if (!yazildi)
        return false; // the error dialog has shown why; the old value is untouched
    const auto rs = db.fnk_ExecSQLf(QStringLiteral("Select SIFRE FROM ") + tablo() +
                                        QStringLiteral(" WHERE KULLANICIID=:ID"),
                                    Params{{QStringLiteral("ID"), kullaniciId}});
    if (!rs || rs->rows.isEmpty())
        return false;
    const QString simdiki = rs->rows.front().value(0).toString();
    if (simdiki == hash)
        return true;
    if (simdiki != eskiDeger) {
        // The column cut the hash: the row would no longer let anybody in. Put the old value back.
        db.fnk_ExecSQLx(QStringLiteral("UPDATE ") + tablo() +
                            QStringLiteral(" SET SIFRE=:ESKI WHERE KULLANICIID=:ID"),
                        Params{{QStringLiteral("ESKI"), eskiDeger}, {QStringLiteral("ID"), kullaniciId}});
        platform::dialogs::showMessage(sifreAlaniDarMesaji(), platform::dialogs::DialogType::Warning);
    }
    return false;
}

bool kullaniciVarMi(Connection& conn, const QString& kullaniciAdi) {
    const auto rs =
        conn.executeQuery(TFonkDB::fnk_SQL_Suz(QStringLiteral("Select KULLANICIADI FROM ") + tablo()));
    const QString aranan = buyukHarf(kullaniciAdi);
    for (const auto& row : rs.rows) {
        if (buyukHarf(row.value(0).toString()) == aranan)
            return true;
    }
    return false;
}

QString kullaniciEkle(Connection& conn, const QString& adiSoyadi, const QString& kullaniciAdi,
                      const QString& sifre) {
    if (kullaniciAdi == QLatin1String("admin"))
        return QStringLiteral("admin isimli kullanıcı adı veremezsiniz!.");
    if (kullaniciAdi.size() < 3)
        return QStringLiteral("Kullanıcı Adı çok küçük veya yok.");
    if (sifre.size() < 4)
        return QStringLiteral("Şifre en az 4 karakter olmalı.");
    if (kullaniciVarMi(conn, kullaniciAdi))
        return QStringLiteral("Kullanıcı Zaten Var!");
    conn.execute(TFonkDB::fnk_SQL_Suz(QStringLiteral("INSERT INTO ") + tablo() +
                                      QStringLiteral(" (ADISOYADI, KULLANICIADI, SIFRE) VALUES (:ADISOYADI, "
                                                     ":KULLANICIADI, :SIFRE)")),
                 Params{{QStringLiteral("ADISOYADI"), adiSoyadi},
                        {QStringLiteral("KULLANICIADI"), kullaniciAdi},
                        {QStringLiteral("SIFRE"), sifrehash::hashPassword(sifre)}});
    return {};
}

} // namespace kullanicihesap
