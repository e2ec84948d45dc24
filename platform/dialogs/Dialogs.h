#pragma once
// Every message, question, input box and modal form goes through here, so tests can script the
// answers (ScriptedDialogs) and nothing ever blocks on a window.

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
    // Shows a form modally and returns its result.
    virtual int execModal(QDialog* form) = 0;
    // A file-open dialog with a filter ("Text|*.a;*.b|..."); false when cancelled. The base answers
    // as a cancelled dialog.
    virtual bool openFile(const QString& filter, QString& fileName);
};

// The provider in use (the real widget one unless a test installed another).
DialogProvider& provider();
// Installs a provider; nullptr puts the real one back. Not owned.
void setProvider(DialogProvider* provider);

int ask(const QString& message, DialogType type, const QStringList& captions,
        const QString& windowCaption = QStringLiteral("Sorvanta"));
void showMessage(const QString& text, DialogType type = DialogType::Information);
bool inputBox(const QString& caption, const QString& prompt, QString& value);
bool passwordBox(const QString& caption, const QString& prompt, QString& value);
// A form without a parent widget is owned (as a transient window) by the window that opens it.
int execModal(QDialog* form);
bool openFileDialog(const QString& filter, QString& fileName);

} // namespace platform::dialogs
