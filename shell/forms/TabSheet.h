#pragma once
// A page of the main window's tab area. Its caption is the tab text; a docked module form fills
// it. The sheet's name ("pform_" + the form's name) is the only link between a tab and its form.

#include <QPointer>
#include <QTabWidget>
#include <QWidget>

class QScrollArea;

class TTabSheet : public QWidget {
    Q_OBJECT
public:
    TTabSheet(const QString& name, QTabWidget* pageControl);

    QTabWidget* pageControl() const { return m_pageControl; }
    int pageIndex() const;
    QString caption() const;
    void setCaption(const QString& caption);

    // Makes the form the sheet's content, filling it (no-op when it already is). A form whose
    // controls need more room than the sheet has scrolls inside it: its minimum size never
    // reaches the main window, which keeps to the screen. The form stays hidden; the caller
    // shows it after docking.
    void dock(QWidget* form);
    // The docked form, or nothing.
    QWidget* form() const;
    // Hands the docked form back as a window of its own (hidden, no parent), so it outlives the
    // sheet; false when the form is not docked here.
    bool release(QWidget* form);

private:
    QPointer<QTabWidget> m_pageControl;
    QString m_caption;
    QScrollArea* m_scroll = nullptr;
};
