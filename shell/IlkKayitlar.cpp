/*
 * Seeds a new company period with its first records: sample account cards, income and expense
 * items, cash, bank and POS accounts, a stock card, a warehouse and the currency list. kurallar
 * gives an ordered list of rules, each naming a period table, a test query and a generator of
 * rows. ilkKayitlariEkle runs them in turn through kuralUygula, each rule in its own transaction
 * under the seeds' lock. A rule whose test finds a row writes nothing; otherwise its rows are
 * inserted through the same query. The first failing rule stops the run under its 1-based number,
 * and once every rule has passed, the stock-units callback runs, reported under kStokBirimKurali.
 */
#include "shell/IlkKayitlar.h"

#include "data/FonkDB.h"
#include "data/Transaction.h"
#include "data/VeriKurulum.h"
#include "data/common/KurulumAyar.h"
#include "data/common/SifreHash.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QVariant>

#include <array>
#include <memory>
#include <utility>

using platform::db::Connection;
using platform::db::Query;

namespace ilkkayitlar {
namespace {

// One row to insert: the columns named and their values; every other column takes its default.
using Satir = QList<std::pair<QString, QVariant>>;

// Where kosul filters SILINDI=False, a row marked deleted does not count, and the rule adds a new
// one.
struct Kural {
    QString tablo;             // without the period prefix
    QStringList testKolonlari; // the test query's columns
    QString kosul;             // " Where ..." in the neutral dialect; empty: any row counts
    // Built only when the test finds no row (the cashier's verifier is costly).
    std::function<QList<Satir>()> satirlar;
};

// The currency list of a new period. The session currency comes first whatever it is; the
// others follow in this order until there are five.
struct ParaBirimi {
    const char* kod;
    const char* adi;
    const char* simge;
};
// This is both the table's length and the number of rows paraBirimiSatirlari returns.
constexpr int kParaBirimiSayisi = 5;
constexpr std::array<ParaBirimi, kParaBirimiSayisi> kParaBirimleri{{
    {"TRY", "Türk Lirası", "₺"},
    {"USD", "Amerikan Doları", "$"},
    {"EUR", "Euro", "€"},
    {"SUR", "Rus Rublesi", ""},
    {"SAR", "S.Arabistan Riyali", ""},
}};

// Every currency row is active; only the session currency's row is the default.
Satir paraBirimiSatiri(const QString& kod, const QString& adi, const QString& simge, bool varsayilan) {
    return {{QStringLiteral("PARABIRIMID"), kod},
            {QStringLiteral("ADI"), adi},
            {QStringLiteral("SIMGE"), simge},
            {QStringLiteral("AKTIF"), true},
            {QStringLiteral("VARSAYILAN"), varsayilan}};
}

// The session currency as the default with its own name and symbol (a code outside the list is
// named by itself), then the others without it: five rows, no code twice.
QList<Satir> paraBirimiSatirlari(const QString& oturumParaBirimi) {
    const auto ayni = [&](const ParaBirimi& p) {
        // Case is ignored, so "usd" matches USD and takes its name and symbol, while the row keeps
        // the code as the session gives it.
        return oturumParaBirimi.compare(QLatin1String(p.kod), Qt::CaseInsensitive) == 0;
    };
    // A code outside the list, such as "GBP", is named by itself and has no symbol.
    QString adi = oturumParaBirimi;
    QString simge;
    for (const ParaBirimi& p : kParaBirimleri) {
        if (ayni(p)) {
            adi = QString::fromUtf8(p.adi);
            simge = QString::fromUtf8(p.simge);
        }
    }
    QList<Satir> satirlar{paraBirimiSatiri(oturumParaBirimi, adi, simge, true)};
    for (const ParaBirimi& p : kParaBirimleri) {
        // Traced: session "EUR" gives EUR (default), TRY, USD, SUR, SAR; session "GBP" gives GBP,
        // TRY, USD, EUR, SUR, and SAR is cut here.
        if (satirlar.size() == kParaBirimiSayisi)
            break;
        if (!ayni(p))
            satirlar.append(paraBirimiSatiri(QLatin1String(p.kod), QString::fromUtf8(p.adi),
                                             QString::fromUtf8(p.simge), false));
    }
    return satirlar;
}

// The cashier's login from the installation settings; a password is stored as a verifier only.
Satir kasiyerSatiri() {
    const QString sifre = kurulum::value(kurulum::KasiyerSifresi);
    return {
        {QStringLiteral("Unvan"), QStringLiteral("PERAKENDE KASİYER ")},
        {QStringLiteral("CARIHesapTurID"), 1},
        {QStringLiteral("PerakendeCARI"), true},
        {QStringLiteral("KASIYER_MODUACIK"), true},
        {QStringLiteral("KASIYER_username"), kurulum::value(kurulum::KasiyerKullaniciAdi)},
        {QStringLiteral("KASIYER_password"), sifre.isEmpty() ? QString() : sifrehash::hashPassword(sifre)}};
}

// An account card of the kind `tur` in the session currency, with one column of its own.
Satir cariKarti(const char* unvan, int tur, const char* kolon, const QVariant& deger,
                const QString& paraBirimi) {
    // The one column of its own is VERGINO for the sample card and DEVIRCARIHESABI for the others.
    return {{QStringLiteral("Unvan"), QString::fromUtf8(unvan)},
            {QStringLiteral("CARIHESAPTURID"), tur},
            {QString::fromLatin1(kolon), deger},
            {QStringLiteral("PARABIRIMID"), paraBirimi}};
}

Satir gelirGiderKalemi(const char* adi, int islemKodu) {
    // StokTurKodu 5 is what this rule's test reads; the income item gets operation code 0 and each
    // expense gets 1.
    return {{QStringLiteral("STOKADI"), QString::fromUtf8(adi)},
            {QStringLiteral("StokTurKodu"), 5},
            {QStringLiteral("default_ISLEMkodu"), islemKodu}};
}

Satir kasaBanka(const char* adi, int turu) {
    // Each account's type is the KASABANKATURU its rule tests (1, 2 or 3).
    return {{QStringLiteral("KASABANKAADI"), QString::fromUtf8(adi)},
            {QStringLiteral("KasaBankaTuru"), turu}};
}

QList<Kural> kurallar() {
    // Read once when the list is built and captured by value, so every card and the currency list
    // use the same code.
    const QString paraBirimi = ProgramInfo.paraBirimInfo.ParaBirimID;
    const QStringList kasaBankaKolonlari{QStringLiteral("KasaBankaID"), QStringLiteral("KASABANKAADI"),
                                         QStringLiteral("KasaBankaTuru")};
    const QStringList devirKolonlari{QStringLiteral("CARIID"), QStringLiteral("Unvan"),
                                     QStringLiteral("CARIHESAPTURID"), QStringLiteral("DEVIRCARIHESABI"),
                                     QStringLiteral("PARABIRIMID")};
    // Order matters: the numbers in the result are positions here, from 1 for the sample account
    // card to 12 for the currency list. On a period whose only type-1 card is the cashier, rule 3
    // finds that card and adds no sample staff card.
    return {
        {QStringLiteral("CHKART"),
         {QStringLiteral("CARIID"), QStringLiteral("Unvan"), QStringLiteral("CARIHESAPTURID"),
          QStringLiteral("VERGINO"), QStringLiteral("PARABIRIMID")},
         QStringLiteral(" Where SILINDI=False and CARIHESAPTURID=0"),
         [paraBirimi] {
             return QList<Satir>{
                 cariKarti("ÖRNEK CARİ", 0, "VERGINO", QStringLiteral("1111111111"), paraBirimi)};
         }},
        {QStringLiteral("CHKART"), devirKolonlari,
         QStringLiteral(" Where SILINDI=False and CARIHESAPTURID=0 and DEVIRCARIHESABI=True"),
         [paraBirimi] {
             return QList<Satir>{cariKarti("DEVİR CARİ HESABI", 0, "DEVIRCARIHESABI", true, paraBirimi)};
         }},
        {QStringLiteral("CHKART"), devirKolonlari,
         QStringLiteral(" Where SILINDI=False and CARIHESAPTURID=1"),
         [paraBirimi] {
             return QList<Satir>{cariKarti("ÖRNEK PERSONEL", 1, "DEVIRCARIHESABI", false, paraBirimi)};
         }},
        {QStringLiteral("CHKART"),
         {QStringLiteral("CARIID"), QStringLiteral("Unvan"), QStringLiteral("CARIHesapTurID")},
         QStringLiteral(" Where SILINDI=False and CARIHesapTurID=3"),
         [] {
             // Like the cashier's card, this card is written without PARABIRIMID.
             return QList<Satir>{{{QStringLiteral("Unvan"), QStringLiteral("GELİR/GİDER HESABI")},
                                  {QStringLiteral("CARIHesapTurID"), 3}}};
         }},
        {QStringLiteral("CHKART"),
         {QStringLiteral("CARIID"), QStringLiteral("Unvan"), QStringLiteral("CARIHesapTurID"),
          QStringLiteral("PerakendeCARI"), QStringLiteral("KASIYER_MODUACIK"),
          QStringLiteral("KASIYER_username"), QStringLiteral("KASIYER_password")},
         QStringLiteral(" Where SILINDI=False and CARIHesapTurID=1 and PerakendeCARI=True"),
         [] { return QList<Satir>{kasiyerSatiri()}; }},
        {QStringLiteral("StokKart"),
         {QStringLiteral("STOKADI"), QStringLiteral("StokID"), QStringLiteral("STOKBIRIM"),
          QStringLiteral("KdvOran"), QStringLiteral("StokTurKodu"), QStringLiteral("default_ISLEMKodu")},
         QStringLiteral(" Where SILINDI<>True and StokTurKodu=5"),
         [] {
             return QList<Satir>{
                 gelirGiderKalemi("MUHTELİF GELİRLER", 0), gelirGiderKalemi("MUHTELİF GİDERLER", 1),
                 gelirGiderKalemi("ELEKTRİK GİDERİ", 1),   gelirGiderKalemi("İNTERNET GİDERİ", 1),
                 gelirGiderKalemi("TELEFON GİDERİ", 1),    gelirGiderKalemi("SU GİDERİ", 1),
                 gelirGiderKalemi("YAKIT GİDERİ", 1),      gelirGiderKalemi("SGK GİDERİ", 1),
             };
         }},
        // Deleted cash/bank accounts count: a deleted "MERKEZ KASA" is not brought back.
        {QStringLiteral("KASABANKATANIM"), kasaBankaKolonlari, QStringLiteral(" Where KASABANKATURU=1"),
         [] { return QList<Satir>{kasaBanka("MERKEZ KASA", 1)}; }},
        {QStringLiteral("KASABANKATANIM"), kasaBankaKolonlari, QStringLiteral(" Where KASABANKATURU=2"),
         [] { return QList<Satir>{kasaBanka("YENİ BANKA", 2)}; }},
        {QStringLiteral("KASABANKATANIM"), kasaBankaKolonlari, QStringLiteral(" Where KASABANKATURU=3"),
         [] { return QList<Satir>{kasaBanka("POS HESABI", 3)}; }},
        // The kind is written, not left to the column's default: the test reads StokTurKodu=0.
        {QStringLiteral("StokKart"),
         {QStringLiteral("STOKADI"), QStringLiteral("StokID"), QStringLiteral("STOKBIRIM"),
          QStringLiteral("KdvOran"), QStringLiteral("STOKBIRIMKodu")},
         QStringLiteral(" Where SILINDI=False and StokTurKodu=0"),
         [] {
             return QList<Satir>{{{QStringLiteral("STOKADI"), QStringLiteral("YENİ STOK KARTI")},
                                  {QStringLiteral("KdvOran"), 18},
                                  {QStringLiteral("STOKBIRIM"), QStringLiteral("ADET")},
                                  {QStringLiteral("STOKBIRIMKodu"), QStringLiteral("C62")},
                                  {QStringLiteral("StokTurKodu"), 0}}};
         }},
        {QStringLiteral("DEPOTANIM"),
         {QStringLiteral("DEPOADI")},
         QString(),
         [] {
             // With no condition, any warehouse row, deleted or not, keeps this rule from adding
             // one.
             return QList<Satir>{{{QStringLiteral("DEPOADI"), QStringLiteral("MERKEZ DEPO")}}};
         }},
        {QStringLiteral("dvz_PARABIRIMLIST"),
         {QStringLiteral("PARABIRIMID"), QStringLiteral("ADI"), QStringLiteral("SIMGE"),
          QStringLiteral("AKTIF"), QStringLiteral("VARSAYILAN"), QStringLiteral("SILINDI")},
         QStringLiteral(" Where SILINDI<>True"),
         [paraBirimi] { return paraBirimiSatirlari(paraBirimi); }},
    };
}

// Set to false on every inserted row, and added to the wider selection whenever the test does not
// read it.
const QString kSilindi = QStringLiteral("SILINDI");

QString sorguMetni(const Kural& kural, const QStringList& kolonlar) {
    // For example, the warehouse rule gives " Select  TOP 1 DEPOADI From " plus the period table
    // name, with nothing after it; TOP 1 keeps the test to at most one row.
    return QStringLiteral(" Select  TOP 1 ") + kolonlar.join(QLatin1Char(',')) + QStringLiteral(" From ") +
           sirketDonemTablosu(kural.tablo) + kural.kosul;
}

// The written columns the test query does not read (the query can only write its own fields).
QStringList eksikKolonlar(const Kural& kural, const QList<Satir>& satirlar) {
    // Traced for the warehouse rule: the test reads DEPOADI and the row writes DEPOADI, so the
    // list is just ["SILINDI"]. The currency rule's test already reads all six columns, so its
    // list is empty. Names are compared ignoring case, so CARIHesapTurID and CARIHESAPTURID are
    // one column.
    QStringList eksik;
    const auto ekle = [&](const QString& kolon) {
        if (!kural.testKolonlari.contains(kolon, Qt::CaseInsensitive) &&
            !eksik.contains(kolon, Qt::CaseInsensitive))
            eksik.append(kolon);
    };
    ekle(kSilindi);
    for (const Satir& satir : satirlar)
        for (const auto& [kolon, deger] : satir)
            ekle(kolon);
    return eksik;
}

// Var: the test found a row; Eklendi: rows were inserted and committed; TestHatasi: the test query
// did not open; Hata: an exception was thrown.
enum class Adim { Var, Eklendi, TestHatasi, Hata };

Adim kuralUygula(TFonkDB& fonk, Query& query, const Kural& kural, const verikurulum::AnaVeritabani& motor,
                 QString& hata) {
    Connection& baglanti = *fonk.mainConnection();
    // Read before beginTransaction and given to geriAl on every failure path.
    const int derinlik = baglanti.transactionDepth();
    try {
        baglanti.beginTransaction();
        // SQL Server reads committed rows without locking them: the seeds' lock keeps a second
        // workstation waiting until this rule's rows are in (Jet's write lock already does).
        motor.seedKilidi(baglanti);
        query.setSql(sorguMetni(kural, kural.testKolonlari));
        // This path leaves hata as it was; only the exception path writes a message.
        if (!fonk.fnk_tblOPEN(&query)) {
            transaction::geriAl(baglanti, derinlik);
            return Adim::TestHatasi;
        }
        if (!query.isEmpty()) {
            query.close();
            // Nothing was written, but the commit still ends the transaction this rule opened,
            // with its lock.
            baglanti.commit();
            return Adim::Var;
        }
        const QList<Satir> satirlar = kural.satirlar();
        const QStringList eksik = eksikKolonlar(kural, satirlar);
        if (!eksik.isEmpty()) {
            // The same empty selection with the written columns besides the tested ones.
            query.setSql(sorguMetni(kural, kural.testKolonlari + eksik));
            if (!fonk.fnk_tblOPEN(&query)) {
                transaction::geriAl(baglanti, derinlik);
                return Adim::TestHatasi;
            }
        }
        for (const Satir& satir : satirlar) {
            query.append();
            // SILINDI is set first, so a row that names SILINDI itself would override it.
            query.setValue(kSilindi, false);
            for (const auto& [kolon, deger] : satir)
                query.setValue(kolon, deger);
            query.post();
        }
        query.close();
        // All rows of a rule are committed together; the five currency rows go in or stay out as
        // one.
        baglanti.commit();
        return Adim::Eklendi;
    } catch (const std::exception& e) {
        // A row left half-inserted is cancelled before the rollback. Only this rule's rows are
        // undone; earlier rules stay committed.
        if (query.state() == Query::State::Insert)
            query.cancel();
        query.close();
        transaction::geriAl(baglanti, derinlik);
        hata = QStringLiteral("Dönemin ilk kayıtları eklenemedi (%1).\r%2")
                   .arg(sirketDonemTablosu(kural.tablo), platform::errorText(e));
        return Adim::Hata;
    }
}

} // namespace

Sonuc ilkKayitlariEkle(TFonkDB& fonk, const std::function<void()>& stokBirimleriYukle) {
    Sonuc sonuc;
    if (fonk.mainConnection() == nullptr) {
        // Reported as rule 1 although no rule has run.
        sonuc.duranKural = 1;
        sonuc.hata = QStringLiteral("Dönemin ilk kayıtları eklenemedi: veritabanı bağlantısı yok.");
        return sonuc;
    }
    Query query;
    // One query serves every rule; each rule closes it before returning.
    query.setObjectName(QStringLiteral("qryIlkKayitlar"));
    query.setConnection(fonk.mainConnection());
    const QList<Kural> liste = kurallar();
    // Made once for all the rules; it supplies the database-specific seed lock.
    const std::unique_ptr<verikurulum::AnaVeritabani> motor = verikurulum::anaVeritabani();
    for (int i = 0; i < liste.size(); ++i) {
        switch (kuralUygula(fonk, query, liste[i], *motor, sonuc.hata)) {
        case Adim::Var:
            continue;
        case Adim::Eklendi:
            // A fresh period adds 1 to 12; a failure at rule 7 leaves rules 1 to 6 committed and
            // sets duranKural to 7.
            sonuc.eklenenKurallar.append(i + 1);
            continue;
        case Adim::TestHatasi:
        case Adim::Hata:
            sonuc.duranKural = i + 1;
            return sonuc;
        }
    }
    // An empty callback stops with kStokBirimKurali even though every rule has run.
    if (!stokBirimleriYukle) {
        sonuc.duranKural = kStokBirimKurali;
        sonuc.hata = QStringLiteral("Stok birimleri eklenmedi: ayarlar formu (FrmAyarlar) bu derlemede yok.");
        return sonuc;
    }
    try {
        // A throw here is reported under kStokBirimKurali; the numbers in eklenenKurallar stay as
        // they are.
        stokBirimleriYukle();
    } catch (const std::exception& e) {
        sonuc.duranKural = kStokBirimKurali;
        sonuc.hata = QStringLiteral("Stok birimleri eklenemedi.\r") + platform::errorText(e);
    }
    return sonuc;
}

} // namespace ilkkayitlar
