/*
 * Checks an invoice model before its UBL file is written and loads the receiver's code lists.
 * ublKontrol refuses a malformed ETTN, an invoice without lines, a return without returned
 * invoices, the KAMU scenario and any number outside the shared amount rule, naming where the
 * number stands. aliciKodlariOku parses a sectioned text into five code sets, and aliciKodlari
 * reads the bundled resource once and keeps it. aliciKurallari applies the receiver's rules (type
 * against withholding, currency, date range, unit codes, exemption codes, withholding fractions),
 * finding lines by their 1-based position. Each refusal throws platform::Error with the text the
 * user sees.
 */
#include "einvoice/UblKontrol.h"

#include "platform/Error.h"
#include "platform/locale/AmountLimit.h"
#include "platform/locale/Locale.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>

namespace ubl {

// Accepts only the 8-4-4-4-12 hexadecimal form in either letter case; \A and \z anchor the whole
// string, so a trailing blank or line break fails the match.
bool ettnGecerli(const QString& ettn) {
    static const QRegularExpression kUuid(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return kUuid.match(ettn).hasMatch();
}

namespace {

const QChar CR = QLatin1Char('\r');
// The element name that marks a withholding subtotal; a subtotal under any other element is
// reported under the VAT place name.
const QString kTevkifatBlogu = QStringLiteral("WithholdingTaxTotal");

// A number the file carries, by the one amount rule; the message names where it stands.
void tutar(double deger, const QString& yer) {
    // An empty message means the number is within the rule; otherwise the place name and the
    // rule's own text make up the error.
    const QString kural = platform::locale::amountLimitMessage(deger);
    if (!kural.isEmpty())
        throw platform::Error(yer + QStringLiteral(" e-Faturada gönderilemez.") + CR + kural);
}

// A tax block as the file writes it: each subtotal's base and amount, and their sum.
void vergiBlogu(const arrEFtrVergiList& liste, const QString& kdvYeri, const QString& tevkifatYeri) {
    // The running sum is checked after each subtotal, so a block whose parts each pass but whose
    // total does not is refused at the subtotal that crosses the limit.
    double toplam = 0.0;
    for (const ttEFtrVergiInfo& v : liste) {
        const QString& yer = v.ev_XML_Namespace == kTevkifatBlogu ? tevkifatYeri : kdvYeri;
        tutar(v.ev_TaxableAmount, yer);
        tutar(v.ev_TaxAmount, yer);
        toplam += v.ev_TaxAmount;
        tutar(toplam, yer);
    }
}

// For position 2 and stock name Vida this gives "2. Kalem (Vida) : ", the prefix of every
// line-level message in the receiver's rules.
QString kalemAdi(int sira, const ttEFtrKalemInfo& k) {
    return QString::number(sira) + QStringLiteral(". Kalem (") + k.eftr_StokAdi + QStringLiteral(") : ");
}

} // namespace

// The checks run in a fixed order and the first failure throws, so the user sees one problem at a
// time, header problems before any line's.
void ublKontrol(const ttEFaturaUBLInfo& model) {
    if (!ettnGecerli(model.eftr_ETTN))
        throw platform::Error(model.eftr_ETTN + QStringLiteral(" -ETTN formatı uygun değil!"));
    if (model.eftr_KalemList.isEmpty())
        throw platform::Error(QStringLiteral(
            "Faturada Kalem Bulunamadı. \rKalemi olmayan fatura e-Fatura olarak oluşturulamaz."));
    if (model.eftr_InvoiceTypeCode == QLatin1String("IADE") && model.eftr_IadeFaturaListArr.isEmpty())
        throw platform::Error(QStringLiteral("İade Edilen Fatura Bilgisi Bulunamadı. \rİade faturası, iade "
                                             "edilen faturanın numarası ve tarihi olmadan oluşturulamaz."));
    // The scenario needs the public buyer and the payment account, which the file does not carry.
    if (model.eftr_ProfileID == QLatin1String("KAMU"))
        throw platform::Error(
            QStringLiteral("KAMU Senaryosu Desteklenmiyor. \rKamu faturasının alıcı kurum ve "
                           "ödeme hesabı bilgileri e-Faturaya yazılamaz."));

    // Positions count from 1, the same numbering the line messages and the withholding list use.
    int sira = 0;
    for (const ttEFtrKalemInfo& k : model.eftr_KalemList) {
        const QString yer = QString::number(++sira) + QStringLiteral(". Kalemin ");
        tutar(k.eftr_Miktar, yer + QStringLiteral("Miktarı"));
        tutar(k.eftr_BFiyat, yer + QStringLiteral("Birim Fiyatı"));
        tutar(k.eftr_TopFiyat, yer + QStringLiteral("Tutarı"));
        tutar(k.eftr_iskontolar.isk_Amount, yer + QStringLiteral("İskontosu"));
        tutar(k.eftr_iskontolar.isk_BaseAmount, yer + QStringLiteral("İskontosu"));
        vergiBlogu(k.eftr_KalemVergiArr, yer + QStringLiteral("KDV Tutarı"),
                   yer + QStringLiteral("Tevkifat Tutarı"));
        vergiBlogu(k.eftr_KalemTevkifatArr, yer + QStringLiteral("KDV Tutarı"),
                   yer + QStringLiteral("Tevkifat Tutarı"));
    }
    const QString kdv = QStringLiteral("Faturanın KDV Toplamı");
    const QString tevkifat = QStringLiteral("Faturanın Tevkifat Toplamı");
    vergiBlogu(model.eftr_VergiListArr, kdv, tevkifat);
    vergiBlogu(model.eftr_TevkifatListArr, kdv, tevkifat);
    tutar(model.eftr_ToplamIskonto, QStringLiteral("Faturanın İskonto Toplamı"));
    // The exchange rate goes through the amount rule only when the currency code is not TRY.
    if (model.eftr_PBK != QLatin1String("TRY"))
        tutar(model.eftr_dovizInfo.CalculationRate, QStringLiteral("Faturanın Döviz Kuru"));
    const ttEftrAltToplam& t = model.eftr_AltToplam;
    tutar(t.at_LineExtensionAmount, QStringLiteral("Faturanın Mal Hizmet Toplamı"));
    tutar(t.at_TaxExclusiveAmount, QStringLiteral("Faturanın Vergiler Hariç Tutarı"));
    tutar(t.at_TaxInclusiveAmount, QStringLiteral("Faturanın Vergiler Dahil Tutarı"));
    tutar(t.at_AllowanceTotalAmount, QStringLiteral("Faturanın İskonto Toplamı"));
    tutar(t.at_PayableAmount, QStringLiteral("Faturanın Ödenecek Tutarı"));
}

// ---- the receiver's code lists ----------------------------------------------------------------

AliciKodlari aliciKodlariOku(const QByteArray& text) {
    // The hash maps each section name to the set it fills, so a section line only switches the
    // target pointer.
    AliciKodlari l;
    const QHash<QString, QSet<QString>*> bolumler{
        {QStringLiteral("para-birimi"), &l.paraBirimleri},
        {QStringLiteral("birim"), &l.birimler},
        {QStringLiteral("istisna-faturasi"), &l.istisnaFaturasi},
        {QStringLiteral("ozel-matrah"), &l.ozelMatrah},
        {QStringLiteral("ihrac-kayitli"), &l.ihracKayitli},
    };
    QSet<QString>* bolum = nullptr;
    QSet<QString> gorulen;
    int no = 0;
    // The counter advances for every raw line, skipped ones included, so a message gives the
    // line's real position in the text.
    for (const QByteArray& ham : text.split('\n')) {
        ++no;
        const QString satir = QString::fromUtf8(ham).trimmed();
        // Trimming first drops indentation and the CR of CR LF endings; a # line is a comment.
        if (satir.isEmpty() || satir.startsWith(QLatin1Char('#')))
            continue;
        if (satir.startsWith(QLatin1Char('[')) && satir.endsWith(QLatin1Char(']'))) {
            const QString ad = satir.mid(1, satir.size() - 2);
            // An unknown section name gives nullptr here and is refused.
            bolum = bolumler.value(ad);
            if (bolum == nullptr)
                throw platform::Error(
                    QStringLiteral("UBL kod listesi, satır %1: bilinmeyen bölüm %2").arg(no).arg(ad));
            // A section may appear more than once; its later codes go into the same set.
            gorulen.insert(ad);
            continue;
        }
        // A code that comes before any section line has no set to go to and is refused.
        if (bolum == nullptr)
            throw platform::Error(
                QStringLiteral("UBL kod listesi, satır %1: bölümsüz kod %2").arg(no).arg(satir));
        bolum->insert(satir);
    }
    // Each of the five sections must appear at least once, even with no codes, or the list is
    // refused.
    for (auto it = bolumler.cbegin(); it != bolumler.cend(); ++it)
        if (!gorulen.contains(it.key()))
            throw platform::Error(QStringLiteral("UBL kod listesi: %1 bölümü yok").arg(it.key()));
    return l;
}

const AliciKodlari& aliciKodlari() {
    // The lambda runs on the first call only; if it throws, the static stays uninitialized and the
    // next call tries the resource again.
    static const AliciKodlari kodlar = [] {
        QFile f(QStringLiteral(":/e-fatura/ubl-tr-kod-listeleri.txt"));
        if (!f.open(QIODevice::ReadOnly))
            throw platform::Error(QStringLiteral("UBL kod listeleri okunamadı."));
        return aliciKodlariOku(f.readAll());
    }();
    return kodlar;
}

// ---- the receiver's rules ---------------------------------------------------------------------

namespace {

// The invoice type an exemption code needs besides IADE; empty when it fits any type.
QString istisnaTipi(const QString& kod, const AliciKodlari& a) {
    // The sets are tried in this order, so a code found in more than one takes the first type.
    if (a.istisnaFaturasi.contains(kod))
        return QStringLiteral("ISTISNA");
    if (a.ozelMatrah.contains(kod))
        return QStringLiteral("OZELMATRAH");
    if (a.ihracKayitli.contains(kod))
        return QStringLiteral("IHRACKAYITLI");
    return {};
}

QString oran(double pay, double payda) {
    return platform::locale::floatToStr(pay) + QLatin1Char('/') + platform::locale::floatToStr(payda);
}

// Why a line's withholding cannot go, or empty. The fraction must be the list's own (18/20 is 9/10),
// so the whole percent the file carries is the rate its amounts were computed at.
QString tevkifatHatasi(const KalemTevkifati& t, const QHash<QString, TevkifatOrani>& liste) {
    // A code missing from the constants file's list is refused outright.
    const auto it = liste.constFind(t.kod);
    if (it == liste.cend())
        return t.kod + QStringLiteral(" -Tevkifat Kodu listede yok!");
    const TevkifatOrani& o = *it;
    const QString red = t.kod + QStringLiteral(" kodlu tevkifat ") + oran(t.pay, t.payda) +
                        QStringLiteral(" oranıyla gönderilemez.") + CR;
    // The file's percent takes both as whole numbers: 0.9/1 would be written as 100.
    const bool tam = t.pay == std::floor(t.pay) && t.payda == std::floor(t.payda);
    // A list entry with a positive numerator and denominator fixes the fraction; cross-multiplying
    // compares values, so 18/20 against 9/10 gives 18×10 = 20×9 = 180 and passes, while 8/10 gives
    // 80 against 90 and is refused.
    if (o.pay > 0 && o.payda > 0) {
        if (!tam || t.pay * o.payda != t.payda * o.pay)
            return red + QStringLiteral("Tevkifat kod listesinde ") + t.kod +
                   QStringLiteral(" kodunun oranı ") + oran(o.pay, o.payda) + QLatin1Char('.');
        return {};
    }
    // The rate is the invoice's: a whole percent, below the whole VAT.
    const double yuzde = t.pay * 100.0 / t.payda;
    if (!tam || yuzde >= 100.0 || yuzde != std::floor(yuzde))
        return red + t.kod +
               QStringLiteral(" kodunda oran tam bir yüzde olmalı ve 10/10'dan küçük olmalıdır.");
    return {};
}

} // namespace

void aliciKurallari(const ttEFaturaUBLInfo& model, const QList<KalemTevkifati>& tevkifatlar,
                    const KodListeleri& listeler, const QDate& bugun) {
    // A null receiver list in the caller's bundle falls back to the resource lists.
    const AliciKodlari& a = listeler.alici != nullptr ? *listeler.alici : aliciKodlari();
    const QString& tip = model.eftr_InvoiceTypeCode;

    // Only TEVKIFAT and IADE may carry withholding; any other type is refused when a line or the
    // invoice has a withholding subtotal.
    const bool tevkifatTipi = tip == QLatin1String("TEVKIFAT") || tip == QLatin1String("IADE");
    if (!tevkifatTipi) {
        int sira = 0;
        for (const ttEFtrKalemInfo& k : model.eftr_KalemList) {
            ++sira;
            if (!k.eftr_KalemTevkifatArr.isEmpty())
                throw platform::Error(kalemAdi(sira, k) + QStringLiteral("Tevkifatlı kalem ") + tip +
                                      QStringLiteral(" tipindeki faturada gönderilemez.") + CR +
                                      QStringLiteral("Fatura Tipi TEVKIFAT seçilmelidir."));
        }
        if (!model.eftr_TevkifatListArr.isEmpty())
            throw platform::Error(QStringLiteral("Tevkifatlı fatura ") + tip +
                                  QStringLiteral(" tipinde gönderilemez.") + CR +
                                  QStringLiteral("Fatura Tipi TEVKIFAT seçilmelidir."));
    }

    if (!a.paraBirimleri.contains(model.eftr_PBK))
        throw platform::Error(
            model.eftr_PBK + QStringLiteral(" -Para Birimi Kodu uygun değil!") + CR +
            QStringLiteral("Para birimi ISO 4217 koduyla yazılmalıdır (TRY, USD, EUR...)."));

    // The date is parsed back from the model's yyyy-MM-dd text; an empty or otherwise formed text
    // is invalid and refused.
    const QDate tarih = QDate::fromString(model.eftr_tarih, QStringLiteral("yyyy-MM-dd"));
    if (!tarih.isValid())
        throw platform::Error(QStringLiteral("Fatura Tarihi Okunamadı. UBL Dosyası Oluşturulamadı!"));
    // A date equal to the caller's day passes; only a later one is refused.
    if (tarih > bugun)
        throw platform::Error(QStringLiteral("Fatura Tarihi ") + platform::locale::dateToStr(tarih) +
                              QStringLiteral(" Günün Tarihinden İleri Olamaz.") + CR +
                              QStringLiteral("İleri tarihli fatura e-Fatura olarak gönderilemez."));
    if (tarih < QDate(2005, 1, 1))
        throw platform::Error(QStringLiteral("Fatura Tarihi ") + platform::locale::dateToStr(tarih) +
                              QStringLiteral(" 01.01.2005 Tarihinden Önce Olamaz."));

    int sira = 0;
    for (const ttEFtrKalemInfo& k : model.eftr_KalemList) {
        ++sira;
        if (!a.birimler.contains(k.eftr_BirimKodu))
            throw platform::Error(
                kalemAdi(sira, k) + k.eftr_BirimKodu + QStringLiteral(" -Birim Kodu uygun değil!") + CR +
                QStringLiteral("Birim, UN/ECE birim koduyla yazılmalıdır (C62 adet, KGM kilogram...)."));
        // Only VAT subtotals (type 0015) at 0 % need an exemption code; withholding subtotals live
        // in their own array and are not looked at here.
        for (const ttEFtrVergiInfo& v : k.eftr_KalemVergiArr) {
            if (v.ev_Percent != 0 || v.ev_TaxTypeCode != QLatin1String("0015"))
                continue;
            const QString& kod = v.ev_TaxExemptionReasonCode;
            if (kod.isEmpty())
                throw platform::Error(
                    kalemAdi(sira, k) +
                    QStringLiteral("KDV oranı 0 olan kalemin KDV İstisna Kodu seçilmemiş."));
            if (!listeler.istisna.contains(kod))
                throw platform::Error(kalemAdi(sira, k) + kod +
                                      QStringLiteral(" -KDV İstisna Kodu listede yok!"));
            // An empty required type means the code fits any invoice type.
            const QString gereken = istisnaTipi(kod, a);
            // A return takes every code; a registered export takes the exemptions' codes too.
            const bool uyar = gereken.isEmpty() || tip == gereken || tip == QLatin1String("IADE") ||
                              (gereken == QLatin1String("ISTISNA") && tip == QLatin1String("IHRACKAYITLI"));
            if (!uyar)
                throw platform::Error(kalemAdi(sira, k) + kod + QStringLiteral(" kodlu KDV istisnası ") +
                                      tip + QStringLiteral(" tipindeki faturada kullanılamaz.") + CR +
                                      QStringLiteral("Bu istisna kodu ") + gereken +
                                      QStringLiteral(" tipindeki faturada gönderilir."));
        }
        // The whole withholding list is scanned for each line, so every entry carrying this line's
        // position is checked.
        for (const KalemTevkifati& t : tevkifatlar) {
            if (t.sira != sira)
                continue;
            const QString hata = tevkifatHatasi(t, listeler.tevkifat);
            if (!hata.isEmpty())
                throw platform::Error(kalemAdi(sira, k) + hata);
        }
    }
}

} // namespace ubl
