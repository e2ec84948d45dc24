// The files the writer makes for invoices of a real period database, checked by the receiver's own
// rules: each against the UBL 2.1 invoice schema (xmllint) and the UBL-TR schematron (Saxon-HE on a
// headless JRE, through the schematron checker), for the basic, commercial and e-archive scenarios
// with sales, withholding and exemption invoices, TRY and foreign currencies, discounts, VKN and
// TCKN parties and waybill references (the schematron's general rules on currency and unit codes
// and the issue date included; what it would refuse, the program refuses before it writes a file);
// and the program's two designs turning a preview file and a sent file into HTML with xsltproc.
// The schema set, the schematron and the checker are copies in tests/fixtures/ubl-tr; the tools
// come from scripts/install-deps.sh. One test runs every file, as each schematron run starts a Java
// machine.

#include "data/common/zvk_guvenlik.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "tests/einvoice/EFaturaFixture.h"
#include "tests/einvoice/UblTestSupport.h"

#include <QProcess>
#include <QStandardPaths>

#include <functional>

namespace {

using efaturatest::EFaturaFixture;
using efaturatest::Fatura;
using efaturatest::Kalem;

struct Cikti {
    int kod = -1;
    QString metin;
};

// Runs a tool of the test dependencies; a missing one fails the test with the package to install.
Cikti calistir(const QString& program, const QStringList& args) {
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        ADD_FAILURE() << program.toStdString() << " is missing (scripts/install-deps.sh installs it)";
        return {};
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(path, args);
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput())};
}

// One invoice of the set: its header, its lines, its waybills and the supplier it is sent by.
struct Senaryo {
    const char* ad;
    Fatura fatura;
    QList<Kalem> kalemler;
    QStringList irsaliyeler = {};
    QString sirketVergiNo = QStringLiteral("1234567890");
    QString sirketAdiSoyadi = {};
    // What the receiver refuses the program refuses before it writes the file: its message.
    QString programReddi = {};
};

Kalem kalem(const char* ad, double miktar, double fiyat, double kdv, std::function<void(Kalem&)> ayar = {}) {
    Kalem k;
    k.stokAdi = QString::fromUtf8(ad);
    k.miktar = miktar;
    k.fiyat = fiyat;
    k.kdvOran = kdv;
    if (ayar)
        ayar(k);
    return k;
}

std::function<void(Kalem&)> tevkifat(const char* kod, double pay, double payda) {
    return [=](Kalem& k) {
        k.tevkifat = true;
        k.tevkifatKodu = QString::fromLatin1(kod);
        k.tevkifatAciklama =
            QStringLiteral("YAPIM İŞLERİ İLE BU İŞLERLE BİRLİKTE İFA EDİLEN MÜHENDİSLİK-MİMARLIK");
        k.pay = pay;
        k.payda = payda;
    };
}

std::function<void(Kalem&)> istisna(const char* kod, const char* aciklama) {
    return [=](Kalem& k) {
        k.istisnaKodu = QString::fromLatin1(kod);
        k.istisnaAciklama = QString::fromUtf8(aciklama);
    };
}

Fatura fatura(const char* senaryo, const char* tip, const char* ettn, const char* pb = "TRY",
              double kur = 1) {
    Fatura f;
    f.senaryo = QString::fromLatin1(senaryo);
    f.tip = QString::fromLatin1(tip);
    f.ettn = QString::fromLatin1(ettn);
    f.paraBirimi = QString::fromLatin1(pb);
    f.kur = kur;
    return f;
}

Fatura kisiye(Fatura f) {
    f.vergiNo = QStringLiteral("12345678901");
    f.unvan = QStringLiteral("Ayşe Nur Yılmaz");
    return f;
}

QList<Senaryo> senaryolar() {
    const auto iskontolu = [](Kalem& k) { k.iskonto = {10, 5, 0, 0, 0}; };
    Fatura temel = fatura("TEMELFATURA", "SATIS", "0B9D7A10-1C2E-4F3A-8B4C-5D6E7F809101");
    temel.not_ = QStringLiteral("Ödeme 30 gün içinde yapılacaktır.\r\nTeşekkür ederiz.");
    temel.mersis = QStringLiteral("0123456789012345");
    Fatura tevkifatli = fatura("TEMELFATURA", "TEVKIFAT", "1C0E8B21-2D3F-4A4B-9C5D-6E7F80910212");
    tevkifatli.irsaliyeYerineGecer = true;
    return {
        {"temel-satis-try",
         temel,
         {kalem("Beyaz Peynir", 2, 100, 20, iskontolu), kalem("Ekmek", 10, 12.5, 10),
          kalem("Kitap", 3, 45.9, 0, istisna("351", "KDV - İstisna Olmayan Diğer"))},
         {QStringLiteral("IRS2024000001"), QStringLiteral("IRS2024000002")}},
        {"ticari-satis-usd-tckn",
         kisiye(fatura("TICARIFATURA", "SATIS", "2D1F9C32-3E40-4B5C-8D6E-7F8091021323", "USD", 32.5)),
         {kalem("Danışmanlık", 1, 1500, 20, iskontolu), kalem("Yazılım Lisansı", 2, 250.75, 1)}},
        {"temel-tevkifat-try",
         tevkifatli,
         {kalem("Etüt Proje Hizmeti", 1, 10000, 20, tevkifat("602", 9, 10)), kalem("Malzeme", 4, 250, 20)},
         {QStringLiteral("IRS2024000003")}},
        {"ticari-istisna-eur",
         fatura("TICARIFATURA", "ISTISNA", "3E20AD43-4F51-4C6D-9E7F-809102132434", "EUR", 35.1234),
         {kalem("İhraç Ürünü", 100, 12.4, 0, istisna("301", "11/1-a Mal ihracatı")),
          kalem("Ambalaj", 5, 3, 0, istisna("301", "11/1-a Mal ihracatı"))}},
        {"temel-istisna-try",
         fatura("TEMELFATURA", "ISTISNA", "837DF298-94A6-41B2-83C4-354657687989"),
         {kalem("Bağışlanan Malzeme", 10, 75, 0, istisna("301", "11/1-a Mal ihracatı"))}},
        {"ticari-tevkifat-eur",
         kisiye(fatura("TICARIFATURA", "TEVKIFAT", "948E03A9-A5B7-42C3-94D5-46576879809A", "EUR", 36.4)),
         {kalem("Güvenlik Hizmeti", 1, 2000, 20, tevkifat("602", 9, 10)),
          kalem("Kırtasiye", 10, 7.5, 20, iskontolu)}},
        {"earsiv-satis-try-tckn",
         kisiye(fatura("EARSIVFATURA", "SATIS", "4F31BE54-5062-4D7E-8F80-910213243545")),
         {kalem("Ayakkabı", 1, 1199.99, 20, [](Kalem& k) { k.kdvDahil = true; }), kalem("Çorap", 3, 25, 10)},
         {},
         QStringLiteral("12345678902"),
         QStringLiteral("Mehmet Ali Demir")},
        {"earsiv-tevkifat-usd",
         fatura("EARSIVFATURA", "TEVKIFAT", "504ACF65-6173-4E8F-9091-021324354656", "USD", 33.05),
         {kalem("Temizlik Hizmeti", 1, 800, 20, tevkifat("602", 9, 10)),
          kalem("Yemek Servisi", 2, 300, 20, tevkifat("604", 5, 10))}},
        {"earsiv-istisna-try",
         fatura("EARSIVFATURA", "ISTISNA", "615BD076-7284-4F90-A1A2-132435465767"),
         {kalem("Eğitim Hizmeti", 1, 5000, 0, istisna("301", "11/1-a Mal ihracatı"))}},
        {"temel-tevkifat-uctebiriki",
         fatura("TEMELFATURA", "TEVKIFAT", "726CE187-8395-40A1-B2B3-243546576878"),
         {kalem("Yapım İşi", 1, 3000, 20, tevkifat("603", 2, 3))},
         {},
         QStringLiteral("1234567890"),
         {},
         QStringLiteral("1. Kalem (Yapım İşi) : 603 kodlu tevkifat 2/3 oranıyla gönderilemez.\r"
                        "Tevkifat kod listesinde 603 kodunun oranı 7/10.")},
    };
}

class UblDogrulama : public EFaturaFixture {
protected:
    QString fixture(const char* relative) const {
        return testenv::fixture(QStringLiteral("ubl-tr/") + QLatin1String(relative));
    }

    void xsdGecerli(const QString& file) {
        const Cikti c =
            calistir(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                                 fixture("xsd/maindoc/UBL-Invoice-2.1.xsd"), file});
        EXPECT_EQ(c.kod, 0) << file.toStdString() << "\n" << c.metin.toStdString();
    }

    // The schematron's failure lines (empty: valid); the profile rules of e-archive invoices are
    // their own.
    QStringList sematron(const QString& file, const QString& profil) {
        const Cikti c = calistir(
            QStringLiteral("python3"),
            {fixture("schematron-check"), QStringLiteral("--let"),
             QStringLiteral("type=") + (profil == QLatin1String("EARSIVFATURA") ? QStringLiteral("earchive")
                                                                                : QStringLiteral("efatura")),
             fixture("schematron/UBL-TR_Main_Schematron.xml"), file});
        QStringList failures = c.metin.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!failures.isEmpty())
            failures.removeLast(); // the count line
        EXPECT_TRUE(c.kod == 0 || c.kod == 1) << file.toStdString() << "\n" << c.metin.toStdString();
        EXPECT_EQ(c.kod == 0, failures.isEmpty()) << c.metin.toStdString();
        return failures;
    }

    // The HTML of a file through a design (none: the file's own stylesheet instruction).
    QString html(const QString& file, const QString& xslt = {}) {
        QStringList args{QStringLiteral("--nonet")};
        if (!xslt.isEmpty())
            args << xslt;
        args << file;
        const Cikti c = calistir(QStringLiteral("xsltproc"), args);
        EXPECT_EQ(c.kod, 0) << file.toStdString() << "\n" << c.metin.toStdString();
        return c.metin;
    }

    static QString turkceTutar(const QString& ublSayi) {
        platform::locale::FormatSettings tr;
        platform::locale::applyTurkishFormats(tr);
        return platform::locale::formatFloat(QStringLiteral("#,##0.00"), ublSayi.toDouble(), tr);
    }
};

TEST_F(UblDogrulama, EveryFileOfTheSetPassesTheSchemaAndTheSchematronAndTheDesignsRenderIt) {
    tasarimlariKur();
    struct Dosya {
        QString ad;
        QString yol;
        QString profil;
    };
    QList<Dosya> gonderim;
    QString onizleme;
    for (const Senaryo& s : senaryolar()) {
        sirketKarti(s.sirketVergiNo, QStringLiteral("KADIKÖY"), s.sirketAdiSoyadi);
        const int id = addFatura(s.fatura);
        for (const Kalem& k : s.kalemler)
            addKalem(id, k);
        for (int i = 0; i < s.irsaliyeler.size(); ++i)
            addIrsaliye(id, s.irsaliyeler[i], QDate(2024, 3, 10 + i));
        hesapla(id);
        if (!s.programReddi.isEmpty()) {
            EXPECT_EQ(testenv::messageOf([&] { uret(id); }), s.programReddi) << s.ad;
            EXPECT_FALSE(
                QFile::exists(AktifDizin.dir_userDataSirket_temp + s.fatura.ettn + QStringLiteral(".xml")));
            continue;
        }
        if (onizleme.isEmpty()) {
            // The first one also as a preview, moved aside before its send file takes the name.
            onizleme = AktifDizin.dir_userDataSirket_temp + QStringLiteral("onizleme.xml");
            ASSERT_TRUE(QFile::rename(uret(id, true), onizleme));
        }
        gonderim.append({QString::fromLatin1(s.ad), uret(id), s.fatura.senaryo});
    }

    xsdGecerli(onizleme);
    for (const Dosya& d : gonderim) {
        SCOPED_TRACE(d.ad.toStdString());
        xsdGecerli(d.yol);
        EXPECT_EQ(sematron(d.yol, d.profil), QStringList()) << d.yol.toStdString();
    }

    // Both designs: the preview file through its own instruction, the sent file through the design it
    // carries and through the program's send design.
    const ubltest::Xml sent = ubltest::Xml::file(gonderim.first().yol);
    const QString odenecek =
        turkceTutar(sent.text(QStringLiteral("cac:LegalMonetaryTotal/cbc:PayableAmount")));
    ASSERT_FALSE(odenecek.isEmpty());
    QByteArray gomulu;
    ASSERT_TRUE(base64TryDecode(
        sent.text(QStringLiteral(
            "cac:AdditionalDocumentReference/cac:Attachment/cbc:EmbeddedDocumentBinaryObject")),
        gomulu));
    const QString gomuluYol = AktifDizin.dir_userDataSirket_temp + QStringLiteral("gomulu.xslt");
    {
        QFile f(gomuluYol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gomulu);
    }
    const QString onizlemeHtml = html(onizleme);
    EXPECT_TRUE(onizlemeHtml.contains(QStringLiteral("ÖNİZLEME")));
    for (const QString& h : {onizlemeHtml, html(gonderim.first().yol, gomuluYol),
                             html(gonderim.first().yol, AktifDizin.dir_appdataSkin_edonusum +
                                                            QStringLiteral("efatura-default.xslt"))}) {
        EXPECT_TRUE(h.contains(QStringLiteral("<title>e-Fatura</title>"))) << h.left(300).toStdString();
        EXPECT_TRUE(h.contains(QStringLiteral("ABC2009123456789")));
        EXPECT_TRUE(h.contains(odenecek + QStringLiteral(" TRY"))) << odenecek.toStdString();
        EXPECT_TRUE(h.contains(QStringLiteral("Beyaz Peynir")));
    }
}

} // namespace
