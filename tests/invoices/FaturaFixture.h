#pragma once
// The invoice tests' program folder: the account tests' period database and "admin" session
// (AccountsFixture), the line-rules module made, the database-error reports collected in
// `hatalar`, and small helpers that write invoice headers, lines, stock cards, payments and
// waybills through the real Connection. The rules' tests and the entry form's tests share it.
//
// Everyone may append helpers at the end of the class.

#include "data/ErrorReport.h"
#include "invoices/fonkKontrol.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/StatementFaults.h"

#include <functional>
#include <memory>

namespace faturatest {

using accountstest::kPrefix;
using accountstest::kSimdi;
using accountstest::Params;
using accountstest::Query;
using accountstest::RecordSet;
using platform::db::Connection;

class FaturaFixture : public accountstest::AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        errorreport::setHandler(
            [this](const QStringList& lines, const QString&) { hatalar << lines.join(' '); });
        m_kontrol.make();
    }
    void TearDown() override {
        testenv::failNthStatement(0);
        m_kontrol.reset();
        errorreport::setHandler({});
        AccountsFixture::TearDown();
    }

    // An invoice header (FATURABASLIK); a date with a time of day, so copies can show they drop it.
    struct Baslik {
        int cariId = 0;
        QString unvan = QStringLiteral("ALICI TİCARET");
        int islemKodu = 0;
        QString evrakNo = QStringLiteral("FTR000001");
        QString paraBirimi = QStringLiteral("TRY");
        QDateTime tarih = QDateTime(QDate(2031, 5, 4), QTime(15, 45));
        int depoId = 1;
        QString depoAdi = QStringLiteral("MERKEZ DEPO");
        bool silindi = false;
        Params extra = Params(); // further columns
    };
    int addFatura(const Baslik& b) const {
        Params p = b.extra;
        p.set(QStringLiteral("HAREKETTURKODU"), 2);
        p.set(QStringLiteral("REF_NO"), QStringLiteral("REF-") + b.evrakNo);
        p.set(QStringLiteral("CARIID"), b.cariId);
        p.set(QStringLiteral("UNVAN"), b.unvan);
        p.set(QStringLiteral("ISLEMKODU"), b.islemKodu);
        p.set(QStringLiteral("EVRAKNO"), b.evrakNo);
        p.set(QStringLiteral("PARABIRIMID"), b.paraBirimi);
        p.set(QStringLiteral("TARIH"), b.tarih);
        p.set(QStringLiteral("SAAT"), b.tarih);
        p.set(QStringLiteral("DEPOID"), b.depoId);
        p.set(QStringLiteral("DEPOADI"), b.depoAdi);
        p.set(QStringLiteral("SILINDI"), b.silindi);
        return insert(QStringLiteral("FATURABASLIK"), p);
    }
    // A saved invoice of a new account card.
    int addFatura() const {
        Baslik b;
        b.cariId = addCari(b.unvan);
        return addFatura(b);
    }

    // The header row as the entry form holds it: every column, opened through the query services.
    std::unique_ptr<Query> baslikAc(int faturaId) {
        auto q = std::make_unique<Query>();
        q->setObjectName(QStringLiteral("adoFaturaList"));
        q->setConnection(&conn());
        q->setSql(QStringLiteral("SELECT * FROM qb_1_1_FATURABASLIK AS tblMAIN WHERE FATURAID=:F"));
        q->parameters().set(QStringLiteral("F"), faturaId);
        EXPECT_TRUE(FonkDB->fnk_tblOPEN(q.get()));
        return q;
    }

    // One row of the invoice: a line (type 3) with the inputs of the screen, or with another type
    // a row that came from a waybill or a payment.
    struct Satir {
        int faturaId = 0;
        double fiyat = 100;
        bool kdvDahil = false;
        double kdvOran = 20;
        double miktar = 1;
        QString paraBirimi = QStringLiteral("TRY");
        int hareketTuru = 3;
        bool silindi = false;
        Params extra = Params();
    };
    int addSatir(const Satir& s) const {
        Params p = s.extra;
        p.set(QStringLiteral("FATURAID"), s.faturaId);
        p.set(QStringLiteral("HAREKETTURKODU"), s.hareketTuru);
        p.set(QStringLiteral("BFIYAT"), s.fiyat);
        p.set(QStringLiteral("KDVDAHIL"), s.kdvDahil);
        p.set(QStringLiteral("KDVORAN"), s.kdvOran);
        p.set(QStringLiteral("MIKTAR"), s.miktar);
        p.set(QStringLiteral("PARABIRIMID"), s.paraBirimi);
        p.set(QStringLiteral("SILINDI"), s.silindi);
        if (!p.contains(QStringLiteral("ISLEMKODU")))
            p.set(QStringLiteral("ISLEMKODU"), 0);
        return insert(QStringLiteral("CARIHAREKET"), p);
    }
    // The same with its stored columns computed by the stored rule, as a saved line has them.
    int addHesapliSatir(const Satir& s) const {
        const int id = addSatir(s);
        EXPECT_EQ(fonkKontrol->fnk_StokHarGuncelle(id), 1);
        return id;
    }

    // A stock card; a scale card has BARKODTURID 1 and its barcode length.
    struct Stok {
        QString adi = QStringLiteral("ÇAY 1 KG");
        QString barkod = QStringLiteral("8690000000011");
        int barkodTuru = 0;
        QVariant barkodUzunluk = QVariant();
        double bolen = 0;
        double satis = 120;
        bool satisKdvDahil = true;
        double alis = 80;
        bool alisKdvDahil = false;
        double kdvOran = 20;
        QString birim = QStringLiteral("ADET");
        QString birimKodu = QStringLiteral("C62");
        bool silindi = false;
        bool eski = false;
    };
    int addStok(const Stok& s) const {
        return insert(QStringLiteral("STOKKART"),
                      Params{{QStringLiteral("STOKADI"), s.adi},
                             {QStringLiteral("STOKKODUTXT"), QStringLiteral("S-") + s.barkod},
                             {QStringLiteral("BARKOD"), s.barkod},
                             {QStringLiteral("BARKODTURID"), s.barkodTuru},
                             {QStringLiteral("BARKODUZUNLUK"), s.barkodUzunluk},
                             {QStringLiteral("BARKODMIKTARBOLEN"), s.bolen},
                             {QStringLiteral("SATISFIYAT1"), s.satis},
                             {QStringLiteral("KDVDAHILSATISFIYAT"), s.satisKdvDahil},
                             {QStringLiteral("ALISFIYAT1"), s.alis},
                             {QStringLiteral("KDVDAHILALISFIYAT"), s.alisKdvDahil},
                             {QStringLiteral("KDVORAN"), s.kdvOran},
                             {QStringLiteral("STOKBIRIM"), s.birim},
                             {QStringLiteral("STOKBIRIMKODU"), s.birimKodu},
                             {QStringLiteral("SILINDI"), s.silindi},
                             {QStringLiteral("ESKISTOK"), s.eski}});
    }

    // A payment of the invoice (type 0, collected in cash).
    int addOdeme(int faturaId, double tutar, const QVariant& paraBirimi, bool silindi = false) const {
        Params p{{QStringLiteral("BAGLI_ODENENFATURAID"), faturaId},
                 {QStringLiteral("HAREKETTURKODU"), 0},
                 {QStringLiteral("ODEMEKODU"), 1},
                 {QStringLiteral("ISLEMKODU"), 1},
                 {QStringLiteral("ALACAK"), tutar},
                 {QStringLiteral("TUTAR"), tutar},
                 {QStringLiteral("SILINDI"), silindi}};
        p.set(QStringLiteral("PARABIRIMID"), paraBirimi);
        return insert(QStringLiteral("CARIHAREKET"), p);
    }

    // A waybill header linked to the invoice (type 300).
    int addIrsaliye(int faturaId, const QString& evrakNo, int tur = 300, bool silindi = false) const {
        return insert(QStringLiteral("IRSALIYEBASLIK"), Params{{QStringLiteral("BAGLI_FATURAID"), faturaId},
                                                               {QStringLiteral("EVRAKNO"), evrakNo},
                                                               {QStringLiteral("HAREKETTURKODU"), tur},
                                                               {QStringLiteral("FATURALANDI"), true},
                                                               {QStringLiteral("TARIH"), kSimdi},
                                                               {QStringLiteral("SILINDI"), silindi}});
    }

    QVariant satir(int id, const char* sutun) const {
        return row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id).value(0, sutun);
    }
    QVariant baslikDegeri(int id, const char* sutun) const {
        return row(QStringLiteral("FATURABASLIK"), QStringLiteral("FATURAID"), id).value(0, sutun);
    }
    int sayi(const QString& kosul) const {
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_") + kosul).value(0, "N").toInt();
    }

    // A write walked through a failure of each of its statements in turn: `dene` runs it and tells
    // whether it went through, `hicbirSey` checks that a failed run left nothing behind. Ends at
    // the first run that goes through and returns how many statements it took.
    int herAdimdaHata(const std::function<bool()>& dene, const std::function<void(int)>& hicbirSey) {
        for (int n = 1; n < 200; ++n) {
            testenv::failNthStatement(n);
            const bool gecti = dene();
            testenv::failNthStatement(0);
            if (gecti)
                return n - 1;
            EXPECT_EQ(conn().transactionDepth(), 0) << "statement " << n;
            hicbirSey(n);
        }
        ADD_FAILURE() << "the write never went through";
        return 0;
    }

    testenv::ScopedForm<TfonkKontrol> m_kontrol{fonkKontrol};
    QStringList hatalar;

    // ---- additions of other units below --------------------------------------------------------
};

} // namespace faturatest
