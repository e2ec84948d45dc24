// The grid and form helpers of TFonk.

#include "data/forms/Fonk.h"
#include "data/forms/GridStyles.h"

#include "platform/db/DatasetFilter.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/widgets/PopupPlace.h"
#include "platform/files/FileMode.h"
#include "platform/grid/GridView.h"
#include "platform/ini/IniFile.h"
#include "types/zvk_globals.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QToolBar>

#include <vector>

using platform::db::Query;
using platform::grid::GridView;
using platform::grid::StyleSlot;

namespace {

const char* const kOverlayName = "pnlLoading_";

void centreOn(QWidget* widget, QWidget* form) {
    widget->adjustSize();
    widget->move((form->width() - widget->width()) / 2, (form->height() - widget->height()) / 2);
}

// A file of the user INI folder is named by the screen; a name that would leave the folder
// ("../x.ini", a path) is refused.
bool isIniFileName(const QString& name) {
    return !name.isEmpty() && QFileInfo(name).fileName() == name && name != QLatin1String("..") &&
           name != QLatin1String(".") && !name.contains(QLatin1Char('\\'));
}

} // namespace

TFonk::~TFonk() {
    if (pnlLoading_child && !pnlLoading_child->parent())
        delete pnlLoading_child.data();
    if (m_balloon)
        delete m_balloon.data();
}

void TFonk::initFormHelpers() {
    m_balloonTimer = new QTimer(this);
    m_balloonTimer->setSingleShot(true);
    connect(m_balloonTimer, &QTimer::timeout, this, [this] {
        if (m_balloon)
            m_balloon->hide();
    });
    // The widgets exist only in a program with a window system (the updater has none).
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    pnlLoading_child = new QLabel(QStringLiteral("İŞLEM DEVAM EDİYOR. LÜTFEN BEKLEYİN"));
    pnlLoading_child->setObjectName(QStringLiteral("pnlLoading_child"));
    pnlLoading_child->setAlignment(Qt::AlignCenter);
    pnlLoading_child->setMargin(24);
    pnlLoading_child->setStyleSheet(QStringLiteral("background-color: white; border: 1px solid #404040;"));
    pnlLoading_child->hide();
}

// --- grids ---------------------------------------------------------------------------------------

void TFonk::CxDuzenleme(GridView* GridAdi, tfIslemTuru IslemTipi) {
    if (!GridAdi)
        return;
    // 1. A column on a calculated field cannot be examined by the filter.
    QList<platform::grid::GridColumn> columns = GridAdi->model()->columns();
    bool changed = false;
    for (platform::grid::GridColumn& column : columns) {
        if (column.calculated && column.filtering) {
            column.filtering = false;
            changed = true;
        }
    }
    if (changed)
        GridAdi->setColumns(columns);

    platform::grid::GridOptions& o = GridAdi->options();
    // 2. nothing is typed into the grid unless the mode allows it
    o.appending = false;
    o.inserting = false;
    o.editing = false;
    // 3. the find panel on demand, at the bottom
    o.findPanelOnDemand = true;
    o.findPanelAtBottom = true;
    // 4. the grid has no navigator, so there are no buttons to hide
    // 5.
    o.tabMovesBetweenCells = true;
    // 6. the edit mode
    switch (IslemTipi) {
    case itDuzeltEkle:
        o.appending = true;
        o.inserting = true;
        [[fallthrough]];
    case itSadeceDuzelt:
    case itReadOnly:
        o.editing = true;
        o.editButtonsForFocusedRecord = true;
        o.cellSelect = true;
        o.invertSelect = false;
        break;
    case itSaltOkunur:
        o.editButtonsForFocusedRecord = false;
        o.invertSelect = true;
        o.cellSelect = false;
        break;
    case itDefault:
        break;
    }
    // 7.
    o.localeAwareSorting = true;
    o.deleting = false;
    o.enterMovesToNextCell = true;
    o.immediateEditor = false;
    o.focusFirstCellOnNewRecord = false;
    o.focusCellOnCycle = true;
    // 8. the grid filter stays in the grid until a hand-over
    o.filterActive = false;
    o.filterDataset = false;
    o.filterDateFormat = QStringLiteral("#yyyy-mm-dd#");
    // 9.
    o.quickCustomization = true;
    o.showIndicator = true;
    o.indicatorWidth = 15;
    o.cellAutoHeightLines = 3;
    o.dataRowHeight = 25;
    o.headerHeight = 35;
    o.headerEndEllipsis = false;
    o.footerAutoHeight = true;
    o.focusRect = false;
    // 10. the grid has no new-item row to hide
    GridAdi->applyOptions();
}

void TFonk::fnk_CxGridSkin(GridView* GridAdi, const QString& SkinName) {
    Q_UNUSED(SkinName)
    if (!GridAdi)
        return;
    const std::pair<StyleSlot, const platform::grid::GridStyle*> shared[] = {
        {StyleSlot::Background, &cstl_background}, {StyleSlot::Content, &cstl_content},
        {StyleSlot::Footer, &cstl_footer},         {StyleSlot::Header, &cstl_header1},
        {StyleSlot::Selection, &cstl_selected},    {StyleSlot::InactiveSelection, &cstl_selected},
        {StyleSlot::FindPanel, &cstl_FindPanel},   {StyleSlot::FilterBox, &cstl_FindPanel},
    };
    for (const auto& [slot, style] : shared)
        if (!GridAdi->styleFor(slot))
            GridAdi->setStyleFor(slot, style);
}

void TFonk::CxIniKaydetYukle(GridView* GridAdi, const QString& IniDosyaAdi, const QString& Islem) {
    if (!GridAdi)
        return;
    try {
        if (!isIniFileName(IniDosyaAdi))
            throw platform::Error(QStringLiteral("layout file name"));
        platform::files::makePath(AktifDizin.dir_iniFile);
        const QString path = QDir(AktifDizin.dir_iniFile).filePath(IniDosyaAdi);
        if (!QFileInfo::exists(path))
            GridAdi->storeLayout(path); // so the first restore gives the designed layout back
        if (Islem == QLatin1String("YUKLE"))
            GridAdi->restoreLayout(path);
        else if (Islem == QLatin1String("KAYDET"))
            GridAdi->storeLayout(path);
    } catch (const std::exception&) {
        // A layout that cannot be stored or read leaves the grid as it is.
    }
    GridAdi->model()->clearSort();
}

QString TFonk::handOver(GridView* grid, Query* query, bool on, bool withSort) {
    if (!grid || !query)
        return {};
    platform::grid::DatasetModel* model = grid->model();
    if (!on) {
        grid->options().filterDataset = false;
        query->setFilter(QString());
        query->setFilterRecord({});
        query->setFiltered(false);
        return {};
    }
    grid->options().filterDateFormat.clear(); // the dataset reads the filter's own date form
    QString text = model->filterActive() ? model->filterText() : QString();
    text.replace(QStringLiteral("IS NOT NULL"), QStringLiteral("<>NULL"), Qt::CaseInsensitive);
    text.replace(QStringLiteral("IS NULL"), QStringLiteral("=NULL"), Qt::CaseInsensitive);
    grid->options().filterDataset = true;
    query->setFilter(text);
    // The find panel narrows the rows as the filter does; its words match the shown texts, which
    // only the grid knows, so the dataset is handed the rows the grid keeps.
    if (model->findActive()) {
        std::vector<bool> shown(static_cast<size_t>(query->recordCount()), false);
        for (int row = 0; row < model->rowCount(); ++row) {
            const int stored = model->sourceRow(row);
            if (stored >= 0 && stored < static_cast<int>(shown.size()))
                shown[static_cast<size_t>(stored)] = true;
        }
        query->setFilterRecord([shown = std::move(shown)](int row) {
            return row >= 0 && row < static_cast<int>(shown.size()) && shown[static_cast<size_t>(row)];
        });
    } else {
        query->setFilterRecord({});
    }
    query->setFiltered(!text.isEmpty() || model->findActive());

    // Sorted calculated columns lose their sorting: the dataset has no such field to order by.
    QList<platform::grid::SortColumn> kept;
    QList<platform::db::SortKey> keys;
    for (const platform::grid::SortColumn& s : model->sortOrder()) {
        const platform::grid::GridColumn& column = model->column(s.column);
        if (column.calculated)
            continue;
        kept.append(s);
        keys.append({column.fieldName, s.order == Qt::DescendingOrder});
    }
    if (kept.size() != model->sortOrder().size())
        model->setSortOrder(kept);
    if (withSort) {
        grid->options().localeAwareSorting = true;
        model->setLocaleAwareSorting(true);
        query->setSort(platform::db::sortText(keys));
    }
    return text;
}

QString TFonk::cxFilterToADOQuery(GridView* KaynakCxGrid, Query* HedefAdoQ, const QString& EkFilterText,
                                  bool FiltreleACKapat) {
    Q_UNUSED(EkFilterText)
    return handOver(KaynakCxGrid, HedefAdoQ, FiltreleACKapat, true);
}

QString TFonk::cxFilterToDataSource(GridView* KaynakCxGrid, Query* vDateSource, const QString& EkFilterText,
                                    bool FiltreleACKapat) {
    Q_UNUSED(EkFilterText)
    return handOver(KaynakCxGrid, vDateSource, FiltreleACKapat, false);
}

QVariant TFonk::fnk_CxCol_Value(const QString& fieldName, GridView* vCxGridOBJ, int ARecord) {
    if (!vCxGridOBJ)
        return 0;
    const platform::grid::DatasetModel* model = vCxGridOBJ->model();
    QVariant value;
    const int column = model->columnOfField(fieldName);
    if (column >= 0) {
        value = model->sourceValue(ARecord, column);
    } else if (const Query* q = model->query(); q && q->isOpen()) {
        // A field the view has no column for is still in the row.
        const int field = q->fieldNames().indexOf(
            QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(fieldName) + QLatin1Char('$'),
                               QRegularExpression::CaseInsensitiveOption));
        value = field < 0 ? QVariant() : q->cell(model->sourceRow(ARecord), field);
    }
    return !value.isValid() || value.isNull() ? QVariant(0) : value;
}

// --- forms ---------------------------------------------------------------------------------------

std::unique_ptr<platform::ini::IniFile> TFonk::fnkFormIni(const QString& nIniFileName, int nIslemTuru) {
    Q_UNUSED(nIslemTuru)
    if (!isIniFileName(nIniFileName))
        throw platform::Error(QStringLiteral("Geçersiz ayar dosyası adı: %1").arg(nIniFileName));
    return std::make_unique<platform::ini::IniFile>(AktifDizin.dir_iniFile + nIniFileName);
}

void TFonk::fnk_Loading(QWidget* myForm, bool vShow, const QString& msgText) {
    if (pnlLoading_child)
        pnlLoading_child->hide();
    if (!myForm)
        return;
    auto* overlay = myForm->findChild<QLabel*>(QLatin1String(kOverlayName), Qt::FindDirectChildrenOnly);
    if (!overlay) {
        overlay = new QLabel(msgText, myForm);
        overlay->setObjectName(QLatin1String(kOverlayName));
        overlay->setAlignment(Qt::AlignCenter);
        // Black at alpha 120 of 255: the form shows through, dimmed.
        overlay->setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 120); color: white;"));
        overlay->setAttribute(Qt::WA_StyledBackground);
        overlay->hide();
    }
    if (vShow) {
        overlay->setGeometry(0, 0, myForm->width(), myForm->height());
        overlay->raise();
        overlay->show();
    } else {
        overlay->hide();
    }
}

void TFonk::fnk_Loading_AddAlert(QWidget* myForm) {
    if (!myForm || !pnlLoading_child)
        return;
    pnlLoading_child->setParent(myForm);
    centreOn(pnlLoading_child, myForm);
    pnlLoading_child->raise();
    pnlLoading_child->show();
}

void TFonk::fnk_ModalPNL(QWidget* AktifForm, QWidget* myPanel, const QString& myTitle, bool vShow) {
    fnk_Loading(AktifForm, vShow, myTitle);
    if (!AktifForm || !myPanel)
        return;
    if (vShow) {
        if (myPanel->parentWidget() != AktifForm)
            myPanel->setParent(AktifForm);
        myPanel->move((AktifForm->width() - myPanel->width()) / 2,
                      (AktifForm->height() - myPanel->height()) / 2);
        myPanel->raise();
        myPanel->show();
    } else {
        myPanel->hide();
    }
}

void TFonk::fnk_UyariVerBalon(QWidget* NesneAdi, const QString& Mesaj, int Sure, const QString& Baslik) {
    if (!NesneAdi)
        return;
    if (!m_balloon) {
        m_balloon = new QLabel(nullptr, Qt::ToolTip);
        m_balloon->setObjectName(QStringLiteral("BalloonHint"));
        m_balloon->setTextFormat(Qt::RichText);
        m_balloon->setMargin(8);
        m_balloon->setStyleSheet(QStringLiteral("background-color: #FFFFE1; border: 1px solid #767676;"));
    }
    m_balloon->setText(QStringLiteral("<b>") + Baslik.toHtmlEscaped() + QStringLiteral("</b><br>") +
                       Mesaj.toHtmlEscaped().replace(QLatin1Char('\r'), QStringLiteral("<br>")));
    // Inside the window the control belongs to, also when that is small or at the screen's edge: a
    // text wider than the window wraps.
    const QRect bounds = platform::dialogs::popupBounds(NesneAdi);
    m_balloon->setWordWrap(false);
    m_balloon->setMinimumSize(0, 0);
    m_balloon->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_balloon->adjustSize();
    if (!bounds.isEmpty() && m_balloon->width() > bounds.width()) {
        m_balloon->setWordWrap(true);
        m_balloon->resize(bounds.width(), m_balloon->heightForWidth(bounds.width()));
    }
    // Opening to the lower left: the balloon's top-right corner at the control's bottom centre;
    // above the control when there is no room below it.
    const QPoint below = NesneAdi->mapToGlobal(QPoint(NesneAdi->width() / 2, NesneAdi->height()));
    QRect r(QPoint(below.x() - m_balloon->width(), below.y()), m_balloon->size());
    if (!bounds.isEmpty() && r.bottom() > bounds.bottom())
        r.moveBottom(NesneAdi->mapToGlobal(QPoint(0, 0)).y() - 1);
    m_balloon->setGeometry(platform::dialogs::placeWithin(r, bounds));
    m_balloon->show();
    m_balloonTimer->start(Sure);
}

void TFonk::fnk_ToolBar_Enable(QToolBar* myToolBar, bool myEnable) {
    if (!myToolBar)
        return;
    for (QAction* action : myToolBar->actions())
        action->setEnabled(myEnable);
    for (QAbstractButton* button : myToolBar->findChildren<QAbstractButton*>()) {
        if (button->objectName() == QLatin1String("qt_toolbar_ext_button"))
            continue; // the overflow arrow of the bar itself
        button->setEnabled(myEnable);
    }
}
