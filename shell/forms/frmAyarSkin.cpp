/*
 * Holds the colour palette that other forms read by panel name. The constructor paints two panels,
 * each with a background and a window-text colour. fnk_PanelRenk reads those same two palette
 * roles back from a direct child frame of the given name.
 */
#include "shell/forms/frmAyarSkin.h"

#include "platform/formkit/FormKit.h"

#include <QApplication>
#include <QFrame>
#include <QPalette>
#include <QVBoxLayout>

namespace {
// The panel's colours are what the other forms ask for by its name.
QFrame* painted(QFrame* panel, const QColor& background, const QColor& font) {
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, font);
    panel->setPalette(palette);
    // Auto-fill makes the panel draw its Window colour itself, not only carry it in its palette.
    panel->setAutoFillBackground(true);
    return panel;
}
} // namespace

TfrmAyarSkin::TfrmAyarSkin(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAyarSkin"));
    auto* layout = new QVBoxLayout(this);
    pcolor_content_new4 =
        painted(formkit::panel("pcolor_content_new4", this), QColor(102, 115, 130), Qt::white);
    // The default window-text colour of the platform.
    pcolor_content_new2 = painted(formkit::panel("pcolor_content_new2", this), QColor(196, 207, 215),
                                  QApplication::palette().color(QPalette::WindowText));
    layout->addWidget(pcolor_content_new4);
    layout->addWidget(pcolor_content_new2);
}

bool TfrmAyarSkin::fnk_PanelRenk(const QString& panelName, QColor& background, QColor& font) const {
    const auto* panel = findChild<QFrame*>(panelName, Qt::FindDirectChildrenOnly);
    // findChild with an empty name matches any QFrame child, so without the empty-name test an
    // empty name would answer with the first panel's colours.
    if (panel == nullptr || panelName.isEmpty())
        return false;
    background = panel->palette().color(QPalette::Window);
    font = panel->palette().color(QPalette::WindowText);
    return true;
}
