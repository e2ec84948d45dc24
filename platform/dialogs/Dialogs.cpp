/*
 * Sends every message, question, input box, modal form and file dialog to one provider chosen at
 * call time: the one installed by setProvider, else the default, else a built-in fallback that
 * answers every box as cancelled and logs a warning. Providers are held as plain pointers and
 * never deleted here, so each must outlive its installation.
 */
#include "platform/dialogs/Dialogs.h"

#include <QtDebug>

namespace platform::dialogs {

const QStringList kEvetHayir{QStringLiteral("Evet"), QStringLiteral("Hayır")};
const QStringList kEvetHayirIptal{QStringLiteral("Evet"), QStringLiteral("Hayır"), QStringLiteral("İptal")};

namespace {

// No boxes to show (a program or test without the widget boxes): every question goes unanswered,
// as a box closed without a button would, and the log says a box was skipped.
class NoDialogs : public DialogProvider {
public:
    // Returns mrCancel, the answer a box closed without a button gives, so a caller waiting for
    // mrYes or mrNo takes neither path.
    int ask(const QString&, DialogType, const QStringList&, const QString&) override {
        skipped();
        return mrCancel;
    }
    void message(const QString&, DialogType) override { skipped(); }
    bool input(const QString&, const QString&, QString&, bool) override {
        skipped();
        return false;
    }
    int execModal(QDialog*, const QString&) override {
        skipped();
        return mrCancel;
    }
    bool openFile(const QString&, QString&) override {
        skipped();
        return false;
    }

private:
    static void skipped() { qWarning("platform::dialogs: no widget application, dialog not shown"); }
};

// A function-local static, built on first use and kept to the end of the program, so provider()
// can always hand out a reference.
NoDialogs& noDialogs() {
    static NoDialogs d;
    return d;
}

// g_provider wins over g_default; with both null, provider() falls back to noDialogs().
DialogProvider* g_provider = nullptr;
DialogProvider* g_default = nullptr;

} // namespace

// Leaves fileName untouched and reports a cancel, so a provider without a file dialog need not
// override this.
bool DialogProvider::openFile(const QString&, QString&) {
    return false;
}

// The lookup runs on every call, so installing or removing a provider takes effect at the next
// box.
DialogProvider& provider() {
    if (g_provider)
        return *g_provider;
    return g_default ? *g_default : noDialogs();
}

void setProvider(DialogProvider* p) {
    g_provider = p;
}

void setDefaultProvider(DialogProvider* p) {
    g_default = p;
}

int ask(const QString& message, DialogType type, const QStringList& captions, const QString& windowCaption) {
    return provider().ask(message, type, captions, windowCaption);
}

void showMessage(const QString& text, DialogType type) {
    provider().message(text, type);
}

// inputBox and passwordBox differ only in the masked flag passed on.
bool inputBox(const QString& caption, const QString& prompt, QString& value) {
    return provider().input(caption, prompt, value, false);
}

bool passwordBox(const QString& caption, const QString& prompt, QString& value) {
    return provider().input(caption, prompt, value, true);
}

bool openFileDialog(const QString& filter, QString& fileName) {
    return provider().openFile(filter, fileName);
}

} // namespace platform::dialogs
