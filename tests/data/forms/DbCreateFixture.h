#pragma once
// The database tests' program folder: a small schema, the globals of a program started on a folder,
// the dialog driven through its pages as a user would, and what a finished folder holds.

#include "data/FonkDB.h"
#include "data/common/KurulumAyar.h"
#include "data/common/SifreHash.h"
#include "data/common/zvk_dizin.h"
#include "data/forms/frmDbCreate.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ini/IniFile.h"
#include "resources/tools/SchemaSource.h"
#include "tests/support/ProgramStart.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace dbcreatetest {

using platform::db::Connection;
using platform::db::DbError;
using Record = platform::dialogs::ScriptedDialogs::Record;

inline const QString kAdminPassword = QStringLiteral("Yonetici-1");

// The tables the seeds need, one company-period table, and the edge-case column types.
inline const QString kSmallSchema = QStringLiteral(R"(
T main SIRKETKARTI
C SIRKETID ID
C SIRKETADI NVARCHAR(225)
C ADRES1 VARCHAR(225)
C SEHIR1 VARCHAR(50)
C ILCE1 VARCHAR(50)
C VERGIDAIRESI VARCHAR(50)
C VERGINO VARCHAR(50)
C PARABIRIMID VARCHAR(10)
C SILINDI BIT 0
T main SIRKETDONEM
C DONEMID ID
C BAGLISIRKETID INT
C DONEMKODU VARCHAR(50)
C SILINDI BIT 0
T main KULLANICI
C KULLANICIID ID
C ADISOYADI VARCHAR(100)
C KULLANICIADI VARCHAR(150)
C SIFRE VARCHAR(225)
C ADMIN BIT 0
C AKTIF BIT 1
C SILINDI BIT 0
T period CARIHAREKET
C CARIHAREKETID ID
C ACIKLAMA VarChar(500)
C NOTLAR nvarchar(max)
C PARABIRIMID VARCHAR(20) 'TRY'
C BORC FLOAT 0
)");

// The globals of a program started on `folder` (the kill test's child shares it).
inline void useFolder(const QString& folder) {
    testenv::startProgramIn(folder);
    QDir().mkpath(AktifDizin.dir_iniFile);
    testenv::useMainAccessFile();
}

class DbCreate : public ::testing::Test {
protected:
    void SetUp() override {
        useFolder(m_prog.path());
        testenv::setKurulum(kurulum::IlkYoneticiSifresi, kAdminPassword);

        m_data.make();
        m_fonk.make(frmData->Bagla_AdoMainConnect);
        platform::clock::setNow([] { return QDateTime(QDate(2031, 5, 6), QTime(10, 0)); });
    }
    void TearDown() override {
        platform::clock::reset();
        m_fonk.reset();
        m_data.reset();
        testenv::endProgram();
    }

    QString schemaPath() const { return AktifDizin.dir_Root + QStringLiteral("db-quilba-opt.fdata"); }
    QString mainPath() const { return AktifDizin.dir_veri + DBConnInfo.dbFileName; }
    void writeSchema(const schemasource::Source& source) {
        QFile::remove(schemaPath());
        schemasource::writeSchemaFile(schemaPath(), source);
    }
    void writeSchema(const QString& text) { writeSchema(schemasource::parse(text)); }
    void setMarker() {
        QFile(AktifDizin.dir_Root + QStringLiteral("_update.file")).open(QIODevice::WriteOnly);
    }

    std::unique_ptr<TfrmDbCreate> newForm() {
        auto form = std::make_unique<TfrmDbCreate>();
        form->edtTableOnEki->setText(DBConnInfo.tabloAdi_Main);
        return form;
    }

    // The first start: the company page, filled by `fill`, then "ŞİRKET OLUŞTUR".
    int createCompany(TfrmDbCreate& form, const std::function<void(TfrmDbCreate&)>& fill = {}) {
        m_dialogs.onModal = [&](QDialog* d) {
            if (d != &form) { // the database-error dialog of a failing seed query
                ++m_otherModals;
                return int(platform::dialogs::mrOk);
            }
            EXPECT_EQ(form.pcMain->currentWidget(), form.tabSirketOlustur);
            if (fill)
                fill(form);
            form.btnSirketOlusturClick();
            return form.result();
        };
        return form.fnk_Show();
    }

    // A marked start: the check page, then the timer's press of "VERİ KONTROLÜ".
    int markedStart(TfrmDbCreate& form) {
        setMarker();
        m_dialogs.onModal = [&](QDialog*) {
            EXPECT_EQ(form.pcMain->currentWidget(), form.tabVeriKontrol);
            EXPECT_TRUE(form.tmrCreateAll->isActive());
            EXPECT_EQ(form.tmrCreateAll->interval(), 1000);
            form.tmrCreateAllTimer();
            return form.result();
        };
        return form.fnk_Show();
    }

    std::unique_ptr<Connection> mainConnection() {
        auto conn = std::make_unique<Connection>();
        conn->setConnectionString(frmData->fnk_ConnString(QString(), DBConnInfo));
        conn->open();
        return conn;
    }

    // Every table's columns, for comparing a database before and after a check.
    QMap<QString, QStringList> schemaOf(Connection& conn) {
        QMap<QString, QStringList> out;
        for (const QString& table : conn.tableNames())
            out.insert(table, conn.columnNames(table));
        return out;
    }

    QList<Record> recordsOf(Record::Kind kind) const {
        QList<Record> out;
        for (const auto& r : m_dialogs.records)
            if (r.kind == kind)
                out << r;
        return out;
    }

    // A later start of the program: the dialog when the check is needed, on the page it picks.
    void nextStart() {
        auto form = newForm();
        m_dialogs.onModal = [&](QDialog* d) {
            if (d != form.get())
                return int(platform::dialogs::mrOk);
            if (form->pcMain->currentWidget() == form->tabSirketOlustur)
                form->btnSirketOlusturClick();
            else
                form->tmrCreateAllTimer();
            return form->result();
        };
        form->fnk_Show();
    }

    int rowsOf(Connection& conn, const char* table) {
        return static_cast<int>(
            conn.executeQuery(QStringLiteral("Select * From ") + QLatin1String(table)).rows.size());
    }

    // What every start must leave: the whole schema (`tables` of them, with the period's), one
    // company, one period, one administrator, and no pending file beside the main file.
    void expectComplete(int tables = 4) {
        ASSERT_TRUE(QFile::exists(mainPath()));
        EXPECT_FALSE(TfrmDbCreate::kontrolGerekli());
        auto conn = mainConnection();
        EXPECT_EQ(conn->tableNames().size(), tables);
        EXPECT_EQ(rowsOf(*conn, "QB_SIRKETKARTI"), 1);
        EXPECT_EQ(rowsOf(*conn, "QB_SIRKETDONEM"), 1);
        EXPECT_EQ(rowsOf(*conn, "QB_KULLANICI"), 1);
        EXPECT_EQ(QDir(AktifDizin.dir_veri).entryList({QStringLiteral("*.yeni*")}, QDir::Files),
                  QStringList());
    }

    testenv::ProgramFolder m_prog;
    platform::dialogs::ScriptedDialogs m_dialogs;
    int m_otherModals = 0;
    testenv::ScopedForm<TfrmData> m_data{frmData};
    testenv::ScopedForm<TFonkDB> m_fonk{FonkDB};
};

} // namespace dbcreatetest
