#pragma once
// The program folder of the account tests: the main database made once per test binary through the
// real creation path (the schema file from the schema source, the database check of VeriKurulum,
// company 1 and period 1, so the tables are "qb_1_1_..."), copied into a fresh program folder for
// every test; the event-log file; the session as the login leaves it for "admin" (globals, frmData
// with its main connection and AKtifUser / AktifSirket / AktifDonemList open, FonkDB); scripted
// dialogs; and small helpers that insert cards, cash/bank accounts and movements through the real
// Connection. No form: the screens' tests add theirs (tests/accounts/forms/FormsFixture.h).
//
// Everyone may append helpers at the end of the class.

#include "data/FonkDB.h"
#include "data/VeriKurulum.h"
#include "data/common/KurulumAyar.h"
#include "data/common/zvk_dizin.h"
#include "data/frmCreateAyarDB.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetRewriter.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/RecordSet.h"
#include "platform/files/FileMode.h"
#include "platform/locale/Locale.h"
#include "resources/tools/SchemaSource.h"
#include "shell/AyarStore.h"
#include "shell/EntryPoints.h"
#include "shell/StartupRecords.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace accountstest {

using platform::db::Connection;
using platform::db::Params;
using platform::db::Query;
using platform::db::RecordSet;

// The fixed "now" of every test (the period is its year); a test may move the clock.
inline const QDateTime kSimdi(QDate(2031, 5, 6), QTime(10, 0));
inline const QString kPrefix = QStringLiteral("qb_1_1_");
inline const QString kDataFile = QStringLiteral("Pendra4_Data.fdb");
inline const QString kSystemFile = QStringLiteral("zvk-system.fdata");
// The administrator's password of the test database (the installation setting of a new one).
inline const QString kAdminSifre = QStringLiteral("Yonetici-1");

// The folder record, the installation folder and the main connection record of a program that
// starts on `folder`, as the start-up fills them.
inline void programKlasoru(const QString& folder) {
    testenv::startProgramIn(folder);
    shell::fillProgramInfo();
    QDir().mkpath(AktifDizin.dir_iniFile);
    testenv::useMainAccessFile();
    MainTablePrefix = QStringLiteral("qb_");
}

// The database made once per binary: the main file and the event-log file in a folder of their own.
class Sablon {
public:
    static const Sablon& get() {
        static const Sablon s;
        return s;
    }
    QString veriDosyasi() const { return m_dir.file(QStringLiteral("Veri/")) + kDataFile; }
    QString logDosyasi() const { return m_dir.file(QStringLiteral("app-data/")) + kSystemFile; }
    QString hata;

private:
    Sablon() {
        if (!m_dir.isValid()) {
            hata = QStringLiteral("no temporary folder: ") + m_dir.errorString();
            return;
        }
        const QString folder = m_dir.path();
        platform::clock::setNow([] { return kSimdi; });
        programKlasoru(folder);
        try {
            schemasource::writeSchemaFile(
                folder + QStringLiteral("db-quilba-opt.fdata"),
                schemasource::parseFile(testenv::sourceDir() +
                                        QStringLiteral("/resources/db-quilba-opt.txt")));
            testenv::ScopedForm<TfrmData> data{frmData};
            data.make();
            testenv::ScopedForm<TFonkDB> fonk{FonkDB};
            fonk.make(data->Bagla_AdoMainConnect);
            Connection work;
            Connection schema;
            verikurulum::VeriKurulum kurulum(work, schema);
            kurulum.yoneticiSifresi = [] { return kAdminSifre; };
            verikurulum::SirketBilgileri sirket;
            sirket.sirketAdi = QStringLiteral("DENEME TİCARET LTD");
            sirket.sehir = QStringLiteral("İSTANBUL");
            sirket.paraBirimId = QStringLiteral("TRY");
            if (!kurulum.veriKontrol(sirket, QStringLiteral("qb_")))
                hata = QStringLiteral("the database check stopped");
            work.close();
            schema.close();
            TfrmCreateAyarDB().btnCreateSystemACC();
        } catch (const std::exception& e) {
            const auto* db = dynamic_cast<const platform::Error*>(&e);
            hata = db ? db->message() : QString::fromUtf8(e.what());
        }
        platform::clock::reset();
        testenv::endProgram();
    }
    testenv::ProgramFolder m_dir{testenv::Storage::Memory};
};

class AccountsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const Sablon& sablon = Sablon::get();
        ASSERT_TRUE(sablon.hata.isEmpty()) << sablon.hata.toStdString();
        shell::resetEntryPoints();
        platform::locale::resetFormatSettings();
        programKlasoru(prog.path());
        ASSERT_TRUE(QFile::copy(sablon.veriDosyasi(), AktifDizin.dir_veri + kDataFile));
        ASSERT_TRUE(QFile::copy(sablon.logDosyasi(), AktifDizin.dir_appdata + kSystemFile));
        for (const QString& f : {AktifDizin.dir_veri + kDataFile, AktifDizin.dir_appdata + kSystemFile})
            QFile(f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        platform::clock::setNow([] { return kSimdi; });

        m_data.make();
        frmData->fnk_bagladbADO(frmData->Bagla_AdoMainConnect, QString(), DBConnInfo, true);
        m_fonk.make(frmData->Bagla_AdoMainConnect);
        shell::resetAyarStore();
        oturumAc();
    }

    void TearDown() override {
        shell::resetAyarStore();
        m_fonk.reset();
        m_data.reset();
        shell::resetEntryPoints();
        platform::clock::reset();
        platform::locale::resetFormatSettings();
        testenv::endProgram();
    }

    // The session of "admin" in company 1, period 1, as the login starts it.
    void oturumAc() {
        UserInfo.isLogin = true;
        UserInfo.userName = QStringLiteral("admin");
        const RecordSet user =
            sql(QStringLiteral("SELECT KULLANICIID FROM qb_KULLANICI WHERE KULLANICIADI='admin'"));
        ASSERT_EQ(user.rows.size(), 1);
        adminId = user.value(0, QStringLiteral("KULLANICIID")).toInt();
        DBConnInfo.tabloAdi_SirketId = QStringLiteral("1");
        DBConnInfo.tabloAdi_DonemId = QStringLiteral("1");
        DBConnInfo.aktif_sirketid = 1;
        DBConnInfo.aktif_donemid = 1;
        DBConnInfo.aktif_userid = adminId;
        ProgramInfo.paraBirimInfo.ParaBirimID = QStringLiteral("TRY");
        ProgramInfo.paraBirimInfo.HaneAdi = QStringLiteral("TL");
        ProgramInfo.paraBirimInfo.HaneOndalikAdi = QStringLiteral("KRŞ");
        openSession(frmData->AKtifUser, QStringLiteral("Select * From qb_KULLANICI Where KULLANICIID=") +
                                            QString::number(adminId));
        openSession(frmData->AktifSirket,
                    QStringLiteral("Select * From qb_SIRKETKARTI AS tblMAIN Where SIRKETID=1"));
        openSession(frmData->AktifDonemList,
                    QStringLiteral("Select * From qb_SIRKETDONEM AS tblMAIN Where SILINDI=False and "
                                   "BAGLISIRKETID=1 and DONEMID=1"));
        DBConnInfo.tabloAdi_SirketDonem = kPrefix;
        SirketDonemTablePrefix = kPrefix;
        // The session folders (pictures, files, temporary files) under the prefix, as the login
        // lays them out and makes them.
        dizin::setSessionFolders(AktifDizin, kPrefix);
        for (const QString& dir : dizin::sessionFolders(AktifDizin))
            ASSERT_TRUE(platform::files::makePath(dir)) << dir.toStdString();
    }

    void openSession(Query* query, const QString& text) {
        query->setSql(text);
        ASSERT_TRUE(FonkDB->fnk_tblOPEN(query)) << text.toStdString();
        ASSERT_FALSE(query->isEmpty()) << text.toStdString();
    }

    Connection& conn() const { return *frmData->Bagla_AdoMainConnect; }

    // A statement in the neutral dialect on the main connection (translated as the services do).
    RecordSet sql(const QString& text, const Params& params = {}) const {
        return conn().executeQuery(TFonkDB::fnk_SQL_Suz(text), params);
    }
    int exec(const QString& text, const Params& params = {}) const {
        return conn().execute(TFonkDB::fnk_SQL_Suz(text), params);
    }

    // Inserts a row of the company-period table and returns its identity key.
    int insert(const QString& table, const Params& values) const {
        QStringList columns;
        QStringList names;
        for (const auto& [name, value] : values.items()) {
            columns << name;
            names << QLatin1Char(':') + name;
        }
        conn().execute(QStringLiteral("INSERT INTO ") + kPrefix + table + QStringLiteral(" (") +
                           columns.join(QLatin1Char(',')) + QStringLiteral(") VALUES (") +
                           names.join(QLatin1Char(',')) + QStringLiteral(")"),
                       values);
        return conn().lastInsertId().toInt();
    }

    // A current-account card; more columns through `extra`.
    int addCari(const QString& unvan, const QString& kod = {},
                const QString& paraBirimi = QStringLiteral("TRY"), Params extra = {}) const {
        extra.set(QStringLiteral("UNVAN"), unvan);
        extra.set(QStringLiteral("CHKODUTXT"), kod);
        extra.set(QStringLiteral("PARABIRIMID"), paraBirimi);
        return insert(QStringLiteral("CHKART"), extra);
    }

    // A cash box (1), bank account (2) or card (POS) account (3).
    int addKasaBanka(const QString& adi, int turu = 1, const QString& paraBirimi = QStringLiteral("TRY"),
                     Params extra = {}) const {
        extra.set(QStringLiteral("KASABANKAADI"), adi);
        extra.set(QStringLiteral("KASABANKATURU"), turu);
        extra.set(QStringLiteral("PARABIRIMID"), paraBirimi);
        return insert(QStringLiteral("KASABANKATANIM"), extra);
    }

    // One movement row as stored (no rule applied: the test states BORC and ALACAK itself).
    struct Hareket {
        int cariId = 0;
        double borc = 0.0;
        double alacak = 0.0;
        QString paraBirimi = QStringLiteral("TRY");
        QDateTime tarih = QDateTime(kSimdi.date(), QTime(0, 0));
        int hareketTuru = 0;
        int odemeKodu = 0;
        int kasaBankaId = 0;
        bool silindi = false;
        QString unvan = QString(); // null: none written
        Params extra = Params();   // further columns
    };
    int addHareket(const Hareket& h) const {
        Params p = h.extra;
        p.set(QStringLiteral("CARIID"), h.cariId);
        p.set(QStringLiteral("BORC"), h.borc);
        p.set(QStringLiteral("ALACAK"), h.alacak);
        p.set(QStringLiteral("TUTAR"), h.borc + h.alacak);
        p.set(QStringLiteral("ISLEMKODU"), h.alacak != 0.0 ? 1 : 0);
        p.set(QStringLiteral("PARABIRIMID"), h.paraBirimi);
        p.set(QStringLiteral("TARIH"), h.tarih);
        p.set(QStringLiteral("SAAT"), h.tarih);
        p.set(QStringLiteral("HAREKETTURKODU"), h.hareketTuru);
        p.set(QStringLiteral("ODEMEKODU"), h.odemeKodu);
        p.set(QStringLiteral("KASABANKAID"), h.kasaBankaId);
        p.set(QStringLiteral("SILINDI"), h.silindi);
        if (!h.unvan.isNull())
            p.set(QStringLiteral("UNVAN"), h.unvan);
        return insert(QStringLiteral("CARIHAREKET"), p);
    }

    // One row of a company-period table by its key column.
    RecordSet row(const QString& table, const QString& keyColumn, int id) const {
        return conn().executeQuery(QStringLiteral("SELECT * FROM ") + kPrefix + table +
                                       QStringLiteral(" WHERE ") + keyColumn + QStringLiteral("=:ID"),
                                   Params{{QStringLiteral("ID"), id}});
    }

    // The rows of the event-log file, oldest first.
    RecordSet logRows() const {
        Connection log;
        log.setConnectionString(frmData->fnk_connStrSystemDb());
        log.open();
        return log.executeQuery(QStringLiteral("select * from system_log order by LOGID"));
    }

    testenv::ProgramFolder prog{testenv::Storage::Memory};
    platform::dialogs::ScriptedDialogs dialogs;
    int adminId = 0;
    testenv::ScopedForm<TfrmData> m_data{frmData};
    testenv::ScopedForm<TFonkDB> m_fonk{FonkDB};

    // ---- additions of other units below --------------------------------------------------------

    // The width the schema source declares for a text column (0: none), read from the source
    // itself so a test compares against what the tables were built from.
    static int schemaWidth(const QString& table, const QString& column) {
        static const schemasource::Source source =
            schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt"));
        for (const schemasource::Table& t : source.tables)
            if (t.name.compare(table, Qt::CaseInsensitive) == 0)
                for (const schemasource::Column& c : t.columns)
                    if (c.name.compare(column, Qt::CaseInsensitive) == 0)
                        return platform::db::jet::declaredWidth(c.type);
        ADD_FAILURE() << "no column " << table.toStdString() << "." << column.toStdString();
        return 0;
    }
};

} // namespace accountstest
