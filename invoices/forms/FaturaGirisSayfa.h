#pragma once
// The layout steps the invoice entry and its parts share: a tab page whose controls scroll, close
// rows, a grid with its buttons under it, a read-only grid column, and how an editor shows the
// value of its field.

#include "platform/grid/GridColumn.h"

#include <initializer_list>

class QLayout;
class QPushButton;
class QVariant;
class QWidget;

namespace faturagiris {

// The controls of a tab page go into the returned widget, which scrolls inside the page. The tabs
// are as high as their first page needs (the others ask for little), the lines grid keeps the rest,
// and a page the splitter makes lower scrolls.
QWidget* kaydirilan(QWidget* page, bool ilkSayfa = false);
// Close rows: the header and the totals leave the height to the lines.
void sik(QLayout* l);
// A grid filling the page with a row of buttons under it, on the left.
void izgaraSayfasi(QWidget* sayfa, QWidget* izgara, std::initializer_list<QPushButton*> butonlar);
// A read-only column of a list grid: its caption, field and width.
platform::grid::GridColumn kolon(const char* baslik, const char* alan, int genislik);
// A field's value in the editor that shows it, as a data-bound editor would (a line edit's text
// counts as not typed into; an empty date shows as no date). Null shows as empty, 0 or unchecked.
void degerGoster(QWidget* editor, const QVariant& v);

} // namespace faturagiris
