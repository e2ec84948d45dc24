#pragma once
// What the statement form's behaviour and its control building both use, and the cash/bank
// movement screen with them.

#include "platform/grid/GridColumn.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QStyledItemDelegate>

#include <algorithm>
#include <functional>

namespace carihareketform {

inline platform::grid::GridColumn column(const QString& field, const QString& caption, int width,
                                         bool visible = true) {
    platform::grid::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.width = width;
    c.visible = visible;
    return c;
}

// Fills the cell as the view would, then draws the row's picture 5 pixels from the left edge.
class PaneResimDelegate : public QStyledItemDelegate {
public:
    PaneResimDelegate(std::function<QImage(int row)> resim, QObject* parent)
        : QStyledItemDelegate(parent), m_resim(std::move(resim)) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem fill = option;
        initStyleOption(&fill, index);
        fill.text.clear();
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &fill, painter, w);
        try {
            const QImage picture = m_resim(index.row());
            if (!picture.isNull()) {
                const int top = option.rect.top() + std::max(0, (option.rect.height() - picture.height()) / 2);
                painter->drawImage(QPoint(option.rect.left() + 5, top), picture);
            }
        } catch (const std::exception&) {
            // a picture that cannot be drawn leaves the cell filled
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QStyledItemDelegate::sizeHint(option, index).expandedTo(QSize(55, 50));
    }

private:
    std::function<QImage(int row)> m_resim;
};

} // namespace carihareketform
