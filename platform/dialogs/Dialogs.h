#pragma once
// Every message, question, input box and modal form goes through here, so tests can install a
// provider of their own that scripts the answers and nothing ever blocks on a window. This part needs no
// widgets; the real boxes are in platform/dialogs/widgets, installed by the programs (useWidgetDialogs).

#include <QString>
#include <QStringList>

class QDialog;

namespace platform::dialogs {

enum class DialogType { Warning, Error, Information, Confirmation, Custom };

// Modal results as the programs compare them.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;
constexpr int mrYes = 6;
constexpr int mrNo = 7;

// The buttons of the two common questions.
extern const QStringList kEvetHayir;
extern const QStringList kEvetHayirIptal;

class DialogProvider {
public:
    virtual ~DialogProvider() = default;
    // A question with buttons named by the captions ("Evet", "Hayır", "İptal"); returns 6/7/2, and 2
    // when the window is closed without an answer.
    virtual int ask(const QString& message, DialogType type, const QStringList& captions,
                    const QString& windowCaption) = 0;
    // A plain message with an OK button.
    virtual void message(const QString& text, DialogType type) = 0;
    // An input box; false when cancelled. `value` carries the default in and the text out; a masked
    // box shows what is typed as dots (passwords).
    virtual bool input(const QString& caption, const QString& prompt, QString& value, bool masked) = 0;
    // Shows a form modally and returns its result. The widget side's execModal(QDialog*) calls it
    // with the form's object name, so a provider without widgets never has to look into the form.
    virtual int execModal(QDialog* form, const QString& objectName) = 0;
    // A file-open dialog with a filter ("Text|*.a;*.b|..."); false when cancelled. The base answers
    // as a cancelled dialog.
    virtual bool openFile(const QString& filter, QString& fileName);
};

// The provider in use: the one a test installed, else the default.
DialogProvider& provider();
// Installs a provider; nullptr puts the default back. Not owned.
void setProvider(DialogProvider* provider);
// The default provider (the programs' mains install the widget boxes through useWidgetDialogs).
// Without one every box answers as a closed window would (no answer, cancelled) and says so on the
// log. Not owned; nullptr removes it.
void setDefaultProvider(DialogProvider* provider);

int ask(const QString& message, DialogType type, const QStringList& captions,
        const QString& windowCaption = QStringLiteral("Sorvanta"));
void showMessage(const QString& text, DialogType type = DialogType::Information);
bool inputBox(const QString& caption, const QString& prompt, QString& value);
bool passwordBox(const QString& caption, const QString& prompt, QString& value);
bool openFileDialog(const QString& filter, QString& fileName);

} // namespace platform::dialogs
