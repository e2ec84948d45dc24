#pragma once
// The main of the benchmarks that run forms or data modules: they need the widget application,
// on the offscreen platform unless one is chosen.

#include "data/forms/frmError.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

namespace benchmain {

// `before` runs once the application exists and outside every measurement (data files, say).
inline int runWithWidgets(int argc, char** argv, const std::function<void()>& before = {}) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The boxes and the database-error dialog as the program has them.
    platform::dialogs::useWidgetDialogs();
    TfrmError::useForDatabaseErrors();
    if (before)
        before();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace benchmain
