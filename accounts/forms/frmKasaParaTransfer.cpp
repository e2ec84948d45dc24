#include "accounts/forms/frmKasaParaTransfer.h"

#include "accounts/CariHareketKural.h"
#include "accounts/KasaBakiye.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/GirisParts.h"
#include "data/FonkDB.h"
#include "data/Transaction.h"
#include "data/common/zvk_fonk.h"
#include "data/zvk_fonkDB.h"
#include "platform/clock/Clock.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Rounding.h"
#include "platform/locale/TypedAmount.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>

#include <utility>

using platform::db::Params;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace kasaparatransfer {

namespace {

// A kind's word in the title; "" for a kind outside 1 to 3.
QString turAdi(int tur) {
    static const char* const adlar[] = {"KASA", "BANKA", "K.KARTI"};
    if (tur < kasabakiye::kbtKasa || tur > kasabakiye::kbtPos)
        return {};
    return QString::fromLatin1(adlar[tur - kasabakiye::kbtKasa]);
}

} // namespace

QString baslik(int kaynakTuru, int hedefTuru) {
    const QString kaynak = turAdi(kaynakTuru);
    const QString hedef = turAdi(hedefTuru);
    return (kaynak.isEmpty() ? QString() : kaynak + QStringLiteral(" >")) +
           (hedef.isEmpty() ? QString() : QLatin1Char(' ') + hedef + QStringLiteral(" NAKİT TRANSFERİ"));
}

KontrolSonuc kontrol(int kaynakID, int hedefID, double tutar) {
    if (kaynakID <= 0 || hedefID <= 0)
        return {Kontrol::KasaBankaSecilmemis, QStringLiteral("Kasa/Banka Seçilmemiş")};
    if (kaynakID == hedefID)
        return {Kontrol::AyniKasa, QStringLiteral("Kaynak ve hedef kasa aynı olamaz.")};
    if (tutar == 0.0)
        return {Kontrol::TutarSifir, QStringLiteral("Aktarma tutarı Sıfır (0) olamaz.")};
    // Negative amounts pass; one too large for the columns does not.
    if (const QString hata = platform::locale::amountError(tutar); !hata.isEmpty())
        return {Kontrol::TutarSiniri, hata};
    return {};
}

QString bakiyeUyarisi() {
    return QStringLiteral("UYARI!! \rTransfer etmek istediğiniz Tutar kasada mevcut olan tutardan fazla!!");
}

QString soru(const QString& kaynakAdi, const QString& hedefAdi, const QString& tutarMetni,
             const QString& paraBirimi) {
    return kaynakAdi + QStringLiteral(" kaynağından ") + QLatin1Char('\r') + hedefAdi +
           QStringLiteral(" hedefine ") + QLatin1Char('\r') + tutarMetni + QLatin1Char(' ') + paraBirimi +
           QStringLiteral(" Tutarında ") + QLatin1Char('\r') +
           QStringLiteral("para transferi yapmak istiyor musunuz? ");
}

} // namespace kasaparatransfer

namespace {

// The lookup's key: name, balance, currency and id together, so each account-and-currency entry
// is a choice of its own.
const QString kSecim = QStringLiteral("TT_SECIM");

// "TRANSFER TUTARI" keeps a fixed format of its own; the balances follow the settings.
QString transferTutarFormati() {
    return QStringLiteral(",0.00;-,0.00");
}

bool satirVar(const Query* liste) {
    return liste->isOpen() && !liste->isEmpty();
}

QVariant deger(const Query* liste, const char* alan) {
    return satirVar(liste) ? liste->value(QString::fromLatin1(alan)) : QVariant();
}

int kasaBankaID(const Query* liste) {
    return fnk_VarToIntDef(deger(liste, "KASABANKAID"), 0);
}

QString paraBirimi(const Query* liste) {
    return deger(liste, "TT_PARABIRIMID").toString();
}

double bakiye(const Query* liste) {
    return fnk_VarToFloatDef(deger(liste, "TT_KALANTUTAR"), 0.0);
}

} // namespace

TfrmKasaParaTransfer::TfrmKasaParaTransfer(QWidget* parent) : QDialog(parent) {
    girisparts::cercevesizForm(this, "frmKasaParaTransfer", QStringLiteral("Para Transferi"), 720, 460);

    adoKaynak = formkit::named(new Query(this), "adoKaynak");
    adoHedef = formkit::named(new Query(this), "adoHedef");
    for (Query* liste : {adoKaynak, adoHedef}) {
        if (FonkDB != nullptr)
            liste->setConnection(FonkDB->mainConnection());
        liste->addCalculatedField(kSecim, QMetaType::QString);
        liste->setOnCalcFields([](Query& q) {
            q.setValue(kSecim, q.value(QStringLiteral("KASABANKAADI")).toString() + QLatin1Char('|') +
                                   q.value(QStringLiteral("TT_KALANTUTAR")).toString() + QLatin1Char('|') +
                                   q.value(QStringLiteral("TT_PARABIRIMID")).toString() + QLatin1Char('|') +
                                   q.value(QStringLiteral("KASABANKAID")).toString());
        });
    }

    buildControls();

    for (auto [lookup, liste] : {std::pair{kaynak.lkp, adoKaynak}, std::pair{hedef.lkp, adoHedef}}) {
        TLookupProperties& p = lookup->properties();
        p.listSource = liste;
        p.keyField = kSecim;
        p.fixedList = true;
        p.listColumns = {{QStringLiteral("KASA/BANKA ADI"), QStringLiteral("KASABANKAADI"), 200, false},
                         {QStringLiteral("TUTAR"), QStringLiteral("TT_KALANTUTAR"), 100, false},
                         {QStringLiteral("PB"), QStringLiteral("TT_PARABIRIMID"), 40, false},
                         {QStringLiteral("ID"), QStringLiteral("KASABANKAID"), 40, false}};
        lookup->applyProperties();
        connect(lookup, &QComboBox::activated, this,
                [this, lookup = lookup, liste = liste] { secildi(lookup, liste); });
    }

    kaynak.edtAciklama->setText(QStringLiteral("Açıklama yazın"));
    hedef.edtAciklama->setText(QStringLiteral("Açıklama yazın"));
    tutarGoster(0.0);
    edtTutar->installEventFilter(this);

    connect(btnTransferEt, &QPushButton::clicked, this, &TfrmKasaParaTransfer::btnTransferEtClick);
    connect(kaynak.btnEvrakNo, &QToolButton::clicked, this, &TfrmKasaParaTransfer::btnKaynakEvrakNoClick);
    connect(hedef.btnEvrakNo, &QToolButton::clicked, this, &TfrmKasaParaTransfer::btnHedefEvrakNoClick);
    for (QPushButton* b : {btnKapat1, btnKapat2})
        connect(b, &QPushButton::clicked, this, &TfrmKasaParaTransfer::btnKapatClick);
    connect(edtTutar, &QLineEdit::editingFinished, this, [this] { tutarOku(); });
}

TfrmKasaParaTransfer::~TfrmKasaParaTransfer() = default;

bool TfrmKasaParaTransfer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edtTutar && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (tutarOku())
                btnTransferEt->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TfrmKasaParaTransfer::fnk_FormAc(int KaynakKasaBankaTurId, int HedefKasaBankaTurId, int vKaynakKB_id,
                                     int vHedefKB_id) {
    // 1. The entry page; the balances in the amount format of the settings.
    pcSayfalar->setCurrentWidget(tsGiris);
    tutarGoster(m_tutar);
    // 2. and 3.
    lblBaslik->setText(kasaparatransfer::baslik(KaynakKasaBankaTurId, HedefKasaBankaTurId));
    edtTarih->setDate(platform::clock::today());
    m_kaynakTuru = KaynakKasaBankaTurId;
    m_hedefTuru = HedefKasaBankaTurId;
    // 4. and 5. A list that cannot be read has said so; the form is not shown without it.
    if (!listeAc(adoKaynak, m_kaynakTuru, vKaynakKB_id) || !listeAc(adoHedef, m_hedefTuru, vHedefKB_id))
        return 0;
    hedefBaslangici();
    // 6.
    secimGoster();
    fnk_AciklamaYaz();
    platform::dialogs::execModal(this);
    return 0;
}

// The list balance of every account of the kind (or the one given), old accounts too, with the
// account's full card columns; no "KasaBankaID >0" condition.
bool TfrmKasaParaTransfer::listeAc(Query* liste, int tur, int kasaBankaID) {
    return girisparts::kasaBankaListesiAc(liste, {.kasaBankaTuru = tur,
                                                  .sadecePozitifId = false,
                                                  .kasaBankaID = kasaBankaID,
                                                  .tumKartAlanlari = true});
}

// A cash-to-cash transfer does not start with the same account on both sides: the target starts
// on its second entry, and when that is the source's account in another currency, on the first
// entry after it of another account (when there is one).
void TfrmKasaParaTransfer::hedefBaslangici() {
    if (!satirVar(adoHedef) || adoHedef->recordCount() < 2)
        return;
    const int kaynakID = kasaBankaID(adoKaynak);
    const int id = adoHedef->fieldIndex(QStringLiteral("KASABANKAID"));
    int at = 1;
    for (int i = 1; i < adoHedef->recordCount(); ++i) {
        if (fnk_VarToIntDef(adoHedef->cell(i, id), 0) != kaynakID) {
            at = i;
            break;
        }
    }
    adoHedef->setRecNo(at);
}

void TfrmKasaParaTransfer::secimGoster() {
    const QString format = formhelpers::amountFormat();
    kaynak.lkp->setKeyValue(deger(adoKaynak, "TT_SECIM"));
    hedef.lkp->setKeyValue(deger(adoHedef, "TT_SECIM"));
    kaynak.edtTutar->setText(satirVar(adoKaynak) ? platform::locale::formatFloat(format, bakiye(adoKaynak))
                                                 : QString());
    hedef.edtTutar->setText(satirVar(adoHedef) ? platform::locale::formatFloat(format, bakiye(adoHedef))
                                               : QString());
    kaynak.lblPB->setText(paraBirimi(adoKaynak));
    hedef.lblPB->setText(paraBirimi(adoHedef));
    lblTutarPB->setText(paraBirimi(adoKaynak));
}

// A choice confirmed on either side moves that list to the entry and rebuilds both descriptions.
void TfrmKasaParaTransfer::secildi(TLookupComboBox* lookup, Query* liste) {
    const QVariant secilen = lookup->keyValue();
    if (liste->isOpen() && secilen.isValid())
        liste->locate(kSecim, secilen);
    secimGoster();
    fnk_AciklamaYaz();
}

void TfrmKasaParaTransfer::fnk_AciklamaYaz() {
    const QString c = paraBirimi(adoKaynak);
    kaynak.edtAciklama->setText(deger(adoHedef, "KASABANKAADI").toString() + QLatin1Char(' ') + c +
                                QStringLiteral(" - Para Gönderildi-Transfer"));
    hedef.edtAciklama->setText(deger(adoKaynak, "KASABANKAADI").toString() + QLatin1Char(' ') + c +
                               QStringLiteral(" - Para Alındı - Transfer"));
}

void TfrmKasaParaTransfer::tutarGoster(double tutar) {
    m_tutar = tutar;
    m_tutarMetni = platform::locale::formatFloat(transferTutarFormati(), tutar);
    edtTutar->setText(m_tutarMetni); // also clears the editor's modified flag
}

// The shown text is the held amount rounded by the format: only a text the user changed is read
// back. An unreadable text is refused with its message and the held amount shown again.
bool TfrmKasaParaTransfer::tutarOku() {
    if (!edtTutar->isModified() && edtTutar->text() == m_tutarMetni)
        return true;
    const platform::locale::TypedAmount okunan = platform::locale::readTypedAmount(edtTutar->text());
    if (!okunan.ok()) {
        platform::dialogs::showMessage(okunan.error, DialogType::Warning);
        tutarGoster(m_tutar);
        return false;
    }
    // The amount is kept to the kuruş, as the field shows it: the question and both rows carry the
    // one amount the user sees.
    tutarGoster(platform::locale::roundHalfAway(okunan.value, 2));
    return true;
}

// An empty field gets the next document number of the movements; a filled one is left alone.
void TfrmKasaParaTransfer::evrakNoVer(QLineEdit* edt) {
    if (!edt->text().isEmpty() || FonkDB == nullptr)
        return;
    edt->setText(FonkDB->fnk_OtoKodVer(QLatin1String(carihareket::kEvrakNoSayaci), true));
}

void TfrmKasaParaTransfer::btnKaynakEvrakNoClick() {
    evrakNoVer(kaynak.edtEvrakNo);
}

void TfrmKasaParaTransfer::btnHedefEvrakNoClick() {
    evrakNoVer(hedef.edtEvrakNo);
}

void TfrmKasaParaTransfer::btnKapatClick() {
    close();
}

void TfrmKasaParaTransfer::btnTransferEtClick() {
    // 1. The numbers are drawn before any check: a refused transfer keeps them in the fields.
    evrakNoVer(kaynak.edtEvrakNo);
    evrakNoVer(hedef.edtEvrakNo);
    // A counter that failed has said so; no row is written without its number.
    if (kaynak.edtEvrakNo->text().isEmpty() || hedef.edtEvrakNo->text().isEmpty())
        return;
    // An amount typed and not yet confirmed counts as typed.
    if (!tutarOku())
        return;
    // 2. The currency of both rows.
    const QString c = carihareket::kural6_ParaBirimi(carihareket::ParaBirimiKaynagi::KartYoksaVarsayilan,
                                                     paraBirimi(adoKaynak));
    // 3. and 4.
    const kasaparatransfer::KontrolSonuc k =
        kasaparatransfer::kontrol(kasaBankaID(adoKaynak), kasaBankaID(adoHedef), m_tutar);
    if (k.kontrol != kasaparatransfer::Kontrol::Tamam) {
        platform::dialogs::showMessage(k.mesaj, DialogType::Warning);
        return;
    }
    // 5. A warning only.
    if (m_tutar > bakiye(adoKaynak))
        platform::dialogs::showMessage(kasaparatransfer::bakiyeUyarisi(), DialogType::Warning);
    // 6.
    const QString soru = kasaparatransfer::soru(
        deger(adoKaynak, "KASABANKAADI").toString(), deger(adoHedef, "KASABANKAADI").toString(),
        platform::locale::formatFloat(transferTutarFormati(), m_tutar), c);
    if (!evetMi(soru, DialogType::Confirmation, QStringLiteral("TRANSFER")))
        return;
    // 7. On a failure nothing is written and the entry page stays as the user left it.
    if (!yaz(c, m_tutar))
        return;
    // 8.
    kaynak.edtEvrakNo->clear();
    hedef.edtEvrakNo->clear();
    tutarGoster(0.0);
    pcSayfalar->setCurrentWidget(tsSonuc);
}

// Both rows or neither. Each starts from the new-row rule (type 0, the currency, SAAT = now, so
// the second row takes the time again) and names CARIID 0 itself.
bool TfrmKasaParaTransfer::yaz(const QString& paraBirimi, double tutar) {
    if (FonkDB == nullptr)
        return false;
    const QDateTime tarih(edtTarih->date(), QTime(0, 0));
    const auto satirYaz = [&](int islemKodu, int odemeKodu, int kasaBankaId, const QString& evrakNo,
                              const QString& aciklama) {
        Params p = carihareket::kural6_YeniSatirDegerleri(carihareket::ParaBirimiKaynagi::Kart, paraBirimi);
        p.set(QStringLiteral("EVRAKNO"), evrakNo);
        p.set(QStringLiteral("HAREKETTURKODUTXT"), QStringLiteral("TRANSFER"));
        p.set(QStringLiteral("ISLEMKODU"), islemKodu);
        p.set(QStringLiteral("ODEMEKODU"), odemeKodu);
        p.set(QStringLiteral("KASABANKAID"), kasaBankaId);
        p.set(QStringLiteral("TARIH"), tarih);
        p.set(QStringLiteral("ODEMETARIHI"), tarih);
        p.set(QStringLiteral("ACIKLAMA"), aciklama);
        p.set(QStringLiteral("BORC"), islemKodu == 0 ? tutar : 0.0);
        p.set(QStringLiteral("ALACAK"), islemKodu == 0 ? 0.0 : tutar);
        p.set(QStringLiteral("TUTAR"), tutar);
        p.set(QStringLiteral("CARIID"), 0);
        return FonkDB->fnk_ExecSQLf(insertSQL(sirketDonemTablosu("CARIHAREKET"), p), p).has_value();
    };
    const transaction::YazmaSonucu sonuc = transaction::birIslemde([&] {
        return satirYaz(0, m_kaynakTuru, kasaBankaID(adoKaynak), kaynak.edtEvrakNo->text(),
                        kaynak.edtAciklama->text()) &&
               satirYaz(1, m_hedefTuru, kasaBankaID(adoHedef), hedef.edtEvrakNo->text(),
                        hedef.edtAciklama->text());
    });
    if (!sonuc && !sonuc.mesaj.isEmpty())
        platform::dialogs::showMessage(sonuc.mesaj, DialogType::Error);
    return sonuc.ok;
}
