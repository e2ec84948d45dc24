// The invoice entry's e-invoice actions: the send dialog, its preview, the draft signing, the
// status, the integrator's HTML view and the download dialog. The e-invoice subsystem sits above the
// invoices, so the screen reaches it through the entry-point table that the program's main fills.

#include "invoices/forms/frmFaturaGiris.h"

#include "platform/db/Query.h"
#include "shell/EntryPoints.h"

#include <QPushButton>

using platform::db::Query;

namespace {

QString metin(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

void TfrmFaturaGiris::efaturaGonderimPenceresi() {
    const auto& slot = shell::entryPoints().efaturaGonder;
    if (!slot)
        return henuzYok(QStringLiteral("E-fatura gönderimi"), true);
    slot(baslik(QStringLiteral("FATURAID")).toInt());
}

void TfrmFaturaGiris::efaturaOnizleme() {
    const auto& slot = shell::entryPoints().efaturaOnizleme;
    if (!slot)
        return henuzYok(QStringLiteral("E-fatura önizlemesi"), true);
    slot(baslik(QStringLiteral("FATURAID")).toInt());
}

void TfrmFaturaGiris::efaturaTaslakGonder() {
    const auto& slot = shell::entryPoints().efaturaTaslakGonder;
    if (!slot)
        return henuzYok(QStringLiteral("Taslak e-faturanın gönderimi"), true);
    const QString ettn = metin(baslik(QStringLiteral("EFATURA_ETTN")));
    slot(ettn);
    efaturaDurumGuncelle(false);
}

void TfrmFaturaGiris::efaturaDurumGuncelle(bool mesajla) {
    const auto& slot = shell::entryPoints().efaturaDurumGuncelle;
    if (!slot)
        return henuzYok(QStringLiteral("E-fatura durum sorgusu"), mesajla);
    if (!adoFaturaList->isOpen() || adoFaturaList->isEmpty())
        return;
    const QString ettn = metin(baslik(QStringLiteral("EFATURA_ETTN")));
    if (ettn.trimmed().isEmpty())
        return;
    if (!slot(ettn))
        return; // the stored status stays; nothing was refreshed
    // Said after the integrator answered and its status was written; the status it answered is
    // on the screen only when the header was read again (not while it is being typed).
    QString mesaj = QStringLiteral("E-Fatura Durumu Güncellendi");
    if (adoFaturaList->state() == Query::State::Browse) {
        fnk_FaturaYenile();
        mesaj += QStringLiteral("\r") + metin(baslik(QStringLiteral("EFTR_DURUMACIKLAMA")));
    }
    if (mesajla)
        balon(btnEFtrDurum, mesaj);
}

void TfrmFaturaGiris::efaturaHtmlPreview() {
    const auto& slot = shell::entryPoints().efaturaHtmlGoster;
    if (!slot)
        return henuzYok(QStringLiteral("E-faturanın HTML görünümü"), true);
    if (!adoFaturaList->isOpen() || adoFaturaList->isEmpty())
        return;
    slot(metin(baslik(QStringLiteral("EVRAKNO"))), metin(baslik(QStringLiteral("EFATURA_ETTN"))),
         baslik(QStringLiteral("ISLEMKODU")).toInt() != 0);
}

void TfrmFaturaGiris::efaturaIndir() {
    const auto& slot = shell::entryPoints().efaturaIndir;
    if (!slot)
        return henuzYok(QStringLiteral("E-fatura indirme"), true);
    if (!adoFaturaList->isOpen() || adoFaturaList->isEmpty())
        return;
    slot(metin(baslik(QStringLiteral("EVRAKNO"))), metin(baslik(QStringLiteral("EFATURA_ETTN"))));
}

void TfrmFaturaGiris::efaturaStilDosyasi() {
    const auto& slot = shell::entryPoints().efaturaStilDosyasi;
    if (!slot)
        return henuzYok(QStringLiteral("E-fatura gönderim penceresi ve geçici stil dosyası"), false);
    slot();
}
