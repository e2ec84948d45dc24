#pragma once
// The accounts of the account benches: 10,000 cards in 5 groups and 1,000,000 movements of every type
// in two currencies over two years, some deleted, written into a Jet file made through the real
// Connection (its tables typed as the schema file types them, with the upgrade's indexes). The rows
// go in through SQLite's own prepared statements, with the values as Jet stores them (day numbers,
// -1 for True), so a run can afford to write them afresh.

#include "data/VeriKurulum.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/db/JetDate.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace caribench {

using platform::db::Connection;

inline constexpr int kCariler = 10000;
inline constexpr int kHareketler = 1000000;
inline const QDate kFirstDay(2030, 1, 1);
inline const QString kPrefix = QStringLiteral("QB_1_1_");

inline QString connStr(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Database Password=;Locale Identifier=1033");
}

// The card, group and movement columns the picker reads, typed as the schema file types them, with
// the indexes of the schema upgrade.
inline void createTables(Connection& conn) {
    const auto table = [&](const QString& name, const QString& key, const QStringList& columns) {
        conn.execute(QStringLiteral("CREATE TABLE ") + kPrefix + name + QStringLiteral(" (FRMID integer)"));
        conn.execute(QStringLiteral("ALTER TABLE ") + kPrefix + name + QStringLiteral(" ADD ") + key +
                     QStringLiteral(" int IDENTITY (1, 1) NOT NULL  PRIMARY KEY "));
        for (const QString& c : columns)
            conn.execute(QStringLiteral("ALTER TABLE ") + kPrefix + name + QStringLiteral(" ADD ") + c);
    };
    QStringList kart;
    for (const char* c : {"ADI", "SOYADI", "OZELKOD1", "OZELKOD2", "OZELKOD3", "HIZMETNO", "MERSISNO",
                          "TICSICILNO", "POSTAKODU"})
        kart << QLatin1String(c) + QStringLiteral(" VARCHAR(50)");
    for (const char* c : {"ADRES1", "UNVAN", "EKACIKLAMA"})
        kart << QLatin1String(c) + QStringLiteral(" VARCHAR(225)");
    for (const char* c : {"SEHIR1", "ILCE1", "CHKODUTXT"})
        kart << QLatin1String(c) + QStringLiteral(" VARCHAR(70)");
    for (const char* c : {"TEL1", "TEL2", "TEL3", "TEL4"})
        kart << QLatin1String(c) + QStringLiteral(" VARCHAR(20)");
    kart << QStringLiteral("VERGIDAIRESI VARCHAR(50)") << QStringLiteral("VERGINO VARCHAR(50)")
         << QStringLiteral("TCKIMLIK VARCHAR(25)") << QStringLiteral("YETKILI VARCHAR(100)")
         << QStringLiteral("EPOSTA VARCHAR(100)") << QStringLiteral("URLRESIM1 VARCHAR(250)")
         << QStringLiteral("WEBSITESI VARCHAR(150)") << QStringLiteral("BANKAADI_SUBE VARCHAR(100)")
         << QStringLiteral("BANKA_IBAN VARCHAR(30)") << QStringLiteral("BANKA_HESAPNO VARCHAR(30)")
         << QStringLiteral("GRUP_ID1 INT") << QStringLiteral("ANACARIID INT")
         << QStringLiteral("CARI_ICON_INDEX INT") << QStringLiteral("CARIHESAPTURID INT DEFAULT 0")
         << QStringLiteral("ESKICARI BIT DEFAULT 0") << QStringLiteral("SIKKULLANILAN BIT DEFAULT 0")
         << QStringLiteral("DEVIRCARIHESABI BIT DEFAULT 0") << QStringLiteral("SILINDI BIT DEFAULT 0");
    table(QStringLiteral("CHKART"), QStringLiteral("CARIID"), kart);
    table(QStringLiteral("GRUPLAR"), QStringLiteral("GRUP_ID"),
          {QStringLiteral("GRUP_TURKODU VARCHAR(50)"), QStringLiteral("GRUPADI VARCHAR(100)"),
           QStringLiteral("SILINDI BIT DEFAULT 0")});
    table(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"),
          {QStringLiteral("ALACAK FLOAT DEFAULT 0"), QStringLiteral("BORC FLOAT DEFAULT 0"),
           QStringLiteral("CARIID INT DEFAULT 0"), QStringLiteral("HAREKETTURKODU INT"),
           QStringLiteral("ODEMEKODU INT DEFAULT 0"), QStringLiteral("PARABIRIMID NVARCHAR(20)"),
           QStringLiteral("SILINDI BIT DEFAULT 0"), QStringLiteral("TARIH DATETIME"),
           QStringLiteral("TUTAR FLOAT")});
    verikurulum::indeksKontrol(conn, kPrefix, true);
}

namespace detail {

inline void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::abort();
    }
}

inline void text(sqlite3_stmt* st, int at, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(st, at, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

} // namespace detail

// Fills the closed file made by createTables.
inline void fill(const QString& file) {
    static const char* const kSehirler[] = {"İSTANBUL", "ŞİŞLİ", "ANKARA", "İZMİR",
                                            "BURSA",    "IĞDIR", "ÇORUM",  "MUĞLA"};
    static const char* const kAdlar[] = {"GIDA",    "YAPI", "ŞİŞECAM", "ELEKTRİK",
                                         "TEKSTİL", "IŞIK", "ÖZTÜRK",  "ÇELİK"};
    static const int kTurler[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 50, 100};
    sqlite3* db = nullptr;
    detail::check(db, sqlite3_open(QFile::encodeName(file).constData(), &db));
    platform::db::jet::registerTurkishText(db); // the collation the text columns and indexes declare
    const auto prepare = [db](const QString& sql) {
        sqlite3_stmt* st = nullptr;
        detail::check(db, sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr));
        return st;
    };
    const auto step = [db](sqlite3_stmt* st) {
        detail::check(db, sqlite3_step(st));
        sqlite3_reset(st);
    };
    detail::check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    sqlite3_stmt* grup =
        prepare(QStringLiteral("INSERT INTO ") + kPrefix +
                QStringLiteral("GRUPLAR (GRUP_TURKODU, GRUPADI, SILINDI) VALUES ('CariGrup_1', ?1, 0)"));
    for (int g = 1; g <= 5; ++g) {
        detail::text(grup, 1, QStringLiteral("GRUP %1").arg(g));
        step(grup);
    }
    sqlite3_finalize(grup);
    sqlite3_stmt* kart = prepare(
        QStringLiteral("INSERT INTO ") + kPrefix +
        QStringLiteral(
            "CHKART (UNVAN, CHKODUTXT, SEHIR1, ADRES1, VERGINO, GRUP_ID1, ESKICARI, CARIHESAPTURID, "
            "SIKKULLANILAN, DEVIRCARIHESABI, SILINDI) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 0, 0, 0)"));
    for (int i = 0; i < kCariler; ++i) {
        detail::text(kart, 1,
                     QStringLiteral("%1 %2 LTD")
                         .arg(QString::fromUtf8(kAdlar[(i * 7) % 8]))
                         .arg(i, 5, 10, QLatin1Char('0')));
        detail::text(kart, 2, QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')));
        detail::text(kart, 3, QString::fromUtf8(kSehirler[i % 8]));
        detail::text(kart, 4, QStringLiteral("Cumhuriyet Cad. No %1").arg(i % 200));
        detail::text(kart, 5, QString::number(1000000000LL + i * 37));
        sqlite3_bind_int(kart, 6, 1 + i % 5);
        sqlite3_bind_int(kart, 7, i % 50 == 0 ? -1 : 0);
        sqlite3_bind_int(kart, 8, i % 97 == 0 ? 1 : 0);
        step(kart);
    }
    sqlite3_finalize(kart);
    sqlite3_stmt* har = prepare(
        QStringLiteral("INSERT INTO ") + kPrefix +
        QStringLiteral("CARIHAREKET (CARIID, BORC, ALACAK, TUTAR, HAREKETTURKODU, ODEMEKODU, PARABIRIMID, "
                       "SILINDI, TARIH) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"));
    for (int i = 0; i < kHareketler; ++i) {
        const bool credit = i % 3 == 0;
        const double amount = 10.0 + (i % 997) * 0.25;
        sqlite3_bind_int(har, 1, 1 + static_cast<int>((static_cast<qint64>(i) * 7919) % kCariler));
        sqlite3_bind_double(har, 2, credit ? 0.0 : amount);
        sqlite3_bind_double(har, 3, credit ? amount : 0.0);
        sqlite3_bind_double(har, 4, amount);
        sqlite3_bind_int(har, 5, kTurler[i % 13]);
        sqlite3_bind_int(har, 6, i % 7 == 0 ? 1 : 0);
        sqlite3_bind_text(har, 7, i % 5 == 0 ? "USD" : "TRY", 3, SQLITE_STATIC);
        sqlite3_bind_int(har, 8, i % 101 == 0 ? -1 : 0);
        sqlite3_bind_double(
            har, 9,
            platform::db::jet::toDayNumber(QDateTime(kFirstDay.addDays(i % 730), QTime((i * 7) % 24, 0))));
        step(har);
    }
    sqlite3_finalize(har);
    detail::check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
    sqlite3_close(db);
}

// A new file at `path` with the tables and the rows.
inline void write(const QString& path) {
    Connection::createJetDatabase(connStr(path));
    {
        Connection conn;
        conn.setConnectionString(connStr(path));
        conn.open();
        createTables(conn);
    }
    fill(path);
}

// An account list with its sums as one writes it by hand for SQLite, the limit the program's lists
// are measured against: the movements summed per account and currency over the balance index, the
// first `top` live ordinary cards in title order (and `kartKosulu`, over the card's columns) taken
// before the join and alone summed, a row per account and currency. Jet's True is -1, the text's collation
// and LIKE are the engine's (registered on the handle, as the file's columns declare them). `kalan`: the
// summed difference as HSB_KalanBKY before the sums; `paraBirimi`: only the movements of the currency ?2.
inline QByteArray elYazisiListe(const QStringList& cols, const QString& kartKosulu, int top, bool kalan,
                                bool paraBirimi) {
    const QString cards =
        QStringLiteral(" FROM QB_1_1_CHKART WHERE CARIHESAPTURID = 0 AND SILINDI <> -1") + kartKosulu +
        QStringLiteral(" AND ESKICARI = 0 AND DEVIRCARIHESABI = 0 ORDER BY UNVAN, CARIID LIMIT ") +
        QString::number(top);
    QString sql =
        QStringLiteral("SELECT m.") + cols.join(QStringLiteral(", m.")) +
        QStringLiteral(", h.PARABIRIMID AS JNCBky_PARABIRIMID, (SELECT GRUPADI FROM QB_1_1_GRUPLAR "
                       "WHERE GRUP_ID = m.GRUP_ID1 AND GRUP_TURKODU = 'CariGrup_1') AS HSB_GRUPADI, ");
    if (kalan)
        sql += QStringLiteral("COALESCE(h.FARK, 0.0) AS HSB_KalanBKY, ");
    sql += QStringLiteral(
               "COALESCE(h.BORC, 0.0) AS HSB_Borc, COALESCE(h.ALACAK, 0.0) AS HSB_Alacak FROM (SELECT ") +
           cols.join(QStringLiteral(", ")) + cards +
           QStringLiteral(
               ") AS m LEFT JOIN (SELECT CARIID, PARABIRIMID, SUM(BORC) AS BORC, SUM(ALACAK) AS "
               "ALACAK, SUM(BORC - ALACAK) AS FARK FROM QB_1_1_CARIHAREKET WHERE CARIID IN (SELECT CARIID") +
           cards +
           QStringLiteral(") AND SILINDI = 0 AND HAREKETTURKODU NOT IN (3,7) AND HAREKETTURKODU < 100");
    if (paraBirimi)
        sql += QStringLiteral(" AND PARABIRIMID = ?2");
    sql += QStringLiteral(" GROUP BY CARIID, PARABIRIMID) AS h ON h.CARIID = m.CARIID ORDER BY m.UNVAN, "
                          "m.CARIID, h.PARABIRIMID LIMIT ") +
           QString::number(top);
    return sql.toUtf8();
}

// One listed row: the account, its currency and its sums.
struct Satir {
    qint64 id = 0;
    QString paraBirimi;
    double borc = 0.0;
    double alacak = 0.0;
};

// What an account search comes to, on either side of a comparison.
struct Sonuc {
    int rows = 0;
    double sum = 0.0;            // of the sums, to compare the two sides
    qint64 ids = 0;              // of the account ids
    std::vector<Satir> satirlar; // in list order, where a side keeps them

    void add(qint64 id, const QString& paraBirimi, double borc, double alacak) {
        ++rows;
        sum += borc + alacak;
        ids += id;
        satirlar.push_back({id, paraBirimi, borc, alacak});
    }
};

inline bool yakin(double a, double b) {
    return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b));
}

// Both sides found rows, the same rows, with the same money, and where both kept their rows, the
// same row at every place of the list.
inline bool ayni(const Sonuc& a, const Sonuc& b) {
    if (a.rows == 0 || a.rows != b.rows || a.ids != b.ids || std::abs(a.sum - b.sum) > 1e-6 * std::abs(b.sum))
        return false;
    if (a.satirlar.size() != b.satirlar.size())
        return false;
    for (std::size_t i = 0; i < a.satirlar.size(); ++i) {
        const Satir& x = a.satirlar[i];
        const Satir& y = b.satirlar[i];
        if (x.id != y.id || x.paraBirimi != y.paraBirimi || !yakin(x.borc, y.borc) ||
            !yakin(x.alacak, y.alacak))
            return false;
    }
    return true;
}

} // namespace caribench
