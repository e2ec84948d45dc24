// Build-time generator of the shipped data files:
//   pendra_schemagen schema <db-quilba-opt.txt> <db-quilba-opt.fdata>
//   pendra_schemagen sabit  <sabit-tanimlar.txt> <sabit-tanimlar-db.fdb>
// Each output is written to a temporary file and renamed, so a failed run leaves no stale file.

#include "data/frmCreateAyarDB.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "resources/tools/SabitTanimlarSource.h"
#include "resources/tools/SchemaSource.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <exception>

namespace {

QString jetConnectionString(const QString& path) {
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + path +
           QStringLiteral(";Jet OLEDB:Engine Type=5;");
}

// The code-list file ships without a database password: the small-files password is a setting of
// each installation, and a file without one opens with whatever password the program gives.
void writeSabitTanimlar(const QString& sourcePath, const QString& path) {
    const auto entries = sabittanimlar::parseFile(sourcePath);
    platform::db::Connection::createJetDatabase(jetConnectionString(path));
    platform::db::Connection conn;
    conn.setConnectionString(jetConnectionString(path));
    conn.open();
    const QStringList statements = createayardb::sabitTanimlarStatements();
    if (createayardb::runIgnoringFailures(conn, statements) != statements.size())
        throw platform::Error(QStringLiteral("the code-list tables could not be created"));
    conn.beginTransaction();
    sabittanimlar::insertRows(conn, entries);
    conn.commit();
    conn.close();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4 || (args[1] != QLatin1String("schema") && args[1] != QLatin1String("sabit"))) {
        std::fprintf(stderr, "usage: pendra_schemagen schema|sabit <source.txt> <output>\n");
        return 2;
    }
    const QString source = args[2];
    const QString output = args[3];
    const QString temp = output + QStringLiteral(".tmp");
    QFile::remove(temp);
    try {
        if (args[1] == QLatin1String("schema"))
            schemasource::writeSchemaFile(temp, schemasource::parseFile(source));
        else
            writeSabitTanimlar(source, temp);
        QFile::remove(output);
        if (!QFile::rename(temp, output))
            throw platform::Error(QStringLiteral("cannot rename the output into place"));
    } catch (const platform::Error& e) {
        QFile::remove(temp);
        std::fprintf(stderr, "pendra_schemagen: %s: %s\n", qPrintable(source), qPrintable(e.message()));
        return 1;
    } catch (const std::exception& e) { // not ours (std::bad_alloc): the run still fails cleanly
        QFile::remove(temp);
        std::fprintf(stderr, "pendra_schemagen: %s: %s\n", qPrintable(source), e.what());
        return 1;
    }
    return 0;
}
