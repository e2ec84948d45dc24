#include "platform/dialogs/widgets/WidgetDialogs.h"

#include "platform/dialogs/widgets/PopupPlace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QtDebug>

#include <algorithm>
#include <optional>

namespace platform::dialogs {
namespace {

const QString kDefaultCaption = QStringLiteral("Sorvanta");

// A question box that reads Esc and the window's close button as "no answer" (2), whatever
// buttons it has; the stock box would take them for its "No" button or refuse to close.
class AskBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->matches(QKeySequence::Cancel)) {
            QDialog::reject();
            return;
        }
        QMessageBox::keyPressEvent(e);
    }
    void closeEvent(QCloseEvent* e) override { QDialog::closeEvent(e); }
};

QMessageBox::Icon iconOf(DialogType type) {
    switch (type) {
    case DialogType::Warning:
        return QMessageBox::Warning;
    case DialogType::Error:
        return QMessageBox::Critical;
    case DialogType::Information:
        return QMessageBox::Information;
    case DialogType::Confirmation:
        return QMessageBox::Question;
    case DialogType::Custom:
        break;
    }
    return QMessageBox::NoIcon;
}

// The messages carry "\r" for their line breaks.
QString displayText(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// The window a box or form belongs to: the modal window on top, else the active window, else the
// program's visible main window. A box owned by it stays in front of it and opens over its
// centre, wherever the focus happens to be.
QWidget* ownerWindow(const QWidget* except = nullptr, const QWidget* alsoExcept = nullptr) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    const auto candidate = [&](QWidget* w) {
        return w != nullptr && w != except && w != alsoExcept && w->isVisible();
    };
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (candidate(w) && candidate(w->window()))
            return w->window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (candidate(w) && w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip &&
            w->windowType() != Qt::SplashScreen)
            return w;
    return nullptr;
}

// A box belongs to the window it opens over, as a transient window rather than as a child: the
// window may close while the box waits (the splash that ends on its own timer while a warning
// of the start is open). The box then passes to the next window and comes to the front, so it
// never stays hidden behind the main window, holding every click.
class BoxOwner : public QObject {
public:
    BoxOwner(QDialog* box, QWidget* owner) : m_box(box) { attach(owner); }
    ~BoxOwner() override {
        if (m_owner)
            m_owner->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_owner && (event->type() == QEvent::Hide || event->type() == QEvent::Close) &&
            m_box->isVisible()) {
            QWidget* gone = m_owner;
            m_owner->removeEventFilter(this);
            m_owner = nullptr;
            attach(ownerWindow(m_box, gone));
            m_box->raise();
            m_box->activateWindow();
        }
        return false;
    }

private:
    void attach(QWidget* owner) {
        m_owner = owner;
        m_box->winId(); // the native window, to be given its owner
        QWindow* handle = m_box->windowHandle();
        if (handle == nullptr)
            return;
        handle->setTransientParent(owner != nullptr ? owner->windowHandle() : nullptr);
        if (owner != nullptr)
            owner->installEventFilter(this);
    }

    QDialog* m_box;
    QPointer<QWidget> m_owner;
};

bool haveWidgets() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    qWarning("platform::dialogs: no widget application, dialog not shown");
    return false;
}

struct ButtonKind {
    QMessageBox::StandardButton button;
    int result;
};

// The caption names the button's role; its place on the box is the platform's.
const QHash<QString, ButtonKind>& buttonKinds() {
    static const QHash<QString, ButtonKind> kinds{
        {QStringLiteral("Evet"), {QMessageBox::Yes, mrYes}},
        {QStringLiteral("Hayır"), {QMessageBox::No, mrNo}},
        {QStringLiteral("İptal"), {QMessageBox::Cancel, mrCancel}},
        {QStringLiteral("Tamam"), {QMessageBox::Ok, mrOk}},
    };
    return kinds;
}

class WidgetDialogs : public DialogProvider {
public:
    int ask(const QString& message, DialogType type, const QStringList& captions,
            const QString& windowCaption) override {
        if (!haveWidgets())
            return mrCancel;
        AskBox box(iconOf(type), windowCaption.isEmpty() ? kDefaultCaption : windowCaption,
                   displayText(message), QMessageBox::NoButton);
        // Modality first: setting it rebuilds the window flags.
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        BoxOwner owner(&box, ownerWindow());

        QHash<QAbstractButton*, int> results;
        for (const QString& caption : captions) {
            const QString key = caption.trimmed().remove(QLatin1Char('&'));
            const auto kind = buttonKinds().constFind(key);
            if (kind == buttonKinds().cend()) {
                qWarning() << "platform::dialogs: unknown button caption" << caption;
                continue;
            }
            if (box.button(kind->button))
                continue; // the same caption twice
            QPushButton* b = box.addButton(kind->button);
            b->setText(caption);
            results.insert(b, kind->result);
            if (results.size() == 1)
                box.setDefaultButton(b); // the first caption is the default, as on the platform
        }
        if (results.isEmpty()) {
            QPushButton* b = box.addButton(QMessageBox::Ok);
            b->setText(QStringLiteral("Tamam"));
            results.insert(b, mrOk);
        }
        box.exec();
        // Closed without a button (Esc, the window's close button): no answer, never "Evet".
        return results.value(box.clickedButton(), mrCancel);
    }

    void message(const QString& text, DialogType type) override {
        if (!haveWidgets())
            return;
        QMessageBox box(iconOf(type), kDefaultCaption, displayText(text), QMessageBox::NoButton);
        box.addButton(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        BoxOwner owner(&box, ownerWindow());
        box.exec();
    }

    bool input(const QString& caption, const QString& prompt, QString& value, bool masked) override {
        if (!haveWidgets())
            return false;
        QInputDialog dlg;
        dlg.setWindowTitle(caption.isEmpty() ? kDefaultCaption : caption);
        dlg.setLabelText(displayText(prompt));
        dlg.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        dlg.setTextValue(value);
        dlg.setOkButtonText(QStringLiteral("Tamam"));
        dlg.setCancelButtonText(QStringLiteral("İptal"));
        dlg.setWindowModality(Qt::ApplicationModal);
        BoxOwner owner(&dlg, ownerWindow());
        if (dlg.exec() != QDialog::Accepted)
            return false;
        value = dlg.textValue();
        return true;
    }

    int execModal(QDialog* form, const QString&) override { return form ? form->exec() : mrNone; }

    bool openFile(const QString& filter, QString& fileName) override {
        if (!haveWidgets())
            return false;
        // "Text|*.a;*.b|Text2|*.c" becomes Qt's "Text (*.a *.b);;Text2 (*.c)".
        const QStringList parts = filter.split(QLatin1Char('|'));
        QStringList filters;
        for (int i = 0; i + 1 < parts.size(); i += 2)
            filters << parts[i] + QStringLiteral(" (") +
                           QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                           QLatin1Char(')');
        const QString chosen = QFileDialog::getOpenFileName(ownerWindow(), QString(), fileName,
                                                            filters.join(QStringLiteral(";;")));
        if (chosen.isEmpty())
            return false;
        fileName = chosen;
        return true;
    }
};

WidgetDialogs& widgetDialogs() {
    static WidgetDialogs d;
    return d;
}

} // namespace

void useWidgetDialogs() {
    setDefaultProvider(&widgetDialogs());
}

void fitToScreen(QWidget* window) {
    // A maximised or full-screen window gets the work area from the window system; sizing it
    // would drop that state.
    if (window == nullptr || !window->isWindow() ||
        (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return;
    QScreen* screen = window->screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QMargins frame;
    if (const QWindow* handle = window->windowHandle())
        frame = handle->frameMargins();
    const QRect area = screen->availableGeometry();
    const QSize room = area.marginsRemoved(frame).size();

    // A window never resized by its code takes its size hint when it shows (Qt caps that hint
    // at two thirds of the screen, but not the minimum size its layout asks for).
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    const bool sized = window->testAttribute(Qt::WA_Resized) || window->isVisible();
    const QSize wanted =
        sized ? window->size()
              : window->sizeHint().expandedTo(window->minimumSizeHint()).expandedTo(window->minimumSize());
    if (wanted.width() > room.width() || wanted.height() > room.height())
        window->resize(wanted.boundedTo(room).expandedTo(window->minimumSize()));

    // A window without a position of its own is centred by Qt within the area; one that has a
    // position keeps it, moved in just as far as it must.
    if (window->testAttribute(Qt::WA_Moved) || window->isVisible()) {
        const QPoint at = placeWithin(QRect(window->pos(), window->size().grownBy(frame)), area).topLeft();
        if (at != window->pos())
            window->move(at);
    }
}

int execModal(QDialog* form) {
    // A form created without a parent (the forms made at start-up) is owned by the window that
    // opens it, so it never opens behind that window.
    std::optional<BoxOwner> owner;
    if (form && !form->parentWidget()) {
        if (QWidget* window = ownerWindow(form))
            owner.emplace(form, window);
    }
    fitToScreen(form);
    return provider().execModal(form, form ? form->objectName() : QString());
}

} // namespace platform::dialogs
