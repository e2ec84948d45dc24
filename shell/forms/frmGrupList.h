#pragma once
// Groups of one kind ("CariGrup_1", "StokGrup_1", ...): fills the group combos of the lists and is
// the modal editor of the groups of one kind. A deleted group is only flagged (SILINDI), so the ids
// the cards carry stay valid.

#include <QDialog>
#include <QString>
#include <QVariant>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::grid {
class GridView;
}

class TfrmGrupList : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGrupList(QWidget* parent = nullptr);
    ~TfrmGrupList() override;

    // Caption and title of a kind: the kind + " Grupları", or the kind's own name.
    static QString fnk_GrupCaption(const QString& grupTurKodu);
    static QString fnk_GrupTitle(const QString& grupTurKodu);
    // The live groups of one kind (parameter GRUPTURKODU), with the group table's columns: the one
    // statement of every list of groups.
    static QString grupListesiSql();

    // "Tümü" (0), then every live group of the kind (value GRUP_ID, description GRUPADI); the
    // selection is left to the caller. The result carries nothing.
    QVariant fnkCB_GrupSec(QComboBox* iComboBox, const QString& grupTurKodu);
    // Loads the groups of the kind and shows the editor modally (unless it is showing already).
    // The result carries nothing.
    int fnk_ShowForm(const QString& GrupTurKodu);

    // Tool bar.
    void btnYeniEkleClick();
    void btnKaydetClick();
    void btnKayitSilClick();
    void btnKapatClick();
    // The grid's new-item row: a new group with its placeholder name.
    void fnk_YeniSatir();

    QString grupTurKodu() const { return m_grupTurKodu; }

    QLabel* lblBaslik = nullptr;
    QToolButton* btnYeniEkle = nullptr;
    QToolButton* btnKaydet = nullptr;
    QToolButton* btnKayitSil = nullptr;
    QToolButton* btnKapat = nullptr;
    QToolButton* imgKapat = nullptr;
    platform::grid::GridView* grdGrupList = nullptr;
    platform::db::Query* adoGrupList = nullptr;

private:
    void loadList();
    bool postCurrent(); // false after a failure (the message has been shown)
    void appendGroup(const QString& name);

    QString m_grupTurKodu;
};

inline TfrmGrupList* frmGrupList = nullptr;
