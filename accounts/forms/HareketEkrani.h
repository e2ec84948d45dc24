#pragma once
// What the statement and the cash/bank movement screen share: a pane of accounts beside the
// movements, the pane's search box with the button of its options, the tool bar's common buttons,
// the movement search panel (description, currency, a date range, "LİSTELE"), the search and
// balance timers, and the showing, closing and close button of a docked tab.

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>

class QComboBox;
class QDateEdit;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace platform::grid {
class GridView;
struct GridColumn;
} // namespace platform::grid

class HareketEkrani : public QWidget {
    Q_OBJECT
public:
    ~HareketEkrani() override;

    // ---- operations (buttons and timers, public so that tests drive them) ---------------------
    virtual void tmrAramaTimer() = 0;   // the account pane search
    virtual void tmrBakiyeTimer() = 0;  // the running balance
    virtual void btnListeleClick() = 0; // "LİSTELE"
    virtual void btnDuzeltClick() = 0;
    virtual void btnKayitSilClick() = 0;
    virtual void btnDisaAktarClick() = 0;
    // Called when the tab closes: the next showing is a first one again.
    virtual void fnk_FormClose() = 0;
    void btnAramaClick(); // "  ARAMA  ": shows or hides the movement search panel
    void btnKapatClick(); // closes the tab

    bool shownOnce() const { return m_shownOnce; }

    // ---- account pane ------------------------------------------------------------------------
    QLineEdit* edtArama = nullptr;
    QToolButton* imgAramaAyar = nullptr;
    QWidget* pnlAramaAyar = nullptr;

    // ---- head --------------------------------------------------------------------------------
    QLabel* lblAdres = nullptr;
    platform::grid::GridView* grdBakiye = nullptr;

    // ---- tool bar ----------------------------------------------------------------------------
    QToolButton* btnDuzelt = nullptr;
    QToolButton* btnArama = nullptr;
    QToolButton* btnKayitSil = nullptr;
    QToolButton* btnDisaAktar = nullptr;
    QToolButton* btnYazdir = nullptr;
    QToolButton* btnKapat = nullptr;

    // ---- movement search panel ---------------------------------------------------------------
    QWidget* pnlHareketArama = nullptr;
    QLineEdit* edtAciklamaAra = nullptr;
    QComboBox* cbParaBirimi = nullptr;
    QGroupBox* grpTarihAralik = nullptr;
    QDateEdit* dtBaslangic = nullptr;
    QDateEdit* dtBitis = nullptr;
    QToolButton* btnListele = nullptr;

    QTimer* tmrArama = nullptr;
    QTimer* tmrBakiye = nullptr;

protected:
    // `aramaGecikmesi`: how long the pane search waits after the last key, in milliseconds.
    HareketEkrani(int aramaGecikmesi, QWidget* parent);

    // The first showing calls firstShow(), a later one shownAgain().
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    virtual void firstShow() = 0;
    virtual void shownAgain() = 0;

    // ---- building ----------------------------------------------------------------------------
    virtual void buildToolBar(QWidget* parent) = 0;
    virtual void buildSearchPanel(QWidget* parent) = 0;
    // The pane (a quarter of the width) and the column on its right; returns the column's layout.
    QVBoxLayout* paneAndColumn(QWidget* pane);
    // Below the head: the tool bar, then the movement search panel, hidden.
    void toolBarAndSearchPanel(QVBoxLayout* column);
    // The pane's search row (the search box, then the button `ayarMetni` that shows or hides the
    // options panel) added to `pane`; the options panel is made empty, hidden, for the screen to fill.
    QHBoxLayout* searchRow(QVBoxLayout* pane, QWidget* parent, const QString& ayarMetni);
    // The pane's picture column, first, drawn by `resim` for a displayed row.
    static platform::grid::GridColumn pictureColumn();
    static void drawPictures(platform::grid::GridView* grid, std::function<QImage(int row)> resim);
    // The tool bar's common buttons; the screen adds its own and lays them out with layOutToolBar.
    void makeToolBarButtons(QWidget* parent);
    void layOutToolBar(QWidget* parent, std::initializer_list<QToolButton*> buttons);
    // The search panel's description and currency rows and its date range `tarihBasligi`, in
    // columns 0 to 2; listButton puts "LİSTELE" in the column after the screen's own.
    QGridLayout* searchPanelRows(QWidget* parent, const QString& tarihBasligi);
    void listButton(QGridLayout* layout, int column);

    bool m_shownOnce = false;
};
