/*
 * Lays out the tab pages of the invoice entry and its parts, and shows field values in their
 * editors. A page's controls go into an inner widget held by a SayfaKaydirma, which fills the page
 * with no margins. Whether that page is the first one decides how much height its tabs ask for.
 * degerGoster tries each editor type in turn with qobject_cast and writes the value in that type's
 * own way; an editor of any other type is left unchanged.
 */
#include "invoices/forms/FaturaGirisSayfa.h"

#include "data/zvk_fonkDB.h"
#include "platform/grid/DateEditors.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace faturagiris {

namespace {

// A scroll area that reports a height of 40 for every page but the first, so the tab widget is
// sized by the first page alone.
class SayfaKaydirma : public QScrollArea {
public:
    SayfaKaydirma(bool ilkSayfa, QWidget* parent) : QScrollArea(parent), m_ilkSayfa(ilkSayfa) {}
    QSize sizeHint() const override {
        const QSize s = QScrollArea::sizeHint();
        // For example, a first page hinting 300×260 keeps 300×260, and any other page reports
        // 300×40.
        return m_ilkSayfa ? s : QSize(s.width(), 40);
    }
    // The minimum is always 40 high, so the splitter can shrink any page and its contents then
    // scroll.
    QSize minimumSizeHint() const override { return {QScrollArea::minimumSizeHint().width(), 40}; }

private:
    bool m_ilkSayfa;
};

} // namespace

QWidget* kaydirilan(QWidget* page, bool ilkSayfa) {
    auto* l = new QVBoxLayout(page);
    l->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new SayfaKaydirma(ilkSayfa, page);
    scroll->setFrameShape(QFrame::NoFrame);
    // The inner widget stretches to the viewport; NoFocus lets Tab go straight to the controls.
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus);
    auto* ic = new QWidget(scroll);
    ic->setObjectName(page->objectName() + QStringLiteral("_ic"));
    scroll->setWidget(ic);
    l->addWidget(scroll);
    return ic;
}

void sik(QLayout* l) {
    l->setContentsMargins(4, 2, 4, 2);
    l->setSpacing(3);
}

void izgaraSayfasi(QWidget* sayfa, QWidget* izgara, std::initializer_list<QPushButton*> butonlar) {
    auto* l = new QVBoxLayout(sayfa);
    // The grid takes all spare height, and the stretch after the buttons keeps them on the left.
    l->addWidget(izgara, 1);
    auto* bar = new QHBoxLayout;
    for (QPushButton* b : butonlar)
        bar->addWidget(b);
    bar->addStretch(1);
    l->addLayout(bar);
}

platform::grid::GridColumn kolon(const char* baslik, const char* alan, int genislik) {
    return shell::gridColumn(QString::fromUtf8(baslik), QString::fromLatin1(alan), genislik, true);
}

void degerGoster(QWidget* editor, const QVariant& v) {
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
        e->setText(v.toString());
        // A value shown here is not counted as typed, so modified() reports only user input.
        e->setModified(false);
    } else if (auto* c = qobject_cast<QCheckBox*>(editor)) {
        c->setChecked(v.toBool());
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(editor)) {
        // The text is set only when it differs, because setPlainText resets the cursor and the
        // undo history.
        if (t->toPlainText() != v.toString())
            t->setPlainText(v.toString());
    } else if (auto* s = qobject_cast<QSpinBox*>(editor)) {
        s->setValue(fnk_VarToIntDef(v, 0));
    } else if (auto* ds = qobject_cast<QDoubleSpinBox*>(editor)) {
        ds->setValue(fnk_VarToFloatDef(v, 0.0));
    } else if (auto* d = qobject_cast<QDateEdit*>(editor)) {
        const QDateTime dt = v.toDateTime();
        // A null value or an invalid datetime shows as noDate() rather than a real date.
        d->setDate(v.isNull() || !dt.isValid() ? platform::grid::noDate() : dt.date());
    } else if (auto* tm = qobject_cast<QTimeEdit*>(editor)) {
        tm->setTime(v.toDateTime().time());
    } else if (auto* l = qobject_cast<TLookupComboBox*>(editor)) {
        l->setKeyValue(v);
    }
}

} // namespace faturagiris
