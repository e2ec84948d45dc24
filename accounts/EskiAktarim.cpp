#include "accounts/EskiAktarim.h"

#include "accounts/CariHareketKural.h"
#include "accounts/KasaBakiye.h"
#include "accounts/OdemeKodu.h"
#include "data/FonkDB.h"
#include "data/Transaction.h"
#include "data/zvk_fonkDB.h"
#include "platform/Error.h"
#include "platform/db/Query.h"
#include "platform/locale/AmountLimit.h"
#include "platform/locale/Locale.h"
#include "platform/tablesource/TableSource.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QHash>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>

using platform::db::Query;
using platform::tablesource::Table;
using platform::tablesource::TableSource;

namespace eskiaktarim {
namespace {

QString metin(const Table& t, const char* kolon) {
    return fnk_VarToStrDef(t.value(QString::fromLatin1(kolon)), QString());
}

double sayi(const Table& t, const char* kolon) {
    return fnk_VarToFloatDef(t.value(QString::fromLatin1(kolon)), 0.0);
}

// An amount column: null or blank is 0; a text that is no number reads as NaN, which the amount
// check refuses, rather than as an amount of 0.
double tutar(const Table& t, const char* kolon) {
    const QVariant v = t.value(QString::fromLatin1(kolon));
    if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty()))
        return 0.0;
    return fnk_VarToFloatDef(v, std::numeric_limits<double>::quiet_NaN());
}

// The amount check of every writer of movements (AmountLimit.h) on an amount as it will be stored;
// "" when it can be kept. The imports check every amount of the source before writing anything.
QString tutarHatasi(const QString& kayit, const QString& aciklama, double deger) {
    QString neden = platform::locale::amountLimitMessage(deger);
    if (neden.isEmpty())
        return {};
    if (std::isnan(deger))
        neden = QStringLiteral("Tutar bir sayı değil.");
    return kayit + QStringLiteral(" - \"") + aciklama +
           QStringLiteral("\" hareketinin tutarı aktarılamaz; hiçbir kayıt aktarılmadı.\r") + neden;
}

// The key a movement names its box or card by, whatever type the source gives it.
QString anahtar(const QVariant& v) {
    return v.toString().trimmed();
}

// An insert buffer on the main connection: the table's columns and no row.
std::unique_ptr<Query> tampon(const QString& tablo, const QString& anahtarKolon) {
    if (FonkDB == nullptr || FonkDB->mainConnection() == nullptr)
        return nullptr;
    auto q = std::make_unique<Query>();
    q->setConnection(FonkDB->mainConnection());
    q->setSql(QStringLiteral("SELECT TOP 1 * FROM ") + sirketDonemTablosu(tablo) + QStringLiteral(" WHERE ") +
              anahtarKolon + QStringLiteral("=0"));
    q->setUpdateTable(sirketDonemTablosu(tablo), anahtarKolon);
    if (!FonkDB->fnk_tblOPEN(q.get()))
        return nullptr; // the error dialog has been shown
    return q;
}

void vazgec(Query* q) {
    if (q != nullptr && q->state() != Query::State::Browse)
        q->cancel();
}

QString geriAlindi(const QString& ad, const QString& ne) {
    return ad + QStringLiteral("- ") + ne +
           QStringLiteral(" Aktarılamadı, Hareketleriyle Birlikte Geri Alındı");
}

// Every card of `kartTablosu` with its movements of `hareketTablosu`, in the source's order, read
// before anything is written. A movement names its card by the key the card has in `kartAnahtari`;
// a movement of no card is left out: a card-by-card reading never meets it either.
template <typename Kart, typename KartOku, typename HareketOku>
QList<Kart> kartlariOku(TableSource& kaynak, const char* kartTablosu, const char* kartAnahtari,
                        KartOku kartOku, const char* hareketTablosu, const char* hareketAnahtari,
                        HareketOku hareketOku) {
    QList<Kart> kartlar;
    QHash<QString, int> sira;
    const auto kartTablo = kaynak.openTable(QString::fromLatin1(kartTablosu));
    while (kartTablo->next()) {
        sira.insert(anahtar(kartTablo->value(QString::fromLatin1(kartAnahtari))),
                    static_cast<int>(kartlar.size()));
        kartlar << kartOku(*kartTablo);
    }
    const auto hareketTablo = kaynak.openTable(QString::fromLatin1(hareketTablosu));
    while (hareketTablo->next()) {
        const auto it = sira.constFind(anahtar(hareketTablo->value(QString::fromLatin1(hareketAnahtari))));
        if (it != sira.constEnd())
            kartlar[*it].hareketler << hareketOku(*hareketTablo);
    }
    return kartlar;
}

// ---- Ostrika --------------------------------------------------------------------------------------

struct KasaHareketi {
    QString aciklama;
    QVariant tarih;
    double giren = 0.0;
    double cikan = 0.0;
    int islemKodu = 0;
};

struct Kasa {
    QString adi;
    QList<KasaHareketi> hareketler;
};

QList<Kasa> ostrikaOku(TableSource& kaynak) {
    return kartlariOku<Kasa>(
        kaynak, "KasaTanim", "KasaKodu",
        [](const Table& t) {
            return Kasa{metin(t, "KasaAdi"), {}};
        },
        "KasaHareket", "KasaKodu",
        [](const Table& t) {
            return KasaHareketi{metin(t, "Aciklama"), t.value(QStringLiteral("Tarih")), tutar(t, "Giren"),
                                tutar(t, "Cikan"), fnk_VarToIntDef(t.value(QStringLiteral("IslemKodu")), 0)};
        });
}

// ---- Pendra3 --------------------------------------------------------------------------------------

struct CariHareketi {
    double sn = 0.0;
    QVariant tarih;
    QString aciklama;
    double borc = 0.0;
    double alacak = 0.0;
};

struct CariKart {
    QString unvan;
    QString adres;
    QString il;
    QString ilce;
    QString evTel;
    QString cepTel;
    QString isTel;
    QString kod;
    QString adi;
    QList<CariHareketi> hareketler;
};

// The card's two address lines as one, the first read first.
QString adres(const Table& t) {
    const QString ilk = metin(t, "CHADRES");
    return ilk + QLatin1Char(' ') + metin(t, "CHADRES1");
}

QList<CariKart> pendra3Oku(TableSource& kaynak) {
    QList<CariKart> kartlar = kartlariOku<CariKart>(
        kaynak, "ChKart", "Sn",
        [](const Table& t) {
            // A braced list reads the columns in order: a missing one is reported as the first missing.
            return CariKart{metin(t, "Unvan"), adres(t),
                            metin(t, "ILI"),   metin(t, "ILCE"),
                            metin(t, "EVTEL"), metin(t, "CEPTEL"),
                            metin(t, "ISTEL"), metin(t, "CHKODU"),
                            metin(t, "CHADI"), {}};
        },
        "Hareket", "CariID",
        [](const Table& t) {
            return CariHareketi{sayi(t, "Sn"), t.value(QStringLiteral("TARIH")), metin(t, "ACIKLAMA"),
                                tutar(t, "BORC"), tutar(t, "ALACAK")};
        });
    // A card's movements in the order of their key.
    for (CariKart& k : kartlar)
        std::stable_sort(k.hareketler.begin(), k.hareketler.end(),
                         [](const CariHareketi& a, const CariHareketi& b) { return a.sn < b.sn; });
    return kartlar;
}

QString tersSatiri(const Pendra3Satir& s, double kaynakBorc, double kaynakAlacak) {
    using platform::locale::floatToStr;
    if (s.alacak > 0)
        return QStringLiteral("#Düzeltme# Eksi Borç (") + floatToStr(kaynakBorc) +
               QStringLiteral(") Alacak Olarak Aktarıldı :") + floatToStr(s.alacak);
    return QStringLiteral("#Düzeltme# Eksi Alacak (") + floatToStr(kaynakAlacak) +
           QStringLiteral(") Borç Olarak Aktarıldı :") + floatToStr(s.borc);
}

// A source that cannot be read stops the import before anything is written.
template <typename Oku> bool kaynakOku(Oku oku, Sonuc& sonuc) {
    try {
        oku();
        return true;
    } catch (const std::exception& e) {
        sonuc.mesaj = platform::errorText(e);
        return false;
    }
}

// What both imports do. `oku` reads every card with its movements; a source that cannot be read
// stops before anything is written. Every amount is checked then (`tutarlar`: the amounts a movement
// stores), then each card is written with its movements in one transaction by `yaz`, which returns
// how many movement rows it wrote. A failure takes that card back with its movements, says so in
// the log with `ne` and stops; the cards before it stay.
template <typename Oku, typename Ad, typename Tutarlar, typename Yaz>
Sonuc aktar(Oku oku, Ad ad, Tutarlar tutarlar, const QString& kartTablosu, const QString& kartAnahtari,
            const QString& ne, const Gunluk& gunluk, Yaz yaz) {
    Sonuc sonuc;
    decltype(oku()) kartlar;
    if (!kaynakOku([&] { kartlar = oku(); }, sonuc))
        return sonuc;
    for (const auto& kart : kartlar)
        for (const auto& h : kart.hareketler)
            for (const double deger : tutarlar(h))
                if (const QString hata = tutarHatasi(ad(kart), h.aciklama, deger); !hata.isEmpty()) {
                    sonuc.mesaj = hata;
                    return sonuc;
                }
    const auto kartTampon = tampon(kartTablosu, kartAnahtari);
    const auto hareketTampon = tampon(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"));
    if (!kartTampon || !hareketTampon)
        return sonuc;

    for (const auto& kart : kartlar) {
        int yazilan = 0;
        const transaction::YazmaSonucu r = transaction::birIslemde([&] {
            yazilan = yaz(kart, *kartTampon, *hareketTampon);
            return true;
        });
        if (!r) {
            vazgec(kartTampon.get());
            vazgec(hareketTampon.get());
            gunluk(geriAlindi(ad(kart), ne));
            sonuc.mesaj = r.mesaj;
            return sonuc;
        }
        ++sonuc.kartSayisi;
        sonuc.hareketSayisi += yazilan;
    }
    sonuc.ok = true;
    return sonuc;
}

} // namespace

QList<Pendra3Satir> pendra3Satirlari(double borc, double alacak) {
    QList<Pendra3Satir> satirlar;
    if (borc > 0)
        satirlar << Pendra3Satir{borc, 0.0, false};
    else if (borc < 0)
        satirlar << Pendra3Satir{0.0, -borc, true};
    if (alacak > 0)
        satirlar << Pendra3Satir{0.0, alacak, false};
    else if (alacak < 0)
        satirlar << Pendra3Satir{-alacak, 0.0, true};
    if (satirlar.isEmpty())
        satirlar << Pendra3Satir{};
    return satirlar;
}

Sonuc ostrikaAktar(TableSource& kaynak, const Gunluk& gunluk) {
    return aktar(
        [&kaynak] { return ostrikaOku(kaynak); }, [](const Kasa& k) { return k.adi; },
        // A row stores Giren + Cikan as its amount.
        [](const KasaHareketi& h) { return std::array{h.giren + h.cikan}; }, QStringLiteral("KASABANKATANIM"),
        QStringLiteral("KASABANKAID"), QStringLiteral("Kasa"), gunluk,
        [&gunluk](const Kasa& kasa, Query& kasaTampon, Query& row) {
            int yazilan = 0;
            kasaTampon.append();
            kasaTampon.setValue(QStringLiteral("KASABANKAADI"), kasa.adi);
            kasaTampon.setValue(QStringLiteral("KASABANKATURU"), static_cast<int>(kasabakiye::kbtKasa));
            kasaTampon.post();
            const int kasaId = fnk_VarToIntDef(kasaTampon.value(QStringLiteral("KASABANKAID")), 0);
            gunluk(kasa.adi + QStringLiteral("- Kasa Eklendi"));
            for (const KasaHareketi& h : kasa.hareketler) {
                row.append();
                carihareket::kural6_YeniSatir(row, carihareket::ParaBirimiKaynagi::Varsayilan);
                carihareket::kural3_RefNo(row);
                row.setValue(QStringLiteral("KASABANKAID"), kasaId);
                row.setValue(QStringLiteral("ACIKLAMA"), h.aciklama);
                row.setValue(QStringLiteral("TARIH"), h.tarih);
                row.setValue(QStringLiteral("ODEMETARIHI"), h.tarih);
                row.setValue(QStringLiteral("ODEMEKODU"), odemekodu::kKasa);
                // A source code other than 0 is money out (a payment), 0 money in (a collection).
                row.setValue(QStringLiteral("ISLEMKODU"), h.islemKodu != 0 ? 0 : 1);
                row.setValue(QStringLiteral("TUTAR"), h.giren + h.cikan);
                carihareket::kural1_BorcAlacak(row);
                carihareket::kural5_OdemeKodu(row, kasaId, kasa.adi);
                row.post();
                ++yazilan;
                gunluk(h.aciklama + QStringLiteral("- Kasa Hareketi Eklendi"));
            }
            return yazilan;
        });
}

Sonuc pendra3Aktar(TableSource& kaynak, const Gunluk& gunluk) {
    using platform::locale::floatToStr;
    return aktar([&kaynak] { return pendra3Oku(kaynak); }, [](const CariKart& k) { return k.unvan; },
                 // Each side is stored with its magnitude, on its own side or the other.
                 [](const CariHareketi& h) {
                     return std::array{h.borc, h.alacak};
                 },
                 QStringLiteral("CHKART"), QStringLiteral("CARIID"), QStringLiteral("Cari Hesap"), gunluk,
                 [&gunluk](const CariKart& kart, Query& k, Query& row) {
                     int yazilan = 0;
                     k.append();
                     k.setValue(QStringLiteral("UNVAN"), kart.unvan);
                     k.setValue(QStringLiteral("ADRES1"), kart.adres);
                     k.setValue(QStringLiteral("SEHIR1"), kart.il);
                     k.setValue(QStringLiteral("ILCE1"), kart.ilce);
                     k.setValue(QStringLiteral("TEL1"), kart.evTel);
                     k.setValue(QStringLiteral("TEL2"), kart.cepTel);
                     k.setValue(QStringLiteral("TEL3"), kart.isTel);
                     k.setValue(QStringLiteral("CHKODUTXT"), kart.kod);
                     k.setValue(QStringLiteral("YETKILI"), kart.adi);
                     k.post();
                     const int cariId = fnk_VarToIntDef(k.value(QStringLiteral("CARIID")), 0);
                     gunluk(kart.unvan + QStringLiteral(" = Cari Hesap Aktarıldı! "));
                     for (const CariHareketi& h : kart.hareketler) {
                         for (const Pendra3Satir& s : pendra3Satirlari(h.borc, h.alacak)) {
                             row.append();
                             carihareket::kural6_YeniSatir(row, carihareket::ParaBirimiKaynagi::Varsayilan);
                             row.setValue(QStringLiteral("CARIID"), cariId);
                             carihareket::kural4_Unvan(row, kart.unvan);
                             carihareket::kural3_RefNo(row);
                             row.setValue(QStringLiteral("TARIH"), h.tarih);
                             row.setValue(QStringLiteral("ACIKLAMA"), h.aciklama);
                             row.setValue(QStringLiteral("BORC"), s.borc);
                             row.setValue(QStringLiteral("ALACAK"), s.alacak);
                             carihareket::kural1_GridBorcAlacak(row);
                             row.post();
                             ++yazilan;
                             if (s.ters)
                                 gunluk(tersSatiri(s, h.borc, h.alacak));
                         }
                         gunluk(QStringLiteral("#Hareket# ") + h.aciklama + QStringLiteral(" # Borc   :") +
                                floatToStr(h.borc) + QStringLiteral(" # Alacak :") + floatToStr(h.alacak));
                     }
                     return yazilan;
                 });
}

} // namespace eskiaktarim
