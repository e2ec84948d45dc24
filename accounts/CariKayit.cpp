#include "accounts/CariKayit.h"

#include "accounts/CariHareketKural.h"
#include "accounts/RowRestore.h"
#include "data/FonkDB.h"
#include "data/Transaction.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/locale/TypedAmount.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

using platform::db::DbError;
using platform::db::Query;

namespace carikayit {

namespace {

int intOf(const Query& q, const char* field) {
    return fnk_VarToIntDef(q.value(QString::fromLatin1(field)), 0);
}

// The account's name into its other rows, so every row of one account shows the same name; an
// open-account row (id 0) copies nothing.
bool kasaBankaAdiniYay(const Query& row) {
    const int id = intOf(row, "KASABANKAID");
    const QString ad = row.value(QStringLiteral("KASABANKAADI")).toString();
    if (id == 0 || ad.isEmpty())
        return true;
    return FonkDB->fnk_ExecSQLx(
        QStringLiteral("UPDATE ") + sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" SET ") +
            QStringLiteral("KASABANKAADI=:KASABANKAADI") + QStringLiteral(" Where KASABANKAID=") +
            QString::number(id) +
            QStringLiteral(" and (KASABANKAADI<>:KASABANKAADI2 or KASABANKAADI IS NULL)"),
        platform::db::Params{{QStringLiteral("KASABANKAADI"), ad}, {QStringLiteral("KASABANKAADI2"), ad}});
}

// How a failed transaction ends for the caller: what a step found, else the helper's own failure to
// begin or commit (or a step that threw something else).
Sonuc basarisiz(const Sonuc& adim, const transaction::YazmaSonucu& yazma, const Query* veri) {
    if (adim.durum != Durum::Kaydedildi)
        return adim;
    return {yazma.hata.isEmpty() ? Durum::Gosterildi : Durum::Hata, yazma.hata, veri, 0};
}

// The save of one dataset's row as one transaction: `adimlar` posts it and what goes with it, and
// says in `adim` why it stops; a statement that throws stops it too. After a failure the row is
// back in edit as typed (the dataset reopened by `yenidenAc` on the key it had).
Sonuc tekSatirKaydet(Query& q, const std::function<void(int anahtar)>& yenidenAc,
                     const std::function<bool(Sonuc& adim)>& adimlar) {
    const rowrestore::RowState once = rowrestore::takeRow(&q);
    Sonuc adim{Durum::Kaydedildi, {}, nullptr, 0};
    const transaction::YazmaSonucu yazma = transaction::birIslemde([&] {
        try {
            return adimlar(adim);
        } catch (const DbError& e) {
            adim = {Durum::Hata, e.message(), nullptr, 0};
            return false;
        }
    });
    if (yazma)
        return adim;
    rowrestore::putBack(&q, once, [&] {
        if (yenidenAc)
            yenidenAc(once.key);
    });
    adim.veri = &q;
    return basarisiz(adim, yazma, &q);
}

} // namespace

QString odemeYeriReddi() {
    return QStringLiteral("HATA: Ödeme yeri seçilmemiş.");
}

Sonuc hareketKaydet(const HareketKaydi& k) {
    Query& q = *k.hareket;
    const rowrestore::RowState anaOnce = rowrestore::takeRow(&q);
    const bool karsiVar =
        k.karsi != nullptr && k.karsi->isOpen() && (k.karsi->isEditing() || !k.karsi->isEmpty());
    const rowrestore::RowState karsiOnce = karsiVar ? rowrestore::takeRow(k.karsi) : rowrestore::RowState{};
    // A step that stops the save says so here; the transaction is then undone.
    Sonuc adim{Durum::Kaydedildi, {}, nullptr, 0};
    const Query* yazilan = &q;
    const auto dur = [&](Durum d, const QString& mesaj = {}) {
        adim = {d, mesaj, yazilan, 0};
        return false;
    };
    const transaction::YazmaSonucu yazma = transaction::birIslemde([&] {
        try {
            if (q.isOpen() && q.state() == Query::State::Browse && !q.isEmpty())
                q.edit();
            if (k.yeniReferans)
                carihareket::kural3_RefNo(q);
            carihareket::kural1_BorcAlacak(q);
            // A counter that failed has said so; the row is not saved without its number.
            if (!carihareket::kural2_EvrakNo(q))
                return dur(Durum::Gosterildi);
            carihareket::kural4_Unvan(q, k.kartUnvan);
            if (k.kasaBankaAdi.has_value()) {
                carihareket::kural5_OdemeKodu(q, intOf(q, "KASABANKAID"), *k.kasaBankaAdi);
            } else if (!carihareket::kural5_OdemeKodu(q)) {
                // The account and its name by the row's own id, never a list's cursor; an account
                // that is gone is no place of payment.
                return dur(Durum::Reddedildi, odemeYeriReddi());
            }
            q.post();
            adim.hareketId = intOf(q, "CARIHAREKETID");
            const int cariId = intOf(q, "CARIID");
            if (cariId != 0 && !carihareket::kural8_SonHareketDamgasi(cariId))
                return dur(Durum::Gosterildi);
            if (k.kasaBankaAdiniYay && !kasaBankaAdiniYay(q))
                return dur(Durum::Gosterildi);
            if (k.karsiHareket == KarsiHareket::Kaydet) {
                yazilan = k.karsi;
                k.karsi->setValue(QStringLiteral("CIROANAHAREKETID"), adim.hareketId);
                carihareket::karsiHareketKayitOncesi(*k.karsi, q);
                k.karsi->post();
            } else if (k.karsiHareket == KarsiHareket::Sil && karsiVar) {
                yazilan = k.karsi;
                // The counter row the form holds is the only row the program ever deletes from the
                // table; the others are flagged deleted.
                if (!carihareket::karsiHareketleriSil(adim.hareketId))
                    return dur(Durum::Gosterildi);
                if (k.karsi->isEditing())
                    k.karsi->cancel();
                k.karsi->deleteRecord();
            }
        } catch (const DbError& e) {
            return dur(Durum::Hata, e.message());
        }
        return true;
    });
    if (!yazma) {
        // Back to before the save: the rows in edit as the user left them.
        rowrestore::putBack(&q, anaOnce, [&] {
            if (k.hareketiYenidenAc)
                k.hareketiYenidenAc(anaOnce.key);
        });
        if (k.karsi != nullptr && (karsiVar || k.karsiHareket == KarsiHareket::Kaydet))
            rowrestore::putBack(k.karsi, karsiOnce, [&] {
                if (k.karsiyiYenidenAc)
                    k.karsiyiYenidenAc(anaOnce.key);
            });
        return basarisiz(adim, yazma, yazilan);
    }
    if (k.kayitLogu)
        carihareket::kural7_LogYaz(carihareket::kural7_KayitLogu(adim.hareketId));
    return adim;
}

Sonuc kartKaydet(Query& kart, const std::function<void(int anahtar)>& yenidenAc) {
    try {
        kart.edit();
    } catch (const DbError& e) {
        return {Durum::Hata, e.message(), &kart, 0};
    }
    return tekSatirKaydet(kart, yenidenAc, [&](Sonuc& adim) {
        kart.post();
        if (!carihareket::unvanDegisikliginiYay(intOf(kart, "CARIID"),
                                                kart.value(QStringLiteral("UNVAN")).toString()))
            adim.durum = Durum::Gosterildi;
        return adim.durum == Durum::Kaydedildi;
    });
}

Sonuc devirKaydet(Query& devir, const QString& kartUnvan, const std::function<void(int anahtar)>& yenidenAc) {
    if (intOf(devir, "CARIID") == 0)
        return {Durum::Reddedildi, QStringLiteral("HATA: Cari Hesap Seçilmemiş. Lütfen Bir Cari Seçin."),
                &devir, 0};
    const double tutar = fnk_VarToFloatDef(devir.value(QStringLiteral("TUTAR")), 0.0);
    if (const QString hata = platform::locale::amountError(tutar); !hata.isEmpty())
        return {Durum::Reddedildi, hata, &devir, 0};
    return tekSatirKaydet(devir, yenidenAc, [&](Sonuc& adim) {
        carihareket::kural1_BorcAlacak(devir);
        // A counter that failed has said so; the row is not saved without its number.
        if (!carihareket::kural2_EvrakNo(devir)) {
            adim.durum = Durum::Gosterildi;
            return false;
        }
        carihareket::kural3_RefNo(devir);
        carihareket::kural4_Unvan(devir, kartUnvan);
        carihareket::kural5_DevirBakiyesi(devir);
        devir.post();
        adim.hareketId = intOf(devir, "CARIHAREKETID");
        return true;
    });
}

} // namespace carikayit
