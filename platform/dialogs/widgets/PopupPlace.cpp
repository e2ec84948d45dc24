/*
 * Keeps pop-up windows and tips inside the outermost window of their owner, cut to its screen's
 * available area. keepPopupsInside installs one application-wide event filter. On each Show of a
 * top-level Popup or ToolTip that has a parent, the filter takes the bounds from popupBounds and
 * moves or shrinks the window with placeWithin.
 */
#include "platform/dialogs/widgets/PopupPlace.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::dialogs {
namespace {

// Moves a pop-up window in as it shows (its position is set by then).
class PopupKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    // Every path returns false, so the Show event still reaches the widget after it is moved.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const Qt::WindowType type = w->windowType();
        if (!w->isWindow() || (type != Qt::Popup && type != Qt::ToolTip) || !w->parentWidget())
            return false;
        const QRect bounds = popupBounds(w->parentWidget());
        const QRect now = w->geometry();
        const QRect placed = placeWithin(now, bounds);
        if (placed != now)
            w->setGeometry(placed);
        return false;
    }
};

} // namespace

QRect popupBounds(const QWidget* owner) {
    if (owner == nullptr)
        return {};
    const QWidget* outer = owner->window();
    // Climbs from window to parent window until there is none, so a dialog opened by the main
    // window is bounded by the main window.
    while (outer->parentWidget() != nullptr)
        outer = outer->parentWidget()->window();
    // A hidden outer window gives an empty rect, and the screen's area alone is used. If the
    // window lies wholly off its screen, the intersection is empty and placeWithin leaves the
    // pop-up where it is.
    QRect bounds = outer->isVisible() ? outer->frameGeometry() : QRect();
    QScreen* screen = outer->screen() ? outer->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr)
        bounds = bounds.isEmpty() ? screen->availableGeometry() : bounds & screen->availableGeometry();
    return bounds;
}

QRect placeWithin(const QRect& wanted, const QRect& bounds) {
    if (bounds.isEmpty())
        return wanted;
    // E.g. wanted (100,100) 500x300 in bounds (0,0) 400x400: the size becomes 400x300, right 499 >
    // 399 moves it to left 0, and the result is (0,100) 400x300.
    QRect r(wanted.topLeft(), wanted.size().boundedTo(bounds.size()));
    if (r.right() > bounds.right())
        r.moveRight(bounds.right());
    if (r.bottom() > bounds.bottom())
        r.moveBottom(bounds.bottom());
    if (r.left() < bounds.left())
        r.moveLeft(bounds.left());
    if (r.top() < bounds.top())
        r.moveTop(bounds.top());
    return r;
}

void keepPopupsInside() {
    // The static pointer makes later calls do nothing. The keeper is a child of qApp and dies with
    // it. Without an application nothing is installed, and a later call can still install it.
    static PopupKeeper* keeper = nullptr;
    if (keeper != nullptr || qApp == nullptr)
        return;
    keeper = new PopupKeeper(qApp);
    qApp->installEventFilter(keeper);
}

} // namespace platform::dialogs
