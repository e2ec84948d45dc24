/*
 * Writes test workbooks from lists of TestSheet in one of two ways. The first feeds JSON on stdin
 * to a Python xlwt script; the second writes a Gnumeric XML file and has ssconvert turn it into a
 * BIFF8 workbook. xlwtMissing and ssconvertMissing return a reason when their tool is absent and
 * an empty string when it is there. Both writers throw std::runtime_error when the tool fails or
 * no workbook appears.
 */
#include "tests/support/SheetWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <stdexcept>

namespace testenv {

namespace {

// The distribution's interpreter: the one on PATH may be another without xlwt.
const QString kPython = QStringLiteral("/usr/bin/python3");

// The script reads a JSON list of sheets, each with a name and rows of {k, v} cells. Text and
// number cells are written as values and formulas through xlwt.Formula. Cells of any other kind
// are skipped, and the workbook is saved to the path given as argv[1].
const char* const kXlwtScript = R"(
import json, sys, xlwt
wb = xlwt.Workbook(encoding='utf-8')
for sheet in json.load(sys.stdin):
    ws = wb.add_sheet(sheet['name'])
    for r, row in enumerate(sheet['rows']):
        for c, cell in enumerate(row):
            k = cell['k']
            if k == 'text':
                ws.write(r, c, cell['v'])
            elif k == 'number':
                ws.write(r, c, cell['v'])
            elif k == 'formula':
                ws.write(r, c, xlwt.Formula(cell['v']))
wb.save(sys.argv[1])
)";

// Runs a program to the end with the given stdin. It returns an empty string on success, or a
// failure text when the program has not started within 30 s, has not finished within 120 s,
// crashed or exited non-zero. The last case appends the merged stdout and stderr.
QString run(const QString& program, const QStringList& args, const QByteArray& input = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(30000))
        return program + QStringLiteral(" does not start");
    // Closing the write channel ends the child's stdin, which json.load(sys.stdin) needs in order
    // to return.
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return program + QStringLiteral(" does not finish");
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
    return {};
}

// Turns run's failure text into an exception. It also fails when the tool reported success but
// wrote no file.
void check(const QString& failure, const QString& path) {
    if (!failure.isEmpty())
        throw std::runtime_error(failure.toStdString());
    if (!QFileInfo::exists(path))
        throw std::runtime_error(("no workbook written: " + path).toStdString());
}

} // namespace

QString xlwtMissing() {
    if (!QFileInfo::exists(kPython))
        return QStringLiteral("no /usr/bin/python3");
    // "import xlwt" exits non-zero when the module is absent, and any such failure is reported as
    // the module not being installed.
    const QString failure = run(kPython, {QStringLiteral("-c"), QStringLiteral("import xlwt")});
    return failure.isEmpty() ? QString() : QStringLiteral("python3-xlwt is not installed");
}

QString ssconvertMissing() {
    return QStandardPaths::findExecutable(QStringLiteral("ssconvert")).isEmpty()
               ? QStringLiteral("gnumeric's ssconvert is not installed")
               : QString();
}

void writeWithXlwt(const QString& path, const QList<TestSheet>& sheets) {
    QJsonArray all;
    for (const TestSheet& s : sheets) {
        QJsonArray rows;
        for (const auto& row : s.rows) {
            QJsonArray cells;
            for (const SheetCell& c : row) {
                // The kind's value indexes this list of names the script knows, so the enum's
                // order must match it.
                static const char* const kinds[] = {"none", "text", "number", "formula"};
                QJsonObject o{{QStringLiteral("k"), QString::fromLatin1(kinds[c.kind])}};
                // Numbers go as JSON numbers; every other kind, formulas included, sends its text.
                if (c.kind == SheetCell::Number)
                    o.insert(QStringLiteral("v"), c.number);
                else
                    o.insert(QStringLiteral("v"), c.text);
                cells.append(o);
            }
            rows.append(cells);
        }
        all.append(QJsonObject{{QStringLiteral("name"), s.name}, {QStringLiteral("rows"), rows}});
    }
    check(run(kPython, {QStringLiteral("-c"), QString::fromUtf8(kXlwtScript), path},
              QJsonDocument(all).toJson(QJsonDocument::Compact)),
          path);
}

void writeWithSsconvert(const QString& path, const QList<TestSheet>& sheets) {
    // The source file sits next to the target with ".gnumeric" added, and it is removed after the
    // conversion whether that succeeded or not.
    const QString source = path + QStringLiteral(".gnumeric");
    {
        // The QFile's scope ends before ssconvert runs, so the XML is written out and closed by
        // then.
        QFile f(source);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error(("cannot write " + source).toStdString());
        QXmlStreamWriter x(&f);
        x.writeStartDocument();
        const QString ns = QStringLiteral("http://www.gnumeric.org/v10.dtd");
        x.writeNamespace(ns, QStringLiteral("gnm"));
        x.writeStartElement(ns, QStringLiteral("Workbook"));
        // The sheet names are listed in order before the sheets and their cells.
        x.writeStartElement(ns, QStringLiteral("SheetNameIndex"));
        for (const TestSheet& s : sheets)
            x.writeTextElement(ns, QStringLiteral("SheetName"), s.name);
        x.writeEndElement();
        x.writeStartElement(ns, QStringLiteral("Sheets"));
        for (const TestSheet& s : sheets) {
            x.writeStartElement(ns, QStringLiteral("Sheet"));
            x.writeTextElement(ns, QStringLiteral("Name"), s.name);
            x.writeStartElement(ns, QStringLiteral("Cells"));
            // Row and column numbers are the zero-based positions in the lists.
            for (int r = 0; r < s.rows.size(); ++r)
                for (int c = 0; c < s.rows[r].size(); ++c) {
                    const SheetCell& cell = s.rows[r][c];
                    // An empty text would be an empty shared string, which FreeXL cannot read;
                    // the sheet programs write such a cell as no cell.
                    if (cell.kind == SheetCell::None || (cell.kind == SheetCell::Text && cell.text.isEmpty()))
                        continue;
                    x.writeStartElement(ns, QStringLiteral("Cell"));
                    x.writeAttribute(QStringLiteral("Row"), QString::number(r));
                    x.writeAttribute(QStringLiteral("Col"), QString::number(c));
                    if (cell.kind == SheetCell::Text) {
                        x.writeAttribute(QStringLiteral("ValueType"), QStringLiteral("60"));
                        x.writeCharacters(cell.text);
                    } else if (cell.kind == SheetCell::Number) {
                        x.writeAttribute(QStringLiteral("ValueType"), QStringLiteral("40"));
                        // Seventeen significant digits let any double be read back as the same
                        // value.
                        x.writeCharacters(QString::number(cell.number, 'g', 17));
                    } else {
                        // A formula cell gets no ValueType attribute; its text is written with a
                        // leading '='.
                        x.writeCharacters(QLatin1Char('=') + cell.text);
                    }
                    x.writeEndElement();
                }
            x.writeEndElement();
            x.writeEndElement();
        }
        x.writeEndElement();
        x.writeEndElement();
        x.writeEndDocument();
    }
    // The failure text is kept and the source removed before check runs, so the source does not
    // stay behind even when check throws.
    const QString failure = run(QStandardPaths::findExecutable(QStringLiteral("ssconvert")),
                                {QStringLiteral("--export-type=Gnumeric_Excel:excel_biff8"), source, path});
    QFile::remove(source);
    check(failure, path);
}

} // namespace testenv
