#include "data/ErrorReport.h"

#include "platform/dialogs/Dialogs.h"

namespace errorreport {
namespace {

Handler& handler() {
    static Handler h;
    return h;
}

} // namespace

void setHandler(Handler h) {
    handler() = std::move(h);
}

void show(const QStringList& lines, const QString& sqlNote) {
    if (handler()) {
        handler()(lines, sqlNote);
        return;
    }
    // The statement may name what the user is not meant to read; a plain box shows only the lines.
    platform::dialogs::showMessage(lines.join(QLatin1Char('\r')), platform::dialogs::DialogType::Error);
}

} // namespace errorreport
