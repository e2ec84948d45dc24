// The language file's lookup (TfrmLisan::fnk_Dil_Ini_Ayar) on any file content and any section,
// key and built-in text. The quoting of a value gives back the text it quoted; a lookup whose key
// the file lacks writes the built-in text and gives it, and the file read afresh gives it again;
// a second lookup gives what the first gave and writes nothing.

#include "data/forms/frmLisan.h"
#include "fuzz/FuzzSupport.h"
#include "platform/Error.h"
#include "platform/ini/IniFile.h"
#include "types/zvk_globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_language_file";
    static char* argv[] = {name, nullptr};
    static const bool platformSet = qputenv("QT_QPA_PLATFORM", "offscreen");
    (void)platformSet;
    static QApplication app(argc, argv);
    static QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                 ? QStringLiteral("/dev/shm/pendra-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/pendra-fuzz-XXXXXX"));
    static TfrmLisan lisan;

    fuzz::Reader in(data, size);
    const QString formName = QString::fromUtf8(in.chunk(12));
    const QString key = QString::fromUtf8(in.chunk(12));
    const QString builtIn = QString::fromUtf8(in.chunk(40));
    const QByteArray content = in.rest();

    fuzz::requireSame(builtIn, TfrmLisan::tirnakKaldir(TfrmLisan::tirnakla(builtIn)),
                      "a quoted text unquotes to another text");

    // One file for every input: the reader knows a rewritten file by its size and time, and a
    // name per input would grow its cache of files with every run.
    const QString fileName = QStringLiteral("lang-fuzz.lng");
    const QString path = dir.filePath(fileName);
    {
        QFile file(path);
        fuzz::require(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(),
                      "file written");
    }
    AktifDizin.dir_langfileDir = dir.path() + QLatin1Char('/');
    AktifDizin.dir_langfileName = path;
    lisan.dilDosyasiDegistir(fileName);

    const bool missing =
        platform::ini::IniFile(path).readRawString(formName.toLower(), key.toLower()).isEmpty();
    QString first;
    try {
        first = lisan.fnk_Dil_Ini_Ayar(formName, key, builtIn);
    } catch (const platform::Error&) {
        QFile::remove(path);
        return 0; // a name or text the file's lines cannot hold
    }
    if (missing)
        fuzz::requireSame(builtIn, first, "a missing text is not the built-in one");
    const QByteArray afterFirst = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    fuzz::requireSame(first, lisan.fnk_Dil_Ini_Ayar(formName, key, builtIn + QLatin1Char('x')),
                      "a second lookup gives another text");
    lisan.dilDosyasiDegistir(fileName); // read afresh from the disk
    fuzz::requireSame(first, lisan.fnk_Dil_Ini_Ayar(formName, key, builtIn + QLatin1Char('y')),
                      "the file read afresh gives another text");
    QFile file(path);
    fuzz::require(file.open(QIODevice::ReadOnly) && file.readAll() == afterFirst,
                  "a found text was written again");
    file.close();
    QFile::remove(path);
    return 0;
}
