/*
 * Applies the shared rules for writing account-movement rows in the CARIHAREKET table. The row
 * functions set fields on a dataset row the caller already has in insert or edit mode. The
 * statement functions build SQL and run it through FonkDB, and they report success as a bool or a
 * YazmaSonucu. Deletes are soft: they set SILINDI and, where silmeAlanlari is used, also record
 * the moment and the user. Writes of several statements go through birIslemde, which runs them in
 * one transaction.
 */
#include "accounts/CariHareketKural.h"

#include "data/FonkDB.h"
#include "data/Kimlik.h"
#include "data/SystemLog.h"
#include "data/common/DbKind.h"
#include "data/frmData.h"
#include "data/zvk_fonkDB.h"
#include "platform/clock/Clock.h"
#include "platform/db/Query.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

using platform::db::Params;
using platform::db::Query;

namespace carihareket {

namespace {

// These shared column names keep every rule writing the same fields.
const QString kF_ISLEMKODU = QStringLiteral("ISLEMKODU");
const QString kF_ODEMEKODU = QStringLiteral("ODEMEKODU");
const QString kF_BORC = QStringLiteral("BORC");
const QString kF_ALACAK = QStringLiteral("ALACAK");
const QString kF_TUTAR = QStringLiteral("TUTAR");
const QString kF_KASABANKAID = QStringLiteral("KASABANKAID");
const QString kF_KASABANKAADI = QStringLiteral("KASABANKAADI");

// A null or unreadable value counts as 0.
double sayi(const Query& row, const QString& alan) {
    return fnk_VarToFloatDef(row.value(alan), 0.0);
}

int tamsayi(const Query& row, const QString& alan) {
    return fnk_VarToIntDef(row.value(alan), 0);
}

QString simdiSql() {
    return TFonkDB::fnk_SQLDateToStr(true, platform::clock::now());
}

// The deletion columns of a soft delete: the flag, the moment and the user.
QString silmeAlanlari() {
    // The SET clause starts with a blank so it can follow the table name directly. Without a
    // logged-in user, the recorded user id is 0.
    return QStringLiteral(" SET SILINDI=#True, SILINDI_TARIHSAAT=") + simdiSql() +
           QStringLiteral(", SILINDI_USERID=") + QString::number(aktifKullaniciId());
}

YazmaSonucu hepsiYaDaHicbiri(const QStringList& statements) {
    return transaction::birIslemde([&statements] {
        for (const QString& sql : statements) {
            // The first failing statement stops the loop and makes the lambda return false, so the
            // transaction does not keep the statements that ran before it.
            if (!FonkDB->fnk_ExecSQLx(sql))
                return false;
        }
        return true;
    });
}

} // namespace

// ---- rule 1 ----------------------------------------------------------------------------------------

void kural1_BorcAlacak(Query& row) {
    // For example, TUTAR 150 with ISLEMKODU 1 gives BORC 0 and ALACAK 150. A code of 2 also goes
    // to the credit side.
    const double tutar = sayi(row, kF_TUTAR);
    if (tamsayi(row, kF_ISLEMKODU) == 0) {
        row.setValue(kF_BORC, tutar);
        row.setValue(kF_ALACAK, 0.0);
    } else {
        row.setValue(kF_BORC, 0.0);
        row.setValue(kF_ALACAK, tutar);
    }
}

void kural1_GridBorcAlacak(Query& row) {
    const double borc = sayi(row, kF_BORC);
    // A negative debit is still a debit, as the movement entry posts a negative amount as entered;
    // read as a credit it would keep the empty credit and store no amount at all.
    if (borc > 0 || (borc < 0 && sayi(row, kF_ALACAK) == 0)) {
        row.setValue(kF_ISLEMKODU, 0);
        row.setValue(kF_ALACAK, 0.0);
        row.setValue(kF_TUTAR, borc);
    } else {
        row.setValue(kF_ISLEMKODU, 1);
        row.setValue(kF_BORC, 0.0);
        row.setValue(kF_TUTAR, sayi(row, kF_ALACAK));
    }
}

int kural1_KarsiIslemKodu(int anaIslemKodu) {
    // Any nonzero main code gives 0. For example, 0 gives 1, while both 1 and 2 give 0.
    return anaIslemKodu == 0 ? 1 : 0;
}

// ---- rule 2 ----------------------------------------------------------------------------------------

bool kural2_EvrakNo(Query& row) {
    const QString alan = QStringLiteral("EVRAKNO");
    if (!fnk_VarToStrDef(row.value(alan), QString()).isEmpty())
        return true;
    // Without a FonkDB connection, no number can be issued and the function returns false.
    const QString no = FonkDB ? FonkDB->fnk_OtoKodVer(QLatin1String(kEvrakNoSayaci), true) : QString();
    if (no.isEmpty())
        return false;
    row.setValue(alan, no);
    return true;
}

// ---- rule 3 ----------------------------------------------------------------------------------------

void kural3_RefNo(Query& row) {
    const QString alan = QStringLiteral("REF_NO");
    // An existing reference is kept, so editing a row and posting it again does not change its
    // reference.
    if (fnk_VarToStrDef(row.value(alan), QString()).isEmpty())
        row.setValue(alan, fnk_UniqueId());
}

// ---- rule 4 ----------------------------------------------------------------------------------------

void kural4_Unvan(Query& row, const QString& kartUnvan) {
    row.setValue(QStringLiteral("UNVAN"), kartUnvan);
}

// ---- rule 5 ----------------------------------------------------------------------------------------

bool kural5_OdemeKodu(Query& row, int kasaBankaId, const QString& kasaBankaAdi) {
    const int kod = tamsayi(row, kF_ODEMEKODU);
    // For example, code 2 with id 0 returns false before any field is written, while code 0 clears
    // the account fields and leaves VADETARIHI as it is.
    if (kod >= 1 && kod <= 3) {
        if (kasaBankaId < 1)
            return false;
        row.setValue(kF_KASABANKAID, kasaBankaId);
        row.setValue(kF_KASABANKAADI, kasaBankaAdi);
        row.setValue(QStringLiteral("VADETARIHI"), QVariant());
        return true;
    }
    row.setValue(kF_KASABANKAID, 0);
    row.setValue(kF_KASABANKAADI, QString());
    return true;
}

void kural5_DevirBakiyesi(Query& row) {
    row.setValue(kF_KASABANKAID, 0);
    row.setValue(kF_KASABANKAADI, QString());
}

void kural5_KarsiHareket(Query& row) {
    row.setValue(kF_ODEMEKODU, 0);
    row.setValue(kF_KASABANKAID, 0);
    row.setValue(kF_KASABANKAADI, QString());
    row.setValue(QStringLiteral("ODEMETARIHI"), QVariant());
}

bool kural5_OdemeKodu(Query& row) {
    const int id = tamsayi(row, kF_KASABANKAID);
    const int kod = tamsayi(row, kF_ODEMEKODU);
    // A code outside 1 to 3 goes through the clearing path, which always returns true.
    if (kod < 1 || kod > 3)
        return kural5_OdemeKodu(row, 0, QString());
    const std::optional<QString> adi = kasaBankaBul(id);
    // A missing, deleted or unreadable account gives false before the row is touched.
    return adi && kural5_OdemeKodu(row, id, *adi);
}

QString kasaBankaAdi(int kasaBankaId) {
    return kasaBankaBul(kasaBankaId).value_or(QString());
}

std::optional<QString> kasaBankaBul(int kasaBankaId) {
    // Ids below 1 return nothing without running a query.
    if (!FonkDB || kasaBankaId < 1)
        return std::nullopt;
    const auto rows = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT KASABANKAADI FROM ") + sirketDonemTablosu("KASABANKATANIM") +
            QStringLiteral(" WHERE KASABANKAID=:KASABANKAID AND SILINDI<>#True"),
        Params{{QStringLiteral("KASABANKAID"), kasaBankaId}});
    // An empty result and a failed query both give nothing, so callers cannot tell the two apart.
    if (!rows || rows->isEmpty())
        return std::nullopt;
    return fnk_VarToStrDef(rows->value(0, kF_KASABANKAADI), QString());
}

// ---- rule 6 ----------------------------------------------------------------------------------------

QString kural6_ParaBirimi(ParaBirimiKaynagi kaynak, const QString& kartParaBirimi) {
    switch (kaynak) {
    case ParaBirimiKaynagi::Kart:
        return kartParaBirimi;
    case ParaBirimiKaynagi::KartYoksaVarsayilan:
        // For example, a three-character code is kept, while "" or a single character falls back
        // to the default.
        if (kartParaBirimi.size() >= 2)
            return kartParaBirimi;
        break;
    case ParaBirimiKaynagi::Varsayilan:
        break;
    }
    // The program's default currency is used for Varsayilan and as the fallback for
    // KartYoksaVarsayilan.
    return ProgramInfo.paraBirimInfo.ParaBirimID;
}

Params kural6_YeniSatirDegerleri(ParaBirimiKaynagi kaynak, const QString& kartParaBirimi) {
    // The clock is read once, so TARIH and SAAT describe the same moment.
    const QDateTime simdi = platform::clock::now();
    return Params{{QStringLiteral("TARIH"), QDateTime(simdi.date(), QTime(0, 0))},
                  {QStringLiteral("SAAT"), simdi},
                  {kF_ISLEMKODU, 0},
                  {kF_ODEMEKODU, 0},
                  {QStringLiteral("HAREKETTURKODU"), 0},
                  {kF_BORC, 0.0},
                  {kF_ALACAK, 0.0},
                  {kF_TUTAR, 0.0},
                  {QStringLiteral("PARABIRIMID"), kural6_ParaBirimi(kaynak, kartParaBirimi)}};
}

void kural6_YeniSatir(Query& row, ParaBirimiKaynagi kaynak, const QString& kartParaBirimi) {
    const Params degerler = kural6_YeniSatirDegerleri(kaynak, kartParaBirimi); // outlives the loop
    for (const auto& [alan, deger] : degerler.items())
        row.setValue(alan, deger);
}

// ---- rule 7 ----------------------------------------------------------------------------------------

tfSystemLog kural7_KayitLogu(int cariHareketId) {
    return systemlog::logCariHareketKaydedildi(cariHareketId);
}

tfSystemLog kural7_SilmeLogu(int cariHareketId) {
    return systemlog::logCariHareketSilindi(cariHareketId);
}

bool kural7_LogYaz(const tfSystemLog& entry) {
    // The entry is copied into the global SystemLogInfo before it is written, so that global holds
    // the last entry logged.
    SystemLogInfo = entry;
    return systemlog::addEvent(SystemLogInfo);
}

// ---- rule 8 ----------------------------------------------------------------------------------------

QString kural8_SonHareketSql(int cariId, const QDateTime& an) {
    // The moment is formatted with its time, so the stamp is more precise than a date.
    return QStringLiteral("UPDATE ") + sirketDonemTablosu("CHKart") +
           QStringLiteral(" SET LastUpdate_Hareket=") + TFonkDB::fnk_SQLDateToStr(true, an) +
           QStringLiteral(" WHERE CARIID=") + QString::number(cariId);
}

bool kural8_SonHareketDamgasi(int cariId) {
    // Success means the statement returned a result; with no connection, the function returns
    // false without running anything.
    return FonkDB && FonkDB->fnk_ExecSQLf(kural8_SonHareketSql(cariId, platform::clock::now())).has_value();
}

// ---- the transfer pair -----------------------------------------------------------------------------

void karsiHareketYeniSatir(Query& karsi, int anaHareketId, const QString& anaUnvan,
                           const QString& anaParaBirimi) {
    kural6_YeniSatir(karsi, ParaBirimiKaynagi::Varsayilan);
    // The counter row is the same money as its main row: a default currency here would book a
    // foreign-currency transfer in another currency on the second account.
    karsi.setValue(QStringLiteral("PARABIRIMID"), anaParaBirimi);
    // This link lets karsiHareketleriSil find the counter rows of a main row later.
    karsi.setValue(QStringLiteral("CIROANAHAREKETID"), anaHareketId);
    karsi.setValue(QStringLiteral("ACIKLAMA"), QStringLiteral("VİRMAN YAPILDI ") + anaUnvan);
}

void karsiHareketKayitOncesi(Query& karsi, const Query& ana) {
    karsi.setValue(QStringLiteral("PARABIRIMID"), ana.value(QStringLiteral("PARABIRIMID")));
    karsi.setValue(QStringLiteral("SAAT"), platform::clock::now());
    karsi.setValue(QStringLiteral("VADEUYARIVER"), ana.value(QStringLiteral("VADEUYARIVER")));
    karsi.setValue(QStringLiteral("GUNONCEUYAR"), ana.value(QStringLiteral("GUNONCEUYAR")));
    // TUTAR and the reversed code are set before rule 1 runs because rule 1 reads them. For
    // example, a main row with ISLEMKODU 0 and TUTAR 100 gives a counter row with code 1 and
    // ALACAK 100.
    karsi.setValue(kF_TUTAR, ana.value(kF_TUTAR));
    karsi.setValue(kF_ISLEMKODU, kural1_KarsiIslemKodu(tamsayi(ana, kF_ISLEMKODU)));
    kural5_KarsiHareket(karsi);
    kural1_BorcAlacak(karsi);
}

bool karsiHareketleriSil(int anaHareketId) {
    // The CIROANAHAREKETID<>0 condition means an id of 0 matches nothing, so rows not linked to
    // any main row are left alone.
    return FonkDB &&
           FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + sirketDonemTablosu("CARIHAREKET") +
                                QStringLiteral(" SET SILINDI=#True WHERE CIROANAHAREKETID=") +
                                QString::number(anaHareketId) + QStringLiteral(" AND CIROANAHAREKETID<>0"));
}

// ---- invoice payments ------------------------------------------------------------------------------

QString faturaOdemesiReddi() {
    return QStringLiteral("Fatura Ödemesi ");
}

// ---- soft delete -----------------------------------------------------------------------------------

int aktifKullaniciId() {
    // A missing form, a missing dataset, a closed dataset or an empty dataset each give 0 instead
    // of reading a field.
    if (!frmData || !frmData->AKtifUser || !frmData->AKtifUser->isOpen() || frmData->AKtifUser->isEmpty())
        return 0;
    return fnk_VarToIntDef(frmData->AKtifUser->value(QStringLiteral("KULLANICIID")), 0);
}

YazmaSonucu hareketSil(int cariHareketId, int hareketTurKodu, int bagliCariHareketId) {
    QStringList statements{QStringLiteral("UPDATE ") + sirketDonemTablosu("CARIHAREKET") + silmeAlanlari() +
                           QStringLiteral(" WHERE CARIHAREKETID=") + QString::number(cariHareketId)};
    // Only type 1 adds a second statement, which flags the STOKHAREKET row whose STOKHAREKETID
    // equals bagliCariHareketId. Other types flag only the movement itself.
    if (hareketTurKodu == 1)
        statements << QStringLiteral("UPDATE ") + sirketDonemTablosu("STOKHAREKET") + silmeAlanlari() +
                          QStringLiteral(" WHERE STOKHAREKETID=") + QString::number(bagliCariHareketId);
    return hepsiYaDaHicbiri(statements);
}

// ---- cards -----------------------------------------------------------------------------------------

int canliHareketSayisi(int cariId) {
    // -1 means the movements could not be counted, which is different from a count of 0 live
    // movements.
    if (!FonkDB)
        return -1;
    const auto rows = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT COUNT(*) AS SAYI FROM ") + sirketDonemTablosu("CARIHAREKET") +
        QStringLiteral(" WHERE CARIID=") + QString::number(cariId) + QStringLiteral(" AND SILINDI<>#True"));
    if (!rows || rows->isEmpty())
        return -1;
    return fnk_VarToIntDef(rows->value(0, QStringLiteral("SAYI")), 0);
}

KartSilme cariKartSil(int cariId) {
    // The count and the update in one transaction: a movement posted meanwhile by another
    // workstation cannot end up on a deleted card.
    KartSilmeSonucu sonuc = KartSilmeSonucu::Hata;
    const YazmaSonucu yazma = transaction::birIslemde([&] {
        const int sayi = canliHareketSayisi(cariId);
        if (sayi < 0)
            return false;
        // With no live movements, the card gets the soft-delete columns. Otherwise only ESKICARI
        // is set, and the card stays live.
        const QString set = sayi == 0 ? silmeAlanlari() : QStringLiteral(" SET ESKICARI=#True");
        if (!FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + sirketDonemTablosu("CHKART") + set +
                                  QStringLiteral(" WHERE CARIID=") + QString::number(cariId)))
            return false;
        // The result is set only after the update succeeds; it is captured by reference from
        // inside the transaction.
        sonuc = sayi == 0 ? KartSilmeSonucu::Silindi : KartSilmeSonucu::EskiCariYapildi;
        return true;
    });
    if (!yazma)
        return {KartSilmeSonucu::Hata, yazma.mesaj};
    return {sonuc, {}};
}

namespace {

// A row's UNVAN that is null or differs from :UNVAN letter by letter. Both engines' <> ignore case,
// so a rename to "Acme" would never reach rows of "ACME": Jet's InStr with compare 0 is binary (with
// equal lengths a match at 1 is equality), SQL Server compares under a binary collation.
QString unvanFarkliKosulu() {
    if (dbkind::ofConnection(DBConnInfo) == dbkind::Kind::MsSql)
        return QStringLiteral("(UNVAN IS NULL OR UNVAN COLLATE Latin1_General_BIN2<>:UNVAN)");
    return QStringLiteral("(UNVAN IS NULL OR Len(UNVAN)<>Len(:UNVAN) OR InStr(1, UNVAN, :UNVAN, 0)<>1)");
}

} // namespace

bool unvanDegisikliginiYay(int cariId, const QString& unvan) {
    // Rows that already carry exactly the new title are skipped, so an unchanged title updates
    // nothing. The :UNVAN parameter serves both the SET and the comparison.
    return FonkDB &&
           FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + sirketDonemTablosu("CARIHAREKET") +
                                    QStringLiteral(" SET UNVAN=:UNVAN WHERE CARIID=") +
                                    QString::number(cariId) + QStringLiteral(" AND ") + unvanFarkliKosulu() +
                                    QStringLiteral(" AND HAREKETTURKODU IN (0,1,4,5)"),
                                Params{{QStringLiteral("UNVAN"), unvan}});
}

} // namespace carihareket
