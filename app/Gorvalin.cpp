// The updater: one window, which ends the program when it closes or once the installer runs.

#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "updater/forms/ProgUpdateU.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::dialogs::useWidgetDialogs();
    QApplication::setApplicationName(QStringLiteral("Gorvalin"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    gorvalin::TfrmGorvalin window;
    gorvalin::frmGorvalin = &window;
    window.show();
    const int rc = QApplication::exec();
    gorvalin::frmGorvalin = nullptr;
    return rc;
}
