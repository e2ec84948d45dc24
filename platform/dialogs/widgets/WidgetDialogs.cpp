#include "platform/dialogs/widgets/WidgetDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFileDialog>
#include <QHash>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QWindow>
#include <QtDebug>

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
QWidget* ownerWindow(const QWidget* except = nullptr) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget* w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w && w != except && w->isVisible())
            return w->window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && w->isVisible() && w->isWindow() && w->windowType() != Qt::Popup &&
            w->windowType() != Qt::ToolTip && w->windowType() != Qt::SplashScreen)
            return w;
    return nullptr;
}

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
                   displayText(message), QMessageBox::NoButton, ownerWindow());
        // Modality first: setting it rebuilds the window flags.
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);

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
        QMessageBox box(iconOf(type), kDefaultCaption, displayText(text), QMessageBox::NoButton,
                        ownerWindow());
        box.addButton(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
        box.setWindowModality(Qt::ApplicationModal);
        box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
        box.exec();
    }

    bool input(const QString& caption, const QString& prompt, QString& value, bool masked) override {
        if (!haveWidgets())
            return false;
        QInputDialog dlg(ownerWindow());
        dlg.setWindowTitle(caption.isEmpty() ? kDefaultCaption : caption);
        dlg.setLabelText(displayText(prompt));
        dlg.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        dlg.setTextValue(value);
        dlg.setOkButtonText(QStringLiteral("Tamam"));
        dlg.setCancelButtonText(QStringLiteral("İptal"));
        dlg.setWindowModality(Qt::ApplicationModal);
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

int execModal(QDialog* form) {
    // A form created without a parent (the forms made at start-up) is owned by the window that
    // opens it, so it never opens behind that window.
    if (form && !form->parentWidget()) {
        if (QWidget* owner = ownerWindow(form)) {
            form->winId(); // the native window, to be given its owner
            if (QWindow* handle = form->windowHandle(); handle && owner->windowHandle())
                handle->setTransientParent(owner->windowHandle());
        }
    }
    return provider().execModal(form, form ? form->objectName() : QString());
}

} // namespace platform::dialogs
