#pragma once
// Test provider: records every dialog and answers from queues. An empty answer queue answers
// as a closed window would (2 for questions, cancelled input, 2 for modal forms).

#include "platform/dialogs/Dialogs.h"

#include <QList>
#include <QQueue>
#include <functional>

namespace platform::dialogs {

class ScriptedDialogs : public DialogProvider {
public:
    struct Record {
        enum Kind { Ask, Message, Input, Modal, OpenFile } kind;
        QString text; // message, prompt or form object name
        DialogType type = DialogType::Custom;
        QStringList captions;  // button captions (Ask)
        QString windowCaption; // window caption (Ask, Input)
        bool masked = false;   // a password box (Input)
    };

    ScriptedDialogs();           // installs itself
    ~ScriptedDialogs() override; // puts the default provider back

    QQueue<int> answers;    // for ask()
    QQueue<QString> inputs; // for input(); an empty queue means cancelled
    QQueue<QString> files;  // for openFile(); an empty queue means cancelled
    // Called for each modal form instead of showing it; returns the modal result.
    std::function<int(QDialog*)> onModal;
    // Called for each plain message as it is shown (a test looks at what stands at that moment).
    std::function<void(const QString&)> onMessage;
    QList<Record> records;

    int ask(const QString& message, DialogType type, const QStringList& captions,
            const QString& windowCaption) override;
    void message(const QString& text, DialogType type) override;
    bool input(const QString& caption, const QString& prompt, QString& value, bool masked) override;
    int execModal(QDialog* form, const QString& objectName) override; // records the name
    bool openFile(const QString& filter, QString& fileName) override; // records the filter

    QStringList messages() const; // texts of every Ask and Message, in order
};

} // namespace platform::dialogs
