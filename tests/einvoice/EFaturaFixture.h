#pragma once
// Invoices for the UBL writer's tests, made in a real period database (AccountsFixture): a header
// row in FATURABASLIK, its lines in CARIHAREKET with their stored columns filled by the real stored
// rule (fonkKontrol->fnk_StokHarGuncelle_FTR), waybills in IRSALIYEBASLIK, the supplier on the
// active company card, the program's withholding and exemption code lists in the constants file as
// the build fills it, and the program's two designs copied into the company's folder as the main
// window's session timer copies them. Dates are in the past: the receiver refuses future ones.

#include "data/SabitListe.h"
#include "data/common/zvk_dizin.h"
#include "data/frmCreateAyarDB.h"
#include "einvoice/EFaturaUBLCreate.h"
#include "invoices/fonkKontrol.h"
#include "platform/db/Connection.h"
#include "resources/tools/SabitTanimlarSource.h"
#include "tests/accounts/AccountsFixture.h"

#include <QDir>
#include <QFile>

#include <array>

namespace efaturatest {

using accountstest::Params;

inline const QString kEttn = QStringLiteral("6B1E7C2A-3D4F-4A5B-9C8D-0E1F2A3B4C5D");
inline const QDateTime kFaturaTarihi(QDate(2024, 3, 15), QTime(14, 30, 5));

// The header of one invoice as the invoice screen saves it.
struct Fatura {
    QString senaryo = QStringLiteral("TEMELFATURA");
    QString tip = QStringLiteral("SATIS");
    QString ettn = kEttn;
    QString evrakNo = QStringLiteral("SF000123");
    QDateTime tarih = kFaturaTarihi;
    QString paraBirimi = QStringLiteral("TRY");
    double kur = 1.0;
    QString haneAdi = QStringLiteral("TL");
    QString haneOndalikAdi = QStringLiteral("KRŞ");
    QString unvan = QStringLiteral("ALICI GIDA SANAYİ A.Ş.");
    QString vergiNo = QStringLiteral("9876543210");
    QString vergiDairesi = QStringLiteral("ÇANKAYA");
    QString adres = QStringLiteral("İnönü Sok. No 3");
    QString sehir = QStringLiteral("ANKARA");
    QString ilce = QStringLiteral("ÇANKAYA");
    QString mersis;
    QString not_;
    bool irsaliyeYerineGecer = false;
    int islemKodu = 0;
    bool silindi = false;
};

// The typed inputs of one line (HAREKETTURKODU 3 unless said otherwise).
struct Kalem {
    QString stokAdi = QStringLiteral("Ürün");
    QString birimKodu = QStringLiteral("C62");
    double miktar = 1;
    double fiyat = 100;
    bool kdvDahil = false;
    double kdvOran = 20;
    std::array<double, 5> iskonto{};
    bool tevkifat = false;
    QString tevkifatKodu;
    QString tevkifatAciklama;
    double pay = 0;
    double payda = 0;
    QString istisnaKodu;
    QString istisnaAciklama;
    int hareketTuru = 3;
    bool silindi = false;
};

class EFaturaFixture : public accountstest::AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        m_kontrol.make();
        m_ubl.make();
        sirketKarti(QStringLiteral("1234567890"), QStringLiteral("KADIKÖY"));
        sabitKodlariKur();
    }
    void TearDown() override {
        m_ubl.reset();
        m_kontrol.reset();
        AccountsFixture::TearDown();
    }

    // The supplier: the active company card, read again as the login reads it.
    void sirketKarti(const QString& vergiNo, const QString& vergiDairesi, const QString& adiSoyadi = {},
                     const QString& mersis = {}) {
        exec(QStringLiteral(
                 "UPDATE qb_SIRKETKARTI SET VERGINO=:V, VERGIDAIRESI=:D, ADISOYADI=:A, MERSISNO=:M, "
                 "ADRES1=:ADRES, ILCE1=:ILCE WHERE SIRKETID=1"),
             Params{{"V", vergiNo},
                    {"D", vergiDairesi},
                    {"A", adiSoyadi},
                    {"M", mersis},
                    {"ADRES", QStringLiteral("Atatürk Cad. No 5")},
                    {"ILCE", QStringLiteral("KADIKÖY")}});
        ASSERT_TRUE(FonkDB->fnk_tblOPEN(frmData->AktifSirket));
    }

    // The constants file with the code lists the program ships (resources/sabit-tanimlar.txt).
    static void sabitKodlariKur() {
        TfrmCreateAyarDB().btnCreateSabitTanimlarACC();
        platform::db::Connection sabit;
        sabit.setConnectionString(frmData->fnk_connStrVariableDb(QString::fromLatin1(sabitliste::kDosyaAdi)));
        sabit.open();
        sabittanimlar::insertRows(
            sabit,
            sabittanimlar::parseFile(testenv::sourceDir() + QStringLiteral("/resources/sabit-tanimlar.txt")));
    }

    int addFatura(const Fatura& f) const {
        return insert(QStringLiteral("FATURABASLIK"),
                      Params{{"HAREKETTURKODU", 2},
                             {"ISLEMKODU", f.islemKodu},
                             {"EVRAKNO", f.evrakNo},
                             {"TARIH", QDateTime(f.tarih.date(), QTime(0, 0))},
                             {"SAAT", f.tarih},
                             {"UNVAN", f.unvan},
                             {"ADRES1", f.adres},
                             {"SEHIR1", f.sehir},
                             {"ILCE1", f.ilce},
                             {"VERGINO", f.vergiNo},
                             {"VERGIDAIRESI", f.vergiDairesi},
                             {"PARABIRIMID", f.paraBirimi},
                             {"PARABIRIM_DOVIZKURU", f.kur},
                             {"PARABIRIM_HANEADI", f.haneAdi},
                             {"PARABIRIM_HANEONDALIKADI", f.haneOndalikAdi},
                             {"EFATURA_ETTN", f.ettn},
                             {"EFATURA_SENARYO", f.senaryo},
                             {"EFATURA_FATURATIPKODU", f.tip},
                             {"EFATURA_NOTE", f.not_},
                             {"IRSALIYEYERINEGECER", f.irsaliyeYerineGecer},
                             {"MERSISNO", f.mersis},
                             {"SILINDI", f.silindi}});
    }

    // A line of the invoice, stored as the lines grid posts it (the stored rule runs later).
    int addKalem(int faturaId, const Kalem& k) const {
        Params p{{"HAREKETTURKODU", k.hareketTuru},
                 {"FATURAID", faturaId},
                 {"STOKADI", k.stokAdi},
                 {"STOKBIRIMKODU", k.birimKodu},
                 {"MIKTAR", k.miktar},
                 {"BFIYAT", k.fiyat},
                 {"KDVDAHIL", k.kdvDahil},
                 {"KDVORAN", k.kdvOran},
                 {"TEVKIFATKULLAN", k.tevkifat},
                 {"TEVKIFAT_KODU", k.tevkifatKodu},
                 {"TEVKIFATACIKLAMA", k.tevkifatAciklama},
                 {"TEVKIFATPAYORAN", k.pay},
                 {"TEVKIFATPAYDAORAN", k.payda},
                 {"KDVISTISNAKODU", k.istisnaKodu},
                 {"KDVISTISNAKODUACIKLAMA", k.istisnaAciklama},
                 {"ISLEMKODU", 0},
                 {"SILINDI", k.silindi}};
        for (int i = 0; i < 5; ++i)
            p.set(QStringLiteral("ISKORAN%1").arg(i + 1), k.iskonto[i]);
        return insert(QStringLiteral("CARIHAREKET"), p);
    }

    // The stored columns of every line of the invoice, by the real stored rule.
    void hesapla(int faturaId) const { fonkKontrol->fnk_StokHarGuncelle_FTR(faturaId); }

    int addIrsaliye(int faturaId, const QString& no, const QDate& tarih, int tur = 300,
                    bool silindi = false) const {
        return insert(QStringLiteral("IRSALIYEBASLIK"), Params{{"BAGLI_FATURAID", faturaId},
                                                               {"EVRAKNO", no},
                                                               {"TARIH", QDateTime(tarih, QTime(0, 0))},
                                                               {"HAREKETTURKODU", tur},
                                                               {"SILINDI", silindi}});
    }

    // The program's designs in the company's folder, as the session timer copies them.
    void tasarimlariKur() const {
        for (const QLatin1String name : {dizin::kEFaturaOnizlemeTasarimi, dizin::kEFaturaGonderimTasarimi}) {
            const QString target = AktifDizin.dir_appdataSkin_edonusum + name;
            QFile::remove(target);
            ASSERT_TRUE(QFile::copy(testenv::efaturaTasarimDir() + name, target)) << name.data();
        }
    }

    QString uret(int faturaId, bool onizleme = false, bool ham = false) {
        ttEftrGonderInfo g;
        g.vFaturaID = faturaId;
        g.vFaturaNo = QStringLiteral("ABC2009123456789");
        g.vOnizleme = onizleme;
        g.vSafXMLGoster = ham;
        return frmEFaturaUBLCreate->fnk_EFatura(g);
    }

    static QByteArray oku(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    testenv::ScopedForm<TfonkKontrol> m_kontrol{fonkKontrol};
    testenv::ScopedForm<TfrmEFaturaUBLCreate> m_ubl{frmEFaturaUBLCreate};
};

} // namespace efaturatest
