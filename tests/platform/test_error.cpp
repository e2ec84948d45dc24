/*
 * Runs two failures from different layers through one helper that catches only platform::Error:
 * loading a report template from a path that does not exist, and writing an ini key that contains
 * "=". Each case must produce an error whose message() matches the expected text exactly,
 * including the carriage return and the quoted path. Its what() must also decode from UTF-8 to
 * that same text.
 */
#include "platform/Error.h"
#include "platform/ini/IniFile.h"
#include "platform/report/ReportTemplate.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

// What a caller that only shows a failure sees: one catch, whichever layer failed.
std::optional<platform::Error> caught(const std::function<void()>& work) {
    try {
        work();
    } catch (const platform::Error& e) {
        // Returning the const reference into std::optional<platform::Error> copy-constructs the
        // error, so the caller can read it after the catch block has ended.
        return e;
    }
    // An empty result means the work finished without throwing, and the caller's ASSERT then fails
    // with the case's description.
    return std::nullopt;
}

TEST(ErrorTest, AReportFaultAndAnIniWriteFailureAreCaughtAsTheOneErrorWithTheirText) {
    const testenv::ProgramFolder folder;
    const QString missingTemplate = folder.file(QStringLiteral("yok.fr3"));
    const QString iniPath = folder.file(QStringLiteral("ayar.ini"));
    const struct Case {
        const char* what;
        std::function<void()> work;
        QString text;
    } cases[] = {
        {"a template that is not there", [&] { platform::report::ReportTemplate::load(missingTemplate); },
         QStringLiteral("Rapor şablonu bulunamadı:\r") + missingTemplate},
        {"a key the file's lines cannot hold",
         [&] {
             platform::ini::IniFile(iniPath).writeString(QStringLiteral("Genel"), QStringLiteral("k=2"),
                                                         QStringLiteral("x"));
         },
         QStringLiteral("\"%1\" dosyasına geçersiz anahtar adı yazılamaz: k=2").arg(iniPath)},
    };
    for (const Case& c : cases) {
        const std::optional<platform::Error> error = caught(c.work);
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_EQ(error->message(), c.text) << c.what;
        // Callers that still read what() get the same text.
        EXPECT_EQ(QString::fromUtf8(error->what()), c.text) << c.what;
    }
}

} // namespace
