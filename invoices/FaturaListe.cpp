/*
 * Builds the invoice list's parameterised SELECT from a typed Filtre, and supplies the
 * search-field table and header column list that statement relies on. Also builds the Turkish
 * question and message texts for the list's actions and decides whether an e-document may be sent.
 * The rest reads a header before deletion, writes an e-document status back to a header, and
 * deletes an invoice by flagging its rows inside transaction::birIslemde. The functions share
 * nothing but lazily built static lists and the global FonkDB connection, and each database
 * function here checks FonkDB for null before using it.
 */
#include "invoices/FaturaListe.h"

#include "accounts/CariBakiye.h"
#include "accounts/CariHareketKural.h"
#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaBaslik.h"
#include "platform/clock/Clock.h"
#include "platform/db/RecordSet.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

using platform::db::Params;
using platform::db::RecordSet;

namespace faturaliste {

namespace {

// Built on first call from baslikAlanlari() and kept for the program's life, so every listeSql
// call reuses one FieldList; C++ runs a function-local static's initialisation once, even when the
// first calls come in concurrently.
const FieldList& baslikFieldList() {
    static const FieldList fields = fieldList(baslikAlanlari());
    return fields;
}

} // namespace

// Filtre::alanlar holds indexes into this list, so entries must keep their order. Each column is
// qualified with tblMAIN or tblCARI, the aliases listeSql's FROM clause defines. The Cari Kodu
// entry searches the joined party card, so it matches no invoice whose party row is missing.
const QList<AramaAlani>& aramaAlanlari() {
    static const QList<AramaAlani> list{
        {QStringLiteral("Fatura No Ara"), QStringLiteral("faturaNo"), QStringLiteral("tblMAIN.EVRAKNO")},
        {QStringLiteral("ETTN No Ara"), QStringLiteral("ETTNNo"), QStringLiteral("tblMAIN.EFATURA_ETTN")},
        {QStringLiteral("Vergi No Ara"), QStringLiteral("VergiNo"), QStringLiteral("tblMAIN.VERGINO")},
        {QStringLiteral("Vergi Dairesi Ara"), QStringLiteral("VergiD"),
         QStringLiteral("tblMAIN.VERGIDAIRESI")},
        {QStringLiteral("1. Özel Kod  Ara"), QStringLiteral("OzelKod1"), QStringLiteral("tblMAIN.OzelKod1")},
        {QStringLiteral("2. Özel Kod  Ara"), QStringLiteral("OzelKod2"), QStringLiteral("tblMAIN.OzelKod2")},
        {QStringLiteral("3. Özel Kod Ara"), QStringLiteral("OzelKod3"), QStringLiteral("tblMAIN.OzelKod3")},
        {QStringLiteral("Cari Kodu Ara"), QStringLiteral("ChKodu"), QStringLiteral("tblCARI.CHKODUTXT")},
        {QStringLiteral("Cari Ünvan Ara"), QStringLiteral("Unvan"), QStringLiteral("tblMAIN.UNVAN")},
        {QStringLiteral("Şehir Ara"), QStringLiteral("Şehir"), QStringLiteral("tblMAIN.SEHIR1")},
        {QStringLiteral("İlçe Ara"), QStringLiteral("İlçe"), QStringLiteral("tblMAIN.ILCE1")},
    };
    return list;
}

// Split on single spaces with empty parts kept, so a doubled space in the literal would put an
// empty column name into the select list.
const QStringList& baslikAlanlari() {
    static const QStringList fields =
        QStringLiteral(
            "FATURAID REF_NO CARIID HAREKETTURKODU ISLEMKODU EVRAKNO TARIH SAAT UNVAN ADRES1 SEHIR1 ILCE1 "
            "VERGINO VERGIDAIRESI DEPOID DEPOADI PARABIRIMID EFATURA_AKTIF EFATURA_ETTN EFATURA_SENARYO "
            "EFATURA_FATURATIPKODU PARABIRIM_DOVIZKURU PARABIRIM_HANEADI PARABIRIM_HANEONDALIKADI "
            "CALC_ARATOPLAM CALC_TOPKDVTUTAR CALC_TOPISKTUTAR CALC_TOPTEVKIFAT CALC_TOPKDVTUTAR_BRUT "
            "CALC_NETTUTAR CALC_ODENENTUTAR MERSISNO TICSICILNO SILINDI SILINDI_USERID SILINDI_TARIHSAAT "
            "IRSALIYEYERINEGECER EFATURA_NOTE FATURA_NOTE BAGLI_FATURAID OZELKOD1 OZELKOD2 OZELKOD3 "
            "EFTR_DURUM_CODE EFTR_DURUM_YAP EFTR_DURUMACIKLAMA EFTR_DURUM_UPDATE VADETARIHI VADEUYARIVER "
            "GUNONCEUYAR ACIKLAMA IADEFATURASI POSTAKODU")
            .split(QLatin1Char(' '));
    return fields;
}

// Builds the statement clause by clause, and adds each optional condition and its bound parameter
// only when the filter asks for it; ISLEMKODU is always bound. Example: text "ABC", alanlar {0,
// 20, 8} and veya true give " AND (tblMAIN.EVRAKNO LIKE :ARA0 OR tblMAIN.UNVAN LIKE :ARA1)", both
// bound to "%ABC%"; index 20 is out of range and is dropped.
Sorgu listeSql(const Filtre& filtre) {
    Sorgu s;
    QString& sql = s.sql;
    sql = QStringLiteral("SELECT ") + fnk_SQLFieldList(baslikFieldList(), QStringLiteral("tblMAIN")) +
          QStringLiteral("\r\n,") + fnk_SQLJoinFieldList(QStringLiteral("tblCARI"));
    // The LEFT JOIN keeps invoices with no matching party card; their tblCARI columns come back
    // null.
    sql += QStringLiteral("\r\nFROM  (") + sirketDonemTablosu("FaturaBASLIK") +
           QStringLiteral(" tblMAIN LEFT JOIN ") + sirketDonemTablosu("ChKart") +
           QStringLiteral(" tblCARI ON tblCARI.CARIID=tblMAIN.CARIID ) ");
    // Only ids above zero and headers not flagged deleted are listed, and the list is always
    // narrowed to one ISLEMKODU.
    sql += QStringLiteral(
        "\r\nWHERE tblMAIN.FATURAID>0 AND tblMAIN.SILINDI<>#True AND tblMAIN.IslemKodu=:ISLEMKODU");
    s.params.set(QStringLiteral("ISLEMKODU"), filtre.islemKodu);
    // Whole days: an invoice stamped 15:30 on the last day is in the range.
    if (filtre.tarihAraligi)
        sql += QStringLiteral(" AND ") + caribakiye::tarihAraligi(QStringLiteral("tblMAIN.TARIH"),
                                                                  filtre.baslaTarih, filtre.bitisTarih);
    // Zero means every group, so neither the condition nor GRUPID is added. A group filter also
    // drops invoices without a party card, because their null grup_ID1 matches no id.
    if (filtre.grupId != 0) {
        sql += QStringLiteral(" AND tblCARI.grup_ID1=:GRUPID");
        s.params.set(QStringLiteral("GRUPID"), filtre.grupId);
    }
    // The flag is compared in both states, so returns and ordinary invoices never appear in the
    // same list.
    sql += QStringLiteral(" AND tblMAIN.IADEFATURASI=") + fnk_SQLBoolText(filtre.iade);

    // An empty text adds no search terms and leaves aramaKosulu false.
    if (!filtre.aramaMetni.isEmpty()) {
        QStringList terimler;
        // The text is wrapped but not escaped, so a % or _ in it keeps its LIKE meaning.
        const QString desen = QLatin1Char('%') + filtre.aramaMetni + QLatin1Char('%');
        for (int i : filtre.alanlar) {
            // Indexes outside the list are skipped without notice.
            if (i < 0 || i >= aramaAlanlari().size())
                continue;
            // One parameter per term: the ODBC driver binds by position.
            const QString ad = QStringLiteral("ARA%1").arg(terimler.size());
            // Parameter names count the terms built so far, not the field index, so they run ARA0,
            // ARA1, ... without gaps when an index is skipped.
            terimler.append(aramaAlanlari()[i].sutun + QStringLiteral(" LIKE :") + ad);
            s.params.set(ad, desen);
        }
        // When every index was skipped, no condition is added and aramaKosulu stays false, even
        // though text was typed.
        if (!terimler.isEmpty()) {
            sql += QStringLiteral(" AND (") +
                   terimler.join(filtre.veya ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) +
                   QStringLiteral(")");
            s.aramaKosulu = true;
        }
    }
    // Newest date first; the id and then the number order invoices that share a date.
    sql += QStringLiteral("\r\nORDER BY tblMAIN.TARIH DESC, tblMAIN.FATURAID DESC, tblMAIN.EvrakNo DESC");
    return s;
}

// Both wrappers take their words from faturabaslik::islemTuruMetni. This one ends with " FATURASI"
// for the questions, while islemTuruGosterimi ends with " FATURA " including a trailing space.
QString turAdi(int islemKodu, bool iade) {
    return faturabaslik::islemTuruMetni(islemKodu, iade) + QStringLiteral(" FATURASI");
}

QString islemTuruGosterimi(int islemKodu, bool iade) {
    return faturabaslik::islemTuruMetni(islemKodu, iade) + QStringLiteral(" FATURA ");
}

QString duzeltSorusu(int islemKodu, bool iade) {
    return QStringLiteral(" ") + turAdi(islemKodu, iade) + QStringLiteral(" DÜZELTMEK İSTİYOR MUSUNUZ?.") +
           QStringLiteral("\r");
}

QString silSorusu(int islemKodu, bool iade) {
    return turAdi(islemKodu, iade) + QStringLiteral(" SİLMEK istediğinize emin misiniz?");
}

// Puts the number, the party and the total each on its own "\r"-separated line under the short
// question. The total arrives already formatted, so no number formatting happens here.
QString silSorusu(int islemKodu, bool iade, const QString& evrakNo, const QString& unvan,
                  const QString& toplam) {
    return silSorusu(islemKodu, iade) + QStringLiteral("\r") + QStringLiteral("Fatura No : ") + evrakNo +
           QStringLiteral("\r") + QStringLiteral("Cari : ") + unvan + QStringLiteral("\r") +
           QStringLiteral("Toplam : ") + toplam;
}

// An inactive e-document is TASLAK whatever its scenario. An active one whose scenario is none of
// the three exact, case-sensitive codes gets an empty text.
QString edonusumMetni(bool efaturaAktif, const QString& senaryo) {
    if (!efaturaAktif)
        return QStringLiteral("TASLAK");
    if (senaryo == QLatin1String("EARSIVFATURA"))
        return QStringLiteral("E-ARŞİV");
    if (senaryo == QLatin1String("TEMELFATURA") || senaryo == QLatin1String("TICARIFATURA"))
        return QStringLiteral("E-FATURA");
    return {};
}

// The checks run in order and the first refusal wins: an invoice already sent is refused before
// its date is looked at. With bugun on day 20 of a month the bound is day 14, so an invoice dated
// day 14 or earlier gets the warning and one dated day 15 does not. The warning never stops the
// send.
GonderKarari gonderKarari(bool efaturaAktif, const QDateTime& tarih, bool bugunZorunlu, const QDate& bugun) {
    GonderKarari k;
    if (efaturaAktif) {
        k.red = QStringLiteral("Bu fatura işlemi için e-dönüşüm işlemi zaten gerçekleşmiş");
        return k;
    }
    // An invalid tarih gives an invalid day. That day fails the today test when bugunZorunlu is
    // set, and otherwise skips the warning.
    const QDate gun = tarih.date();
    if (bugunZorunlu && gun != bugun) {
        k.red = QStringLiteral("E-Fatura Tarihi Bugün olmalı");
        return k;
    }
    // Six days back is the last day the invoice may still be issued on.
    if (gun.isValid() && gun <= bugun.addDays(-6))
        k.uyari = QStringLiteral("VUK Hükümlerine göre 7 günlük fatura kesme sınırını aşıyorsunuz. \r"
                                 "Cezai işlemle karşılaşabilirisiniz.");
    // Reached only by an invoice not yet sent whose date passed the today test.
    k.gonder = true;
    return k;
}

QString indirmeyeUygunDegil() {
    return QStringLiteral("Fatura E-Dönüşüm İşlemi Yapmaya Uygun Değil");
}

// The comparison is exact, so an empty or lower-case status still counts as not final and is
// queried again.
bool durumSorgulanir(bool efaturaAktif, const QString& eftrDurumYap) {
    return efaturaAktif && eftrDurumYap != QLatin1String("TAMAM");
}

QString durumBulunamadiMesaji(const QString& ettn, const QString& evrakNo) {
    return QStringLiteral("ETTN :") + ettn + QStringLiteral("\r") + QStringLiteral("Fatura No :") + evrakNo +
           QStringLiteral("\r") + QStringLiteral("nolu faturanın E-Fatura/Arşiv GIB Kaydı Bulunamadı. ");
}

// Fails without a connection. The update must match both the id and the ETTN, so a header whose
// ETTN differs from the one queried is left unchanged; the result is whatever fnk_ExecSQLx
// reports.
bool durumYaz(int faturaId, const QString& ettn, const QString& kod, const QString& yap,
              const QString& aciklama) {
    if (FonkDB == nullptr)
        return false;
    return FonkDB->fnk_ExecSQLx(
        QStringLiteral("UPDATE ") + sirketDonemTablosu("FATURABASLIK") +
            QStringLiteral(" SET EFTR_DURUM_CODE=:KOD, EFTR_DURUM_YAP=:YAP, "
                           "EFTR_DURUMACIKLAMA=:ACIKLAMA WHERE FATURAID=:FATURAID AND "
                           "efatura_ETTN=:ETTN"),
        Params{{QStringLiteral("KOD"), kod},
               {QStringLiteral("YAP"), yap},
               {QStringLiteral("ACIKLAMA"), aciklama},
               {QStringLiteral("FATURAID"), faturaId},
               {QStringLiteral("ETTN"), ettn}});
}

QString tumDurumlarGuncellendi() {
    return QStringLiteral("E-FATURA DURUM BİLGİLERİ GÜNCELLENDİ");
}

// Reads only the first row of the result; no connection, a failed read or no row each give
// std::nullopt. Null columns become 0 or an empty text, and any non-zero EFATURA_AKTIF counts as
// sent.
std::optional<SilinecekFatura> silinecekFatura(int faturaId) {
    if (FonkDB == nullptr)
        return std::nullopt;
    const std::optional<RecordSet> rs = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT FATURAID, CARIID, EVRAKNO, EFATURA_AKTIF, EFATURA_ETTN, EFTR_DURUM_CODE, "
                       "EFTR_DURUM_YAP FROM ") +
            sirketDonemTablosu("FaturaBASLIK") + QStringLiteral(" WHERE FATURAID=:FATURAID"),
        Params{{QStringLiteral("FATURAID"), faturaId}});
    if (!rs || rs->isEmpty())
        return std::nullopt;
    SilinecekFatura f;
    f.faturaId = fnk_VarToIntDef(rs->value(0, QStringLiteral("FATURAID")), 0);
    f.cariId = fnk_VarToIntDef(rs->value(0, QStringLiteral("CARIID")), 0);
    f.evrakNo = fnk_VarToStrDef(rs->value(0, QStringLiteral("EVRAKNO")), QString());
    f.efaturaAktif = fnk_VarToIntDef(rs->value(0, QStringLiteral("EFATURA_AKTIF")), 0) != 0;
    f.ettn = fnk_VarToStrDef(rs->value(0, QStringLiteral("EFATURA_ETTN")), QString());
    f.durumKodu = fnk_VarToStrDef(rs->value(0, QStringLiteral("EFTR_DURUM_CODE")), QString());
    f.durumYap = fnk_VarToStrDef(rs->value(0, QStringLiteral("EFTR_DURUM_YAP")), QString());
    return f;
}

QString efaturaSilmeSorusu() {
    return QStringLiteral(
        "DİKKAT Bu kayıt E-Fatura/Arşiv işlemi.\r Kaydını Silmek İstediğinize Emin misiniz? ");
}

// A missing connection or an id of zero or below gets a default result before any statement runs.
transaction::YazmaSonucu faturaSil(int faturaId) {
    if (FonkDB == nullptr || faturaId <= 0)
        return {};
    Params p{{QStringLiteral("FATURAID"), faturaId}};
    // p keeps only the id, for the two unlinking statements. silme adds the moment, read once, and
    // the user, so every row flagged in this call carries the same stamp.
    Params silme = p;
    silme.set(QStringLiteral("SIMDI"), platform::clock::now());
    silme.set(QStringLiteral("KULLANICI"), carihareket::aktifKullaniciId());
    // The shared SET clause ends in WHERE; each flagging statement appends its own condition.
    const QString isaret =
        QStringLiteral(" SET SILINDI=#True, SILINDI_TARIHSAAT=:SIMDI, SILINDI_USERID=:KULLANICI WHERE ");
    const QString hareket = QStringLiteral("UPDATE ") + sirketDonemTablosu("CARIHAREKET");
    // The && chain stops at the first failing statement. Order matters: the HAREKETTURKODU 301
    // rows get FATURAID=0 before the statement that flags rows by FATURAID, so they are released
    // rather than flagged deleted. The header is flagged last.
    return transaction::birIslemde([&] {
        return FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + sirketDonemTablosu("IRSALIYEBASLIK") +
                                        QStringLiteral(" SET FATURALANDI=#False, BAGLI_FATURAID=0 WHERE "
                                                       "BAGLI_FATURAID<>0 AND BAGLI_FATURAID=:FATURAID"),
                                    p) &&
               FonkDB->fnk_ExecSQLx(hareket + QStringLiteral(" SET FATURALANDI=#False, BAGLI_FATURAID=0, "
                                                             "FATURAID=0 WHERE HAREKETTURKODU=301 AND "
                                                             "FATURAID<>0 AND FATURAID=:FATURAID"),
                                    p) &&
               FonkDB->fnk_ExecSQLx(
                   hareket + isaret +
                       QStringLiteral("BAGLI_ODENENFATURAID>0 AND BAGLI_ODENENFATURAID=:FATURAID"),
                   silme) &&
               FonkDB->fnk_ExecSQLx(hareket + isaret +
                                        QStringLiteral("BAGLI_FATURAID>0 AND BAGLI_FATURAID=:FATURAID"),
                                    silme) &&
               FonkDB->fnk_ExecSQLx(hareket + isaret + QStringLiteral("FATURAID>0 AND FATURAID=:FATURAID"),
                                    silme) &&
               FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + sirketDonemTablosu("FaturaBASLIK") + isaret +
                                        QStringLiteral("FATURAID>0 AND FATURAID=:FATURAID"),
                                    silme);
    });
}

} // namespace faturaliste
