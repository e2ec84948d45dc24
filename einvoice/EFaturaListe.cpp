/*
 * Builds the integrator's search key from the list controls and turns each listed document into a
 * display row. It ties each document to a local FATURABASLIK header by UUID, or by number within
 * the same direction and party. durumYazilir decides whether a document's status may go back to
 * that header. durumuYaz then writes it through faturaliste::durumYaz, with the group and text
 * fnk_EFaturaDurumTXT gives for the code. Absent optional fields of a document read as empty
 * strings through metin.
 */
#include "einvoice/EFaturaListe.h"

#include "data/FonkDB.h"
#include "data/zvk_fonkDB.h"
#include "einvoice/frmEDM_EFaturaFonk.h"
#include "invoices/FaturaListe.h"
#include "platform/db/Params.h"
#include "platform/db/RecordSet.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

using platform::db::Params;
using platform::db::RecordSet;

namespace efaturaliste {

namespace {

constexpr int kUnvanUzunlugu = 225; // memEFatura's Unvan

QString metin(const std::optional<QString>& v) {
    return v.value_or(QString());
}

} // namespace

edm::INVOICE_SEARCH_KEY aramaAnahtari(const Arama& arama) {
    edm::INVOICE_SEARCH_KEY k;
    k.LIMIT = arama.limit;
    // The number is sent only from four characters on: "AB1" searches without an ID, "AB12" with
    // it.
    if (arama.faturaNo.size() > 3)
        k.ID = arama.faturaNo;
    k.DIRECTION = arama.yon == Gelen ? QStringLiteral("IN") : QStringLiteral("OUT");
    // Without the range flag both dates stay unset in the key, even when the controls hold dates.
    if (arama.tarihAraligi) {
        k.START_DATE = arama.basla;
        k.END_DATE = arama.bitis;
    }
    return k;
}

QString yonBasligi(int yon) {
    return yon == Gelen ? QStringLiteral("GELEN (ALIŞ) FATURALARI")
                        : QStringLiteral("GİDEN (SATIŞ) FATURALARI");
}

Satir belgeSatiri(const edm::INVOICE& belge) {
    Satir s;
    // A document without a HEADER gives a row whose header fields are empty and whose date is
    // null.
    const edm::HEADER h = belge.HEADER.value_or(edm::HEADER{});
    s.profilId = metin(h.PROFILEID);
    s.invoiceType = metin(h.INVOICE_TYPE);
    s.faturaTipi = metin(h.INVOICE_SEND_TYPE);
    if (h.ISSUE_DATE && h.ISSUE_DATE->isValid())
        s.tarih = QDateTime(*h.ISSUE_DATE, QTime(0, 0));
    s.faturaNo = metin(belge.ID);
    s.faturaUUID = metin(belge.UUID);
    // A long title is only shown: cut to the column, so that it does not end the listing.
    s.unvan = metin(h.CUSTOMER).left(kUnvanUzunlugu);
    // Blanks are removed before the status text lookup, so the row and the lookup use the same
    // compact code.
    s.efaturaStatu = metin(h.STATUS).remove(QLatin1Char(' '));
    s.efaturaStatuText = TfrmEDM_EFaturaFonk::fnk_EFaturaDurumTXT(s.efaturaStatu).dt_Aciklama;
    return s;
}

QString karsiTarafVkn(const edm::INVOICE& belge, int yon) {
    if (!belge.HEADER)
        return {};
    return metin(yon == Gelen ? belge.HEADER->SENDER : belge.HEADER->RECEIVER).trimmed();
}

YerelFatura yerelFatura(int yon, const QString& faturaNo, const QString& uuid, const QString& karsiVkn) {
    YerelFatura y;
    if (FonkDB == nullptr)
        return y;
    const QString secim = QStringLiteral("SELECT FATURAID, CARIID, EFATURA_ETTN FROM ") +
                          sirketDonemTablosu("FATURABASLIK") + QStringLiteral(" WHERE SILINDI=False AND ");
    // Runs one condition and keeps the first row, the lowest FATURAID. A failed statement clears
    // okundu, which also stops the number fallback below. An empty result only returns false,
    // leaving y unchanged.
    const auto ilk = [&](const QString& kosul, const Params& p) {
        const std::optional<RecordSet> rs =
            FonkDB->fnk_ExecSQLf(secim + kosul + QStringLiteral(" ORDER BY FATURAID"), p);
        if (!rs) {
            y.okundu = false;
            return false;
        }
        if (rs->isEmpty())
            return false;
        y.faturaId = fnk_VarToIntDef(rs->value(0, QStringLiteral("FATURAID")), 0);
        y.cariId = fnk_VarToIntDef(rs->value(0, QStringLiteral("CARIID")), 0);
        y.ettn = fnk_VarToStrDef(rs->value(0, QStringLiteral("EFATURA_ETTN")), QString());
        return true;
    };
    if (!uuid.trimmed().isEmpty() &&
        ilk(QStringLiteral("EFATURA_ETTN=:UUID"), Params{{QStringLiteral("UUID"), uuid}}))
        return y;
    // The number match runs only after a UUID miss with no failed statement, and needs both a
    // number and a party tax number.
    if (!y.okundu || faturaNo.trimmed().isEmpty() || karsiVkn.isEmpty())
        return y;
    // ISLEMKODU is 1 for Gelen and 0 for Giden, the same values as the Yon enum.
    ilk(QStringLiteral("EVRAKNO=:EVRAKNO AND ISLEMKODU=:ISLEMKODU AND VERGINO=:VERGINO"),
        Params{{QStringLiteral("EVRAKNO"), faturaNo},
               {QStringLiteral("ISLEMKODU"), yon == Gelen ? 1 : 0},
               {QStringLiteral("VERGINO"), karsiVkn}});
    return y;
}

bool durumYazilir(int yon, const YerelFatura& yerel, const QString& uuid, const QString& durumKodu) {
    // ETTN and UUID are compared trimmed and case-insensitively. A header found by number but
    // holding another ETTN is therefore never written.
    return yon == Giden && yerel.faturaId > 0 && !durumKodu.isEmpty() && !uuid.trimmed().isEmpty() &&
           yerel.ettn.trimmed().compare(uuid.trimmed(), Qt::CaseInsensitive) == 0;
}

bool durumuYaz(const YerelFatura& yerel, const QString& durumKodu) {
    const ttStatuText t = TfrmEDM_EFaturaFonk::fnk_EFaturaDurumTXT(durumKodu);
    return faturaliste::durumYaz(yerel.faturaId, yerel.ettn, t.dt_DurumKodu, t.dt_yap, t.dt_Aciklama);
}

QString kayitliMetni(bool kayitli) {
    return kayitli ? QStringLiteral("EVET") : QStringLiteral("HAYIR");
}

QString oturumYokMesaji() {
    return QStringLiteral("Kullanmak için ayarlar yapılandırılmamış");
}

QString listeHatasiMesaji(const QString& neden, int listelenen) {
    return QStringLiteral("E-Fatura listesi alınamadı.") + QLatin1Char('\r') + neden + QLatin1Char('\r') +
           QStringLiteral("Listelenen fatura sayısı : ") + QString::number(listelenen);
}

} // namespace efaturaliste
