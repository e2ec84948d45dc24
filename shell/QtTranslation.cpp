/*
 * Loads Qt's own translation catalogue for the chosen language and keeps at most one installed.
 * Each call first removes and deletes the previous translator, then tries the program folder's
 * translations folder before Qt's installed translations.
 */
#include "shell/QtTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QTranslator>

namespace shell {
namespace {

Q_LOGGING_CATEGORY(lcQtCeviri, "pendra.shell.qtceviri")

QPointer<QTranslator>& installed() {
    // A QPointer, so it reads null again if the application object deletes the translator it
    // parents.
    static QPointer<QTranslator> translator;
    return translator;
}

} // namespace

QString qtLanguageOf(const QString& languageFile) {
    // The comparison ignores case, so "LANG-EN.LNG" gives "en". Any other name, the empty one
    // included, gives "tr".
    return languageFile.compare(QLatin1String("lang-en.lng"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("en")
               : QStringLiteral("tr");
}

QString loadQtTranslation(const QString& programFolder, const QString& language) {
    // The old translator is removed before the early return, so switching to English or a failed
    // load leaves no catalogue of the old language behind.
    if (QTranslator* old = installed()) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    if (language.isEmpty() || language == QLatin1String("en"))
        return {};
    const QString name = QStringLiteral("qtbase_") + language;
    const QStringList folders{QDir(programFolder).filePath(QStringLiteral("translations")),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    auto* translator = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        // The first folder where both loading and installing succeed wins. For example, "tr" looks
        // for qtbase_tr in the program's translations folder, then in Qt's.
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator)) {
            installed() = translator;
            return translator->filePath();
        }
    }
    delete translator;
    qCWarning(lcQtCeviri).noquote() << QStringLiteral("Qt'nin %1 çevirisi bulunamadı (%2); Qt pencereleri "
                                                      "İngilizce görünecek")
                                           .arg(name, folders.join(QStringLiteral(", ")));
    return {};
}

} // namespace shell
