#pragma once
// The look of the main window's tree menu: the two image lists, the trees' options and the
// owner-drawn pop-up menu.

#include <QColor>
#include <QIcon>
#include <QProxyStyle>
#include <QSize>

class QTreeWidget;

namespace menulook {

inline constexpr QSize kImageSize{32, 34};
inline constexpr int kRowHeight = 35;
inline constexpr int kFontSize = 16;

// Image `index` of the side menu's list (0 to 9); an index outside it gives a null icon.
QIcon sideMenuImage(int index);
// The one image of the sub-menu's list, drawn in `colour`.
QIcon subMenuImage(const QColor& colour);

// Read-only, row-select, no border, no expand buttons or lines, the selection kept visible without
// the focus, 32 x 34 images, font size 16, rows 35 pixels high.
void setUpTree(QTreeWidget* tree);

// The pop-up menu's items, all drawn alike: filled RGB 196, 207, 215 and framed 215, 223, 229; the
// highlighted one filled 102, 115, 130 in white; "Noto Sans" 12; the image 3 pixels in, the caption
// from 40 pixels, the shortcut right-aligned; a separator a line from 40 pixels, 3 below the top.
class PopupMenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

inline const QColor kPopupFill{196, 207, 215};
inline const QColor kPopupFrame{215, 223, 229};
inline const QColor kPopupHighlight{102, 115, 130};

} // namespace menulook
