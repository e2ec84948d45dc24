#pragma once
// The bulk account movement list, docked as a tab: the movements of every account (or of the
// chosen ones) with the shared filters, a running balance per currency, the statement's edit and
// delete, the account card and profile, export and four reports.

#include "accounts/forms/TopluHareketEkrani.h"

#include <QStringList>

class QAction;
class QCheckBox;
class QMenu;

class TfrmCariHareket_Toplu : public TopluHareketEkrani {
    Q_OBJECT
public:
    explicit TfrmCariHareket_Toplu(QWidget* parent = nullptr);
    ~TfrmCariHareket_Toplu() override;

    void btnDuzeltClick();           // "DÜZELT": the statement's movement edit
    void mnuCariKartGuncelleClick(); // "Cari Kart Güncelle"
    void fnk_RaporYazdir(const QString& menuText);
    void fnk_FormClose(); // stores the grid layout

    // The "YAZDIR" items, in order.
    static QStringList raporMenuleri();

    platform::db::Query* ADOHareketCH = nullptr;

    QToolButton* btnYazdir = nullptr;
    QMenu* popYazdir = nullptr;
    QMenu* popGrid = nullptr;
    QCheckBox* cbSadeceSilinen = nullptr; // "Sadece Silinen Hareketleri Göster": no part in the search
    QCheckBox* cbModulBelirle = nullptr;
    QList<QCheckBox*> cbModuller; // the movement types 0 to 7, in order

protected:
    QList<platform::grid::GridColumn> kolonlar(const QString& format) const override;
    int odemeKodu() const override;
    void filtreEkle(topluhareket::Filtre& f) const override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

inline TfrmCariHareket_Toplu* frmCariHareket_Toplu = nullptr;
