#pragma once
// The account picker: a modal search over the current accounts with their balances per currency,
// from which the user chooses one account or ticks several. It returns nothing itself: after it
// closes the caller reads cbSecimOK and then the current row of adoCariSEC (one account) or the
// rows of FDMemCari (the ticked ones).
//
// The unit also holds the picture and menu helpers that other screens use (avatar, sub-menu).

#include "accounts/CariArama.h"
#include "accounts/forms/ListeParts.h"
#include "platform/db/Params.h"
#include "types/zvk_types.h"

#include <QDate>
#include <QDialog>
#include <QImage>
#include <QSet>
#include <QString>

namespace platform::db {
class MemTable;
} // namespace platform::db

class TfrmCariSEC1 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCariSEC1(QWidget* parent = nullptr);
    ~TfrmCariSEC1() override;

    // Unticks the choice flag, shows the tick column only for a multi-select and shows the form
    // modally. vTitle is not used and the out record is left untouched.
    void fnk_CariSEC(const QString& vTitle, bool vSecimAcik, tfCariInfo& out);

    // What the filter controls hold, as typed values (the criteria index cariarama's table).
    using Filtre = cariarama::Filtre;
    // The list statement for the filter, in the neutral dialect, with the typed values as
    // parameters.
    static QString cariSecSql(const Filtre& filtre, platform::db::Params& params);
    // The filter as the controls hold it now.
    Filtre aramaFiltresi() const;

    // The search timer's work: builds the statement from the filter controls and opens the list.
    void tmrAramaTimer();
    // Starts the one-shot search timer (a search button, a key in the search box, a group change).
    void aramaBaslat();
    // The tick column's header: flips its state and ticks or unticks every row the grid shows.
    void secimBaslikTikla();
    bool secimBaslikIsaretli() const { return m_basliktaIsaret; }

    // Tool bar and grid.
    void btnSecimUygulaClick(); // also a double click or Enter in the grid
    void btnCariEkleClick();
    void btnCariDuzeltClick();
    void btnKapatClick();
    void btnSeceneklerClick();

    // The tool bar
    QToolButton* btnSecimUygula = nullptr;
    QToolButton* btnCariEkle = nullptr;
    QToolButton* btnCariDuzelt = nullptr;
    QToolButton* btnKapat = nullptr;
    // The search row (its text, group, condition and criteria) and the options panel
    QLineEdit* edtArama = nullptr;
    listeparts::AramaAlanlari arama{};
    QToolButton* btnAra = nullptr;
    QToolButton* btnSecenekler = nullptr;
    QWidget* pnlSecenekler = nullptr;
    // The warning line above the grid and the grid
    QLabel* lblUyari = nullptr;
    platform::grid::GridView* grdCariSEC = nullptr;

    QTimer* tmrArama = nullptr;     // 100 ms, one shot
    QCheckBox* cbSecimOK = nullptr; // hidden: the choice flag
    platform::db::Query* adoCariSEC = nullptr;
    platform::db::MemTable* FDMemCari = nullptr; // CARIID, UNVAN, CHKODUTXT

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The controls, in frmCariSEC1Layout.cpp.
    void buildControls();
    void adoCariSECCalcFields(platform::db::Query& q);
    void setSecimBaslik(bool isaretli);
    void rememberTicks();
    void reloadOn(int cariId);

    bool m_basliktaIsaret = false;
    QSet<QString> m_secimler; // account and currency of every ticked row
};

inline TfrmCariSEC1* frmCariSEC1 = nullptr;

// Makes the picture 32-bit and stretches it to width x height.
void fnk_StretchBitmap(QImage& bitmap, int width, int height);
// The round profile picture: the picture clipped to the ellipse from (5, 5) to (width - 5,
// height - 5) on a transparent ground, then stretched to 45 x 45.
void fnk_CircleAvatar(QImage& picture);
// The account-kind image list: the icon of a card's CARI_ICON_INDEX; a null image out of range.
QImage cariTurIkonu(int index);
// Offers the items of a source menu as a sub-menu of the target menu (once: a target that already
// holds "subPopupMenu_" + the source's name is left alone). Position -1 appends a separator and
// the sub-menu; any other position inserts only the sub-menu there. Each child "sub_" + index runs
// its source item.
void fnk_AddPopupAsSubMenu(QMenu* target, QMenu* source, const QString& caption, int imageIndex,
                           int position);
