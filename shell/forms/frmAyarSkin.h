#pragma once
// The colour palette: panels whose background and font colours the main window reads when it
// colours its menus. Created at start-up, never shown.

#include <QColor>
#include <QString>
#include <QWidget>

class QFrame;

class TfrmAyarSkin : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAyarSkin(QWidget* parent = nullptr);

    // Background and font colour of the named panel; false when there is no such panel.
    bool fnk_PanelRenk(const QString& panelName, QColor& background, QColor& font) const;

    QFrame* pcolor_content_new4 = nullptr; // side menu
    QFrame* pcolor_content_new2 = nullptr; // sub-menu panel
};

inline TfrmAyarSkin* frmAyarSkin = nullptr;
