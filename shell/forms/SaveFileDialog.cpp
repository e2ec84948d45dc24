#include "shell/forms/SaveFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace shell {

namespace {

std::function<QString(const QString&, const QString&)>& provider() {
    static std::function<QString(const QString&, const QString&)> p;
    return p;
}

} // namespace

QString askSaveFileName(const QString& caption, const QString& defaultSuffix, const QString& filter) {
    QString name;
    if (provider()) {
        name = provider()(caption, defaultSuffix);
    } else {
        QFileDialog dialog(nullptr, caption, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            name = dialog.selectedFiles().first();
    }
    if (!name.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += QLatin1Char('.') + defaultSuffix;
    return name;
}

void setSaveFileNameProvider(std::function<QString(const QString&, const QString&)> p) {
    provider() = std::move(p);
}

} // namespace shell
