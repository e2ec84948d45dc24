#pragma once
// The older products' Access files read in a process of their own: the reader program beside the
// program's executable opens the file with libmdb and hands the rows back through a pipe (the
// format of TableStream.h). libmdb can crash or run away on a damaged or crafted file; then only
// the reader ends, and the program reports the file as unreadable before anything is written.
// A table is read whole when it is opened, within the stream's limits.

#include "platform/tablesource/TableSource.h"

namespace platform::tablesource {

// The reader's file name, and where the program starts it from: its own folder.
inline constexpr char kReaderProgramName[] = "Pendra4Okuyucu";
QString readerProgram();
// Makes readerProgram() answer `path` (tests: the reader in the build tree); "" puts the real one back.
void setReaderProgramForTests(const QString& path);

// The reader's mode arguments, shared by both sides: an Access file's table names, one of its
// tables, and every sheet of an Excel workbook (its other library, FreeXL, is read apart too).
inline constexpr char kReaderTablesMode[] = "--mdb-tablolar";
inline constexpr char kReaderTableMode[] = "--mdb-tablo";
inline constexpr char kReaderXlsMode[] = "--xls";

class ProcessTableSource : public TableSource {
public:
    // Reads the table names. Throws platform::Error when the file cannot be opened as an Access
    // file, or the reader crashes, fails, runs past its time or gives more than the stream's limits.
    explicit ProcessTableSource(const QString& path);

    QStringList tableNames() const override;
    // Reads the whole table in a new reader run; the same errors.
    std::unique_ptr<Table> openTable(const QString& name) override;

private:
    QString m_path;
    QStringList m_tables;
};

// One run of the reader with `arguments`: what it wrote, when it ended by itself with exit code 0.
// Throws platform::Error(`unreadable`) when it crashes, exits otherwise, writes more than the
// stream's limit or stays silent for `idleMs`.
QByteArray runReader(const QStringList& arguments, const QString& unreadable, int idleMs = 60000);

} // namespace platform::tablesource
