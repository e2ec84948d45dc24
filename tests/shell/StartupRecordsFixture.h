#pragma once
// The start-up records' tests: a fresh program folder, empty process state and the process
// formats of the start.

#include "data/common/KurulumAyar.h"
#include "platform/clock/Clock.h"
#include "platform/locale/Locale.h"
#include "tests/support/TestEnv.h"
#include "types/zvk_globals.h"

#include <gtest/gtest.h>

namespace shelltest {

// The process formats that the start-up forces (decimal ",", dates dd.MM.yyyy).
inline void useTurkishFormats() {
    auto& fs = platform::locale::formatSettings();
    fs.decimalSeparator = QLatin1Char(',');
    fs.thousandSeparator = QLatin1Char('.');
    fs.dateSeparator = QLatin1Char('.');
    fs.shortDateFormat = QStringLiteral("dd.MM.yyyy");
}

class StartupRecords : public ::testing::Test {
protected:
    void SetUp() override {
        resetGlobals();
        platform::locale::resetFormatSettings();
        kurulum::setFolder(prog.path());
    }
    void TearDown() override {
        kurulum::setFolder({});
        platform::locale::resetFormatSettings();
        platform::clock::reset();
        resetGlobals();
    }
    testenv::ProgramFolder prog;
};

} // namespace shelltest
