#include "shell/forms/TabSheet.h"

#include <QFrame>
#include <QScrollArea>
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

QWidget* TTabSheet::form() const {
    return m_scroll ? m_scroll->widget() : nullptr;
}

void TTabSheet::dock(QWidget* form) {
    if (form == nullptr || form == this->form())
        return;
    if (m_scroll == nullptr) {
        m_scroll = new QScrollArea(this);
        m_scroll->setObjectName(QStringLiteral("scrollForm"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setWidgetResizable(true);
        m_scroll->setFocusPolicy(Qt::NoFocus); // the keys stay with the form's controls
        layout()->addWidget(m_scroll);
    }
    // The scroll area shows what it takes and frees what it held: the old form is handed back
    // first, and while the area is hidden the new form's show handler does not run before the
    // caller has set the form up and shows it.
    release(this->form());
    m_scroll->hide();
    m_scroll->setWidget(form);
    form->hide();
    m_scroll->show();
}

bool TTabSheet::release(QWidget* form) {
    if (form == nullptr || form != this->form())
        return false;
    m_scroll->takeWidget();
    form->hide();
    form->setParent(nullptr);
    return true;
}
