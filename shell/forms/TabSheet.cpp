#include "shell/forms/TabSheet.h"

#include <QTabWidget>
#include <QVBoxLayout>

TTabSheet::TTabSheet(const QString& name, QTabWidget* pageControl)
    : QWidget(pageControl), m_pageControl(pageControl) {
    setObjectName(name);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

int TTabSheet::pageIndex() const {
    return m_pageControl ? m_pageControl->indexOf(const_cast<TTabSheet*>(this)) : -1;
}

QString TTabSheet::caption() const {
    const int index = pageIndex();
    return index >= 0 ? m_pageControl->tabText(index) : m_caption;
}

void TTabSheet::setCaption(const QString& caption) {
    m_caption = caption;
    const int index = pageIndex();
    if (index >= 0)
        m_pageControl->setTabText(index, caption);
}

void TTabSheet::dock(QWidget* form) {
    if (form == nullptr || form->parentWidget() == this)
        return;
    // Reparenting hides the form; the caller shows it after docking.
    form->setParent(this, Qt::Widget);
    layout()->addWidget(form);
}
