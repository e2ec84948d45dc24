// The start page's data files, byte for byte, from a small database: the lists of data-start.dat
// (ASCII JSON, Turkish money texts, process dates), the chart JSON and table pairs (BOM, CR LF,
// dot numbers), the chart years and the refresh floor.

#include "shell/AnaSayfaVeri.h"

#include "tests/accounts/AccountsFixture.h"

#include <QDir>
#include <QFile>

namespace {

using accountstest::kSimdi;
using platform::db::Params;
using platform::db::RecordSet;

// Reads a whole file so it can be compared byte for byte. If the file cannot be opened, it returns
// the marker "<yok>" rather than an empty array, so a missing or unreadable file can never match
// an expected empty result.
QByteArray dosya(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

// Extends the accounts fixture with Turkish number formats, the start page's data folder and a
// helper for agenda rows. Tests that need no database use plain TEST instead.
class AnaSayfaVeriTest : public accountstest::AccountsFixture {
protected:
    void SetUp() override {
        AccountsFixture::SetUp();
        // Money texts read the active format settings. Without the Turkish formats, paraMetni
        // would not give dot thousands and comma decimals such as "1.234,50". The base set-up runs
        // first, before the folder path is taken from AktifDizin.
        platform::locale::applyTurkishFormats(platform::locale::formatSettings());
        klasor = AktifDizin.dir_startPage + QStringLiteral("data/");
    }

    // Inserts one agenda row whose actual start, start and reminder all get the same time. The
    // message is always "not". Returns the new row's id from lastInsertId.
    int ajanda(const QString& baslik, const QDateTime& basla, const QString& tur = QStringLiteral("AJANDA"),
               bool tamamlandi = false) const {
        conn().execute(
            QStringLiteral("INSERT INTO qb_FAJANDA (CAPTION, MESSAGE, ACTUALSTART, START, REMINDERDATE, "
                           "AJANDA_TURKODU, TAMAMLANDI) VALUES (:C, :M, :A, :A, :A, :T, :D)"),
            Params{{QStringLiteral("C"), baslik},
                   {QStringLiteral("M"), QStringLiteral("not")},
                   {QStringLiteral("A"), basla},
                   {QStringLiteral("T"), tur},
                   {QStringLiteral("D"), tamamlandi}});
        return conn().lastInsertId().toInt();
    }

    QString klasor;
};

// Money texts group thousands and keep two decimals and the sign. Chart numbers use a dot decimal
// with no grouping, rounded to two places, so 1234567.891 gives "1234567.89". A date exactly at
// midnight prints without a time, any other time adds hh:mm:ss, and a null variant gives an empty
// text.
TEST_F(AnaSayfaVeriTest, MoneyChartNumberAndDateTexts) {
    EXPECT_EQ(anasayfa::paraMetni(1234.5), "1.234,50");
    EXPECT_EQ(anasayfa::paraMetni(-1000000), "-1.000.000,00");
    EXPECT_EQ(anasayfa::paraMetni(0), "0,00");
    EXPECT_EQ(anasayfa::grafikSayisi(1234.5), "1234.50");
    EXPECT_EQ(anasayfa::grafikSayisi(1234567.891), "1234567.89");
    EXPECT_EQ(anasayfa::tarihMetni(QDateTime(QDate(2031, 5, 6), QTime(0, 0))), "06.05.2031");
    EXPECT_EQ(anasayfa::tarihMetni(QDateTime(QDate(2031, 5, 6), QTime(9, 5, 7))), "06.05.2031 09:05:07");
    EXPECT_EQ(anasayfa::tarihMetni(QVariant()), "");
}

TEST_F(AnaSayfaVeriTest, StartDataByteForByte) {
    const int cari = addCari(QStringLiteral("A \"B\" \\ Ş"));
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"));
    const QDateTime bugun(kSimdi.date(), QTime(0, 0));
    // Due in two days, warned three days before: listed. The same row without the warning: not.
    Hareket vadeli;
    vadeli.cariId = cari;
    vadeli.borc = 1234.5;
    // Five days back prints as "01.05.2031". The due date two days ahead prints as "08.05.2031".
    vadeli.tarih = bugun.addDays(-5);
    vadeli.extra = Params{{QStringLiteral("VADETARIHI"), bugun.addDays(2)},
                          {QStringLiteral("GUNONCEUYAR"), 3},
                          {QStringLiteral("VADEUYARIVER"), true},
                          {QStringLiteral("ACIKLAMA"), QStringLiteral("Vade ödemesi")}};
    addHareket(vadeli);
    // The copy keeps every field and changes only the warning flag. So its absence from vadeli_ba
    // comes from that flag alone.
    Hareket uyarisiz = vadeli;
    uyarisiz.extra.set(QStringLiteral("VADEUYARIVER"), false);
    addHareket(uyarisiz);
    // Today's cash collection: a recent movement and a balance.
    Hareket tahsilat;
    tahsilat.cariId = cari;
    // One million in alacak, paid through the cash account with payment code 1. It appears in
    // bakiye_durum as TRY with odemekodu "1", borc "0,00" and kalan "1.000.000,00". In
    // sonhareketler its vade is "" because it has no due date.
    tahsilat.alacak = 1000000;
    tahsilat.tarih = QDateTime(kSimdi.date(), QTime(8, 30));
    tahsilat.hareketTuru = 1;
    tahsilat.odemeKodu = 1;
    tahsilat.kasaBankaId = kasa;
    tahsilat.extra = Params{{QStringLiteral("ACIKLAMA"), QStringLiteral("Tahsilat")}};
    addHareket(tahsilat);
    // Today at 09:00 and all day today: listed; yesterday and a finished one: not.
    ajanda(QStringLiteral("Toplantı"), QDateTime(kSimdi.date(), QTime(9, 0)));
    ajanda(QStringLiteral("Tüm gün"), bugun, QStringLiteral("RANDEVU"));
    // Midnight today minus one hour is 23:00 yesterday, so the row falls outside today.
    ajanda(QStringLiteral("Dün"), bugun.addSecs(-3600));
    // Dated today at 11:00 but marked finished: the flag alone keeps it out of ajanda_note.
    ajanda(QStringLiteral("Bitti"), QDateTime(kSimdi.date(), QTime(11, 0)), QStringLiteral("AJANDA"), true);

    ASSERT_TRUE(anasayfa::baslangicYaz(conn(), klasor, kSimdi));
    // ajanda_note lists the all-day row (00:00, shown as date only) before the 09:00 meeting. The
    // two due rows dated five days back do not appear in sonhareketler.
    const QByteArray expected =
        "{\"ajanda_note\":["
        "{\"title\":\"T\\u00fcm "
        "g\\u00fcn\",\"desc\":\"not\",\"tarih\":\"06.05.2031\",\"saat\":\"06.05.2031\","
        "\"tur_kodu\":\"RANDEVU\"},"
        "{\"title\":\"Toplant\\u0131\",\"desc\":\"not\",\"tarih\":\"06.05.2031 09:00:00\","
        "\"saat\":\"06.05.2031 09:00:00\",\"tur_kodu\":\"AJANDA\"}],"
        "\"vadeli_ba\":["
        "{\"tarih\":\"01.05.2031\",\"vade\":\"08.05.2031\",\"unvan\":\"A \\\"B\\\" \\\\ \\u015e\","
        "\"aciklama\":\"Vade \\u00f6demesi\",\"islemkodu\":\"0\",\"borc\":\"1.234,50\",\"alacak\":\"0,00\","
        "\"tutar\":\"1.234,50\"}],"
        "\"bakiye_durum\":["
        "{\"parabirimid\":\"TRY\",\"odemekodu\":\"1\",\"borc\":\"0,00\",\"alacak\":\"1.000.000,00\","
        "\"kalan\":\"1.000.000,00\"}],"
        "\"sonhareketler\":["
        "{\"tarih\":\"06.05.2031 08:30:00\",\"vade\":\"\",\"unvan\":\"A \\\"B\\\" \\\\ \\u015e\","
        "\"aciklama\":\"Tahsilat\",\"islemkodu\":\"1\",\"borc\":\"0,00\",\"alacak\":\"1.000.000,00\","
        "\"tutar\":\"1.000.000,00\"}]}";
    const QByteArray got = dosya(klasor + QStringLiteral("data-start.dat"));
    EXPECT_EQ(got.toStdString(), expected.toStdString());
    // ASCII only, no byte-order mark, and no temporary file left beside it.
    for (const char c : got)
        EXPECT_GE(static_cast<unsigned char>(c), 32u);
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files), QStringList{QStringLiteral("data-start.dat")});
}

// Fifty-five movements at one-minute steps from midnight, with borc 1 to 55. The recent list keeps
// fifty, newest first: 00:54 down to 00:05 stay, 00:00 to 00:04 drop.
TEST_F(AnaSayfaVeriTest, RecentMovementsNewestFirstAndTopFifty) {
    const int cari = addCari(QStringLiteral("SIRA"));
    for (int i = 0; i < 55; ++i) {
        Hareket h;
        h.cariId = cari;
        h.borc = i + 1;
        h.tarih = QDateTime(kSimdi.date(), QTime(0, 0)).addSecs(i * 60);
        addHareket(h);
    }
    // baslangicVerisi returns the JSON without writing a file. Latin-1 decoding is enough because
    // the output escapes non-ASCII letters.
    const QByteArray json = anasayfa::baslangicVerisi(conn(), kSimdi);
    const QString text = QString::fromLatin1(json);
    // Each recent movement carries the account name once, so counting the name counts the entries.
    EXPECT_EQ(text.count(QStringLiteral("\"unvan\":\"SIRA\"")), 50);
    // The newest first: the 55th (00:54) leads, the 6th (00:05) is the last.
    EXPECT_LT(text.indexOf(QStringLiteral("06.05.2031 00:54:00")),
              text.indexOf(QStringLiteral("06.05.2031 00:53:00")));
    EXPECT_TRUE(text.contains(QStringLiteral("06.05.2031 00:05:00")));
    EXPECT_FALSE(text.contains(QStringLiteral("06.05.2031 00:04:00")));
}

// Row fields are month, borc, alacak, kalan; here -1034.5 = 200 - 1234.5. The file starts with a
// UTF-8 BOM and ends with CR LF. For Cari, the first dataset holds alacak, the second holds borc,
// and the second label has a trailing space. Each color array repeats one color per month.
TEST(AnaSayfaGrafik, ChartJsonAndTableByteForByte) {
    const QList<anasayfa::AySatiri> satirlar{{3, 200.0, 1234.5, -1034.5}, {11, 10.0, 0.0, 10.0}};
    EXPECT_EQ(anasayfa::grafikJson(anasayfa::Grafik::Cari, satirlar).toStdString(),
              "\xEF\xBB\xBF{\"labels\": [\"3\",\"11\"],\"datasets\":["
              "{\"label\":[\"ALACAKLAR\"], \"data\":[1234.50,0.00], "
              "\"backgroundColor\":[\"rgba(74, 243, 86,1)\",\"rgba(74, 243, 86,1)\"], "
              "\"borderColor\":[\"rgba(255,11, 11,1)\",\"rgba(255,11, 11,1)\"],\"borderWidth\":1}, "
              "{\"label\":[\"BORCLAR \"], \"data\":[200.00,10.00], "
              "\"backgroundColor\":[\"rgba(255,11, 11,1)\",\"rgba(255,11, 11,1)\"], "
              "\"borderColor\":[\"rgba(74, 243, 86,1)\",\"rgba(74, 243, 86,1)\"],\"borderWidth\":1} ]}\r\n");
    EXPECT_EQ(anasayfa::grafikJson(anasayfa::Grafik::Kasa, {}).toStdString(),
              "\xEF\xBB\xBF{\"labels\": [],\"datasets\":["
              "{\"label\":[\"G\xC4\xB0REN\"], \"data\":[], \"backgroundColor\":[], "
              "\"borderColor\":[],\"borderWidth\":1}, "
              "{\"label\":[\"\xC3\x87IKAN \"], \"data\":[], \"backgroundColor\":[], "
              "\"borderColor\":[],\"borderWidth\":1} "
              "]}\r\n");
    // Banka's red color text has an extra space before ",1)", unlike Cari's and Kasa's, and the
    // byte comparison pins that. GİREN holds alacak (2.00) and ÇIKAN holds borc (1.00).
    EXPECT_EQ(
        anasayfa::grafikJson(anasayfa::Grafik::Banka, {{1, 1.0, 2.0, 1.0}}).toStdString(),
        "\xEF\xBB\xBF{\"labels\": [\"1\"],\"datasets\":["
        "{\"label\":[\"G\xC4\xB0REN\"], \"data\":[2.00], \"backgroundColor\":[\"rgba(74, 243, 86,1)\"], "
        "\"borderColor\":[\"rgba(255,11, 11 ,1)\"],\"borderWidth\":1}, "
        "{\"label\":[\"\xC3\x87IKAN \"], \"data\":[1.00], \"backgroundColor\":[\"rgba(255,11, 11 ,1)\"], "
        "\"borderColor\":[\"rgba(74, 243, 86,1)\"],\"borderWidth\":1} ]}\r\n");
    // The table starts with a BOM, has a heading row, then one row per month with money texts, and
    // ends with a space and CR LF. Cari headings read BORC and ALACAK, and the borc column shows
    // borc.
    EXPECT_EQ(anasayfa::grafikTablosu(anasayfa::Grafik::Cari, {satirlar[0]}).toStdString(),
              "\xEF\xBB\xBF<table class=\"table\"><tbody><tr class=\"tbltitle\"><td "
              "width=\"23\"></td><td>AYLAR</td>"
              "<td class=\"\">BORC</td><td class=\"\">ALACAK</td><td class=\"\">KALAN</td></tr>"
              "<tr> <td width=\"23\"><i class=\"fas fa-angle-double-right\"></i></td><td>3</td>   "
              "<td class=\"text-right borc\">200,00</td> <td class=\"text-right alacak\">1.234,50</td> "
              "<td class=\"text-right kalan\">-1.034,50</td> </tr></tbody></table> \r\n");
    // For Pos, the headings become GİREN and ÇIKAN and the first two values swap. The cell classed
    // "borc" shows alacak (1.234,50), while kalan is taken from the row unchanged.
    EXPECT_EQ(anasayfa::grafikTablosu(anasayfa::Grafik::Pos, {satirlar[0]}).toStdString(),
              "\xEF\xBB\xBF<table class=\"table\"><tbody><tr class=\"tbltitle\"><td "
              "width=\"23\"></td><td>AYLAR</td>"
              "<td class=\"\">G\xC4\xB0REN</td><td class=\"\">\xC3\x87IKAN</td><td class=\"\">KALAN</td></tr>"
              "<tr> <td width=\"23\"><i class=\"fas fa-angle-double-right\"></i></td><td>3</td>   "
              "<td class=\"text-right borc\">1.234,50</td> <td class=\"text-right alacak\">200,00</td> "
              "<td class=\"text-right kalan\">-1.034,50</td> </tr></tbody></table> \r\n");
}

TEST_F(AnaSayfaVeriTest, ChartFilesOfTheYearFromTheMovements) {
    const int cari = addCari(QStringLiteral("GRAFİK"));
    const int kasa = addKasaBanka(QStringLiteral("KASA"));
    const int banka = addKasaBanka(QStringLiteral("BANKA"), 2);
    // Each movement falls on day 10 at 14:00. Type defaults to 0 and year to 2031, so only the
    // last call lands in another year.
    const auto hareket = [&](int ay, double borc, double alacak, int odeme, int kb, int tur = 0,
                             int yil = 2031) {
        Hareket h;
        h.cariId = cari;
        h.borc = borc;
        h.alacak = alacak;
        h.tarih = QDateTime(QDate(yil, ay, 10), QTime(14, 0));
        h.odemeKodu = odeme;
        h.kasaBankaId = kb;
        h.hareketTuru = tur;
        addHareket(h);
    };
    hareket(5, 0, 1000, 1, kasa);
    hareket(5, 0, 234.5, 1, kasa);
    hareket(3, 50, 0, 1, kasa);
    // Payment code 0 with no cash or bank account: counted in the account chart only, not in the
    // cash chart.
    hareket(3, 70, 0, 0, 0);
    hareket(3, 10, 0, 0, 0, 3); // type 3: not in the account chart
    hareket(4, 0, 99, 2, banka);
    hareket(6, 5, 0, 1, kasa, 0, 2030); // another year

    ASSERT_TRUE(anasayfa::grafiklerYaz(conn(), klasor, 2031));
    const QList<anasayfa::AySatiri> kasaAylari =
        anasayfa::grafikSatirlari(conn(), anasayfa::Grafik::Kasa, 2031);
    // The cash chart gets months with cash movements only: March's 50 out and May's 1000 + 234.5
    // in. The April bank movement and the 2030 row are left out.
    ASSERT_EQ(kasaAylari.size(), 2);
    EXPECT_EQ(kasaAylari[0].ay, 3);
    EXPECT_EQ(kasaAylari[1].ay, 5);
    EXPECT_DOUBLE_EQ(kasaAylari[1].alacak, 1234.5);
    EXPECT_EQ(dosya(klasor + QStringLiteral("kasadurum-grafik.dat")),
              anasayfa::grafikJson(anasayfa::Grafik::Kasa, kasaAylari));
    // This is the GİREN series: nothing came in during March, and May sums to 1234.5.
    EXPECT_TRUE(dosya(klasor + QStringLiteral("kasadurum-grafik.dat")).contains("\"data\":[0.00,1234.50]"));
    EXPECT_TRUE(dosya(klasor + QStringLiteral("kasadurum-table.html")).contains("1.234,50"));
    // Accounts: March 50 + 70 (type 3 left out), April 99 in, May 1234.5 in.
    EXPECT_TRUE(
        dosya(klasor + QStringLiteral("data-cari-grafik.dat")).contains("{\"labels\": [\"3\",\"4\",\"5\"],"));
    // This is the BORCLAR series: March 50 + 70, with April and May at zero.
    EXPECT_TRUE(
        dosya(klasor + QStringLiteral("data-cari-grafik.dat")).contains("\"data\":[120.00,0.00,0.00]"));
    // The account created with second argument 2 gets only April's 99 in its chart.
    EXPECT_TRUE(dosya(klasor + QStringLiteral("bankadurum-grafik.dat")).contains("\"labels\": [\"4\"]"));
    // No movement uses the POS path, yet the POS file is still written as an empty chart.
    EXPECT_EQ(dosya(klasor + QStringLiteral("posdurum-grafik.dat")),
              anasayfa::grafikJson(anasayfa::Grafik::Pos, {}));
    // Four charts, each a .dat and a table file.
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files).size(), 8);
}

// Movements in two currencies through one cash account. Kasa and Cari must then give the same
// three rows, ordered by month and then by currency.
TEST_F(AnaSayfaVeriTest, EachCurrencyHasItsOwnChartSeriesAndTableRows) {
    const int cari = addCari(QStringLiteral("DÖVİZLİ"));
    const int kasa = addKasaBanka(QStringLiteral("KASA"));
    const auto hareket = [&](int ay, double borc, double alacak, const char* pb) {
        Hareket h;
        h.cariId = cari;
        h.borc = borc;
        h.alacak = alacak;
        h.paraBirimi = QString::fromLatin1(pb);
        h.tarih = QDateTime(QDate(2031, ay, 10), QTime(14, 0));
        h.odemeKodu = 1;
        h.kasaBankaId = kasa;
        addHareket(h);
    };
    hareket(3, 0, 100, "TRY");
    hareket(3, 0, 40, "USD");
    hareket(3, 5, 0, "TRY");
    hareket(4, 10, 0, "USD");
    ASSERT_TRUE(anasayfa::grafiklerYaz(conn(), klasor, 2031));

    // One row per month and currency; March's 100 TRY and 40 USD are never 140.
    for (const anasayfa::Grafik g : {anasayfa::Grafik::Kasa, anasayfa::Grafik::Cari}) {
        const QList<anasayfa::AySatiri> aylar = anasayfa::grafikSatirlari(conn(), g, 2031);
        ASSERT_EQ(aylar.size(), 3);
        const struct {
            int ay;
            const char* pb;
            double borc, alacak;
        } beklenen[] = {{3, "TRY", 5, 100}, {3, "USD", 0, 40}, {4, "USD", 10, 0}};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(aylar[i].ay, beklenen[i].ay);
            EXPECT_EQ(aylar[i].paraBirimi, QString::fromLatin1(beklenen[i].pb));
            EXPECT_DOUBLE_EQ(aylar[i].borc, beklenen[i].borc);
            EXPECT_DOUBLE_EQ(aylar[i].alacak, beklenen[i].alacak);
        }
    }
    const QByteArray kasaJson = dosya(klasor + QStringLiteral("kasadurum-grafik.dat"));
    // Labels hold each month once. Each currency gets its own pair of datasets, and a month with
    // no row for that currency gets 0.00.
    EXPECT_TRUE(kasaJson.startsWith("\xEF\xBB\xBF{\"labels\": [\"3\",\"4\"],\"datasets\":["))
        << kasaJson.data();
    // The currency follows the label; the outgoing label keeps its trailing space after the
    // currency, as in "ÇIKAN TRY ".
    EXPECT_TRUE(kasaJson.contains("{\"label\":[\"G\xC4\xB0REN TRY\"], \"data\":[100.00,0.00], "))
        << kasaJson.data();
    EXPECT_TRUE(kasaJson.contains("{\"label\":[\"\xC3\x87IKAN TRY \"], \"data\":[5.00,0.00], "))
        << kasaJson.data();
    EXPECT_TRUE(kasaJson.contains("{\"label\":[\"G\xC4\xB0REN USD\"], \"data\":[40.00,0.00], "))
        << kasaJson.data();
    EXPECT_TRUE(kasaJson.contains("{\"label\":[\"\xC3\x87IKAN USD \"], \"data\":[0.00,10.00], "))
        << kasaJson.data();
    EXPECT_FALSE(kasaJson.contains("140.00"));
    EXPECT_TRUE(kasaJson.endsWith("],\"borderWidth\":1} ]}\r\n")) << kasaJson.data();
    // Four datasets with three separators between them; the last one closes with " ]}".
    EXPECT_EQ(kasaJson.count("\"borderWidth\":1}, "), 3);
    const QByteArray cariJson = dosya(klasor + QStringLiteral("data-cari-grafik.dat"));
    EXPECT_TRUE(cariJson.contains("{\"label\":[\"ALACAKLAR USD\"], \"data\":[40.00,0.00], "))
        << cariJson.data();
    EXPECT_TRUE(cariJson.contains("{\"label\":[\"BORCLAR TRY \"], \"data\":[5.00,0.00], "))
        << cariJson.data();

    // Each month and currency pair is one table row labelled like "3 TRY". Kalan is incoming minus
    // outgoing: 100 - 5 = 95 for March TRY, and 0 - 10 = -10 for April USD.
    const QByteArray tablo = dosya(klasor + QStringLiteral("kasadurum-table.html"));
    for (const char* satir : {"<td>3 TRY</td>   <td class=\"text-right borc\">100,00</td> <td "
                              "class=\"text-right alacak\">5,00</td> "
                              "<td class=\"text-right kalan\">95,00</td>",
                              "<td>3 USD</td>   <td class=\"text-right borc\">40,00</td> <td "
                              "class=\"text-right alacak\">0,00</td> "
                              "<td class=\"text-right kalan\">40,00</td>",
                              "<td>4 USD</td>   <td class=\"text-right borc\">0,00</td> <td "
                              "class=\"text-right alacak\">10,00</td> "
                              "<td class=\"text-right kalan\">-10,00</td>"})
        EXPECT_TRUE(tablo.contains(satir)) << satir << "\n" << tablo.data();
    // Only data rows open with "<tr> "; the heading row opens with "<tr class", so three means one
    // row per month and currency.
    EXPECT_EQ(tablo.count("<tr> "), 3);
}

// A row with an empty currency is labelled "(para birimi yok)" when it stands beside a row in
// another currency. In the table, its month cell reads "2 (para birimi yok)".
TEST(AnaSayfaGrafik, RowsWithoutACurrencyAreOneRowAndNamedBesideAnother) {
    const QList<anasayfa::AySatiri> satirlar{{2, 1.0, 0.0, -1.0, QString()},
                                             {2, 0.0, 3.0, 3.0, QStringLiteral("EUR")}};
    const QByteArray json = anasayfa::grafikJson(anasayfa::Grafik::Cari, satirlar);
    EXPECT_TRUE(json.contains("{\"label\":[\"ALACAKLAR (para birimi yok)\"], \"data\":[0.00], "))
        << json.data();
    EXPECT_TRUE(json.contains("{\"label\":[\"BORCLAR EUR \"], \"data\":[0.00], ")) << json.data();
    EXPECT_TRUE(
        anasayfa::grafikTablosu(anasayfa::Grafik::Cari, satirlar).contains("<td>2 (para birimi yok)</td>"));
}

// A folder sitting at a file's path makes that write fail. Each call returns false and names the
// failing file in hata, and the other charts are still written.
TEST_F(AnaSayfaVeriTest, AWriteErrorIsReportedAndTheOtherChartsAreWritten) {
    // A folder in the place of one file: that file cannot be written, the rest are.
    ASSERT_TRUE(QDir().mkpath(klasor + QStringLiteral("data-start.dat")));
    ASSERT_TRUE(QDir().mkpath(klasor + QStringLiteral("kasadurum-grafik.dat")));
    QString hata;
    EXPECT_FALSE(anasayfa::baslangicYaz(conn(), klasor, kSimdi, &hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("data-start.dat")));
    EXPECT_FALSE(anasayfa::grafiklerYaz(conn(), klasor, 2031, &hata));
    const QStringList files = QDir(klasor).entryList(QDir::Files);
    // The cash chart's JSON and table are dropped together, leaving the three other pairs.
    EXPECT_EQ(files.size(), 6) << files.join(QLatin1Char(' ')).toStdString(); // the cash pair is skipped
    EXPECT_FALSE(files.contains(QStringLiteral("kasadurum-table.html")));
}

TEST_F(AnaSayfaVeriTest, YearListFromThisYearDownToTheOldestData) {
    // With no movements, the oldest year is 0, and the list holds only this year and the next.
    EXPECT_EQ(anasayfa::enEskiHareketYili(conn()), 0);
    EXPECT_EQ(anasayfa::yilListesi(2031, 0), (QList<int>{2031, 2032}));
    const int cari = addCari(QStringLiteral("Y"));
    Hareket h;
    h.cariId = cari;
    h.borc = 1;
    h.tarih = QDateTime(QDate(2027, 12, 31), QTime(23, 0));
    addHareket(h);
    h.silindi = true;
    h.tarih = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    addHareket(h); // deleted: does not count
    EXPECT_EQ(anasayfa::enEskiHareketYili(conn()), 2027);
    // The list holds this year, then next year, then each earlier year down to the oldest year
    // with a movement that is not deleted.
    EXPECT_EQ(anasayfa::yilListesi(2031, 2027), (QList<int>{2031, 2032, 2030, 2029, 2028, 2027}));
    // Data of this or next year only: no year twice.
    EXPECT_EQ(anasayfa::yilListesi(2031, 2031), (QList<int>{2031, 2032}));
    EXPECT_EQ(anasayfa::yilListesi(2031, 2032), (QList<int>{2031, 2032}));
}

// Any interval under fifteen seconds, zero included, becomes 15000 ms. Otherwise the value is
// seconds times 1000, and a full day of 86,400,000 still fits in an int.
TEST(AnaSayfaYenileme, IntervalHasAFifteenSecondFloor) {
    struct Case {
        int seconds;
        int ms;
    };
    for (const Case c :
         {Case{5, 15000}, Case{0, 15000}, Case{15, 15000}, Case{120, 120000}, Case{86400, 86400000}})
        EXPECT_EQ(anasayfa::yenilemeAraligiMs(c.seconds), c.ms) << c.seconds;
}

// The form holds seven name and value pairs in a fixed order. The first is always the online
// marker, the third is the program id prefixed with "N_", and the fifth is "Client" when istemci
// is true. The last pair is the version id as decimal text.
TEST(AnaSayfaBilgi, TheFormFieldsInOrder) {
    anasayfa::ProgramBilgisi b;
    b.programAdi = QStringLiteral("Pendra4 Ön Muhasebe & Fatura");
    b.programId = QStringLiteral("Pendra4");
    b.dbTuru = QStringLiteral("Access");
    b.istemci = true;
    b.surum = QStringLiteral("4.1");
    b.surumId = 41;
    const auto f = anasayfa::bilgiFormu(b);
    ASSERT_EQ(f.size(), 7);
    EXPECT_EQ(f[0], qMakePair(QStringLiteral("islem_online"), QStringLiteral("online")));
    EXPECT_EQ(f[1].second, b.programAdi);
    EXPECT_EQ(f[2].second, "N_Pendra4");
    EXPECT_EQ(f[4].second, "Client");
    EXPECT_EQ(f[6], qMakePair(QStringLiteral("surumid"), QStringLiteral("41")));
}

} // namespace
