/*
 * Draws the tree menu's images at run time and styles the trees and the pop-up menu. Each image is
 * painted as white or coloured line art onto a transparent pixmap of kImageSize, which is 32 by
 * 34. sideMenuImage picks a pictogram by its index, and subMenuImage draws a single chevron.
 * setUpTree installs a delegate that fixes every row's height. PopupMenuStyle replaces how the
 * menu's items and panel are painted and sized, and it zeroes the menu's margins. Its
 * sizeFromContents and drawControl share the 40-pixel text column and the 36-pixel row, so the
 * text that is measured is the text that gets drawn.
 */
#include "shell/forms/MenuLook.h"

#include <QHeaderView>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyleOptionMenuItem>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace menulook {
namespace {

// The image goes 3 pixels in from the item's top-left corner. With the 32-pixel image width that
// ends at 35, so text starting at 40 leaves a 5-pixel gap.
constexpr int kPopupImageInset = 3;
constexpr int kPopupTextLeft = 40;
// sizeFromContents adds 4 to this, so each non-separator item is 40 pixels high.
constexpr int kPopupRowHeight = 36;

// Pictograms in white line art on the side menu's dark background.
void drawPictogram(QPainter& p, int index) {
    // Each coordinate below is in pixels on the 32 by 34 image, and most shapes are centred near
    // (16, 17).
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (index) {
    case 0: // an item: a chevron
        p.drawPolyline(QPolygonF({QPointF(12, 10), QPointF(20, 17), QPointF(12, 24)}));
        break;
    case 1: { // close the program: a power symbol
        // Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
        // Starting at 120 degrees and spanning 300 ends at 60, which leaves a 60-degree gap at the
        // top for the vertical stroke.
        p.drawArc(QRectF(7, 9, 18, 18), 120 * 16, 300 * 16);
        p.drawLine(QPointF(16, 6), QPointF(16, 17));
        break;
    }
    case 2: { // settings: a cog
        p.drawEllipse(QPointF(16, 17), 4, 4);
        p.drawEllipse(QPointF(16, 17), 9, 9);
        // Eight teeth are drawn 45 degrees apart, each a line from radius 9 to 12. save and
        // restore undo the translate and rotate before the next tooth.
        for (int i = 0; i < 8; ++i) {
            p.save();
            p.translate(16, 17);
            p.rotate(i * 45.0);
            p.drawLine(QPointF(0, -9), QPointF(0, -12));
            p.restore();
        }
        break;
    }
    case 5: // accounts: two people
        p.drawEllipse(QPointF(12, 12), 4, 4);
        // A span from 0 to 180 degrees is the upper half of the ellipse, which gives the shoulders
        // under each head.
        p.drawArc(QRectF(5, 18, 14, 12), 0, 180 * 16);
        p.drawEllipse(QPointF(22, 12), 3.5, 3.5);
        p.drawArc(QRectF(17, 18, 11, 10), 0, 180 * 16);
        break;
    case 6: // cash: a banknote
        p.drawRect(QRectF(4, 10, 24, 14));
        p.drawEllipse(QPointF(16, 17), 4, 4);
        break;
    case 7: { // bank: a roof over columns
        // The polyline ends at its first point, which closes the roof into a triangle.
        p.drawPolyline(QPolygonF({QPointF(4, 13), QPointF(16, 6), QPointF(28, 13), QPointF(4, 13)}));
        // The x - 1 shift puts the four columns at 7, 13, 19 and 25.
        for (int x : {8, 14, 20, 26})
            p.drawLine(QPointF(x - 1, 15), QPointF(x - 1, 25));
        p.drawLine(QPointF(4, 27), QPointF(28, 27));
        break;
    }
    case 8: // stock: a box
        p.drawPolygon(QPolygonF({QPointF(16, 6), QPointF(27, 11), QPointF(27, 24), QPointF(16, 29),
                                 QPointF(5, 24), QPointF(5, 11)}));
        p.drawPolyline(QPolygonF({QPointF(5, 11), QPointF(16, 16), QPointF(27, 11)}));
        p.drawLine(QPointF(16, 16), QPointF(16, 29));
        break;
    case 9: // e-invoice: a page with an "e"
        p.drawPolygon(
            QPolygonF({QPointF(8, 5), QPointF(20, 5), QPointF(25, 10), QPointF(25, 29), QPointF(8, 29)}));
        {
            QFont f = p.font();
            f.setPixelSize(13);
            f.setBold(true);
            p.setFont(f);
            p.drawText(QRectF(8, 10, 17, 18), Qt::AlignCenter, QStringLiteral("e"));
        }
        break;
    // Any index not listed above lands here. sideMenuImage passes only 0 to 9, so in practice only
    // 3 and 4 do.
    default: // 3 and 4: a plain dot
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 17), 3, 3);
        break;
    }
}

QPixmap blankImage() {
    QPixmap pixmap(kImageSize);
    // A new QPixmap's content is uninitialised, so it is filled with transparency before anything
    // is drawn.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

class RowHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the height is forced. The width still comes from the base delegate.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kRowHeight);
        return size;
    }
};

} // namespace

QIcon sideMenuImage(int index) {
    // Any index outside 0 to 9 returns a null icon without painting anything.
    if (index < 0 || index > 9)
        return {};
    QPixmap pixmap = blankImage();
    QPainter painter(&pixmap);
    drawPictogram(painter, index);
    // Painting is ended before the pixmap is handed to the icon.
    painter.end();
    return QIcon(pixmap);
}

QIcon subMenuImage(const QColor& colour) {
    QPixmap pixmap = blankImage();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // This is the same chevron shape as pictogram 0, but narrower and drawn in the given colour
    // instead of white.
    p.drawPolyline(QPolygonF({QPointF(12, 11), QPointF(18, 17), QPointF(12, 23)}));
    p.end();
    return QIcon(pixmap);
}

void setUpTree(QTreeWidget* tree) {
    tree->setHeaderHidden(true);
    tree->setColumnCount(1);
    tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    tree->setSelectionMode(QAbstractItemView::SingleSelection);
    tree->setFrameShape(QFrame::NoFrame);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setIndentation(0);
    tree->setAutoExpandDelay(0);
    tree->setIconSize(kImageSize);
    tree->setUniformRowHeights(true);
    // The delegate is parented to the tree, so it is deleted along with it. Together with uniform
    // row heights, every row is kRowHeight high.
    tree->setItemDelegate(new RowHeightDelegate(tree));
    QFont font = tree->font();
    font.setPointSize(kFontSize);
    tree->setFont(font);
    // The selection stays visible when the tree loses the focus.
    QPalette palette = tree->palette();
    // Copying the active highlight colours into the inactive group is what keeps the selection
    // looking the same without the focus.
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    tree->setPalette(palette);
}

// ---- the pop-up menu --------------------------------------------------------------------------

void PopupMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const {
    // Only menu items are drawn here. Everything else keeps the base style's look.
    if (element != CE_MenuItem) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr)
        return;
    const QRect r = item->rect;
    // A disabled item is never highlighted, even when it is selected.
    const bool highlighted = item->state.testFlag(State_Selected) && item->state.testFlag(State_Enabled);
    painter->save();
    painter->fillRect(r, highlighted ? kPopupHighlight : kPopupFill);
    painter->setPen(kPopupFrame);
    // Shrinking by one pixel keeps the one-pixel frame inside the item's rectangle.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
    const QColor text = highlighted ? QColor(Qt::white) : QColor(Qt::black);
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        painter->setPen(text);
        // The separator runs from 40 pixels in to the right edge, 3 pixels below the top, inside
        // the 7-pixel height that sizeFromContents gives it.
        painter->drawLine(r.left() + kPopupTextLeft, r.top() + 3, r.right(), r.top() + 3);
        painter->restore();
        return;
    }
    if (!item->icon.isNull())
        item->icon.paint(painter,
                         QRect(r.topLeft() + QPoint(kPopupImageInset, kPopupImageInset), kImageSize));
    QFont font(QStringLiteral("Noto Sans"));
    font.setPointSize(12);
    painter->setFont(font);
    painter->setPen(text);
    QString caption = item->text;
    QString shortcut;
    // Text after the first tab is the shortcut. For example, "Yazdır\tCtrl+P" becomes the caption
    // "Yazdır" and the shortcut "Ctrl+P".
    if (const int tab = caption.indexOf(QLatin1Char('\t')); tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption.truncate(tab);
    }
    // The caption and the shortcut share one rectangle, from 40 pixels in to 8 before the right
    // edge, and are aligned left and right within it.
    const QRect textRect = r.adjusted(kPopupTextLeft, 0, -8, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                      caption);
    if (!shortcut.isEmpty())
        painter->drawText(textRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, shortcut);
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The option is copied so the arrow takes the item's text colour. It is drawn in a
        // 12-pixel strip that starts 16 pixels from the right edge.
        QStyleOptionMenuItem arrow = *item;
        arrow.rect = QRect(r.right() - 16, r.top(), 12, r.height());
        arrow.palette.setColor(QPalette::ButtonText, text);
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
    painter->restore();
}

void PopupMenuStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const {
    // The panel and its frame are only filled, so no border shows around the items.
    if (element == PE_PanelMenu || element == PE_FrameMenu) {
        painter->fillRect(option->rect, kPopupFill);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

QSize PopupMenuStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                       const QWidget* widget) const {
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type != CT_MenuItem)
        return s;
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item != nullptr && item->menuItemType == QStyleOptionMenuItem::Separator)
        return {s.width(), 7};
    QFont font(QStringLiteral("Noto Sans"));
    font.setPointSize(12);
    // The width is measured over the whole text, tab and shortcut included, in the same font
    // drawControl uses. Text 100 pixels wide gives at least 40 + 100 + 40 = 180.
    const int textWidth = item != nullptr ? QFontMetrics(font).horizontalAdvance(item->text) : 0;
    return {std::max(s.width(), kPopupTextLeft + textWidth + 40), kPopupRowHeight + 4};
}

int PopupMenuStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const {
    // Zero panel width and margins let the items reach the menu's edges, so their frames tile
    // without gaps.
    if (metric == PM_MenuPanelWidth || metric == PM_MenuHMargin || metric == PM_MenuVMargin)
        return 0;
    return QProxyStyle::pixelMetric(metric, option, widget);
}

} // namespace menulook
