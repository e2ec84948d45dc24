#include "einvoice/EFaturaUBLCreate.h"

#include "data/FonkDB.h"
#include "data/SabitListe.h"
#include "data/common/zvk_dizin.h"
#include "data/frmData.h"
#include "data/zvk_fonkDB.h"
#include "einvoice/UblWriter.h"
#include "invoices/FaturaBaslik.h"
#include "invoices/FaturaKalemKural.h"
#include "invoices/FaturaToplam.h"
#include "invoices/fonkKontrol.h"
#include "platform/Error.h"
#include "platform/clock/Clock.h"
#include "platform/db/Query.h"
#include "platform/files/FileMode.h"
#include "shell/AyarStore.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

using platform::db::Query;

namespace {

// The stored line columns the writer reads (a share of the lines dataset's list).
const FieldList& kalemAlanlari() {
    static const FieldList list = fieldList({"CARIHAREKETID",
                                             "STOKKODUTXT",
                                             "BARKOD",
                                             "STOKADI",
                                             "MIKTAR",
                                             "STOKBIRIMKODU",
                                             "KDVORAN",
                                             "KDVTUTAR",
                                             "KDVISTISNAKODU",
                                             "KDVISTISNAKODUACIKLAMA",
                                             "TEVKIFATKULLAN",
                                             "TEVKIFAT_KODU",
                                             "TEVKIFATACIKLAMA",
                                             "TEVKIFATPAYORAN",
                                             "TEVKIFATPAYDAORAN",
                                             "CALC_BFIYAT_KDVHARIC",
                                             "CALC_TOPFIYAT_KDVHARIC",
                                             "CALC_TOP_KALEMISK",
                                             "CALC_TOPKDVTUTAR",
                                             "CALC_TOPKDVTUTAR_BRUT",
                                             "CALC_TOPTEVKIFATTUTAR"});
    return list;
}

double sayi(const Query* q, const char* alan) {
    return fnk_VarToFloatDef(q->value(QLatin1String(alan)), 0.0);
}

QString metin(const Query* q, const char* alan) {
    return fnk_VarToStrDef(q->value(QLatin1String(alan)), QString());
}

bool evet(const Query* q, const char* alan) {
    return q->value(QLatin1String(alan)).toBool(); // null reads as false
}

// The address and the tax and registry numbers of a party, under the same column names on the
// invoice header and on the company card. The tax number is trimmed: a blank typed after a VKN would
// make it 11 characters, a TCKN.
void adresVeVergiOku(const Query* q, ttCariInfo& c) {
    c.ck_Adres = metin(q, "ADRES1");
    c.ck_Sehir = metin(q, "SEHIR1");
    c.ck_Ilce = metin(q, "ILCE1");
    c.ck_VergiNo = metin(q, "VERGINO").trimmed();
    c.ck_VergiD = metin(q, "VERGIDAIRESI");
    c.ck_MersisNo = metin(q, "MERSISNO");
    c.ck_TicSicilNo = metin(q, "TICSICILNO");
}

// A rate as the whole number the file writes.
int tamSayi(double value) {
    return static_cast<int>(std::lround(value));
}

// The withholding percent: numerator x 100 div denominator, both taken as whole numbers.
int tevkifatYuzdesi(double pay, double payda) {
    const int b = tamSayi(payda);
    return b > 0 ? tamSayi(pay) * 100 / b : 0;
}

// The lines of a text as a string list takes them: CR LF, CR or LF end a line, and a break at
// the very end opens no empty line.
QStringList satirlar(const QString& text) {
    if (text.isEmpty())
        return {};
    static const QRegularExpression kSatirSonu(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(kSatirSonu);
    if (lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The date or the time of a stored date-time in the file's form; "" for none.
QString anMetni(const QVariant& value, const QString& bicim) {
    const QDateTime dt = value.toDateTime();
    return dt.isValid() ? dt.toString(bicim) : QString();
}

QString tarihMetni(const QVariant& value) {
    return anMetni(value, QStringLiteral("yyyy-MM-dd"));
}

// One tax subtotal: the element it goes under, its base, its amount, its percent and its tax.
ttEFtrVergiInfo vergi(const char* eleman, double matrah, double tutar, int yuzde, const QString& ad,
                      const QString& kod) {
    ttEFtrVergiInfo v;
    v.ev_XML_Namespace = QLatin1String(eleman);
    v.ev_TaxableAmount = matrah;
    v.ev_TaxAmount = tutar;
    v.ev_Percent = yuzde;
    v.ev_Name = ad;
    v.ev_TaxTypeCode = kod;
    return v;
}

ttEFtrVergiInfo kdv(double matrah, double tutar, int yuzde) {
    return vergi("TaxTotal", matrah, tutar, yuzde, QStringLiteral("KDV"), QStringLiteral("0015"));
}

ttEFtrVergiInfo tevkifat(double matrah, double tutar, int yuzde, const QString& ad, const QString& kod) {
    return vergi("WithholdingTaxTotal", matrah, tutar, yuzde, ad, kod);
}

// The sums of a VAT group, of a withholding group and of the whole invoice.
const faturatoplam::SutunToplami kKdvToplamlari[] = {
    {"HSB_KDVTutar", "CALC_TOPKDVTUTAR"},
    {"HSB_KDVTutar_Brut", "CALC_TOPKDVTUTAR_BRUT"},
    {"HSB_TevkifatTutar", "CALC_TOPTEVKIFATTUTAR"},
    {"HSB_TOPFIYAT_KDVHARIC", "CALC_TOPFIYAT_KDVHARIC"},
};
const faturatoplam::SutunToplami kTevkifatToplamlari[] = {
    {"TevkifatTutar", "CALC_TOPTEVKIFATTUTAR"},
    {"KDVTutar_Brut", "CALC_TOPKDVTUTAR_BRUT"},
};
const faturatoplam::SutunToplami kFaturaToplamlari[] = {
    {"calc_AraToplam_KDVHaric", "CALC_ARATOPLAM"},
    {"calc_ToplamIskontoTutar", "CALC_TOPISKONTOTUTAR"},
    {"calc_TevkifatTutar", "CALC_TOPTEVKIFATTUTAR"},
    {"calc_TopFiyat_KDVDahil", "CALC_TOPFIYAT_KDVDAHIL"},
};

// The file appears complete under its name or not at all: written under a temporary name of this
// process and renamed over the old file in one step. A failure leaves the old file as it was and no
// empty new one.
void dosyayiYaz(const QString& path, const QByteArray& data) {
    platform::files::removeStalePending(path); // what a killed build left behind
    const QString gecici = platform::files::pendingName(path);
    QFile::remove(gecici);
    QString hata;
    bool ok = platform::files::createNewFile(gecici, &hata);
    if (ok) {
        QFile file(gecici);
        ok = file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.flush();
        if (!ok)
            hata = file.errorString();
        file.close();
    }
    if (ok && std::rename(QFile::encodeName(gecici).constData(), QFile::encodeName(path).constData()) != 0) {
        ok = false;
        hata = QString::fromLocal8Bit(std::strerror(errno));
    }
    if (!ok) {
        QFile::remove(gecici);
        throw platform::Error(QStringLiteral("UBL Dosyası Yazılamadı : ") + path + QLatin1Char('\r') + hata);
    }
}

} // namespace

TfrmEFaturaUBLCreate::TfrmEFaturaUBLCreate(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("frmEFaturaUBLCreate"));
    const auto query = [this](const char* name) {
        auto* q = new Query(this);
        q->setObjectName(QString::fromLatin1(name));
        return q;
    };
    adoFaturaList = query("adoFaturaList");
    AdoIrsliyeNoListe = query("AdoIrsliyeNoListe");
    AdoKDVListe = query("AdoKDVListe");
    adoTevkifatListe = query("adoTevkifatListe");
    adoStokHareket = query("adoStokHareket");
    CALCFaturaTutar = query("CALCFaturaTutar");
}

TfrmEFaturaUBLCreate::~TfrmEFaturaUBLCreate() = default;

QString TfrmEFaturaUBLCreate::onizlemeTasarimi() {
    return AktifDizin.dir_appdataSkin_edonusum + dizin::kEFaturaOnizlemeTasarimi;
}

QString TfrmEFaturaUBLCreate::gonderimTasarimi() {
    return AktifDizin.dir_appdataSkin_edonusum + dizin::kEFaturaGonderimTasarimi;
}

namespace {
// The end of a build whose invoice could not be read (the dialog has said why).
QString okunamadi() {
    return QStringLiteral("Fatura Bilgileri Okunamadı. UBL Dosyası Oluşturulamadı!");
}
} // namespace

void TfrmEFaturaUBLCreate::ac(Query* query, const QString& sql, int faturaId) {
    query->close();
    query->setConnection(FonkDB->mainConnection());
    query->setSql(sql);
    query->parameters().clear();
    query->parameters().set(QStringLiteral("FATURAID"), faturaId);
    // The shared service has shown the database-error dialog; the build ends here.
    if (!FonkDB->fnk_tblOPEN(query))
        throw platform::Error(okunamadi());
}

QString TfrmEFaturaUBLCreate::fnk_EFatura(const ttEftrGonderInfo& vEFtrGonderInfo) {
    fnk_UBLBilgiTopla(vEFtrGonderInfo);

    ubl::Tasarim tasarim;
    const bool klasorVar = !AktifDizin.dir_appdataSkin_edonusum.isEmpty();
    m_ubl.eftr_XLST_FileName = vEFtrGonderInfo.vOnizleme ? onizlemeTasarimi() : gonderimTasarimi();
    const QFileInfo stil(m_ubl.eftr_XLST_FileName);
    if (klasorVar && stil.isFile()) {
        if (vEFtrGonderInfo.vOnizleme) {
            if (!vEFtrGonderInfo.vSafXMLGoster)
                tasarim.islemeYolu = stil.absoluteFilePath();
        } else {
            QFile file(stil.absoluteFilePath());
            if (!file.open(QIODevice::ReadOnly))
                throw platform::Error(QStringLiteral("Tasarım Dosyası Okunamadı : ") +
                                      stil.absoluteFilePath() + QLatin1Char('\r') + file.errorString());
            tasarim.ekliDosya = file.readAll();
        }
    }

    // What the receiver refuses is refused here, before anything is built; the checks of the model
    // (the ETTN among them) run before the ETTN names the file.
    ubl::aliciKurallari(m_ubl, m_tevkifatlar, kodListeleri(), platform::clock::today());
    const QByteArray xml = ubl::ublYaz(m_ubl, tasarim);
    if (AktifDizin.dir_userDataSirket_temp.isEmpty())
        throw platform::Error(QStringLiteral("Geçici Dosya Klasörü Belirlenmemiş. UBL Dosyası Yazılamadı!"));
    const QString path = AktifDizin.dir_userDataSirket_temp + m_ubl.eftr_ETTN + QStringLiteral(".xml");
    dosyayiYaz(path, xml);
    return QFileInfo(path).absoluteFilePath();
}

ubl::KodListeleri TfrmEFaturaUBLCreate::kodListeleri() const {
    ubl::KodListeleri l;
    l.alici = &ubl::aliciKodlari();
    bool istisnaVar = false;
    for (const ttEFtrKalemInfo& k : m_ubl.eftr_KalemList)
        for (const ttEFtrVergiInfo& v : k.eftr_KalemVergiArr)
            istisnaVar = istisnaVar || (v.ev_Percent == 0 && !v.ev_TaxExemptionReasonCode.isEmpty());
    // The constants file is read only for an invoice that uses its codes.
    if (m_tevkifatlar.isEmpty() && !istisnaVar)
        return l;
    const QString hata =
        QStringLiteral("Tevkifat ve İstisna Kod Listeleri Okunamadı. UBL Dosyası Oluşturulamadı!");
    Query q;
    if (!sabitliste::listeAc(q,
                             QStringLiteral("SELECT kodu, payOran, paydaOran FROM efatura_tevkifatkodlist")))
        throw platform::Error(hata);
    for (q.first(); !q.eof(); q.next())
        l.tevkifat.insert(metin(&q, "kodu"), {tamSayi(sayi(&q, "payOran")), tamSayi(sayi(&q, "paydaOran"))});
    if (!sabitliste::listeAc(q, QStringLiteral("SELECT kodu FROM efatura_istisnakodlist")))
        throw platform::Error(hata);
    for (q.first(); !q.eof(); q.next())
        l.istisna.insert(metin(&q, "kodu"));
    return l;
}

void TfrmEFaturaUBLCreate::fnk_UBLBilgiTopla(const ttEftrGonderInfo& vEFtrGonderInfo) {
    m_ubl = ttEFaturaUBLInfo();
    m_tevkifatlar.clear();
    m_haneAdi.clear();
    m_haneOndalikAdi.clear();
    if (FonkDB == nullptr)
        throw platform::Error(QStringLiteral("Veritabanı Bağlantısı Yok. UBL Dosyası Oluşturulamadı!"));
    const int id = vEFtrGonderInfo.vFaturaID;
    // A line without its stored money (a kill between the line and its rule, a rule that refused
    // it) would go out as zero: its money is computed first, and a line that cannot have it stops
    // the file.
    if (fonkKontrol != nullptr && !fonkKontrol->kalemParalariniOnar(id))
        throw platform::Error(okunamadi());
    baslikOku(id);
    gonderenOku();
    irsaliyeleriOku(id);
    kdvGruplariniOku(id);
    tevkifatGruplariniOku(id);
    kalemleriOku(id);
    toplamlariOku(id);
}

void TfrmEFaturaUBLCreate::baslikOku(int faturaId) {
    ac(adoFaturaList,
       QStringLiteral("SELECT ") +
           fnk_SQLFieldList(faturabaslik::baslikAlanlari(), QStringLiteral("tblMAIN")) +
           QStringLiteral(" FROM ") + sirketDonemTablosu("FATURABASLIK") +
           QStringLiteral(" AS tblMAIN WHERE tblMAIN.FATURAID=:FATURAID AND tblMAIN.SILINDI=#False"),
       faturaId);
    const Query* q = adoFaturaList;
    if (q->isEmpty())
        throw platform::Error(QStringLiteral("Fatura Bulunamadı. Henüz kaydedilmemiş olabilir"));
    m_ubl.eftr_ETTN = metin(q, "EFATURA_ETTN");
    m_ubl.eftr_faturano = metin(q, "EVRAKNO");
    m_ubl.eftr_PBK = metin(q, "PARABIRIMID");
    m_ubl.eftr_tarih = tarihMetni(q->value(QStringLiteral("TARIH")));
    m_ubl.eftr_saat = anMetni(q->value(QStringLiteral("SAAT")), QStringLiteral("HH:mm:ss"));
    m_ubl.eftr_ProfileID = metin(q, "EFATURA_SENARYO");
    m_ubl.eftr_InvoiceTypeCode = metin(q, "EFATURA_FATURATIPKODU");
    m_ubl.eftr_IrsaliyeYerineGecer = evet(q, "IRSALIYEYERINEGECER");
    m_ubl.eftr_Notlar = satirlar(metin(q, "EFATURA_NOTE"));
    m_ubl.eftr_dovizInfo.SourceCurrencyCode = m_ubl.eftr_PBK;
    m_ubl.eftr_dovizInfo.TargetCurrencyCode = QStringLiteral("TRY");
    m_ubl.eftr_dovizInfo.CalculationRate = sayi(q, "PARABIRIM_DOVIZKURU");
    m_haneAdi = metin(q, "PARABIRIM_HANEADI");
    m_haneOndalikAdi = metin(q, "PARABIRIM_HANEONDALIKADI");

    // The customer: the header's copy of the party.
    ttCariInfo& c = m_ubl.eftr_aliciInfo;
    c.ck_KartTurId = 0;
    adresVeVergiOku(q, c);
    const QString unvan = metin(q, "UNVAN").trimmed();
    if (c.ck_VergiNo.size() == 10)
        c.ck_Unvan = unvan;
    else if (c.ck_VergiNo.size() == 11)
        c.ck_AdiSoyadi = unvan;
}

void TfrmEFaturaUBLCreate::gonderenOku() {
    const Query* s = frmData != nullptr ? frmData->AktifSirket : nullptr;
    if (s == nullptr || !s->isOpen() || s->isEmpty())
        throw platform::Error(QStringLiteral("Aktif Şirket Bilgisi Bulunamadı. UBL Dosyası Oluşturulamadı!"));
    ttCariInfo& g = m_ubl.eftr_gonderenInfo;
    g.ck_Unvan = metin(s, "SIRKETADI");
    g.ck_KartTurId = 0;
    const QString adiSoyadi = metin(s, "ADISOYADI").trimmed();
    g.ck_AdiSoyadi = adiSoyadi.size() >= 6 ? adiSoyadi : g.ck_Unvan.trimmed();
    adresVeVergiOku(s, g);
}

void TfrmEFaturaUBLCreate::irsaliyeleriOku(int faturaId) {
    ac(AdoIrsliyeNoListe,
       QStringLiteral("SELECT TARIH, EVRAKNO, IRSALIYEID, BAGLI_FATURAID FROM ") +
           sirketDonemTablosu("IRSALIYEBASLIK") +
           QStringLiteral(" WHERE EVRAKNO<>\"\" AND SILINDI=#False AND HAREKETTURKODU=300 AND "
                          "BAGLI_FATURAID<>0 AND BAGLI_FATURAID=:FATURAID ORDER BY TARIH, IRSALIYEID"),
       faturaId);
    Query* q = AdoIrsliyeNoListe;
    for (q->first(); !q->eof(); q->next())
        m_ubl.eftr_irsaliyeListArr.append(
            ttIrsaliyeList{metin(q, "EVRAKNO"), tarihMetni(q->value(QStringLiteral("TARIH")))});
}

void TfrmEFaturaUBLCreate::kdvGruplariniOku(int faturaId) {
    // Every rate, 0 % included: an exempt line's group carries its exemption code, so an invoice of
    // exempt lines still has its tax total.
    ac(AdoKDVListe,
       QStringLiteral("SELECT KDVORAN, KDVISTISNAKODU, KDVISTISNAKODUACIKLAMA, ") +
           faturatoplam::toplamSutunlari(kKdvToplamlari, QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" WHERE ") +
           faturakalemkural::canliKalemSarti() +
           QStringLiteral(" GROUP BY KDVORAN, KDVISTISNAKODU, KDVISTISNAKODUACIKLAMA"
                          " ORDER BY KDVORAN, KDVISTISNAKODU, KDVISTISNAKODUACIKLAMA"),
       faturaId);
    Query* q = AdoKDVListe;
    for (q->first(); !q->eof(); q->next()) {
        // The VAT the invoice bears is the gross VAT; the withheld part is told apart below.
        ttEFtrVergiInfo v =
            kdv(sayi(q, "HSB_TOPFIYAT_KDVHARIC"), sayi(q, "HSB_KDVTutar_Brut"), tamSayi(sayi(q, "KDVORAN")));
        if (v.ev_Percent == 0) {
            v.ev_TaxExemptionReasonCode = metin(q, "KDVISTISNAKODU");
            v.ev_TaxExemptionReason = metin(q, "KDVISTISNAKODUACIKLAMA");
        }
        m_ubl.eftr_VergiListArr.append(v);
    }
}

void TfrmEFaturaUBLCreate::tevkifatGruplariniOku(int faturaId) {
    // A numerator or denominator not above 0 is no withholding, as in the line rules.
    ac(adoTevkifatListe,
       QStringLiteral("SELECT TEVKIFAT_KODU, TEVKIFATPAYORAN, TEVKIFATPAYDAORAN, TEVKIFATACIKLAMA, ") +
           faturatoplam::toplamSutunlari(kTevkifatToplamlari, QStringLiteral(", ")) +
           QStringLiteral(" FROM ") + sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" WHERE ") +
           faturakalemkural::canliKalemSarti() +
           QStringLiteral(" AND TEVKIFATKULLAN=#True AND TEVKIFATPAYORAN>0 AND TEVKIFATPAYDAORAN>0"
                          " GROUP BY TEVKIFAT_KODU, TEVKIFATPAYORAN, TEVKIFATPAYDAORAN, TEVKIFATACIKLAMA"
                          " ORDER BY TEVKIFAT_KODU, TEVKIFATPAYORAN, TEVKIFATPAYDAORAN, TEVKIFATACIKLAMA"),
       faturaId);
    Query* q = adoTevkifatListe;
    for (q->first(); !q->eof(); q->next())
        m_ubl.eftr_TevkifatListArr.append(
            tevkifat(sayi(q, "KDVTutar_Brut"), sayi(q, "TevkifatTutar"),
                     tevkifatYuzdesi(sayi(q, "TEVKIFATPAYORAN"), sayi(q, "TEVKIFATPAYDAORAN")),
                     metin(q, "TEVKIFATACIKLAMA"), metin(q, "TEVKIFAT_KODU")));
}

void TfrmEFaturaUBLCreate::kalemleriOku(int faturaId) {
    ac(adoStokHareket,
       QStringLiteral("SELECT ") + fnk_SQLFieldList(kalemAlanlari(), QStringLiteral("tblMAIN")) +
           QStringLiteral(" FROM ") + sirketDonemTablosu("CARIHAREKET") +
           QStringLiteral(" AS tblMAIN WHERE ") +
           faturakalemkural::canliKalemSarti(QStringLiteral("tblMAIN")) +
           QStringLiteral(" ORDER BY tblMAIN.CARIHAREKETID"),
       faturaId);
    Query* q = adoStokHareket;
    m_ubl.eftr_LineCountNumeric = q->recordCount();
    m_ubl.eftr_KalemList.reserve(q->recordCount());
    for (q->first(); !q->eof(); q->next()) {
        ttEFtrKalemInfo k;
        k.eftr_stokKodu = metin(q, "STOKKODUTXT");
        k.eftr_barkod = metin(q, "BARKOD");
        k.eftr_StokAdi = metin(q, "STOKADI");
        k.eftr_BirimKodu = metin(q, "STOKBIRIMKODU");
        if (k.eftr_BirimKodu.isEmpty())
            throw platform::Error(QStringLiteral("Stok Birim Kodu uygun değil"));
        k.eftr_Miktar = sayi(q, "MIKTAR");
        if (k.eftr_Miktar == 0.0)
            throw platform::Error(QStringLiteral("Miktar 0 belirtilemez"));
        k.eftr_BFiyat = sayi(q, "CALC_BFIYAT_KDVHARIC");
        k.eftr_TopFiyat = sayi(q, "CALC_TOPFIYAT_KDVHARIC");

        const double iskonto = sayi(q, "CALC_TOP_KALEMISK");
        if (iskonto != 0.0) {
            ttIskontoInfo& isk = k.eftr_iskontolar;
            isk.isk_Amount = iskonto;
            isk.isk_BaseAmount = k.eftr_TopFiyat + iskonto;
            isk.isk_MultiplierFactorNumeric =
                isk.isk_BaseAmount != 0.0 ? isk.isk_Amount / isk.isk_BaseAmount : 0.0;
        }

        const double brutKdv = sayi(q, "CALC_TOPKDVTUTAR_BRUT");
        ttEFtrVergiInfo v = kdv(k.eftr_TopFiyat, brutKdv, tamSayi(sayi(q, "KDVORAN")));
        if (v.ev_Percent == 0) {
            v.ev_TaxExemptionReasonCode = metin(q, "KDVISTISNAKODU");
            v.ev_TaxExemptionReason = metin(q, "KDVISTISNAKODUACIKLAMA");
        }
        k.eftr_KalemVergiArr.append(v);

        const double pay = sayi(q, "TEVKIFATPAYORAN");
        const double payda = sayi(q, "TEVKIFATPAYDAORAN");
        if (evet(q, "TEVKIFATKULLAN") && pay > 0.0 && payda > 0.0) {
            m_tevkifatlar.append(ubl::KalemTevkifati{int(m_ubl.eftr_KalemList.size()) + 1,
                                                     metin(q, "TEVKIFAT_KODU"), pay, payda});
            k.eftr_KalemTevkifatArr.append(tevkifat(brutKdv, sayi(q, "CALC_TOPTEVKIFATTUTAR"),
                                                    tevkifatYuzdesi(pay, payda), metin(q, "TEVKIFATACIKLAMA"),
                                                    metin(q, "TEVKIFAT_KODU")));
        }
        m_ubl.eftr_KalemList.append(k);
    }
}

void TfrmEFaturaUBLCreate::toplamlariOku(int faturaId) {
    ac(CALCFaturaTutar,
       QStringLiteral("SELECT ") + faturatoplam::toplamSutunlari(kFaturaToplamlari, QStringLiteral(", ")) +
           QStringLiteral(" FROM ") + sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" WHERE ") +
           faturakalemkural::canliKalemSarti(),
       faturaId);
    const Query* q = CALCFaturaTutar;
    const double araToplam = sayi(q, "calc_AraToplam_KDVHaric");
    const double iskonto = sayi(q, "calc_ToplamIskontoTutar");
    const double tevkifatTutar = sayi(q, "calc_TevkifatTutar");
    const double kdvDahil = sayi(q, "calc_TopFiyat_KDVDahil");

    // The invoice's own unit words when it has them, else the settings' words.
    const bool kendiBirimi = m_haneAdi.size() >= 3;
    const QString tl = kendiBirimi ? m_haneAdi : shell::ayarStore().tlBirim();
    const QString kurus = kendiBirimi ? m_haneOndalikAdi : shell::ayarStore().kurusBirim();
    m_ubl.eftr_TutarYaziIle = QStringLiteral("YALNIZ ") + TFonkDB::fnk_TutarYaziIle(kdvDahil, tl, kurus, 0);

    m_ubl.eftr_ToplamIskonto = iskonto;
    ttEftrAltToplam& t = m_ubl.eftr_AltToplam;
    t.at_AllowanceTotalAmount = iskonto;
    t.at_LineExtensionAmount = araToplam;
    t.at_TaxExclusiveAmount = araToplam - iskonto;
    t.at_TaxInclusiveAmount = kdvDahil + tevkifatTutar;
    t.at_PayableAmount = kdvDahil;
}
