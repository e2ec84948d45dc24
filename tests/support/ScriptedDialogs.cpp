/*
 * A dialog provider for tests. Constructing it installs it, each call appends a Record and answers
 * from its queue or callback, and an empty queue or missing callback answers mrCancel or false.
 * The destructor uninstalls it only while it is still the installed provider.
 */
#include "tests/support/ScriptedDialogs.h"

namespace platform::dialogs {

ScriptedDialogs::ScriptedDialogs() {
    setProvider(this);
}

ScriptedDialogs::~ScriptedDialogs() {
    // Checked so that a provider installed later than this one is left in place.
    if (&provider() == this)
        setProvider(nullptr);
}

int ScriptedDialogs::ask(const QString& message, DialogType type, const QStringList& captions,
                         const QString& windowCaption) {
    records.append({Record::Ask, message, type, captions, windowCaption});
    return answers.isEmpty() ? mrCancel : answers.dequeue();
}

void ScriptedDialogs::message(const QString& text, DialogType type) {
    records.append({Record::Message, text, type, {}, {}});
    if (onMessage)
        onMessage(text);
}

bool ScriptedDialogs::input(const QString& caption, const QString& prompt, QString& value, bool masked) {
    // For input, the record's text is the prompt and its window caption is the dialog's caption,
    // along with whether the box was masked.
    records.append({Record::Input, prompt, DialogType::Custom, {}, caption, masked});
    if (inputs.isEmpty())
        return false;
    value = inputs.dequeue();
    return true;
}

int ScriptedDialogs::execModal(QDialog* form, const QString& objectName) {
    records.append({Record::Modal, objectName, DialogType::Custom, {}, {}});
    return onModal ? onModal(form) : mrCancel;
}

bool ScriptedDialogs::openFile(const QString& filter, QString& fileName) {
    records.append({Record::OpenFile, filter, DialogType::Custom, {}, {}});
    if (files.isEmpty())
        return false;
    fileName = files.dequeue();
    return true;
}

QStringList ScriptedDialogs::messages() const {
    QStringList out;
    for (const Record& r : records) {
        if (r.kind == Record::Ask || r.kind == Record::Message)
            out.append(r.text);
    }
    return out;
}

} // namespace platform::dialogs
