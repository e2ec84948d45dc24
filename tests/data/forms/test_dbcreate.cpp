// The database dialog: a new program folder gets the whole schema with the first company, period
// and administrator; a marked start adds only what is missing; bad input creates nothing.

#include "tests/data/forms/DbCreateFixture.h"

#include <QPlainTextEdit>

#include <sqlite3.h>

namespace {

using namespace dbcreatetest;

// Declared column types as the file keeps them.
QHash<QString, QString> declaredTypes(const QString& path, const QString& table) {
    // Maps each column name to its declared type, both upper-cased, read straight from the SQLite
    // file rather than through the program's connection, so the test sees the type text the file
    // itself keeps. An empty map comes back when the file cannot be opened or the statement cannot
    // be prepared.
    QHash<QString, QString> types;
    sqlite3* db = nullptr;
    // The file is opened read-only, so this probe can neither create the file nor change it.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = "PRAGMA table_info(" + table.toUtf8() + ")";
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW)
                types.insert(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))).toUpper(),
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2))).toUpper());
            sqlite3_finalize(stmt);
        }
    }
    // This runs on both paths because sqlite3_open_v2 can return a handle even when opening fails,
    // and closing a null handle does nothing.
    sqlite3_close(db);
    return types;
}

// Builds the column list expected for a table made from the schema: FRMID first, then each schema
// column through verikurulum::asciiUpper in schema order. For example, columns "id" and "adi" give
// FRMID, ID, ADI.
QStringList upperAll(const QList<schemasource::Column>& columns) {
    QStringList out{QStringLiteral("FRMID")};
    for (const auto& c : columns)
        out << verikurulum::asciiUpper(c.name);
    return out;
}

// Runs a full creation from the real schema. It then checks every table with its columns, the
// three first records, the log, the ini settings, and that the following start finds nothing to
// do.
TEST_F(DbCreate, AnEmptyFolderGetsTheWholeSchemaTheFirstCompanyPeriodAndAdministrator) {
    const auto source =
        schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt"));
    // The schema file is written before createCompany runs; without it creation fails with the
    // error tested further down.
    writeSchema(source);
    auto form = newForm();
    const int result = createCompany(*form, [](TfrmDbCreate& f) {
        f.edtSirketAdi->setText(QStringLiteral("Deniz Ticaret Ltd"));
        f.edtSehir->setText(QStringLiteral("İzmir"));
        f.cb_efatura_modulkullan->setChecked(true);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    ASSERT_TRUE(QFile::exists(mainPath()));

    auto conn = mainConnection();
    const QStringList tables = conn->tableNames();
    for (const auto& t : source.tables) {
        // Tables flagged main keep the plain QB_ prefix. Every other table belongs to a company
        // and period, and the first company's first period gives QB_1_1_, so CARIHAREKET becomes
        // QB_1_1_CARIHAREKET.
        const QString name = (t.main ? QStringLiteral("QB_") : QStringLiteral("QB_1_1_")) + t.name.toUpper();
        ASSERT_TRUE(tables.contains(name)) << name.toStdString();
        EXPECT_EQ(conn->columnNames(name), upperAll(t.columns)) << name.toStdString();
    }
    // Every schema table was found above, so an equal count means creation added no table beyond
    // the schema.
    EXPECT_EQ(tables.size(), source.tables.size());

    const auto sirket = conn->executeQuery(QStringLiteral("Select * From QB_SIRKETKARTI"));
    ASSERT_EQ(sirket.rows.size(), 1);
    EXPECT_EQ(sirket.value(0, QStringLiteral("SIRKETADI")).toString(), QStringLiteral("Deniz Ticaret Ltd"));
    EXPECT_EQ(sirket.value(0, QStringLiteral("SEHIR1")).toString(), QStringLiteral("İzmir"));
    // The form never set VERGINO or PARABIRIMID, so these are the values creation fills in by
    // itself.
    EXPECT_EQ(sirket.value(0, QStringLiteral("VERGINO")).toString(), QStringLiteral("1111111111"));
    EXPECT_EQ(sirket.value(0, QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("TRY"));
    // SILINDI is the deletion flag, and a freshly created company must be live.
    EXPECT_FALSE(sirket.value(0, QStringLiteral("SILINDI")).toBool());

    // Only live periods are counted, so a deleted period row would not satisfy this check.
    const auto donem = conn->executeQuery(QStringLiteral("Select * From QB_SIRKETDONEM Where SILINDI=False"));
    ASSERT_EQ(donem.rows.size(), 1);
    EXPECT_EQ(donem.value(0, QStringLiteral("DONEMKODU")).toString(), QStringLiteral("2031"));
    // The period points to its company through BAGLISIRKETID, which must equal the company's
    // SIRKETID.
    EXPECT_EQ(donem.value(0, QStringLiteral("BAGLISIRKETID")).toInt(),
              sirket.value(0, QStringLiteral("SIRKETID")).toInt());

    const auto admin =
        conn->executeQuery(QStringLiteral("Select * From QB_KULLANICI Where AKTIF=True and ADMIN=True"));
    ASSERT_EQ(admin.rows.size(), 1);
    EXPECT_EQ(admin.value(0, QStringLiteral("KULLANICIADI")).toString(), QStringLiteral("admin"));
    EXPECT_EQ(admin.value(0, QStringLiteral("ADISOYADI")).toString(), QStringLiteral("Yönetici Hesap"));
    const QString stored = admin.value(0, QStringLiteral("SIFRE")).toString();
    // The stored value must have the hash form and must verify against the fixture's
    // kAdminPassword; a plain-text password would fail the first check.
    EXPECT_TRUE(sifrehash::isPasswordHash(stored));
    EXPECT_TRUE(sifrehash::verifyPassword(kAdminPassword, stored));

    const QStringList lines = form->logLines();
    // The first log line names the connection type, which is Access in the fixture's local-file
    // mode.
    EXPECT_EQ(lines.first(), QStringLiteral("Bağlantı Türü : Access"));
    EXPECT_TRUE(lines.contains(QStringLiteral("QB_KULLANICI : Tablo Kontrol Edildi")));
    EXPECT_TRUE(lines.contains(QStringLiteral("QB_1_1_CARIHAREKET : Tablo Kontrol Edildi")));
    // indexOf returns -1 when the line is missing, and ASSERT_GT(at, 0) rejects that. The assert
    // also guarantees that lines[at - 1] exists.
    const int at = static_cast<int>(lines.indexOf(QStringLiteral("Şirket Oluşturuldu ")));
    ASSERT_GT(at, 0);
    EXPECT_EQ(lines[at - 1], QStringLiteral("----- "));
    EXPECT_EQ(lines[at + 1], QStringLiteral("------ "));
    EXPECT_TRUE(lines.contains(QStringLiteral("2031Dönem Oluşturuldu ")));
    // The administrator password must not appear anywhere in the joined log text.
    EXPECT_FALSE(lines.join(QLatin1Char('\n')).contains(kAdminPassword));
    EXPECT_TRUE(m_dialogs.messages().contains(QStringLiteral("İŞLEM TAMAMLANDI")));

    // The option ticked in the form is written under GenelAyarlar in the main ini file.
    platform::ini::IniFile ini(AktifDizin.dir_iniFileMain);
    EXPECT_TRUE(
        ini.readBool(QStringLiteral("GenelAyarlar"), QStringLiteral("cb_efatura_modulkullan"), false));
    // The option that was left unticked is written out explicitly. Together with the readBool
    // default of true below, this proves the stored value is false rather than absent.
    EXPECT_TRUE(ini.valueExists(QStringLiteral("GenelAyarlar"), QStringLiteral("cb_yabanciparabirimkullan")));
    EXPECT_FALSE(
        ini.readBool(QStringLiteral("GenelAyarlar"), QStringLiteral("cb_yabanciparabirimkullan"), true));

    // The next start without the marker has nothing to do.
    auto again = newForm();
    // Once creation has finished, no check is pending, so fnk_Show returns mrNone.
    EXPECT_FALSE(TfrmDbCreate::kontrolGerekli());
    EXPECT_EQ(again->fnk_Show(), platform::dialogs::mrNone);
}

// Makes the company first, then runs a marked start on the finished file. That start must change
// no schema, add no record, ask for nothing and show only the completion message.
TEST_F(DbCreate, ASecondMarkedStartAddsNothingAndReportsNoError) {
    writeSchema(
        schemasource::parseFile(testenv::sourceDir() + QStringLiteral("/resources/db-quilba-opt.txt")));
    {
        auto form = newForm();
        ASSERT_EQ(createCompany(*form), QDialog::Accepted);
    }
    QMap<QString, QStringList> before;
    {
        auto conn = mainConnection();
        before = schemaOf(*conn);
    }
    // The recorded dialogs are cleared, so the checks below count only what the marked start
    // produced.
    m_dialogs.records.clear();

    auto form = newForm();
    EXPECT_FALSE(TfrmDbCreate::kontrolGerekli());
    EXPECT_EQ(markedStart(*form), QDialog::Accepted);
    // markedStart sets the marker that kontrolGerekli reads, and after the start has run the
    // marker still reads as set.
    EXPECT_TRUE(TfrmDbCreate::kontrolGerekli());

    auto conn = mainConnection();
    // A map from table to column list that compares equal proves the marked start added no table
    // and no column.
    EXPECT_EQ(schemaOf(*conn), before);
    for (const char* table : {"QB_SIRKETKARTI", "QB_SIRKETDONEM", "QB_KULLANICI"})
        EXPECT_EQ(conn->executeQuery(QStringLiteral("Select * From ") + QLatin1String(table)).rows.size(), 1)
            << table;
    EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("İŞLEM TAMAMLANDI")});
    EXPECT_EQ(recordsOf(Record::Modal).size(), 1); // the dialog itself, no error dialog
    // No password prompt appears, because an administrator row already exists.
    EXPECT_TRUE(recordsOf(Record::Input).isEmpty());
    EXPECT_FALSE(form->logLines().contains(QStringLiteral("Şirket Oluşturuldu ")));
}

// A marked start after the schema file grows must add the new columns and the new period table to
// an existing file, while the row written beforehand keeps its values.
TEST_F(DbCreate, ALineAddedToTheSchemaBecomesAColumnAtTheNextMarkedStartAndRowsStay) {
    writeSchema(kSmallSchema);
    {
        auto form = newForm();
        ASSERT_EQ(createCompany(*form), QDialog::Accepted);
    }
    {
        auto conn = mainConnection();
        // This row is written before the schema grows, to show that it survives the change.
        conn->execute(
            QStringLiteral("INSERT INTO QB_1_1_CARIHAREKET (ACIKLAMA, BORC) VALUES ('ilk kayıt', 12.5)"));
    }
    // The two C lines append columns to CARIHAREKET, the last table of kSmallSchema, and the
    // second of them has no default. The T period line opens a new per-period table with YID and
    // ADI.
    writeSchema(kSmallSchema +
                QStringLiteral("C YENIALAN VARCHAR(30) 'YOK'\nC SAYAC INT\nT period YENITABLO\nC YID ID\n"
                               "C ADI VARCHAR(50)\n"));
    auto form = newForm();
    EXPECT_EQ(markedStart(*form), QDialog::Accepted);

    auto conn = mainConnection();
    // The new columns come after the existing ones, and the existing columns keep their order.
    EXPECT_EQ(conn->columnNames(QStringLiteral("QB_1_1_CARIHAREKET")),
              (QStringList{"FRMID", "CARIHAREKETID", "ACIKLAMA", "NOTLAR", "PARABIRIMID", "BORC", "YENIALAN",
                           "SAYAC"}));
    EXPECT_EQ(conn->columnNames(QStringLiteral("QB_1_1_YENITABLO")), (QStringList{"FRMID", "YID", "ADI"}));
    const auto rows = conn->executeQuery(QStringLiteral("Select * From QB_1_1_CARIHAREKET"));
    ASSERT_EQ(rows.rows.size(), 1);
    // The old row keeps its key and its stored values.
    EXPECT_EQ(rows.value(0, QStringLiteral("CARIHAREKETID")).toInt(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("ACIKLAMA")).toString(), QStringLiteral("ilk kayıt"));
    EXPECT_DOUBLE_EQ(rows.value(0, QStringLiteral("BORC")).toDouble(), 12.5);
    EXPECT_EQ(rows.value(0, QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("TRY"));
    // The old row now shows the new column's default YOK, without the quotes the schema line wrote
    // around it.
    EXPECT_EQ(rows.value(0, QStringLiteral("YENIALAN")).toString(), QStringLiteral("YOK"));
}

// Adds a second live company with a live period, a deleted company with its period, and a deleted
// period of the first company. A marked start must then make tables only for live periods of live
// companies.
TEST_F(DbCreate, EveryLivePeriodOfEveryLiveCompanyGetsItsOwnUpperCasedTables) {
    writeSchema(kSmallSchema);
    {
        auto form = newForm();
        ASSERT_EQ(createCompany(*form), QDialog::Accepted);
    }
    {
        auto conn = mainConnection();
        // The trailing numbers are the keys these inserts are expected to receive. The same holds
        // for the lines below.
        conn->execute(QStringLiteral("INSERT INTO QB_SIRKETKARTI (SIRKETADI) VALUES ('İkinci')")); // 2
        conn->execute(
            QStringLiteral("INSERT INTO QB_SIRKETDONEM (BAGLISIRKETID, DONEMKODU) VALUES (2, '2031')")); // 2
        conn->execute(
            QStringLiteral("INSERT INTO QB_SIRKETKARTI (SIRKETADI, SILINDI) VALUES ('Silinen', True)")); // 3
        conn->execute(
            QStringLiteral("INSERT INTO QB_SIRKETDONEM (BAGLISIRKETID, DONEMKODU) VALUES (3, '2031')")); // 3
        conn->execute(QStringLiteral(
            "INSERT INTO QB_SIRKETDONEM (BAGLISIRKETID, DONEMKODU, SILINDI) VALUES (1, '2030', True)")); // 4
    }
    auto form = newForm();
    // Company 3 is deleted and period 4 is deleted, so only QB_2_2_ is added beside QB_1_1_.
    // Neither QB_3_3_ nor QB_1_4_ may appear.
    ASSERT_EQ(markedStart(*form), QDialog::Accepted);

    auto conn = mainConnection();
    QStringList tables = conn->tableNames();
    tables.sort();
    EXPECT_EQ(tables, (QStringList{"QB_1_1_CARIHAREKET", "QB_2_2_CARIHAREKET", "QB_KULLANICI",
                                   "QB_SIRKETDONEM", "QB_SIRKETKARTI"}));

    // VarChar(500) ends as a text of 225, nvarchar(max) as a long text.
    const auto types = declaredTypes(mainPath(), QStringLiteral("QB_2_2_CARIHAREKET"));
    EXPECT_TRUE(types.value(QStringLiteral("ACIKLAMA")).contains(QStringLiteral("225")))
        << types.value(QStringLiteral("ACIKLAMA")).toStdString();
    EXPECT_TRUE(types.value(QStringLiteral("NOTLAR")).contains(QStringLiteral("NTEXT")))
        << types.value(QStringLiteral("NOTLAR")).toStdString();
}

TEST_F(DbCreate, ABadCurrencyCodeShowsTheMessageAndCreatesNothing) {
    writeSchema(kSmallSchema);
    // Both an empty code and a five-letter code are refused. The loop below shows that codes of
    // one to four letters are accepted.
    for (const QString& code : {QString(), QStringLiteral("ABCDE")}) {
        m_dialogs.records.clear();
        auto form = newForm();
        createCompany(*form, [&](TfrmDbCreate& f) { f.edt_ParaBirimID->setText(code); });
        EXPECT_EQ(m_dialogs.messages(),
                  QStringList{QStringLiteral(
                      "Varsayılan Para Birim Hatalı. Para biriminin uluslar arası kodunu yazın")})
            << code.toStdString();
        EXPECT_FALSE(QFile::exists(mainPath()));
        // The form stays on the company page, so the user can correct the code there.
        EXPECT_EQ(form->pcMain->currentWidget(), form->tabSirketOlustur);
        // A refusal writes nothing at all, not even the ini file.
        EXPECT_FALSE(QFile::exists(AktifDizin.dir_iniFileMain));
    }
    for (const char* ok : {"T", "TRY", "ABCD"})
        EXPECT_TRUE(verikurulum::paraBirimGecerli(QLatin1String(ok))) << ok;

    // The routine itself refuses it too (the check page path).
    auto form = newForm();
    form->edt_ParaBirimID->setText(QStringLiteral("ABCDE"));
    m_dialogs.records.clear();
    // Calling veriKontrol directly also checks the currency before touching the file, and it shows
    // exactly one message.
    EXPECT_FALSE(form->veriKontrol());
    EXPECT_FALSE(QFile::exists(mainPath()));
    EXPECT_EQ(m_dialogs.messages().size(), 1);
}

// An empty company name is refused, but a name made only of spaces is accepted and stored
// unchanged.
TEST_F(DbCreate, OnlyAnEmptyCompanyNameIsRefused) {
    writeSchema(kSmallSchema);
    {
        auto form = newForm();
        createCompany(*form, [](TfrmDbCreate& f) { f.edtSirketAdi->setText(QString()); });
        EXPECT_EQ(m_dialogs.messages(), QStringList{QStringLiteral("Şirket Adı yetersiz!")});
        EXPECT_FALSE(QFile::exists(mainPath()));
    }
    auto form = newForm();
    // Three spaces pass the check, which shows that the name is refused only when it is empty,
    // without trimming first.
    ASSERT_EQ(createCompany(*form, [](TfrmDbCreate& f) { f.edtSirketAdi->setText(QStringLiteral("   ")); }),
              QDialog::Accepted);
    auto conn = mainConnection();
    const auto sirket = conn->executeQuery(QStringLiteral("Select SIRKETADI From QB_SIRKETKARTI"));
    ASSERT_EQ(sirket.rows.size(), 1);
    EXPECT_EQ(sirket.value(0, QStringLiteral("SIRKETADI")).toString(), QStringLiteral("   "));
}

TEST_F(DbCreate, WithoutTheSettingTheAdministratorPasswordIsAskedTwiceMaskedAndBadAnswersRefused) {
    // With the setup value cleared, creation has to ask for the administrator password instead of
    // reading it from settings.
    testenv::setKurulum(kurulum::IlkYoneticiSifresi, QString());
    writeSchema(kSmallSchema);
    // Empty, too short, a repeat that differs, then the same password twice.
    m_dialogs.inputs << QString() << QStringLiteral("abc") << QStringLiteral("Gizli-99")
                     << QStringLiteral("Gizli-98") << QStringLiteral("Gizli-99")
                     << QStringLiteral("Gizli-99");
    auto form = newForm();
    ASSERT_EQ(createCompany(*form), QDialog::Accepted);

    const auto inputs = recordsOf(Record::Input);
    // Six prompts are traced. The empty answer is refused, and "abc" is refused for length. Then
    // "Gizli-99" is asked again, answered "Gizli-98", and refused as differing. Finally "Gizli-99"
    // is given twice and accepted.
    ASSERT_EQ(inputs.size(), 6);
    EXPECT_TRUE(inputs[0].text.contains(QStringLiteral("yönetici (admin)")));
    // The fourth prompt is a repeat prompt, which shows that the repeat is asked only after an
    // answer of acceptable length.
    EXPECT_EQ(inputs[3].text, QStringLiteral("Şifreyi tekrar yazın:"));
    // Every prompt, including the repeats, must have its input masked.
    for (const auto& r : inputs)
        EXPECT_TRUE(r.masked) << r.text.toStdString();
    EXPECT_TRUE(m_dialogs.messages().contains(QStringLiteral("Yönetici şifresi boş bırakılamaz.")));
    EXPECT_TRUE(m_dialogs.messages().contains(QStringLiteral("Şifre en az 4 karakter olmalı.")));
    EXPECT_TRUE(m_dialogs.messages().contains(
        QStringLiteral("Yazılan şifreler aynı değil. Lütfen yeniden deneyin.")));
    auto conn = mainConnection();
    const auto admin =
        conn->executeQuery(QStringLiteral("Select SIFRE From QB_KULLANICI Where KULLANICIADI='admin'"));
    ASSERT_EQ(admin.rows.size(), 1);
    // The stored hash must match the accepted password rather than any refused answer.
    EXPECT_TRUE(sifrehash::verifyPassword(QStringLiteral("Gizli-99"),
                                          admin.value(0, QStringLiteral("SIFRE")).toString()));
    EXPECT_TRUE(kurulum::value(kurulum::IlkYoneticiSifresi).isEmpty()); // not written anywhere
}

// Cancelling the password prompt must leave no file and an unaccepted dialog. The form keeps what
// was typed, and the next press asks again and creates the company.
TEST_F(DbCreate, CancellingThePasswordCreatesNothing) {
    testenv::setKurulum(kurulum::IlkYoneticiSifresi, QString());
    writeSchema(kSmallSchema);
    auto form = newForm();
    // No input scripted: the box is cancelled.
    createCompany(*form, [](TfrmDbCreate& f) { f.edtSirketAdi->setText(QStringLiteral("Deneme Ltd")); });
    EXPECT_TRUE(m_dialogs.messages().contains(
        QStringLiteral("Yönetici şifresi belirlenmeden yeni veritabanı oluşturulamaz.")));
    EXPECT_FALSE(QFile::exists(mainPath()));
    // The dialog is not accepted, and the check button stays usable for another try.
    EXPECT_NE(form->result(), QDialog::Accepted);
    EXPECT_TRUE(form->btnVeriKontrol->isEnabled());
    // İptal goes back to the company form with what was typed, not to the check page.
    EXPECT_EQ(form->pcMain->currentWidget(), form->tabSirketOlustur);
    EXPECT_EQ(form->edtSirketAdi->text(), QStringLiteral("Deneme Ltd"));
    EXPECT_TRUE(form->mmLog->toPlainText().isEmpty()) << "the check never started";

    // Asked again on the next press; this time the company is made.
    m_dialogs.inputs << QStringLiteral("Gizli-99") << QStringLiteral("Gizli-99");
    // The second press asks again. With the cancelled prompt and this accepted pair, three input
    // records are made in all.
    form->btnSirketOlusturClick();
    EXPECT_TRUE(QFile::exists(mainPath()));
    EXPECT_EQ(recordsOf(Record::Input).size(), 3);
}

// The test writes no schema file, so creation finds none. The failure leaves createCompany as a
// DbError whose message names the schema path, and the dialog ends rejected.
TEST_F(DbCreate, AMissingSchemaFileEndsTheStartWithAClearMessageAndLeavesNoFile) {
    auto form = newForm();
    try {
        createCompany(*form);
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Veritabanı şema dosyası bulunamadı")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(schemaPath()));
    }
    EXPECT_FALSE(QFile::exists(mainPath()));
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(DbCreate, AFailureAfterTheMainFileWasMadeTakesTheFileAway) {
    // A schema file without its root row.
    Connection::createJetDatabase(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                  schemaPath());
    {
        Connection conn;
        conn.setConnectionString(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                 schemaPath());
        conn.open();
        schemasource::createSchemaTable(conn);
    }
    auto form = newForm();
    // The DbError reaches the caller, and the main file made before the failure is removed.
    EXPECT_THROW(createCompany(*form), DbError);
    EXPECT_FALSE(QFile::exists(mainPath()));
}

TEST_F(DbCreate, ANewFileWhoseFirstRecordsCannotBeReadIsNotKept) {
    // A schema without the company table: the company seed's query fails.
    QString schema = kSmallSchema;
    // Renaming the company table in the schema means QB_SIRKETKARTI never exists, so the first
    // seed query fails.
    schema.replace(QStringLiteral("T main SIRKETKARTI"), QStringLiteral("T main SIRKETKARTI_ESKI"));
    writeSchema(schema);
    auto form = newForm();
    EXPECT_THROW(createCompany(*form), DbError);
    EXPECT_EQ(m_otherModals, 1) << "the query service shows the failing query";
    // The completion message checked on the next line must also be absent.
    EXPECT_FALSE(QFile::exists(mainPath())) << "a half-built main file would pass for a database";
    EXPECT_FALSE(m_dialogs.messages().contains(QStringLiteral("İŞLEM TAMAMLANDI")));
}

TEST_F(DbCreate, SqlServerModeAsksTheServerAndAFailureIsAClearError) {
    // The connection settings are switched to SQL Server mode, with a server address where nothing
    // answers.
    DBConnInfo.Db_Type = QStringLiteral("msSQL");
    DBConnInfo.ty_serverName = QStringLiteral("127.0.0.1,1"); // nothing listens there
    DBConnInfo.ty_dbName = QStringLiteral("QUILBA");
    DBConnInfo.ty_rbLoginInfo = true;
    DBConnInfo.ty_userName = QStringLiteral("sa");
    DBConnInfo.ty_passWord = QStringLiteral("SunucuSifresi-7");
    // A local main file says nothing in this mode.
    Connection::createJetDatabase(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                  mainPath());

    // Both entry points must raise the same connection error: the static anaVeriVarMi and the
    // form's fnk_Show.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                TfrmDbCreate::anaVeriVarMi();
            else
                newForm()->fnk_Show();
            ADD_FAILURE() << "no error";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("SQL Server'a bağlanılamadı")))
                << e.message().toStdString();
            // The error names the database in quotes but must never contain the server password.
            EXPECT_TRUE(e.message().contains(QStringLiteral("\"QUILBA\"")));
            EXPECT_FALSE(e.message().contains(QStringLiteral("SunucuSifresi-7")));
        }
    }
    // No dialog is shown in this mode; the failure reaches the caller only as the exception.
    EXPECT_TRUE(recordsOf(Record::Modal).isEmpty());
}

} // namespace
