/*
 * Builds the tree menu's rows from fixed tables. anaMenu assembles the top-level list under
 * edition and setting conditions. altMenu looks a group up in kPaneller for its two labels, then
 * collects that group's rows from kAltSatirlar in table order, converting each through altSatir.
 * The group field links the two tables, so a new item needs a row in kAltSatirlar under a group
 * that has a panel, and an id the dispatcher serves also belongs in ekranKimlikleri.
 * popupSatirlari and ekranKimlikleri return static lists built on first call.
 */
#include "shell/MenuTablosu.h"

#include <algorithm>

namespace menutablosu {
namespace {

const QString kAltMenu = QStringLiteral("alt_menu");
const QString kAnaMenu = QStringLiteral("ana_menu");

// Builds a keyed row in the given language-file section; resim is an image index, and a keyed row
// is never a separator because its id comes from the caller.
MenuSatiri satir(int id, const QString& bolum, const char* anahtar, const QString& varsayilan, int resim) {
    return {id, bolum, QString::fromLatin1(anahtar), varsayilan, resim};
}

MenuSatiri sabitSatir(int id, const QString& baslik) {
    return {id, {}, {}, baslik, 0};
}

// A value-initialised MenuSatiri takes the struct's defaults: id kAyirac, resim -1, empty texts.
MenuSatiri ayirac() {
    return {};
}

} // namespace

QList<MenuSatiri> anaMenu(const QString& programID, bool efaturaModulIptal) {
    // Any program id other than exactly "Pendra4" keeps the cash and bank groups; the comparison
    // is case-sensitive.
    const bool kasaBanka = programID != QLatin1String("Pendra4");
    // Items 101 to 104 sit at the top level ahead of group 100, whose remaining items come from
    // kAltSatirlar.
    QList<MenuSatiri> out{
        satir(101, kAltMenu, "altmnu_cariliste", QStringLiteral("Cari Listesi"), 5),
        satir(102, kAltMenu, "altmnu_carihar", QStringLiteral("Cari Hareketler"), 0),
        satir(103, kAltMenu, "altmnu_caribarapor", QStringLiteral("Borç/Alacak Raporları"), 0),
        satir(104, kAltMenu, "altmnu_cariekle", QStringLiteral("Cari Kart Ekle"), 0),
        satir(100, kAnaMenu, "mnuchdiger1", QStringLiteral("Diğer İşlemler"), 0),
    };
    if (kasaBanka) {
        out << satir(200, kAnaMenu, "mnukasa", QStringLiteral("Kasa (Nakit) İşlemler"), 6)
            << satir(250, kAnaMenu, "mnubanka", QStringLiteral("Banka İşlemler"), 7);
    }
    // The separator is added in both editions, so with "Pendra4" it follows group 100 directly.
    out << ayirac() << satir(300, kAnaMenu, "mnustok", QStringLiteral("Stok İşlemleri"), 8);
    if (!efaturaModulIptal)
        out << satir(420, kAnaMenu, "mnuefatura", QStringLiteral("E-Fatura / E-Arşiv "), 9);
    // Settings and close are always last; kProgramiKapat has no panel, so altMenu gives nullopt
    // for it.
    out << satir(5100, kAnaMenu, "mnuayarlar", QStringLiteral("Ayarlar"), 2)
        << satir(kProgramiKapat, kAnaMenu, "mnuprogramkapat", QStringLiteral("Programı Kapat"), 1);
    return out;
}

namespace {

// A group's panel: the language-file keys and default texts of its title and information label.
struct AltMenuPaneli {
    int grup;
    const char* baslikAnahtar;
    const char* baslik;
    const char* bilgiAnahtar;
    const char* bilgi;
};

// Group 420's title key is lbl_altMenu_450, not _420, and its empty information key and text leave
// that label empty.
constexpr AltMenuPaneli kPaneller[] = {
    {100, "lbl_altMenu_100", "CARİ HESAP", "lbl_altmenu_bilgi_100",
     "Müşteri ve Satıcı firmalarınızla ilgili borç alacak işlemlerini gerçekleştirin"},
    {200, "lbl_altMenu_200", "KASA İŞLEMLERİ", "lbl_altmenu_bilgi_200",
     "Nakit ödeme ve tahsilat işlemlerinizi bu menüden gerçekleştirin. "
     "Kasa defterini kullanarak günlük kasa hareketlerini görebilirsiniz"},
    {250, "lbl_altMenu_250", "BANKA İŞLEMLERİ", "lbl_altmenu_bilgi_250",
     "Banka ödeme ve tahsilat işlemlerinizi bu menüden gerçekleştirin. "
     "Banka hesabı açarak pos tahsilatlarınızı bankadan gerçekleştirebilirsiniz"},
    {420, "lbl_altMenu_450", "E-FATURA E-ARŞİV İŞLEMLERİ", "", ""},
    {5100, "lbl_altMenu_5100", "AYARLAR", "lbl_altmenu_bilgi_5100",
     "Programla ilgili ayarlar, şirket dönem ve kullanıcı işlemleri vb ayarlar gerçekleştirilir."},
};

// Every group's items, in panel order. Without a key the caption is a fixed text; a separator has the
// id kAyirac.
struct AltMenuSatiri {
    int grup;
    int id;
    const char* anahtar;
    const char* varsayilan;
};

// Items keep their array order within a group, so 270 shows between 204 and 205. Group 420 mixes
// fixed captions (431, 432), a separator and the kYukseltmeMesaji row that the main window handles
// itself.
constexpr AltMenuSatiri kAltSatirlar[] = {
    {100, 105, "altmnu_baekle", "Borç/Alacak Ekle"},
    {100, 106, "altmnu_carigrup", "Cari Grupları"},
    {100, 113, "altmnu_excelcarial", "Excel den Cari AL"},
    {100, 114, "altmnu_carirap_aylik", "Cari Aylık Raporlar"},
    {200, 201, "altmnu_kasalist", "Kasa Listesi"},
    {200, 202, "altmnu_kodemetahsil", "Ödeme Tahsilat Ekle"},
    {200, 203, "altmnu_kasadef", "Kasa Defteri"},
    {200, 204, "altmnu_kasahar", "Kasa Hareketleri"},
    {200, 270, "altmnu_kasabankahar", "Kasa Banka Hareketleri"},
    {200, 205, "altmnu_kasakasatrans", "Kasadan Kasaya Transfer"},
    {200, 206, "altmnu_kasabankatrans", "Kasadan Bankaya Transfer"},
    {250, 251, "altmnu_bankaliste", "Banka Listesi"},
    {250, 252, "altmnu_bankaodemetah", "Bankadan Ödeme/Tahsilat"},
    {250, 253, "altmnu_bankadef", "Banka Defteri"},
    {250, 254, "altmnu_bankahar", "Banka Hareketleri"},
    {250, 255, "altmnu_bankabankatrans", "Bankadan Bankaya Transfer"},
    {250, 256, "altmnu_bankkasatrans", "Bankadan Kasaya Transfer"},
    {420, 431, nullptr, "Fatura Oluştur"},
    {420, 432, nullptr, "Bekleyen Faturalar"},
    {420, 433, "altmnu_eftrsatislist", "Giden (Satış) Faturalar"},
    {420, 434, "altmnu_eftralislist", "Gelen (Alış) Faturalar"},
    {420, kAyirac, nullptr, nullptr},
    {420, kYukseltmeMesaji, "altmnu_eftralisyukle", "Yükle Gelen (Alış) Fatura"},
    {420, 439, "altmnu_eftrarsivtsrm", "eFatura/eArşiv Tasarımı"},
    {5100, 5001, "altmnu_prgayar", "Program Ayarları"},
    {5100, kSirketIslemleri, "altmnu_sirketislem", "Şirket İşlemleri"},
    {5100, kKullaniciIslemleri, "altmnu_kullanici", "Kullanıcı İşlemleri"},
};

// The separator test comes first because its key and caption are null. A null key with a caption
// gives a fixed row, otherwise a keyed row in alt_menu with image 0.
MenuSatiri altSatir(const AltMenuSatiri& s) {
    if (s.id == kAyirac)
        return ayirac();
    if (!s.anahtar)
        return sabitSatir(s.id, QString::fromUtf8(s.varsayilan));
    return satir(s.id, kAltMenu, s.anahtar, QString::fromUtf8(s.varsayilan), 0);
}

} // namespace

std::optional<AltMenu> altMenu(int grup) {
    // Only groups listed in kPaneller have a panel; 300, a separator or any item id give nullopt,
    // not an empty AltMenu.
    const auto panel = std::ranges::find(kPaneller, grup, &AltMenuPaneli::grup);
    if (panel == std::end(kPaneller))
        return std::nullopt;
    AltMenu out{QString::fromLatin1(panel->baslikAnahtar), QString::fromUtf8(panel->baslik),
                QString::fromLatin1(panel->bilgiAnahtar), QString::fromUtf8(panel->bilgi)};
    for (const AltMenuSatiri& s : kAltSatirlar) {
        if (s.grup == grup)
            out.satirlar << altSatir(s);
    }
    return out;
}

// The N1 row has the caption "-" and id kAyirac.
const QList<PopupSatiri>& popupSatirlari() {
    static const QList<PopupSatiri> satirlar{
        {"YeniCariEkle1", QStringLiteral("Cari Listesi"), 101},
        {"CariHareketler1", QStringLiteral("Cari Hareketler"), 102},
        {"BorAlacakRaporlar1", QStringLiteral("Borç/Alacak Raporları"), 103},
        {"N1", QStringLiteral("-"), kAyirac},
    };
    return satirlar;
}

int menuSonucu(int id) {
    // Only these nine ids open a module: menuSonucu(113) is 1, while menuSonucu(201) and
    // menuSonucu(432) are 0.
    static constexpr int modulKimlikleri[] = {101, 102, 103, 104, 105, 106, 113, 114, 431};
    return std::ranges::find(modulKimlikleri, id) != std::end(modulKimlikleri) ? 1 : 0;
}

const QList<int>& ekranKimlikleri() {
    // Order follows the item tables group by group, except that 270 comes after the 25x ids. The
    // group ids, kYukseltmeMesaji and kProgramiKapat are left out.
    static const QList<int> kimlikler{101,
                                      102,
                                      103,
                                      104,
                                      105,
                                      106,
                                      113,
                                      114,
                                      201,
                                      202,
                                      203,
                                      204,
                                      205,
                                      206,
                                      251,
                                      252,
                                      253,
                                      254,
                                      255,
                                      256,
                                      270,
                                      431,
                                      432,
                                      433,
                                      434,
                                      439,
                                      5001,
                                      kSirketIslemleri,
                                      kKullaniciIslemleri};
    return kimlikler;
}

} // namespace menutablosu
