/*
 * Asks for a save file name, either through a replaceable provider or, when none is set, through a
 * modal save dialog. Both answers then go through the same suffix rule. The setter overloads store
 * the provider: the two-argument form is wrapped so it ignores the proposed name, and nullptr
 * brings the dialog back.
 */
#include "shell/forms/SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace shell {

namespace {

using Provider = std::function<QString(const QString&, const QString&, const QString&)>;

// A function-local static, so the provider exists on first use whatever the order of static
// start-up; it stays empty until a setter stores one.
Provider& provider() {
    static Provider p;
    return p;
}

} // namespace

QString askSaveFileName(const QString& caption, const QString& defaultSuffix, const QString& filter,
                        const QString& proposedName) {
    QString name;
    if (provider()) {
        // The provider is not given the filter.
        name = provider()(caption, defaultSuffix, proposedName);
    } else {
        QFileDialog dialog(nullptr, caption, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        if (!proposedName.isEmpty())
            dialog.selectFile(proposedName);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            name = dialog.selectedFiles().first();
    }
    // Example: "report" with suffix "csv" becomes "report.csv", "report.txt" is kept as it is, and
    // an empty answer (a cancel) stays empty.
    if (!name.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + defaultSuffix;
    return name;
}

void setSaveFileNameProvider(std::function<QString(const QString&, const QString&)> p) {
    if (!p) {
        provider() = nullptr;
        return;
    }
    // Wrapped into the three-argument form; the proposed name is dropped.
    provider() = [p = std::move(p)](const QString& caption, const QString& suffix, const QString&) {
        return p(caption, suffix);
    };
}

void setSaveFileNameProvider(Provider p) {
    provider() = std::move(p);
}

// Lets a bare nullptr pick an overload; otherwise it would convert to both std::function overloads
// and be ambiguous.
void setSaveFileNameProvider(std::nullptr_t) {
    provider() = nullptr;
}

} // namespace shell
