// The invoice lines on an invoice of 200 lines in a main database made by the real creation check,
// each against the limit: the same rows and the same money stored by statements written by hand for
// SQLite with the sqlite3 C API on the same file, prepared once.
//
// - BM_FaturaGirisFormu200: typing 200 lines into the entry form (each line's cells set through the
//   grid's model, then "YENİ KALEM", which stores it with its money, the events processed after each)
//   against each line inserted, its stored rule run and its money read back, one transaction a line.
//   "para_ms" is the median time from the post of the 200th line to its money in the grid.
// - BM_FaturaKaydet200: the stored rule alone, each line inserted and its rule run in one transaction.
// - BM_FaturaYenidenHesap200: the whole-invoice recompute (the type change).
//
// Every tenth line of the recompute has an additional tax of each kind, so the tax steps have rows
// to work on. Each iteration runs both sides, in turn first, and checks that they store the same
// money. Reported: the medians of each side and their ratio ("ratio"), the processor time of each
// beside it ("program_cpu_ms", "raw_cpu_ms"), and the medians of the per-iteration ratios:
// elapsed ("ratio_paired") and with the program given the sync wait of the hand-written run next
// to it ("ratio_same_wait"), which a swinging disk moves least. Goals: ratio at most 1.5
// ("ratio_goal"), the recompute under 100 ms and the money of a line on screen under 20 ms after its
// post ("goal_ms"); "within_goal" is 1 when the goals of the case are kept.

#include "bench/BenchCompare.h"
#include "bench/BenchFolder.h"
#include "bench/BenchMain.h"
#include "data/FonkDB.h"
#include "data/Transaction.h"
#include "data/common/zvk_dizin.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/Fonk.h"
#include "data/forms/frmSystemLOG.h"
#include "data/frmCreateAyarDB.h"
#include "data/frmData.h"
#include "data/zvk_fonkDB.h"
#include "invoices/fonkKontrol.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "platform/db/Connection.h"
#include "platform/db/JetCollation.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/files/FileMode.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "shell/forms/frmAyarlar.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/support/ScopedForm.h"
#include "types/zvk_globals.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using platform::db::Params;

namespace {

constexpr int kKalemler = 200;

// The inputs of line i: prices with and without VAT, a few discounts, withholding on some.
struct Girdi {
    double miktar, fiyat, kdvOran, isk1, isk2;
    bool kdvDahil, tevkifat;
    int islemKodu;
};
Girdi girdi(int i) {
    return {1.0 + i % 7, 10.5 + i,   i % 3 == 0 ? 10.0 : 20.0, i % 4 == 0 ? 5.0 : 0.0, i % 8 == 0 ? 2.5 : 0.0,
            i % 2 == 0,  i % 5 == 0, i % 11 == 0 ? 1 : 0};
}

// The session of company 1, period 1 on a fresh program folder, with an account card and two
// invoice headers of it: one for the program's side, one for the hand-written side.
struct Oturum {
    Oturum() {
        folder.openPeriod();
        platform::db::Connection& c = *frmData->Bagla_AdoMainConnect;
        c.execute(QStringLiteral("INSERT INTO qb_1_1_CHKART (UNVAN, CHKODUTXT, PARABIRIMID, SILINDI) VALUES "
                                 "('ALICI A.Ş.', 'C0001', 'TRY', 0)"));
        cariId = c.lastInsertId().toInt();
        faturaId = baslik(QStringLiteral("SF2031000000001"));
        hamFaturaId = baslik(QStringLiteral("SF2031000000002"));
        kontrol = std::make_unique<TfonkKontrol>();
        fonkKontrol = kontrol.get();
    }
    ~Oturum() { fonkKontrol = nullptr; }

    int baslik(const QString& no) const {
        platform::db::Connection& c = *frmData->Bagla_AdoMainConnect;
        c.execute(QStringLiteral("INSERT INTO qb_1_1_FATURABASLIK (HAREKETTURKODU, CARIID, EVRAKNO, UNVAN, "
                                 "VERGINO, ISLEMKODU, TARIH, SAAT, PARABIRIMID, SILINDI) VALUES (2, :C, :N, "
                                 "'ALICI A.Ş.', '1234567890', 0, :T, :T, 'TRY', 0)"),
                  Params{{QStringLiteral("C"), cariId},
                         {QStringLiteral("N"), no},
                         {QStringLiteral("T"), QDateTime(QDate(2031, 5, 6), QTime(0, 0))}});
        return c.lastInsertId().toInt();
    }

    benchfolder::Folder folder;
    std::unique_ptr<TfonkKontrol> kontrol;
    int cariId = 0;
    int faturaId = 0;
    int hamFaturaId = 0;
};

const char* const kSatirEkle =
    "INSERT INTO qb_1_1_CARIHAREKET (HAREKETTURKODU, FATURAID, STOKADI, STOKBIRIMKODU, MIKTAR, BFIYAT, "
    "KDVDAHIL, KDVORAN, ISKORAN1, ISKORAN2, ISKORAN3, ISKORAN4, ISKORAN5, TEVKIFATKULLAN, "
    "TEVKIFATPAYORAN, TEVKIFATPAYDAORAN, ISLEMKODU, SILINDI) VALUES (3, :F, :AD, 'C62', :M, :P, :KD, :K, "
    ":I1, :I2, 0, 0, 0, :TV, 5, 10, :IK, 0)";

// ---- the program's side ---------------------------------------------------------------------------

int satirEkle(int faturaId, int i) {
    const Girdi g = girdi(i);
    if (!FonkDB->fnk_ExecSQLx(QString::fromLatin1(kSatirEkle),
                              Params{{QStringLiteral("F"), faturaId},
                                     {QStringLiteral("AD"), QStringLiteral("Kalem %1").arg(i + 1)},
                                     {QStringLiteral("M"), g.miktar},
                                     {QStringLiteral("P"), g.fiyat},
                                     {QStringLiteral("KD"), g.kdvDahil},
                                     {QStringLiteral("K"), g.kdvOran},
                                     {QStringLiteral("I1"), g.isk1},
                                     {QStringLiteral("I2"), g.isk2},
                                     {QStringLiteral("TV"), g.tevkifat},
                                     {QStringLiteral("IK"), g.islemKodu}}))
        std::abort();
    return FonkDB->fnk_sqlKimlik();
}

// The program storing the lines: each line and its stored rule in one transaction.
void programKaydet(int faturaId) {
    for (int i = 0; i < kKalemler; ++i)
        if (!transaction::birIslemde(
                [&] { return fonkKontrol->fnk_StokHarGuncelle(satirEkle(faturaId, i)) == 1; }))
            std::abort();
}

// ---- the hand-written side ------------------------------------------------------------------------

// Statements prepared once and reset before each run.
class Ham {
public:
    explicit Ham(const QString& file) {
        if (sqlite3_open_v2(QFile::encodeName(file).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) !=
            SQLITE_OK)
            std::abort();
        platform::db::jet::registerTurkishText(m_db); // the file's text columns use the engine's collation
        sqlite3_busy_timeout(m_db, 5000);
    }
    ~Ham() {
        for (auto& [sql, st] : m_st)
            sqlite3_finalize(st);
        sqlite3_close(m_db);
    }
    sqlite3_stmt* st(const std::string& sql) {
        sqlite3_stmt*& st = m_st[sql];
        if (st == nullptr && sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "sqlite: %s\n%s\n", sqlite3_errmsg(m_db), sql.c_str());
            std::abort();
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        return st;
    }
    void calistir(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) {
            std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(m_db));
            std::abort();
        }
        sqlite3_reset(st);
    }
    void exec(const char* sql) { calistir(st(sql)); }
    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
    std::map<std::string, sqlite3_stmt*> m_st;
};

// The fastest statements known to store a line's money: one per level of what they read (the
// inputs, the line into its tax rows, their amounts, their sums, the totals), each later step
// written out in the statement of its level.
const std::string kL = "qb_1_1_CARIHAREKET";
const std::string kE = "qb_1_1_STKHAR_EKVERGI";
const std::string kKdv = "(1+IFNULL(KDVORAN,0)/100.0)";
const std::string kHaric =
    "CASE WHEN KDVDAHIL<>0 THEN IFNULL(BFIYAT,0)/" + kKdv + " ELSE IFNULL(BFIYAT,0) END";
const std::string kTevkifatVar = "TEVKIFATKULLAN<>0 AND TEVKIFATPAYORAN>0 AND TEVKIFATPAYDAORAN>0";
const std::string kEkVergi =
    "CASE WHEN HESAPLAMAKRITERI='oran' THEN VERGIMATRAHI*VERGIORAN1/100.0 WHEN HESAPLAMAKRITERI='miktar' "
    "THEN MATRAHMIKTAR*MATRAHBIRIMTUTAR WHEN HESAPLAMAKRITERI='tutar' THEN VERGITUTARI ELSE NULL END";

std::string iskonto(const std::string& p) {
    std::string toplam;
    for (int i = 1; i <= 5; ++i) {
        const std::string kalan = toplam.empty() ? p : "(" + p + "-(" + toplam + "))";
        const std::string d = "(" + kalan + "*IFNULL(ISKORAN" + std::to_string(i) + ",0)/100.0)";
        toplam = toplam.empty() ? d : toplam + "+" + d;
    }
    return toplam;
}

void bagla(Ham& h, const std::string& sql, int id) {
    sqlite3_stmt* st = h.st(sql);
    sqlite3_bind_int(st, 1, id);
    h.calistir(st);
}

// The prices through the VAT base before the additional taxes, on the rows `where` selects (?1 its
// id).
void hamFiyat(Ham& h, const std::string& where, int id) {
    const std::string p = "(" + kHaric + ")";
    const std::string d = iskonto(p);
    const std::string u = p + "-(" + d + ")";
    bagla(h,
          "UPDATE " + kL + " SET CALC_BFIYAT_KDVHARIC=" + kHaric + ", CALC_BFIYAT_KDVDAHIL=" + p + "*" +
              kKdv + ", CALC_BRM_ISKTUTAR=" + d + ", CALC_BFIYAT_KDVHARIC_ISKHARIC=" + u +
              ", CALC_VERGIMATRAHI=(" + u +
              ")*IFNULL(MIKTAR,0), MATRAHAEKLENECEKVERGITUTARI=0, CALC_EKVERGITOPTUTAR=0" + where,
          id);
}

void hamVergiHesabi(Ham& h, const std::string& kosul, int id) {
    bagla(h,
          "UPDATE " + kE + " SET VERGITUTARI=" + kEkVergi +
              ", MATRAHAEKLENECEKVERGITUTARI=CASE WHEN MATRAHAEKLE<>0 THEN " + kEkVergi +
              " ELSE 0 END WHERE SILINDI=0 AND " + kosul,
          id);
}

// The sums of the live tax rows `kosul` selects (E the tax table) into the rows `where` selects.
void hamVergiToplami(Ham& h, const std::string& where, const std::string& kosul, int id) {
    const auto toplam = [&](const char* c) {
        return "IFNULL((SELECT SUM(E." + std::string(c) + ") FROM " + kE + " AS E WHERE E.SILINDI=0 AND " +
               kosul + "),0)";
    };
    const std::string eklenen = toplam("MATRAHAEKLENECEKVERGITUTARI");
    bagla(h,
          "UPDATE " + kL + " SET CALC_EKVERGITOPTUTAR=" + toplam("VERGITUTARI") +
              ", MATRAHAEKLENECEKVERGITUTARI=" + eklenen +
              ", CALC_VERGIMATRAHI=CALC_BFIYAT_KDVHARIC_ISKHARIC*IFNULL(MIKTAR,0)+" + eklenen + where,
          id);
}

// The VAT, withholding, totals and the two sides.
void hamToplam(Ham& h, const std::string& where, int id) {
    const std::string brut = "(CALC_VERGIMATRAHI*IFNULL(KDVORAN,0)/100.0)";
    const std::string tevkifat = brut + "*TEVKIFATPAYORAN/TEVKIFATPAYDAORAN";
    const std::string kdv =
        "CASE WHEN " + kTevkifatVar + " THEN " + brut + "-" + tevkifat + " ELSE " + brut + " END";
    const std::string dahil =
        "(CALC_VERGIMATRAHI+(" + kdv + ")+(CALC_EKVERGITOPTUTAR-MATRAHAEKLENECEKVERGITUTARI))";
    const std::string isk = "CALC_BRM_ISKTUTAR*IFNULL(MIKTAR,0)";
    const auto yan = [](int k, const std::string& v) {
        return "CASE WHEN ISLEMKODU=" + std::to_string(k) + " THEN " + v + " ELSE 0 END";
    };
    const std::pair<const char*, const char*> ciftler[] = {
        {"CALC_CIKANSTOKMIK", "CALC_GIRENSTOKMIK"},
        {"CALC_CIKANSTOKTUTAR", "CALC_GIRENSTOKTUTAR"},
        {"CALC_CIKANSTOKTUTAR_KDVSIZ", "CALC_GIRENSTOKTUTAR_KDVSIZ"},
        {"CALC_CIKAN_KDVTUTAR", "CALC_GIREN_KDVTUTAR"},
        {"CALC_CIKAN_TOPISK", "CALC_GIREN_TOPISK"},
        {"BORC", "ALACAK"}};
    const std::string degerler[] = {"IFNULL(MIKTAR,0)", dahil, "CALC_VERGIMATRAHI",
                                    "(" + kdv + ")",    isk,   dahil};
    std::string yanlar;
    for (int i = 0; i < 6; ++i)
        yanlar += std::string(ciftler[i].first) + "=" + yan(0, degerler[i]) + ", " + ciftler[i].second + "=" +
                  yan(1, degerler[i]) + ", ";
    bagla(h,
          "UPDATE " + kL + " SET CALC_TOPKDVTUTAR_BRUT=" + brut + ", CALC_TOPTEVKIFATTUTAR=CASE WHEN " +
              kTevkifatVar + " THEN " + tevkifat + " ELSE 0 END, KDVTUTAR=" + kdv +
              ", CALC_TOPKDVTUTAR=" + kdv +
              ", CALC_ARATOPLAM=CALC_BFIYAT_KDVHARIC*IFNULL(MIKTAR,0), "
              "CALC_TOPFIYAT_KDVHARIC=CALC_VERGIMATRAHI, "
              "CALC_TOPFIYAT_KDVDAHIL=" +
              dahil + ", CALC_TOP_KALEMISK=" + isk + ", CALC_TOPISKONTOTUTAR=" + isk +
              ", CALC_TOP_GENELISK=0, " + yanlar + "TUTAR=" + dahil + where,
          id);
}

// The stored rule of one line, hand-written, inside the caller's transaction.
void hamKalem(Ham& h, int kalemId) {
    const std::string where = " WHERE SILINDI=0 AND CARIHAREKETID=?1";
    hamFiyat(h, where, kalemId);
    const auto satirdan = [](const char* c, const char* bos) {
        return "IFNULL((SELECT K." + std::string(c) + " FROM " + kL +
               " AS K WHERE K.SILINDI=0 AND K.CARIHAREKETID=?1)," + bos + ")";
    };
    bagla(h,
          "UPDATE " + kE + " SET VERGIMATRAHI=" + satirdan("CALC_VERGIMATRAHI", "0") + ", MATRAHMIKTAR=" +
              satirdan("MIKTAR", "0") + ", MIKTARBIRIMKODU=" + satirdan("STOKBIRIMKODU", "''") +
              " WHERE BAGLI_FATURAID=" + satirdan("FATURAID", "0") +
              " AND BAGLI_HAREKETID=?1 AND HAREKETTURKODU=" + satirdan("HAREKETTURKODU", "0"),
          kalemId);
    hamVergiHesabi(h, "BAGLI_HAREKETID=?1", kalemId);
    hamVergiToplami(h, where, "E.BAGLI_HAREKETID=?1", kalemId);
    hamToplam(h, where, kalemId);
}

sqlite3_stmt* hamSatirEkle(Ham& h, int faturaId, int i) {
    const Girdi g = girdi(i);
    sqlite3_stmt* st = h.st(
        "INSERT INTO qb_1_1_CARIHAREKET (HAREKETTURKODU, FATURAID, STOKADI, STOKBIRIMKODU, MIKTAR, BFIYAT, "
        "KDVDAHIL, KDVORAN, ISKORAN1, ISKORAN2, ISKORAN3, ISKORAN4, ISKORAN5, TEVKIFATKULLAN, "
        "TEVKIFATPAYORAN, TEVKIFATPAYDAORAN, ISLEMKODU, SILINDI) VALUES (3, ?1, ?2, 'C62', ?3, ?4, ?5, ?6, "
        "?7, ?8, 0, 0, 0, ?9, 5, 10, ?10, 0)");
    const QByteArray ad = QStringLiteral("Kalem %1").arg(i + 1).toUtf8();
    sqlite3_bind_int(st, 1, faturaId);
    sqlite3_bind_text(st, 2, ad.constData(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(st, 3, g.miktar);
    sqlite3_bind_double(st, 4, g.fiyat);
    sqlite3_bind_int(st, 5, g.kdvDahil ? -1 : 0);
    sqlite3_bind_double(st, 6, g.kdvOran);
    sqlite3_bind_double(st, 7, g.isk1);
    sqlite3_bind_double(st, 8, g.isk2);
    sqlite3_bind_int(st, 9, g.tevkifat ? -1 : 0);
    sqlite3_bind_int(st, 10, g.islemKodu);
    return st;
}

void hamKaydet(Ham& h, int faturaId) {
    for (int i = 0; i < kKalemler; ++i) {
        h.exec("BEGIN");
        h.calistir(hamSatirEkle(h, faturaId, i));
        hamKalem(h, static_cast<int>(sqlite3_last_insert_rowid(h.db())));
        h.exec("COMMIT");
    }
}

// The stored rule of the whole invoice, hand-written.
void hamFatura(Ham& h, int faturaId) {
    const std::string where = " WHERE SILINDI=0 AND FATURAID<>0 AND FATURAID=?1";
    h.exec("BEGIN");
    hamFiyat(h, where, faturaId);
    const auto kalemden = [](const std::string& c, const std::string& bos) {
        return "(SELECT IFNULL(K." + c + "," + bos + ") FROM " + kL + " AS K WHERE K.CARIHAREKETID=" + kE +
               ".BAGLI_HAREKETID)";
    };
    bagla(h,
          "UPDATE " + kE + " SET VERGIMATRAHI=" + kalemden("CALC_VERGIMATRAHI", "0") + ", MATRAHMIKTAR=" +
              kalemden("MIKTAR", "0") + ", MIKTARBIRIMKODU=" + kalemden("STOKBIRIMKODU", "''") +
              " WHERE BAGLI_FATURAID=?1 AND EXISTS (SELECT K.CARIHAREKETID FROM " + kL +
              " AS K WHERE K.CARIHAREKETID=" + kE + ".BAGLI_HAREKETID)",
          faturaId);
    hamVergiHesabi(h, "BAGLI_FATURAID=?1", faturaId);
    hamVergiToplami(h,
                    where + " AND CARIHAREKETID IN (SELECT E.BAGLI_HAREKETID FROM " + kE +
                        " AS E WHERE E.SILINDI=0 AND E.BAGLI_FATURAID=?1)",
                    "E.BAGLI_FATURAID=?1 AND E.BAGLI_HAREKETID=" + kL + ".CARIHAREKETID", faturaId);
    hamToplam(h, where, faturaId);
    h.exec("COMMIT");
}

// ---- the entry form -------------------------------------------------------------------------------

// The session of "admin" as the login leaves it, the modules the entry form reaches for and the
// form itself, made once.
class Ekran {
public:
    Ekran() {
        fnk_SetTurkishLocale();
        TfrmCreateAyarDB().btnCreateSystemACC();
        TfrmCreateAyarDB().btnCreateSabitTanimlarACC();
        oturumAc();
        m_fonk.make();
        m_log.make();
        m_ayarlar.make();
        FrmAyarlar->btnAyarYukle();
        m_doviz.make();
        m_yazdir.make();
        m_form.make();
        m_form->resize(1366, 768);
        m_form->show();
    }

    // The invoice opened again with no line, the new line waiting as the screen starts it.
    void ac(int faturaId) {
        tfFaturaBaslik f;
        f.ft_FaturaID = faturaId;
        m_form->fnk_FaturaDUZELT(f, faitDuzelt);
        QCoreApplication::processEvents();
        if (m_form->adoStokHareket->state() != platform::db::Query::State::Insert)
            std::abort();
    }

    // Line i typed into the waiting new line's cells, then "YENİ KALEM": the line is stored with its
    // money and the next one waits. The milliseconds from the post to the money in the grid.
    double yaz(int i) {
        platform::grid::DatasetModel* m = m_form->DBGCxStokHareket->model();
        const int r = m->insertRow();
        const Girdi g = girdi(i);
        hucre(m, r, "STOKADI", QStringLiteral("Kalem %1").arg(i + 1));
        hucre(m, r, "MIKTAR2", g.miktar);
        hucre(m, r, "BFIYAT2", g.fiyat);
        hucre(m, r, "KDVORAN", g.kdvOran);
        hucre(m, r, "ISKORAN1", g.isk1);
        olaylar();
        const auto t0 = benchcompare::Clock::now();
        m_form->btnYeniKalemClick();
        olaylar();
        const double sure = benchcompare::ms(t0);
        // The stored line is the last but one row now, with its money.
        const platform::db::Query& q = *m_form->adoStokHareket;
        if (q.recordCount() != i + 1 ||
            q.cell(i, q.fieldIndex(QStringLiteral("CALC_TOPFIYAT_KDVDAHIL"))).isNull())
            std::abort();
        return sure;
    }

private:
    // The events as the program's running loop takes them: the closed cell editors are deleted too,
    // where processEvents() alone, with no loop running, would keep every one of them in the grid.
    static void olaylar() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void hucre(platform::grid::DatasetModel* m, int r, const char* alan, const QVariant& v) {
        if (!m->setData(m->index(r, m->columnOfField(QString::fromLatin1(alan))), v, Qt::EditRole))
            std::abort();
    }

    void oturumAc() {
        UserInfo.isLogin = true;
        UserInfo.userName = QStringLiteral("admin");
        DBConnInfo.tabloAdi_SirketId = QStringLiteral("1");
        DBConnInfo.tabloAdi_DonemId = QStringLiteral("1");
        DBConnInfo.aktif_sirketid = 1;
        DBConnInfo.aktif_donemid = 1;
        ProgramInfo.paraBirimInfo.ParaBirimID = QStringLiteral("TRY");
        const std::optional<platform::db::RecordSet> user = FonkDB->fnk_ExecSQLf(
            QStringLiteral("SELECT KULLANICIID FROM qb_KULLANICI WHERE KULLANICIADI='admin'"));
        if (!user || user->isEmpty())
            std::abort();
        DBConnInfo.aktif_userid = user->value(0, QStringLiteral("KULLANICIID")).toInt();
        const auto ac = [](platform::db::Query* q, const QString& sql) {
            q->setSql(sql);
            if (!FonkDB->fnk_tblOPEN(q) || q->isEmpty())
                std::abort();
        };
        ac(frmData->AKtifUser, QStringLiteral("Select * From qb_KULLANICI Where KULLANICIID=") +
                                   QString::number(DBConnInfo.aktif_userid));
        ac(frmData->AktifSirket, QStringLiteral("Select * From qb_SIRKETKARTI AS tblMAIN Where SIRKETID=1"));
        ac(frmData->AktifDonemList,
           QStringLiteral("Select * From qb_SIRKETDONEM AS tblMAIN Where SILINDI=False "
                          "and BAGLISIRKETID=1 and DONEMID=1"));
        dizin::setSessionFolders(AktifDizin, SirketDonemTablePrefix);
        for (const QString& dir : dizin::sessionFolders(AktifDizin))
            platform::files::makePath(dir);
    }

    testenv::ScopedForm<TFonk> m_fonk{Fonk};
    testenv::ScopedForm<TfrmSystemLOG> m_log{frmSystemLOG};
    testenv::ScopedForm<TFrmAyarlar> m_ayarlar{FrmAyarlar};
    testenv::ScopedForm<TfrmDovizBirimList> m_doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> m_yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmFaturaGiris> m_form{frmFaturaGiris};
};

// The same lines as the form stores them, each with its money read back for the screen, one
// transaction a line: the inputs the form writes (its defaults and the typed cells, the second unit
// being the base unit), the stored rule, the read.
void hamGiris(Ham& h, int faturaId) {
    std::string sutunlar;
    for (const char* c : TfonkKontrol::yazilanSutunlar()) {
        if (!sutunlar.empty())
            sutunlar += ',';
        sutunlar += c;
    }
    std::vector<QVariant> para;
    for (int i = 0; i < kKalemler; ++i) {
        const Girdi g = girdi(i);
        h.exec("BEGIN");
        sqlite3_stmt* st = h.st(
            "INSERT INTO qb_1_1_CARIHAREKET (HAREKETTURKODU, FATURAID, CARIID, UNVAN, EVRAKNO, ISLEMKODU, "
            "PARABIRIMID, STOKADI, STOKBIRIM, STOKBIRIMKODU, STOKBIRIM2, STOKBIRIMKODU2, "
            "STOKBIRIM2_KATSAYIISLEMKODU, STOKBIRIM2_KATSAYI, MIKTAR, MIKTAR2, BFIYAT, BFIYAT2, KDVDAHIL, "
            "KDVORAN, ISKORAN1, TEVKIFATKULLAN, SILINDI) VALUES (3, ?1, ?2, 'ALICI A.Ş.', 'SF2031000000002', "
            "0, 'TRY', ?4, 'ADET', 'C62', 'ADET', 'C62', 'X', 1, ?5, ?5, ?6, ?6, -1, ?7, ?8, 0, 0)");
        const QByteArray ad = QStringLiteral("Kalem %1").arg(i + 1).toUtf8();
        sqlite3_bind_int(st, 1, faturaId);
        sqlite3_bind_int(st, 2, 1);
        sqlite3_bind_text(st, 4, ad.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 5, g.miktar);
        sqlite3_bind_double(st, 6, g.fiyat);
        sqlite3_bind_double(st, 7, g.kdvOran);
        sqlite3_bind_double(st, 8, g.isk1);
        h.calistir(st);
        const int id = static_cast<int>(sqlite3_last_insert_rowid(h.db()));
        hamKalem(h, id);
        sqlite3_stmt* oku = h.st("SELECT " + sutunlar + " FROM " + kL + " WHERE CARIHAREKETID=?1");
        sqlite3_bind_int(oku, 1, id);
        if (sqlite3_step(oku) != SQLITE_ROW)
            std::abort();
        benchcompare::readRow(oku, para);
        sqlite3_reset(oku);
        h.exec("COMMIT");
    }
}

// ---- the data between runs ------------------------------------------------------------------------

void satirlariSil(int faturaId) {
    platform::db::Connection& c = *frmData->Bagla_AdoMainConnect;
    const Params p{{QStringLiteral("F"), faturaId}};
    c.execute(QStringLiteral("DELETE FROM qb_1_1_STKHAR_EKVERGI WHERE BAGLI_FATURAID = :F"), p);
    c.execute(QStringLiteral("DELETE FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F"), p);
}

// An additional tax of each kind on every tenth line of the invoice.
void vergilerEkle(int faturaId) {
    platform::db::Connection& c = *frmData->Bagla_AdoMainConnect;
    const platform::db::RecordSet rows = c.executeQuery(
        QStringLiteral("SELECT CARIHAREKETID FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F ORDER BY "
                       "CARIHAREKETID"),
        Params{{QStringLiteral("F"), faturaId}});
    c.beginTransaction();
    for (int i = 0; i < rows.rowCount(); i += 10) {
        const int kalem = rows.value(i, QStringLiteral("CARIHAREKETID")).toInt();
        for (const char* kriter : {"oran", "miktar", "tutar"})
            c.execute(
                QStringLiteral("INSERT INTO qb_1_1_STKHAR_EKVERGI (BAGLI_FATURAID, BAGLI_HAREKETID, "
                               "HAREKETTURKODU, HESAPLAMAKRITERI, VERGIORAN1, MATRAHBIRIMTUTAR, "
                               "VERGITUTARI, MATRAHAEKLE, SILINDI) VALUES (:F, :K, 3, :KR, 10, 2, 7, :E, 0)"),
                Params{{QStringLiteral("F"), faturaId},
                       {QStringLiteral("K"), kalem},
                       {QStringLiteral("KR"), QString::fromLatin1(kriter)},
                       {QStringLiteral("E"), i % 20 == 0}});
    }
    c.commit();
}

// What both sides must agree on: the money of every line, and its count.
std::pair<int, double> toplam(int faturaId) {
    const platform::db::RecordSet r = frmData->Bagla_AdoMainConnect->executeQuery(
        QStringLiteral(
            "SELECT COUNT(*) AS N, SUM(CALC_TOPFIYAT_KDVDAHIL + CALC_TOPKDVTUTAR + CALC_ARATOPLAM + "
            "CALC_EKVERGITOPTUTAR + CALC_TOPISKONTOTUTAR + BORC + ALACAK) AS T FROM qb_1_1_CARIHAREKET WHERE "
            "FATURAID = :F AND SILINDI = False"),
        Params{{QStringLiteral("F"), faturaId}});
    return {r.value(0, QStringLiteral("N")).toInt(), r.value(0, QStringLiteral("T")).toDouble()};
}

bool ayni(std::pair<int, double> a, std::pair<int, double> b) {
    return a.first == kKalemler && a.first == b.first &&
           std::abs(a.second - b.second) <= 1e-9 * std::abs(b.second);
}

// The stored columns back to nothing, so a recompute has everything to write.
void hesaplariSil(int faturaId) {
    frmData->Bagla_AdoMainConnect->execute(
        QStringLiteral(
            "UPDATE qb_1_1_CARIHAREKET SET CALC_TOPFIYAT_KDVDAHIL = Null, CALC_TOPKDVTUTAR = Null, "
            "CALC_ARATOPLAM = Null, CALC_EKVERGITOPTUTAR = Null, BORC = Null, ALACAK = Null WHERE "
            "FATURAID = :F"),
        Params{{QStringLiteral("F"), faturaId}});
}

constexpr double kOranHedefi = 1.5;

// Each iteration runs both sides from the same starting rows and checks they left the same totals;
// `faturalar` are the invoices the program and the hand-written side store into.
void karsilastir(benchmark::State& state, std::pair<int, int> faturalar, const std::function<void()>& hazirla,
                 const std::function<void()>& programla, const std::function<void()>& elle, double hedefMs) {
    std::pair<int, double> a, b;
    const benchcompare::Medians m =
        benchcompare::alternate(state, "the program and the hand-written statements disagree", programla,
                                elle, [&] { return ayni(a, b); },
                                {hazirla, [&](bool program) {
                                     (program ? a : b) = toplam(program ? faturalar.first : faturalar.second);
                                 }});
    const double ratio = benchcompare::ratioCounters(state, m);
    benchcompare::cpuCounters(state, m);
    state.counters["ratio_goal"] = kOranHedefi;
    if (hedefMs > 0)
        state.counters["goal_ms"] = hedefMs;
    state.counters["within_goal"] = ratio <= kOranHedefi && (hedefMs <= 0 || m.program < hedefMs) ? 1 : 0;
}

void BM_FaturaGirisFormu200(benchmark::State& state) {
    Oturum o;
    Ekran ekran;
    Ham ham(AktifDizin.dir_veri + DBConnInfo.dbFileName);
    std::vector<double> sonPost;
    std::pair<int, double> a, b;
    const benchcompare::Medians m = benchcompare::alternate(
        state, "the entry form and the hand-written statements disagree",
        [&] {
            double son = 0;
            for (int i = 0; i < kKalemler; ++i)
                son = ekran.yaz(i);
            sonPost.push_back(son);
        },
        [&] { hamGiris(ham, o.hamFaturaId); }, [&] { return ayni(a, b); },
        {[&] {
             satirlariSil(o.faturaId);
             satirlariSil(o.hamFaturaId);
             ekran.ac(o.faturaId);
         },
         [&](bool program) { (program ? a : b) = toplam(program ? o.faturaId : o.hamFaturaId); }});
    const double ratio = benchcompare::ratioCounters(state, m);
    benchcompare::cpuCounters(state, m);
    state.counters["cpu_per_line_ms"] = m.programCpu / kKalemler;
    const double para = benchcompare::median(sonPost);
    state.counters["ratio_goal"] = kOranHedefi;
    state.counters["para_ms"] = para;
    state.counters["goal_ms"] = 20;
    state.counters["within_goal"] = ratio <= kOranHedefi && para < 20 ? 1 : 0;
}

void BM_FaturaKaydet200(benchmark::State& state) {
    Oturum o;
    Ham ham(AktifDizin.dir_veri + DBConnInfo.dbFileName);
    karsilastir(
        state, {o.faturaId, o.hamFaturaId},
        [&] {
            satirlariSil(o.faturaId);
            satirlariSil(o.hamFaturaId);
        },
        [&] { programKaydet(o.faturaId); }, [&] { hamKaydet(ham, o.hamFaturaId); }, 0);
}

void BM_FaturaYenidenHesap200(benchmark::State& state) {
    Oturum o;
    programKaydet(o.faturaId);
    vergilerEkle(o.faturaId);
    Ham ham(AktifDizin.dir_veri + DBConnInfo.dbFileName);
    karsilastir(
        state, {o.faturaId, o.faturaId}, [&] { hesaplariSil(o.faturaId); },
        [&] {
            if (fonkKontrol->fnk_StokHarGuncelle_FTR(o.faturaId) != 1)
                std::abort();
        },
        [&] { hamFatura(ham, o.faturaId); }, 100);
}

BENCHMARK(BM_FaturaGirisFormu200)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FaturaKaydet200)->Unit(benchmark::kMillisecond)->Iterations(11);
BENCHMARK(BM_FaturaYenidenHesap200)->Unit(benchmark::kMillisecond)->Iterations(31);

} // namespace

int main(int argc, char** argv) {
    return benchmain::runWithWidgets(argc, argv);
}
