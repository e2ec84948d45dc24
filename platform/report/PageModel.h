#pragma once
// The prepared report: pages of positioned items, in millimetres from the page's top left corner.
// Every output (preview, PDF, images, printer, the exports) draws or reads this model only.

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>
#include <QVector>

namespace platform::report {

enum class ItemKind { Text, Line, Rect, Picture };

struct FontStyle {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 9.0; // points
    bool bold = false;
    bool italic = false;
};

struct PageItem {
    ItemKind kind = ItemKind::Text;
    QRectF rect;  // mm; a line runs from the top left to the bottom right corner
    QString name; // the template object's name
    QString text;
    FontStyle font;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QColor color = Qt::black;
    QColor fill; // invalid: none
    bool frame = false;
    double lineWidth = 0.2; // mm
    QImage picture;
};

struct Page {
    double width = 210.0; // mm
    double height = 297.0;
    QVector<PageItem> items;
    // The items with a text, in reading order (top to bottom, left to right).
    QVector<const PageItem*> textsInReadingOrder() const;
};

struct PreparedReport {
    QString title;
    QVector<Page> pages;
    // The texts of one page in reading order (top to bottom, left to right), for find and tests.
    QStringList pageTexts(int page) const;
};

} // namespace platform::report
