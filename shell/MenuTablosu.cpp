#include "shell/MenuTablosu.h"

#include <algorithm>

namespace menutablosu {
namespace {

const QString kAltMenu = QStringLiteral("alt_menu");
const QString kAnaMenu = QStringLiteral("ana_menu");

MenuSatiri satir(int id, const QString& bolum, const char* anahtar, const QString& varsayilan, int resim) {
    return {id, bolum, QString::fromLatin1(anahtar), varsayilan, resim};
}

MenuSatiri altSatir(int id, const char* anahtar, const QString& varsayilan) {
    return satir(id, kAltMenu, anahtar, varsayilan, 0);
}

MenuSatiri sabitSatir(int id, const QString& baslik) {
    return {id, {}, {}, baslik, 0};
}

MenuSatiri ayirac() {
    return {};
}

} // namespace

QList<MenuSatiri> anaMenu(const QString& programID, bool efaturaModulIptal) {
    const bool kasaBanka = programID != QLatin1String("Pendra4");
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
    out << ayirac() << satir(300, kAnaMenu, "mnustok", QStringLiteral("Stok İşlemleri"), 8);
    if (!efaturaModulIptal)
        out << satir(420, kAnaMenu, "mnuefatura", QStringLiteral("E-Fatura / E-Arşiv "), 9);
    out << satir(5100, kAnaMenu, "mnuayarlar", QStringLiteral("Ayarlar"), 2)
        << satir(kProgramiKapat, kAnaMenu, "mnuprogramkapat", QStringLiteral("Programı Kapat"), 1);
    return out;
}

std::optional<AltMenu> altMenu(int grup) {
    switch (grup) {
    case 100:
        return AltMenu{QStringLiteral("lbl_altMenu_100"),
                       QStringLiteral("CARİ HESAP"),
                       QStringLiteral("lbl_altmenu_bilgi_100"),
                       QStringLiteral("Müşteri ve Satıcı firmalarınızla ilgili borç alacak işlemlerini "
                                      "gerçekleştirin"),
                       {altSatir(105, "altmnu_baekle", QStringLiteral("Borç/Alacak Ekle")),
                        altSatir(106, "altmnu_carigrup", QStringLiteral("Cari Grupları")),
                        altSatir(113, "altmnu_excelcarial", QStringLiteral("Excel den Cari AL")),
                        altSatir(114, "altmnu_carirap_aylik", QStringLiteral("Cari Aylık Raporlar"))}};
    case 200:
        return AltMenu{QStringLiteral("lbl_altMenu_200"),
                       QStringLiteral("KASA İŞLEMLERİ"),
                       QStringLiteral("lbl_altmenu_bilgi_200"),
                       QStringLiteral("Nakit ödeme ve tahsilat işlemlerinizi bu menüden gerçekleştirin. "
                                      "Kasa defterini kullanarak günlük kasa hareketlerini görebilirsiniz"),
                       {altSatir(201, "altmnu_kasalist", QStringLiteral("Kasa Listesi")),
                        altSatir(202, "altmnu_kodemetahsil", QStringLiteral("Ödeme Tahsilat Ekle")),
                        altSatir(203, "altmnu_kasadef", QStringLiteral("Kasa Defteri")),
                        altSatir(204, "altmnu_kasahar", QStringLiteral("Kasa Hareketleri")),
                        altSatir(270, "altmnu_kasabankahar", QStringLiteral("Kasa Banka Hareketleri")),
                        altSatir(205, "altmnu_kasakasatrans", QStringLiteral("Kasadan Kasaya Transfer")),
                        altSatir(206, "altmnu_kasabankatrans", QStringLiteral("Kasadan Bankaya Transfer"))}};
    case 250:
        return AltMenu{
            QStringLiteral("lbl_altMenu_250"),
            QStringLiteral("BANKA İŞLEMLERİ"),
            QStringLiteral("lbl_altmenu_bilgi_250"),
            QStringLiteral("Banka ödeme ve tahsilat işlemlerinizi bu menüden gerçekleştirin. "
                           "Banka hesabı açarak pos tahsilatlarınızı bankadan gerçekleştirebilirsiniz"),
            {altSatir(251, "altmnu_bankaliste", QStringLiteral("Banka Listesi")),
             altSatir(252, "altmnu_bankaodemetah", QStringLiteral("Bankadan Ödeme/Tahsilat")),
             altSatir(253, "altmnu_bankadef", QStringLiteral("Banka Defteri")),
             altSatir(254, "altmnu_bankahar", QStringLiteral("Banka Hareketleri")),
             altSatir(255, "altmnu_bankabankatrans", QStringLiteral("Bankadan Bankaya Transfer")),
             altSatir(256, "altmnu_bankkasatrans", QStringLiteral("Bankadan Kasaya Transfer"))}};
    case 420:
        return AltMenu{
            QStringLiteral("lbl_altMenu_450"),
            QStringLiteral("E-FATURA E-ARŞİV İŞLEMLERİ"),
            {},
            {},
            {sabitSatir(431, QStringLiteral("Fatura Oluştur")),
             sabitSatir(432, QStringLiteral("Bekleyen Faturalar")),
             altSatir(433, "altmnu_eftrsatislist", QStringLiteral("Giden (Satış) Faturalar")),
             altSatir(434, "altmnu_eftralislist", QStringLiteral("Gelen (Alış) Faturalar")), ayirac(),
             altSatir(kYukseltmeMesaji, "altmnu_eftralisyukle", QStringLiteral("Yükle Gelen (Alış) Fatura")),
             altSatir(439, "altmnu_eftrarsivtsrm", QStringLiteral("eFatura/eArşiv Tasarımı"))}};
    case 5100:
        return AltMenu{
            QStringLiteral("lbl_altMenu_5100"),
            QStringLiteral("AYARLAR"),
            QStringLiteral("lbl_altmenu_bilgi_5100"),
            QStringLiteral("Programla ilgili ayarlar, şirket dönem ve kullanıcı işlemleri vb "
                           "ayarlar gerçekleştirilir."),
            {altSatir(5001, "altmnu_prgayar", QStringLiteral("Program Ayarları")),
             altSatir(kSirketIslemleri, "altmnu_sirketislem", QStringLiteral("Şirket İşlemleri")),
             altSatir(kKullaniciIslemleri, "altmnu_kullanici", QStringLiteral("Kullanıcı İşlemleri"))}};
    default:
        return std::nullopt;
    }
}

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
    static constexpr int modulKimlikleri[] = {101, 102, 103, 104, 105, 106, 113, 114, 431};
    return std::ranges::find(modulKimlikleri, id) != std::end(modulKimlikleri) ? 1 : 0;
}

const QList<int>& ekranKimlikleri() {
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
