#pragma once
// The monthly account report, docked as a tab: for one year, every account with movements in it,
// per currency, with the year's and each month's debit and credit sums, and its printed report.

#include "accounts/forms/ListeParts.h"

#include <QList>
#include <QString>
#include <QWidget>

class TfrmCariAylikRapor1 : public CariListeEkrani {
    Q_OBJECT
public:
    explicit TfrmCariAylikRapor1(QWidget* parent = nullptr);
    ~TfrmCariAylikRapor1() override;

    // The year list, the grid settings and the currency combo, then the form to the front.
    void fnk_ShowForm();

    // ---- operations (buttons, menu items and timers, public so that tests drive them) --------
    void fnk_AramaYap();
    void tmrAramaBaslatTimer() override;
    void btnDisaAktarClick();
    void fnk_RaporYazdir(const QString& menuText);
    void fnk_FormClose() override; // stores the grid layout

    // The menu texts of "YAZDIR".
    static const QStringList& raporMenuleri();
    // The chosen year; 0 before the list is built.
    int secilenYil() const;

    // ---- datasets ----------------------------------------------------------------------------
    platform::db::Query* AdoCariRapor = nullptr;

    // ---- search ("Arama Seçenekleri", with the text, group and currency of CariListeEkrani) ---
    QComboBox* lbox_YilSec = nullptr;
    QToolButton* btnAra = nullptr; // the search icon: at once
    QCheckBox* cbCariAdiAra = nullptr;
    QCheckBox* cbCariKoduAra = nullptr;
    QCheckBox* cbVergiNoAra = nullptr;
    QCheckBox* cbSehirAra = nullptr;

    platform::grid::GridView* DBGCxCariHareket = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The controls, in frmCariAylikRapor1Layout.cpp.
    void buildControls();
    void buildToolBar(QWidget* parent) override;
    void buildSearch(QWidget* parent);
    void setGridColumns();
    void yilListesiKur();
    int enEskiYil() const;
};

inline TfrmCariAylikRapor1* frmCariAylikRapor1 = nullptr;
