#pragma once
// The hidden form that creates and upgrades the program's small Access files from statements
// built into the program (it shows nothing, so it is a plain object): the settings file (zvk_ayar.fdb, table
// baglantiAyar), the event-log file (zvk-system.fdata, table system_log) and the constant code-list file
// (sabit-tanimlar-db.fdb), which ships filled and whose routine only the build runs.

#include <QObject>
#include <QString>
#include <QStringList>

namespace platform::db {
class Connection;
}

namespace createayardb {

// The statements of each file, in the order they run. A table is created with its first column
// and the rest added by one ALTER TABLE, so when a file already has any of those columns the
// combined ALTER fails as a whole and adds nothing.
QStringList ayarDbStatements();        // baglantiAyar
QStringList systemDbStatements();      // system_log
QStringList sabitTanimlarStatements(); // the four code-list tables

// Runs each statement on the open connection, ignoring the ones that fail (an existing table or
// column). Returns how many succeeded.
int runIgnoringFailures(platform::db::Connection& conn, const QStringList& statements);

} // namespace createayardb

class TfrmCreateAyarDB : public QObject {
    Q_OBJECT
public:
    explicit TfrmCreateAyarDB(QObject* parent = nullptr);

    // Hidden buttons the main window presses at start-up. When the file has its table (with more
    // than its first column) and the update marker does not exist, nothing happens; a missing file is
    // created; a file without its table (or with the marker) gets the table statements, with failures
    // ignored, in one transaction. Throw DbError when the file cannot be created or opened. Both need frmData
    // (the connection strings with the small-files password).
    void btnCreateACC();
    void btnCreateSystemACC();

    // The constant code-list file's creation routine: creates the file and its four tables. Run by
    // nothing in the program; the build runs it (through the same statements) to make the file it
    // ships. Throws DbError.
    void btnCreateSabitTanimlarACC();

    // The marker file dir_Root + "_update.file" whose presence makes a start upgrade the files.
    static QString updateMarkerPath();

    // The creation rule shared by the small files; `table` is the one the statements make. Throws
    // DbError.
    static void createOrUpgrade(const QString& filePath, const QString& connectionString,
                                const QStringList& statements, const QString& table);
};

inline TfrmCreateAyarDB* frmCreateAyarDB = nullptr;
