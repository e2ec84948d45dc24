#pragma once
// Qt's own windows (file and folder pickers, the stock texts of its boxes) in the program's
// language. Qt's catalogue for the language is read from the program folder's "translations"
// folder, where the stage puts it, or else from the system's Qt translations.

#include <QString>

namespace shell {

// The language of Qt's windows for a language file: English for "lang-en.lng", Turkish for the
// others (the default file and the Turkish and Azerbaijani ones).
QString qtLanguageOf(const QString& languageFile);

// Replaces the catalogue in use by Qt's catalogue for `language` ("tr", "en"); English needs none.
// Returns the file loaded; empty for English or when no catalogue was found (Qt then speaks
// English, and a log line says so).
QString loadQtTranslation(const QString& programFolder, const QString& language);

} // namespace shell
