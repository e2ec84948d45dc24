#pragma once
// A page of the main window's tab area. Its caption is the tab text; a docked module form fills
// it. The sheet's name ("pform_" + the form's name) is the only link between a tab and its form.

#include <QPointer>
#include <QTabWidget>
#include <QWidget>

class TTabSheet : public QWidget {
    Q_OBJECT
public:
    TTabSheet(const QString& name, QTabWidget* pageControl);

    QTabWidget* pageControl() const { return m_pageControl; }
    int pageIndex() const;
    QString caption() const;
    void setCaption(const QString& caption);

    // Makes the form a child that fills the sheet (no-op when it already is).
    void dock(QWidget* form);

private:
    QPointer<QTabWidget> m_pageControl;
    QString m_caption;
};
