/*
 * The e-invoice side of the invoice entry form: two tabs of read-only fields filled from the
 * header row, and a column of action buttons on the sending tab whose actions run against the
 * owning form. Both tabs show the same seven fields from one table, so goster fills both in one
 * pass and numaraGoster changes only the number. Actions that reach the integrator call
 * entry-point slots, which may be empty. Several of them check the header with kontrol first, and
 * several read the header again with fnk_FaturaYenile afterwards so the fields show what was
 * stored.
 */
#include "invoices/forms/FaturaGirisEFatura.h"

#include "data/Kimlik.h"
#include "data/common/zvk_fonk.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/formkit/FormKit.h"
#include "shell/EntryPoints.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <iterator>
#include <utility>

using platform::db::Query;

namespace {

// The seven read-only fields of both tabs: the name after "edtEF_" / "edtEB_", the caption and the
// header column shown.
struct Alan {
    const char* ad;
    const char* baslik;
    const char* sutun;
};
// Order matters: alanlariKur, goster and kNumara all index both tabs' arrays by position in this
// table.
constexpr Alan kAlanlar[] = {
    {"FaturaTipi", "Fatura Türü :", "EFATURA_FATURATIPKODU"},
    {"Senaryo", "Senaryo :", "EFATURA_SENARYO"},
    {"FaturaNo", "Fatura No :", "EVRAKNO"},
    {"Ettn", "ETTN No :", "EFATURA_ETTN"},
    {"DurumKodu", "Durum Kodu :", "EFTR_DURUM_CODE"},
    {"DurumGrubu", "Durum :", "EFTR_DURUM_YAP"},
    {"DurumAciklama", "Durum Açıklaması", "EFTR_DURUMACIKLAMA"},
};
// Index of "FaturaNo" above; moving that entry without changing this makes numaraGoster write the
// number into another field.
constexpr int kNumara = 2; // "FaturaNo"

// The buttons of "E-FATURA / E-ARŞİV" in their column, each with what it does. The first two are
// also on the button panel of "Fatura Bilgileri".
struct Buton {
    const char* ad;
    const char* baslik;
    void (*islem)(FaturaGirisEFatura&);
};
// Each lambda captures nothing, so it converts to the plain function pointer islem.
const Buton kButonlar[] = {
    {"btnEDonusum1", "E-DÖNÜŞÜM İŞLEMLERİ", [](FaturaGirisEFatura& p) { p.gonderimPenceresi(); }},
    {"cxButton4", "ÖNİZLEME", [](FaturaGirisEFatura& p) { p.onizleme(); }},
    {"btnTaslakOnayla", "TASLAK GÖNDER", [](FaturaGirisEFatura& p) { p.taslakGonder(); }},
    {"BitBtn3", "ETTN Değiştir", [](FaturaGirisEFatura& p) { p.ettnDegistir(); }},
    {"btnEFtrDurum", "Durum Güncelle", [](FaturaGirisEFatura& p) { p.durumGuncelle(true); }},
    {"cxButton2", "FATURA İNDİR", [](FaturaGirisEFatura& p) { p.indir(); }},
    {"BitBtn1", "Fatura Önizleme", [](FaturaGirisEFatura& p) { p.htmlPreview(); }},
};

// A slot of the entry-point table. The start-up does not start with one empty; a test that leaves
// the e-invoice side out leaves them empty, and nothing is called.
template <typename F, typename... A> void cagir(const std::function<F>& slot, A&&... args) {
    // An empty slot is skipped silently, so the action does nothing and shows no message.
    if (slot)
        slot(std::forward<A>(args)...);
}

// A NULL header column gives an empty string, which is what the slots and messages receive.
QString metin(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

FaturaGirisEFatura::FaturaGirisEFatura(TfrmFaturaGiris* form) : QObject(form), m_form(form) {}

void FaturaGirisEFatura::alanlariKur(QWidget* sayfa, QFormLayout* form, const QString& on, Alanlar& alanlar) {
    // Ties the table's count to the array type at compile time, so the loops below cannot overrun
    // either one.
    static_assert(std::size(kAlanlar) == std::tuple_size_v<Alanlar>);
    for (std::size_t i = 0; i < alanlar.size(); ++i) {
        const QString ad = QString::fromLatin1(kAlanlar[i].ad);
        // With on "EF_" and ad "Ettn", the names become "edtEF_Ettn" and "lblEF_Ettn"; the other
        // tab uses "EB_".
        alanlar[i] = formkit::lineEdit(QStringLiteral("edt") + on + ad, sayfa, true);
        formkit::labelledRow(form, QStringLiteral("lbl") + on + ad, QString::fromUtf8(kAlanlar[i].baslik),
                             alanlar[i]);
    }
}

void FaturaGirisEFatura::gonderSayfasiniKur(QWidget* sayfa) {
    auto* eg = new QHBoxLayout(sayfa);
    auto* egForm = new QFormLayout;
    alanlariKur(sayfa, egForm, QStringLiteral("EF_"), m_gonderAlanlari);
    edtEF_Not = formkit::named(new QPlainTextEdit(sayfa), "edtEF_Not");
    edtEF_Not->setMaximumHeight(60);
    formkit::labelledRow(egForm, "lblEF_Not", QStringLiteral("e-Fatura Notu"), edtEF_Not);
    eg->addLayout(egForm, 1);
    auto* egButonlar = new QVBoxLayout;
    for (const Buton& b : kButonlar) {
        QPushButton* buton = formkit::button(b.ad, QString::fromUtf8(b.baslik), sayfa);
        // The form object is the connection's context, so the connection ends when it is
        // destroyed.
        connect(buton, &QPushButton::clicked, this, [this, islem = b.islem] { islem(*this); });
        egButonlar->addWidget(buton);
        // This button is kept because durumGuncelle anchors its balloon message on it.
        if (qstrcmp(b.ad, "btnEFtrDurum") == 0)
            btnEFtrDurum = buton;
    }
    egButonlar->addStretch(1);
    eg->addLayout(egButonlar);
}

void FaturaGirisEFatura::bilgiSayfasiniKur(QWidget* sayfa) {
    auto* eb = new QFormLayout(sayfa);
    alanlariKur(sayfa, eb, QStringLiteral("EB_"), m_bilgiAlanlari);
    cbEB_EFaturaAktif = formkit::checkBox("cbEB_EFaturaAktif", QStringLiteral("E-Fatura Aktif"), sayfa);
    // It is disabled, so it only reflects EFATURA_AKTIF and cannot be changed here.
    cbEB_EFaturaAktif->setEnabled(false);
    eb->addRow(cbEB_EFaturaAktif);
}

void FaturaGirisEFatura::goster() {
    for (std::size_t i = 0; i < m_gonderAlanlari.size(); ++i) {
        // The same text goes into both tabs' field at the same index.
        const QString deger = m_form->baslik(QString::fromLatin1(kAlanlar[i].sutun)).toString();
        m_gonderAlanlari[i]->setText(deger);
        m_bilgiAlanlari[i]->setText(deger);
    }
    cbEB_EFaturaAktif->setChecked(m_form->baslik(QStringLiteral("EFATURA_AKTIF")).toBool());
}

void FaturaGirisEFatura::numaraGoster(const QString& evrakNo) {
    m_gonderAlanlari[kNumara]->setText(evrakNo);
    m_bilgiAlanlari[kNumara]->setText(evrakNo);
}

// ---- the actions -------------------------------------------------------------------------------

bool FaturaGirisEFatura::kontrol() {
    if (m_form->fnk_FaturaKontrol())
        return true;
    platform::dialogs::showMessage(QStringLiteral("Fatura Başlık Bilgileri Eksik veya Yanlış"),
                                   platform::dialogs::DialogType::Warning);
    return false;
}

void FaturaGirisEFatura::gonderimPenceresi() {
    // Stops if the header check fails or pending changes could not be saved. The header is read
    // again both before and after the slot.
    if (!kontrol() || !m_form->bekleyenleriKaydet())
        return;
    m_form->fnk_FaturaYenile();
    cagir(shell::entryPoints().efaturaGonder, m_form->faturaId());
    m_form->fnk_FaturaYenile();
}

void FaturaGirisEFatura::onizleme() {
    if (kontrol())
        cagir(shell::entryPoints().efaturaOnizleme, m_form->faturaId());
}

void FaturaGirisEFatura::taslakGonder() {
    if (!kontrol())
        return;
    // Only "Evet" sends: a question closed without an answer is no consent.
    if (!evetMi(QStringLiteral("TASLAK FATURAYI GÖNDERİM ONAYI VERİYOR MUSUNUZ?")))
        return;
    // A NULL ETTN is sent as an empty string. The status is then refreshed without a balloon.
    cagir(shell::entryPoints().efaturaTaslakGonder, metin(m_form->baslik(QStringLiteral("EFATURA_ETTN"))));
    durumGuncelle(false);
    m_form->fnk_FaturaYenile();
}

void FaturaGirisEFatura::ettnDegistir() {
    // With no header row there is nothing to change. Otherwise a new GUID replaces the ETTN and
    // the header is saved at once.
    if (!m_form->baslikVar())
        return;
    m_form->baslikDegeri(QStringLiteral("EFATURA_ETTN"), fnk_NewGuidString());
    m_form->baslikKaydet();
}

void FaturaGirisEFatura::durumGuncelle(bool mesajla) {
    const auto& slot = shell::entryPoints().efaturaDurumGuncelle;
    Query* baslik = m_form->adoFaturaList;
    // Returns silently when the slot is empty or there is no header row to read.
    if (!slot || !baslik->isOpen() || baslik->isEmpty())
        return;
    const QString ettn = metin(m_form->baslik(QStringLiteral("EFATURA_ETTN")));
    // A blank or whitespace-only ETTN gives the integrator nothing to look up.
    if (ettn.trimmed().isEmpty())
        return;
    if (!slot(ettn))
        return; // the stored status stays; nothing was refreshed
    // Said after the integrator answered and its status was written; the status it answered is
    // on the screen only when the header was read again (not while it is being typed).
    QString mesaj = QStringLiteral("E-Fatura Durumu Güncellendi");
    // In edit or insert state, re-reading would discard what is being typed, so the message then
    // lacks the status text.
    if (baslik->state() == Query::State::Browse) {
        m_form->fnk_FaturaYenile();
        // "\r" puts the status description on its own line within the balloon.
        mesaj += QStringLiteral("\r") + metin(m_form->baslik(QStringLiteral("EFTR_DURUMACIKLAMA")));
    }
    if (mesajla)
        m_form->balon(btnEFtrDurum, mesaj);
}

void FaturaGirisEFatura::indir() {
    // The header is read again even when no download was attempted.
    if (m_form->adoFaturaList->isOpen() && !m_form->adoFaturaList->isEmpty())
        cagir(shell::entryPoints().efaturaIndir, metin(m_form->baslik(QStringLiteral("EVRAKNO"))),
              metin(m_form->baslik(QStringLiteral("EFATURA_ETTN"))));
    m_form->fnk_FaturaYenile();
}

void FaturaGirisEFatura::htmlPreview() {
    if (m_form->adoFaturaList->isOpen() && !m_form->adoFaturaList->isEmpty())
        cagir(shell::entryPoints().efaturaHtmlGoster, metin(m_form->baslik(QStringLiteral("EVRAKNO"))),
              metin(m_form->baslik(QStringLiteral("EFATURA_ETTN"))),
              m_form->baslik(QStringLiteral("ISLEMKODU")).toInt() != 0);
}

void FaturaGirisEFatura::stilDosyasi() {
    // Unlike the other actions, this one needs no header row and does no check.
    cagir(shell::entryPoints().efaturaStilDosyasi);
}
