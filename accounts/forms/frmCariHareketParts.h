#pragma once
// What the statement form's behaviour and its control building both use, and the cash/bank
// movement screen with them.

#include "accounts/ParaBirimBakiye.h"
#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/GridStyles.h"
#include "platform/db/Query.h"
#include "platform/formkit/FormKit.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridColumn.h"

#include <QApplication>
#include <QColor>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>
#include <QStyledItemDelegate>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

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

// The columns the movement grids compute: no column of the movement query carries them.
inline const QString kBakiye = QStringLiteral("BAKIYE");
inline const QString kBorcB = QStringLiteral("CALC_BORCB");
inline const QString kAlacakB = QStringLiteral("CALC_ALACAKB");
inline const QString kIslemTuru = QStringLiteral("HSB_ISLEMTURU");

// An amount column in the settings' format, in its cells and its footer.
inline platform::grid::GridColumn amountColumn(const QString& field, const QString& caption, int width,
                                               const QString& format, bool visible = true) {
    platform::grid::GridColumn c = column(field, caption, width, visible);
    c.displayFormat = format;
    c.summaryFormat = format;
    return c;
}

// A column the screen fills through its cell hook: never typed into nor filtered on.
inline platform::grid::GridColumn calculated(platform::grid::GridColumn c) {
    c.calculated = true;
    c.readOnly = true;
    c.filtering = false;
    return c;
}

// The two amount columns of a movement grid, each footed per currency, as (field, caption), then
// the running balance.
inline QList<platform::grid::GridColumn> tutarKolonlari(const QString& format,
                                                        const std::pair<QString, QString>& ilk,
                                                        const std::pair<QString, QString>& ikinci) {
    QList<platform::grid::GridColumn> out;
    for (const auto& [field, caption] : {ilk, ikinci}) {
        platform::grid::GridColumn c = amountColumn(field, caption, 90, format);
        c.summary = platform::grid::SummaryKind::Sum;
        out.append(c);
    }
    out.append(calculated(amountColumn(kBakiye, QStringLiteral("BAKİYE"), 90, format)));
    return out;
}

// The columns both movement screens show after their own first ones: the special codes, the
// hidden debit and credit parts of the running balance, the due date and the extra descriptions.
inline QList<platform::grid::GridColumn> ekKolonlar(const QString& format) {
    return {column(QStringLiteral("OZELKOD1"), QStringLiteral("1.ÖZEL KOD"), 80),
            column(QStringLiteral("OZELKOD2"), QStringLiteral("2.ÖZEL KOD"), 80),
            column(QStringLiteral("OZELKOD3"), QStringLiteral("3.ÖZEL KOD"), 80),
            calculated(amountColumn(kBorcB, QStringLiteral("BORÇ B."), 90, format, false)),
            calculated(amountColumn(kAlacakB, QStringLiteral("ALACAK B."), 90, format, false)),
            column(QStringLiteral("VADETARIHI"), QStringLiteral("VADE T."), 80, false),
            column(QStringLiteral("EKACIKLAMA1"), QStringLiteral("1. EK AÇIKLAMA"), 120, false),
            column(QStringLiteral("EKACIKLAMA2"), QStringLiteral("2. EK AÇIKLAMA"), 120, false)};
}

// "İŞLEM TÜRÜ" of a stored movement row: the operation-code text, empty without an ISLEMKODU.
inline QVariant islemTuruText(const platform::db::Query& q, int sourceRow) {
    const auto cell = [&](const char* f) { return q.cell(sourceRow, q.fieldIndex(QString::fromLatin1(f))); };
    const QVariant islem = cell("ISLEMKODU");
    if (islem.isNull())
        return {};
    return TFonkDB::fnk_IslemKoduText(fnk_VarToIntDef(islem, 0), fnk_VarToIntDef(cell("ODEMEKODU"), 0),
                                      fnk_VarToIntDef(cell("HAREKETTURKODU"), 0));
}

// The rows of a movement grid as it displays them (after the user's sort and filter, a pending new
// row left out): their stored rows and their amounts, for parabirimbakiye::yuruyenBakiye. A null
// amount stays null there.
struct GorunenSatirlar {
    std::vector<int> kaynaklar; // the query's row of each displayed row
    std::vector<parabirimbakiye::Satir> satirlar;
};
inline GorunenSatirlar gorunenSatirlar(const platform::grid::DatasetModel& m, const platform::db::Query& q) {
    GorunenSatirlar out;
    if (!q.isOpen())
        return out;
    const auto amountOf = [](const QVariant& v) -> std::optional<double> {
        if (v.isNull() || !v.isValid())
            return std::nullopt;
        return fnk_VarToFloatDef(v, 0.0);
    };
    const int fPB = q.fieldIndex(QStringLiteral("PARABIRIMID"));
    const int fBorc = q.fieldIndex(QStringLiteral("BORC"));
    const int fAlacak = q.fieldIndex(QStringLiteral("ALACAK"));
    const int stored = q.recordCount();
    const int rows = m.rowCount() - (m.insertRow() >= 0 ? 1 : 0);
    for (int row = 0; row < rows; ++row) {
        const int sr = m.sourceRow(row);
        if (sr < 0 || sr >= stored)
            continue;
        out.kaynaklar.push_back(sr);
        out.satirlar.push_back(
            {amountOf(q.cell(sr, fAlacak)), amountOf(q.cell(sr, fBorc)), q.cell(sr, fPB).toString()});
    }
    return out;
}

// The red of a negative running balance, for the text or the ground of its cell.
inline QVariant eksiBakiyeRengi(int role) {
    const QColor color = role == Qt::ForegroundRole ? stlcolor_red.textColor : stlcolor_red.color;
    return color.isValid() ? QVariant(color) : QVariant();
}

// Fills the cell as the view would, then draws the row's picture 5 pixels from the left edge.
class PaneResimDelegate : public QStyledItemDelegate {
public:
    PaneResimDelegate(std::function<QImage(int row)> resim, QObject* parent)
        : QStyledItemDelegate(parent), m_resim(std::move(resim)) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem fill = option;
        initStyleOption(&fill, index);
        fill.text.clear();
        const QWidget* w = option.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &fill, painter, w);
        try {
            const QImage picture = m_resim(index.row());
            if (!picture.isNull()) {
                const int top =
                    option.rect.top() + std::max(0, (option.rect.height() - picture.height()) / 2);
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
