#include "shell/forms/AppStyle.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace shell {
namespace {
// Colours of the skin: dark slate side menu, light blue-grey sub-menu, flat tabs 25 px high. A
// caption button that drops a menu keeps room for its arrow, so the arrow never covers the text.
const char* const kStyleSheet = R"(
QWidget#pnlMainFormTitle { background: #3c4650; color: white; font-weight: bold; padding-left: 8px; }
QFrame#pnlAltPanel { background: #e8ecef; border-top: 1px solid #c4cfd7; }
QFrame#pnlToolbar1 { background: transparent; }
QFrame#pnlToolbar1 QToolButton { background: #3c4650; color: white; border: none; min-width: 30px; min-height: 25px; }
QFrame#pnlToolbar1 QToolButton:hover { background: #5a6672; }
QFrame#pnlToolbar1 QToolButton#btnKapatFull:hover { background: #c0392b; }
QTabWidget#pageCtrlMain::pane { border: none; }
QTabWidget#pageCtrlMain > QTabBar::tab { height: 25px; padding: 0 10px; }
QLabel#lbldurumapp, QLabel#lblBuildName { color: #2c5d8a; }
QToolButton[popupMode="2"][toolButtonStyle="1"],
QToolButton[popupMode="InstantPopup"][toolButtonStyle="ToolButtonTextOnly"] { padding-right: 14px; }
)";
} // namespace

void applyAppStyle() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr)
        return;
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QString sheet = QString::fromUtf8(kStyleSheet);
    if (app->styleSheet() != sheet)
        app->setStyleSheet(sheet);
}

} // namespace shell
