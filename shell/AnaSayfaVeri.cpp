/*
 * Builds the home page's data files from the movement and agenda tables. baslangicVerisi runs four
 * queries (today's agenda, due-date warnings, balances per currency and payment code, recent
 * movements) and joins their rows into one JSON object. For each Grafik, grafikSatirlari sums one
 * year's movements per month and currency; from those rows grafikJson makes the chart data and
 * grafikTablosu the HTML table. baslangicYaz and grafiklerYaz write these files through yaz, which
 * first creates the folder. Every query goes through sorgu, so the SQL here is written in the form
 * that fnk_SQL_Suz translates. The remaining functions are small helpers for formats, years, the
 * refresh interval and the info-page form.
 */
#include "shell/AnaSayfaVeri.h"

#include "data/FonkDB.h"
#include "data/common/JsonWriter.h"
#include "data/common/zvk_dizin.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/files/FileMode.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QDir>

#include <algorithm>
#include <limits>

namespace anasayfa {

using jsonwriter::Kacis;
using platform::db::Connection;
using platform::db::RecordSet;

namespace {

// Put before the UTF-8 text of each chart file, with kSatirSonu after it; the start-page data gets
// neither.
const QByteArray kBom("\xEF\xBB\xBF");
const QByteArray kSatirSonu("\r\n");

// Built once, into the function-local static of paraMetni.
platform::locale::FormatSettings turkceAyarlar() {
    platform::locale::FormatSettings fs;
    platform::locale::applyTurkishFormats(fs);
    return fs;
}

// Dot decimals for grafikSayisi, whose numbers go unquoted into the chart JSON, where a comma
// decimal would split one value into two.
platform::locale::FormatSettings noktaliAyarlar() {
    platform::locale::FormatSettings fs;
    fs.decimalSeparator = QLatin1Char('.');
    fs.thousandSeparator = QLatin1Char(',');
    return fs;
}

// Every statement is translated for the active kind and run straight on the connection.
RecordSet sorgu(Connection& connection, const QString& sql) {
    return connection.executeQuery(TFonkDB::fnk_SQL_Suz(sql));
}

// Each date is taken at midnight of the day; saatli chooses the form fnk_SQLDateToStr writes: with
// time for the ACTUALSTART bounds, without it for the date columns.
QString tarih(const QDate& gun, bool saatli) {
    return TFonkDB::fnk_SQLDateToStr(saatli, QDateTime(gun, QTime(0, 0)));
}

// Turns one cell into the text of a JSON member: null gives an empty string, dates go through
// tarihMetni, doubles through floatToStr, and booleans become "-1" or "0"; every other type uses
// the QVariant's own string.
QString deger(const RecordSet& rs, int row, const char* field) {
    const QVariant v = rs.value(row, QString::fromLatin1(field));
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return tarihMetni(v);
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::locale::floatToStr(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}

// Amount members: null stays empty, and any other value is read as a double and formatted by
// paraMetni.
QString para(const RecordSet& rs, int row, const char* field) {
    const QVariant v = rs.value(row, QString::fromLatin1(field));
    return v.isNull() ? QString() : paraMetni(v.toDouble());
}

// A member of the rows' objects: its name, its column and whether that column is an amount.
struct JsonAlan {
    const char* ad;
    const char* kolon;
    bool tutar = false;
};

// The rows as an array of objects with the members in their order.
QString jsonDizisi(const RecordSet& rs, std::initializer_list<JsonAlan> alanlar) {
    // A record set with no rows gives an empty array.
    QStringList items;
    for (int r = 0; r < rs.rowCount(); ++r) {
        jsonwriter::Nesne o(Kacis::Ascii);
        for (const JsonAlan& a : alanlar)
            o.member(QString::fromLatin1(a.ad), a.tutar ? para(rs, r, a.kolon) : deger(rs, r, a.kolon));
        items << o.text();
    }
    return jsonwriter::dizi(items);
}

// The members of a movement row, shared by the due-date list and the recent movements.
QString hareketDizisi(const RecordSet& rs) {
    return jsonDizisi(rs, {{"tarih", "TARIH"},
                           {"vade", "VADETARIHI"},
                           {"unvan", "HSB_UNVAN"},
                           {"aciklama", "ACIKLAMA"},
                           {"islemkodu", "ISLEMKODU"},
                           {"borc", "BORC", true},
                           {"alacak", "ALACAK", true},
                           {"tutar", "TUTAR", true}});
}

// Shared by the vadeli and son queries so that both return the columns hareketDizisi reads.
// HSB_UNVAN comes from the left-joined card, so a movement without a card still appears, with a
// null name.
const QString kHareketKolonlari = QStringLiteral(
    "K.UNVAN AS HSB_UNVAN, H.TARIH, H.VADETARIHI, H.ACIKLAMA, H.BORC, H.ALACAK, H.TUTAR, H.ISLEMKODU ");

QString hareketKaynagi() {
    return QStringLiteral("FROM ") + sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" AS H LEFT JOIN ") +
           sirketDonemTablosu("CHKART") + QStringLiteral(" AS K ON K.CARIID=H.CARIID ");
}

// Returns false and, when hata is given, a message in it: a folder that cannot be made stops
// before any write, and a failed write reports the file name with the reason writeAtomically
// gives.
bool yaz(const QString& klasor, const QString& ad, const QByteArray& icerik, QString* hata) {
    if (!platform::files::makePath(klasor)) {
        if (hata)
            *hata = QStringLiteral("Klasör oluşturulamadı: ") + klasor;
        return false;
    }
    QString neden;
    if (platform::files::writeAtomically(QDir(klasor).filePath(ad), icerik, &neden))
        return true;
    if (hata)
        *hata = ad + QStringLiteral(": ") + neden;
    return false;
}

} // namespace

QString paraMetni(double value) {
    // Two decimals and thousand groups come from the pattern; the separators come from the Turkish
    // settings, built once.
    static const platform::locale::FormatSettings fs = turkceAyarlar();
    return platform::locale::formatFloat(QStringLiteral("###,###,##0.00"), value, fs);
}

// The pattern has no group marks, so only the '.' decimal separator shows up in the output.
QString grafikSayisi(double value) {
    static const platform::locale::FormatSettings fs = noktaliAyarlar();
    return platform::locale::formatFloat(QStringLiteral("########0.00"), value, fs);
}

// A QDate is written as a date alone; every other non-null value is converted to QDateTime and
// written with its time.
QString tarihMetni(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return platform::locale::dateToStr(value.toDate());
    return platform::locale::dateTimeToStr(value.toDateTime());
}

// Runs four queries in turn on the same connection; simdi gives both today's day and the two-day
// window of recent movements.
QByteArray baslangicVerisi(Connection& connection, const QDateTime& simdi) {
    const QDate bugun = simdi.date();

    // Today's appointments at any hour (from midnight to the next midnight), not only those that
    // start at midnight.
    const RecordSet ajanda = sorgu(
        connection,
        QStringLiteral("SELECT AJANDAID, ACTUALSTART, CAPTION, MESSAGE, AJANDA_TURKODU, REMINDERDATE FROM ") +
            ajandaTablosu() +
            QStringLiteral(
                " WHERE (AJANDA_TURKODU=\"AJANDA\" OR AJANDA_TURKODU=\"RANDEVU\") AND ACTUALSTART>=") +
            tarih(bugun, true) + QStringLiteral(" AND ACTUALSTART<") + tarih(bugun.addDays(1), true) +
            QStringLiteral(" AND TAMAMLANDI=False ORDER BY ACTUALSTART, AJANDAID"));

    // Due-date warnings: movements due from today up to today plus the row's own GUNONCEUYAR days,
    // only where VADEUYARIVER is set. With GUNONCEUYAR 5 and today the 10th, due dates from the
    // 10th to the 15th qualify; the latest due date comes first.
    const RecordSet vadeli =
        sorgu(connection,
              QStringLiteral("SELECT ") + kHareketKolonlari + hareketKaynagi() +
                  QStringLiteral("WHERE H.SILINDI<>True AND H.HAREKETTURKODU<100 AND H.HAREKETTURKODU<>3 "
                                 "AND H.VADETARIHI>=") +
                  tarih(bugun, false) + QStringLiteral(" AND H.VADETARIHI<=DateAdd(\"d\", H.GUNONCEUYAR, ") +
                  tarih(bugun, false) +
                  QStringLiteral(") AND H.VADEUYARIVER=True AND H.VADETARIHI IS NOT NULL "
                                 "ORDER BY H.VADETARIHI DESC, H.CARIHAREKETID DESC"));

    // Totals per currency and payment code over all non-deleted movements whose KASABANKAID is not
    // 0; kalan here is ALACAK minus BORC.
    const RecordSet bakiye = sorgu(
        connection,
        QStringLiteral("SELECT PARABIRIMID, ODEMEKODU, SUM(BORC) AS SUM_BORC, SUM(ALACAK) AS SUM_ALACAK, "
                       "SUM(ALACAK-BORC) AS SUM_KALAN FROM ") +
            sirketDonemTablosu("CARIHAREKET") +
            QStringLiteral(" WHERE KASABANKAID<>0 AND SILINDI=False "
                           "GROUP BY PARABIRIMID, ODEMEKODU ORDER BY PARABIRIMID, ODEMEKODU"));

    // The newest fifty of the two days around now.
    const RecordSet son = sorgu(
        connection, QStringLiteral("SELECT TOP 50 ") + kHareketKolonlari + hareketKaynagi() +
                        QStringLiteral("WHERE H.SILINDI<>True AND H.HAREKETTURKODU<100 AND "
                                       "H.HAREKETTURKODU NOT IN (3,7,9) AND H.TARIH>=") +
                        tarih(simdi.addSecs(-24 * 3600).date(), false) + QStringLiteral(" AND H.TARIH<=") +
                        tarih(simdi.addSecs(24 * 3600).date(), false) +
                        QStringLiteral(" ORDER BY H.TARIH DESC, H.CARIHAREKETID DESC"));

    // The members come in this order: ajanda_note, vadeli_ba, bakiye_durum, sonhareketler; raw()
    // takes each array text as it was built, with no further quoting.
    jsonwriter::Nesne kok(Kacis::Ascii);
    kok.raw(QStringLiteral("ajanda_note"), jsonDizisi(ajanda, {{"title", "CAPTION"},
                                                               {"desc", "MESSAGE"},
                                                               {"tarih", "ACTUALSTART"},
                                                               {"saat", "REMINDERDATE"},
                                                               {"tur_kodu", "AJANDA_TURKODU"}}))
        .raw(QStringLiteral("vadeli_ba"), hareketDizisi(vadeli))
        .raw(QStringLiteral("bakiye_durum"), jsonDizisi(bakiye, {{"parabirimid", "PARABIRIMID"},
                                                                 {"odemekodu", "ODEMEKODU"},
                                                                 {"borc", "SUM_BORC", true},
                                                                 {"alacak", "SUM_ALACAK", true},
                                                                 {"kalan", "SUM_KALAN", true}}))
        .raw(QStringLiteral("sonhareketler"), hareketDizisi(son));
    // toLatin1 leaves the text unchanged only while it holds no character beyond Latin-1.
    return kok.text().toLatin1();
}

namespace {

// Each chart's two files, in the order of Grafik: the chart's data and its table.
constexpr const char* kGrafikDosyalari[][2] = {
    {"data-cari-grafik.dat", "data-cari-grafik.html"},
    {"kasadurum-grafik.dat", "kasadurum-table.html"},
    {"bankadurum-grafik.dat", "bankadurum-table.html"},
    {"posdurum-grafik.dat", "posdurum-table.html"},
};
// Stops the build when the number of Grafik values in kGrafikler differs from the number of file
// pairs here.
static_assert(std::size(kGrafikDosyalari) == std::size(kGrafikler));

} // namespace

QString grafikDosyasi(Grafik grafik) {
    // Indexed by the enum's value, so the Grafik values must count up from 0 in the order of the
    // rows above; column 0 is the data file, column 1 the table.
    return QString::fromLatin1(kGrafikDosyalari[static_cast<int>(grafik)][0]);
}

QString tabloDosyasi(Grafik grafik) {
    return QString::fromLatin1(kGrafikDosyalari[static_cast<int>(grafik)][1]);
}

QList<AySatiri> grafikSatirlari(Connection& connection, Grafik grafik, int yil) {
    const QString y = QString::number(yil);
    QString sql;
    if (grafik == Grafik::Cari) {
        // For the Cari chart, kalan is BORC minus ALACAK; the other charts use ALACAK minus BORC
        // and are limited to their own payment code.
        sql = QStringLiteral("SELECT PARABIRIMID, SUM(BORC) AS TT_BORCCIKAN, SUM(ALACAK) AS TT_ALACAKGIREN, "
                             "SUM(BORC-ALACAK) AS TT_KALANBAKIYE, MONTH(TARIH) AS HSB_AY FROM ") +
              sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" WHERE SILINDI<>True AND YEAR(TARIH)=") +
              y +
              QStringLiteral(" AND HAREKETTURKODU NOT IN (3,7,9) AND HAREKETTURKODU<100 "
                             "GROUP BY MONTH(TARIH), PARABIRIMID ORDER BY MONTH(TARIH), PARABIRIMID");
    } else {
        // Kasa selects payment code 1, Banka selects 2, and every other chart selects 3.
        const int kod = grafik == Grafik::Kasa ? 1 : grafik == Grafik::Banka ? 2 : 3;
        sql = QStringLiteral("SELECT ODEMEKODU, PARABIRIMID, SUM(BORC) AS TT_BORCCIKAN, "
                             "SUM(ALACAK) AS TT_ALACAKGIREN, SUM(ALACAK-BORC) AS TT_KALANBAKIYE, "
                             "MONTH(TARIH) AS HSB_AY FROM ") +
              sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" WHERE ODEMEKODU=") + QString::number(kod) +
              QStringLiteral(" AND KASABANKAID>0 AND SILINDI=False AND YEAR(TARIH)=") + y +
              QStringLiteral(
                  " GROUP BY MONTH(TARIH), ODEMEKODU, PARABIRIMID ORDER BY MONTH(TARIH), PARABIRIMID");
    }
    // Rows arrive sorted by month and then currency, so rows that share a month and a currency
    // text sit next to each other; the merge below looks only at the previous row.
    const RecordSet rs = sorgu(connection, sql);
    QList<AySatiri> out;
    for (int r = 0; r < rs.rowCount(); ++r) {
        AySatiri s;
        s.ay = rs.value(r, QStringLiteral("HSB_AY")).toInt();
        s.borc = rs.value(r, QStringLiteral("TT_BORCCIKAN")).toDouble();
        s.alacak = rs.value(r, QStringLiteral("TT_ALACAKGIREN")).toDouble();
        s.kalan = rs.value(r, QStringLiteral("TT_KALANBAKIYE")).toDouble();
        s.paraBirimi = rs.value(r, QStringLiteral("PARABIRIMID")).toString();
        // A null currency and an empty one are both rows without a currency: one row of the month.
        if (!out.isEmpty() && out.last().ay == s.ay && out.last().paraBirimi == s.paraBirimi) {
            out.last().borc += s.borc;
            out.last().alacak += s.alacak;
            out.last().kalan += s.kalan;
            continue;
        }
        out << s;
    }
    return out;
}

namespace {

// The currencies of the rows, in code order.
QStringList paraBirimleri(const QList<AySatiri>& satirlar) {
    QStringList birimler;
    for (const AySatiri& s : satirlar)
        if (!birimler.contains(s.paraBirimi))
            birimler << s.paraBirimi;
    // std::sort on QString orders by UTF-16 code units, so an empty currency, if present, comes
    // first.
    std::sort(birimler.begin(), birimler.end());
    return birimler;
}

// What a data set or a month cell adds for its currency: nothing while the rows have one currency.
QString birimEki(const QStringList& birimler, const QString& paraBirimi) {
    // With one currency or none, there is no suffix; with more, the code follows a blank, or
    // "(para birimi yok)" for an empty code.
    if (birimler.size() < 2)
        return {};
    return QLatin1Char(' ') + (paraBirimi.isEmpty() ? QStringLiteral("(para birimi yok)") : paraBirimi);
}

} // namespace

QByteArray grafikJson(Grafik grafik, const QList<AySatiri>& satirlar) {
    // The labels are the months present, each once and in ascending order. Each currency gets two
    // data sets: first ALACAKLAR or GİREN with green fill and red border, then BORCLAR or ÇIKAN
    // with the colours swapped. Rows for months 1 and 3 in EUR and USD give the labels ["1","3"]
    // and four data sets, named with " EUR" or " USD".
    const bool cari = grafik == Grafik::Cari;
    const QString yesil = QStringLiteral("\"rgba(74, 243, 86,1)\"");
    const QString kirmizi =
        cari ? QStringLiteral("\"rgba(255,11, 11,1)\"") : QStringLiteral("\"rgba(255,11, 11 ,1)\"");
    QList<int> aylar;
    for (const AySatiri& s : satirlar)
        if (!aylar.contains(s.ay))
            aylar << s.ay;
    std::sort(aylar.begin(), aylar.end());
    const QStringList birimler = paraBirimleri(satirlar);

    QStringList etiketler, renkA, renkB;
    for (const int ay : aylar) {
        etiketler << QLatin1Char('"') + QString::number(ay) + QLatin1Char('"');
        renkA << yesil;
        renkB << kirmizi;
    }
    const QString virgul = QStringLiteral(",");
    const auto veriSeti = [&](const QString& acilis, const QStringList& degerler, const QStringList& arka,
                              const QStringList& kenar, const QString& kapanis) {
        return acilis + QStringLiteral("\"data\":[") + degerler.join(virgul) + QStringLiteral("], ") +
               QStringLiteral("\"backgroundColor\":[") + arka.join(virgul) + QStringLiteral("], ") +
               QStringLiteral("\"borderColor\":[") + kenar.join(virgul) + kapanis;
    };
    // A currency without movements in a month shows 0 there.
    const auto degerler = [&](const QString& birim, bool alacak) {
        QStringList out;
        for (const int ay : aylar) {
            // When several rows match, the last one wins; after grafikSatirlari has merged month
            // and currency, there is only one.
            double v = 0.0;
            for (const AySatiri& s : satirlar)
                if (s.ay == ay && s.paraBirimi == birim)
                    v = alacak ? s.alacak : s.borc;
            out << grafikSayisi(v);
        }
        return out;
    };
    QString t = QStringLiteral("{\"labels\": [") + etiketler.join(virgul) + QStringLiteral("],") +
                QStringLiteral("\"datasets\":[");
    // No rows: one empty pair, as ever.
    const QStringList seriler = birimler.isEmpty() ? QStringList{QString()} : birimler;
    for (qsizetype i = 0; i < seriler.size(); ++i) {
        const QString ek = birimEki(birimler, seriler[i]);
        // Every data set except the very last ends with ", ", so the datasets array stays valid
        // JSON.
        const bool son = i + 1 == seriler.size();
        t += veriSeti(
            (cari ? QStringLiteral("{\"label\":[\"ALACAKLAR") : QStringLiteral("{\"label\":[\"GİREN")) + ek +
                QStringLiteral("\"], "),
            degerler(seriler[i], true), renkA, renkB, QStringLiteral("],\"borderWidth\":1}, "));
        t += veriSeti(
            (cari ? QStringLiteral("{\"label\":[\"BORCLAR") : QStringLiteral("{\"label\":[\"ÇIKAN")) + ek +
                QStringLiteral(" \"], "),
            degerler(seriler[i], false), renkB, renkA,
            son ? QStringLiteral("],\"borderWidth\":1} ") : QStringLiteral("],\"borderWidth\":1}, "));
    }
    t += QStringLiteral("]}");
    return kBom + t.toUtf8() + kSatirSonu;
}

// Gives one table row per AySatiri, in its given order. The first amount column is BORC for Cari
// and ALACAK (GİREN) for the other charts, the second column the opposite side. The currency
// suffix is HTML-escaped before it goes into the month cell.
QByteArray grafikTablosu(Grafik grafik, const QList<AySatiri>& satirlar) {
    const bool cari = grafik == Grafik::Cari;
    const QStringList birimler = paraBirimleri(satirlar);
    const QStringList basliklar =
        cari ? QStringList{QStringLiteral("BORC"), QStringLiteral("ALACAK"), QStringLiteral("KALAN")}
             : QStringList{QStringLiteral("GİREN"), QStringLiteral("ÇIKAN"), QStringLiteral("KALAN")};
    QString t = QStringLiteral(
        "<table class=\"table\"><tbody><tr class=\"tbltitle\"><td width=\"23\"></td><td>AYLAR</td>");
    for (const QString& b : basliklar)
        t += QStringLiteral("<td class=\"\">") + b + QStringLiteral("</td>");
    t += QStringLiteral("</tr>");
    for (const AySatiri& s : satirlar) {
        const double birinci = cari ? s.borc : s.alacak;
        const double ikinci = cari ? s.alacak : s.borc;
        t += QStringLiteral("<tr> ") +
             QStringLiteral("<td width=\"23\"><i class=\"fas fa-angle-double-right\"></i></td><td>") +
             QString::number(s.ay) + birimEki(birimler, s.paraBirimi).toHtmlEscaped() +
             QStringLiteral("</td>   ") + QStringLiteral("<td class=\"text-right borc\">") +
             paraMetni(birinci) + QStringLiteral("</td> ") +
             QStringLiteral("<td class=\"text-right alacak\">") + paraMetni(ikinci) +
             QStringLiteral("</td> ") + QStringLiteral("<td class=\"text-right kalan\">") +
             paraMetni(s.kalan) + QStringLiteral("</td> ") + QStringLiteral("</tr>");
    }
    t += QStringLiteral("</tbody></table> ");
    return kBom + t.toUtf8() + kSatirSonu;
}

bool baslangicYaz(Connection& connection, const QString& klasor, const QDateTime& simdi, QString* hata) {
    return yaz(klasor, QString::fromLatin1(kBaslangicDosyasi), baslangicVerisi(connection, simdi), hata);
}

bool grafiklerYaz(Connection& connection, const QString& klasor, int yil, QString* hata) {
    // Every chart is tried even after an earlier one failed; hata then holds the message of the
    // last failure, and the result is false.
    bool hepsi = true;
    for (const Grafik g : kGrafikler) {
        const QList<AySatiri> satirlar = grafikSatirlari(connection, g, yil);
        // The pair goes out together: the table only once the chart is written.
        if (!yaz(klasor, grafikDosyasi(g), grafikJson(g, satirlar), hata) ||
            !yaz(klasor, tabloDosyasi(g), grafikTablosu(g, satirlar), hata))
            hepsi = false;
    }
    return hepsi;
}

// For example, buYil 2024 and enEskiYil 2021 give 2024, 2025, 2023, 2022, 2021; an enEskiYil of 0,
// or one not before buYil, gives only 2024 and 2025.
QList<int> yilListesi(int buYil, int enEskiYil) {
    QList<int> yillar{buYil, buYil + 1};
    const int alt = enEskiYil > 0 ? enEskiYil : buYil; // no movements: no earlier year
    for (int y = buYil - 1; y >= alt; --y)
        yillar << y;
    return yillar;
}

int enEskiHareketYili(Connection& connection) {
    const RecordSet rs =
        sorgu(connection, QStringLiteral("SELECT MIN(TARIH) AS ILK_TARIH FROM ") +
                              sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" WHERE SILINDI<>True"));
    const QVariant v = rs.value(0, 0);
    // When there are no movements, MIN gives null, which becomes 0 here; yilListesi then adds no
    // earlier year.
    return v.isNull() ? 0 : v.toDateTime().date().year();
}

int yenilemeAraligiMs(int ayarSaniye) {
    // Counted in 64 bits so that a large setting cannot overflow: 30 s gives 30000 ms, 3,000,000 s
    // is cut to INT_MAX, and any value below kEnAzYenilemeMs, negatives included, is raised to it.
    const qint64 ms = qint64(ayarSaniye) * 1000;
    return int(std::clamp<qint64>(ms, kEnAzYenilemeMs, std::numeric_limits<int>::max()));
}

QString ajandaTablosu() {
    return anaTablo("FAJANDA");
}

// Selects all columns of unfinished entries of kind AJANDA only, while baslangicVerisi also takes
// RANDEVU entries.
QString ajandaSQL() {
    return QStringLiteral("Select * from ") + ajandaTablosu() +
           QStringLiteral(" WHERE ajanda_turKodu=\"AJANDA\"  and TAMAMLANDI=False ");
}

QString bilgiSayfasiAdresi() {
    return dizin::makerWebRoot(QStringLiteral("/online/quilba/html/web-bilgi-v1.php"));
}

// Field pairs in send order: programid is prefixed with "N_", serverclient is "Client" or "Server"
// depending on istemci, and surumId goes through floatToStr, so its decimal mark follows that
// function's settings.
QList<QPair<QString, QString>> bilgiFormu(const ProgramBilgisi& b) {
    return {{QStringLiteral("islem_online"), QStringLiteral("online")},
            {QStringLiteral("programadi"), b.programAdi},
            {QStringLiteral("programid"), QStringLiteral("N_") + b.programId},
            {QStringLiteral("dbtype"), b.dbTuru},
            {QStringLiteral("serverclient"), b.istemci ? QStringLiteral("Client") : QStringLiteral("Server")},
            {QStringLiteral("surum"), b.surum},
            {QStringLiteral("surumid"), platform::locale::floatToStr(b.surumId)}};
}

} // namespace anasayfa
