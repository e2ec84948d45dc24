/*
 * Runs the reader program on a file and collects its standard output, under a byte limit and an
 * idle timeout. ProcessTableSource uses this to read the table names once at construction and each
 * table anew when it is opened, then serves the rows from memory. readerProgram answers the test
 * override when one is set.
 */
#include "platform/tablesource/ProcessTableSource.h"

#include "platform/Error.h"
#include "platform/process/Process.h"
#include "platform/tablesource/MemoryTableSource.h"
#include "platform/tablesource/TableStream.h"

#include <QFileInfo>
#include <QProcess>

namespace platform::tablesource {
namespace {

QString g_readerOverride;

QString noReaderText(const QString& program) {
    return QStringLiteral(
               "Kaynak veri dosyası okunamadı (okuyucu program bulunamadı ya da başlatılamadı):\r") +
           program;
}

// Kills the reader and waits up to five seconds for it to end.
void stop(QProcess& p) {
    p.kill();
    p.waitForFinished(5000);
}

} // namespace

QString readerProgram() {
    if (!g_readerOverride.isEmpty())
        return g_readerOverride;
    return platform::process::installationFolder() + QLatin1String(kReaderProgramName);
}

void setReaderProgramForTests(const QString& path) {
    g_readerOverride = path;
}

QByteArray runReader(const QStringList& arguments, const QString& unreadable, int idleMs) {
    const QString program = readerProgram();
    if (!QFileInfo(program).isExecutable())
        throw platform::Error(noReaderText(program));
    QProcess p;
    p.setProgram(program);
    p.setArguments(arguments);
    // The reader gets no input. Its output is collected chunk by chunk, so the byte limit is
    // checked as the data arrives.
    p.setStandardInputFile(QProcess::nullDevice());
    // The library's warnings about a damaged file go where the program's own would.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QIODevice::ReadOnly);
    if (!p.waitForStarted(30000)) {
        stop(p);
        throw platform::Error(noReaderText(program));
    }
    QByteArray out;
    for (;;) {
        // waitForReadyRead returns false both when idleMs passes without output and when the
        // process has ended; the state check below tells the two apart.
        const bool more = p.waitForReadyRead(idleMs);
        out += p.readAllStandardOutput();
        if (out.size() > kMaxStreamBytes) {
            stop(p);
            throw platform::Error(unreadable);
        }
        if (more)
            continue;
        if (p.state() != QProcess::NotRunning) {
            if (!p.waitForFinished(0)) {
                stop(p); // silent for too long: caught in a loop on the file
                throw platform::Error(unreadable);
            }
        }
        break;
    }
    out += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || out.size() > kMaxStreamBytes)
        throw platform::Error(unreadable);
    return out;
}

// A path that is not a regular file is refused before any process is started.
ProcessTableSource::ProcessTableSource(const QString& path) : m_path(path) {
    const QString unreadable = unreadableText(path);
    if (!QFileInfo(path).isFile())
        throw platform::Error(unreadable);
    m_tables = parseTableNames(runReader({QLatin1String(kReaderTablesMode), path}, unreadable), unreadable);
}

QStringList ProcessTableSource::tableNames() const {
    return m_tables;
}

std::unique_ptr<Table> ProcessTableSource::openTable(const QString& name) {
    const int at = indexOf(m_tables, name);
    if (at < 0)
        throw platform::Error(noTableText(name));
    const QString unreadable = unreadableText(m_path);
    StreamedTable read = parseTable(
        runReader({QLatin1String(kReaderTableMode), m_path, m_tables[at]}, unreadable), unreadable);
    MemoryTableSource one;
    one.addTable(m_tables[at], read.columns, read.rows);
    // The MemoryTable returned holds its own copy of the rows, so `one` may go out of scope here.
    return one.openTable(m_tables[at]);
}

} // namespace platform::tablesource
