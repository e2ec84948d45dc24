#pragma once
// The shared helper module of the screens: the text cleaner of the imports, the standard grid
// set-up and look, the grid layout files, the filter hand-over from a grid to its dataset, and a
// few form helpers (busy overlay, balloon hint, tool-bar switch, per-form INI file). The grid and
// form helpers are defined in FonkGrid.cpp.

#include "types/zvk_types.h"

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class QTimer;
class QToolBar;
class QWidget;

namespace platform::db {
class Query;
}
namespace platform::grid {
class GridView;
}
namespace platform::ini {
class IniFile;
}

class TFonk : public QObject {
    Q_OBJECT
public:
    explicit TFonk(QObject* parent = nullptr);
    ~TFonk() override;

    // Quotes and line breaks become blanks and "*" becomes "x", so an imported cell text can sit in
    // a single-line field and never breaks a hand-built literal.
    static QString SQLMetinDuzelt(const QString& Metin);

    // --- grids ---

    // The standard set-up of a grid for an edit mode, then applied to the view.
    void CxDuzenleme(platform::grid::GridView* GridAdi, tfIslemTuru IslemTipi);
    // Gives every style slot of the view that has none the shared style of the data module.
    void fnk_CxGridSkin(platform::grid::GridView* GridAdi, const QString& SkinName);
    // Islem "YUKLE" restores the view's layout from IniDosyaAdi in the user INI folder, "KAYDET"
    // stores it; a missing file first receives the current layout. The sort is cleared either way
    // and failures are ignored, as a layout is only a convenience.
    void CxIniKaydetYukle(platform::grid::GridView* GridAdi, const QString& IniDosyaAdi,
                          const QString& Islem);
    // True: hands the grid's filter (with "IS NOT NULL" / "IS NULL" written "<>NULL" / "=NULL") and
    // its sorted columns to the query, which then reads its rows in that filter and order on the
    // client side; returns the filter text. False: the query is unfiltered again; returns "".
    // A sorted column on a calculated field loses its sorting. EkFilterText is not used.
    QString cxFilterToADOQuery(platform::grid::GridView* KaynakCxGrid, platform::db::Query* HedefAdoQ,
                               const QString& EkFilterText, bool FiltreleACKapat);
    // The same hand-over of the filter only, for the dataset behind an export; the sort order of
    // the dataset is left as it is.
    QString cxFilterToDataSource(platform::grid::GridView* KaynakCxGrid, platform::db::Query* vDateSource,
                                 const QString& EkFilterText, bool FiltreleACKapat);
    // The value of a field in a grid row (a row of the view as shown); 0 when it is null.
    QVariant fnk_CxCol_Value(const QString& fieldName, platform::grid::GridView* vCxGridOBJ, int ARecord);

    // --- forms ---

    // An INI file on the user INI folder + nIniFileName; nIslemTuru is not used. Throws
    // platform::Error for a name that is not a plain file name of that folder (as the layouts).
    std::unique_ptr<platform::ini::IniFile> fnkFormIni(const QString& nIniFileName, int nIslemTuru);
    // The busy overlay "pnlLoading_" over the whole form: translucent black, with msgText as its
    // caption when it is first made.
    void fnk_Loading(QWidget* myForm, bool vShow, const QString& msgText);
    // The wait box pnlLoading_child centred on the form.
    void fnk_Loading_AddAlert(QWidget* myForm);
    // The overlay with a panel centred on top of it, or both hidden.
    void fnk_ModalPNL(QWidget* AktifForm, QWidget* myPanel, const QString& myTitle, bool vShow);
    // A balloon hint under the control, opening to the lower left, shown for Sure milliseconds.
    void fnk_UyariVerBalon(QWidget* NesneAdi, const QString& Mesaj, int Sure, const QString& Baslik);
    // Enables or disables every button of the tool bar.
    void fnk_ToolBar_Enable(QToolBar* myToolBar, bool myEnable);

    QPointer<QLabel> pnlLoading_child; // the wait box "İŞLEM DEVAM EDİYOR. LÜTFEN BEKLEYİN"
    QLabel* balloonHint() const { return m_balloon; }
    QTimer* balloonTimer() const { return m_balloonTimer; }

private:
    void initFormHelpers();
    QString handOver(platform::grid::GridView* grid, platform::db::Query* query, bool on, bool withSort);

    QPointer<QLabel> m_balloon;
    QTimer* m_balloonTimer = nullptr;
};

inline TFonk* Fonk = nullptr;
