#pragma once
// The cash/bank picker: lists the accounts of one kind with their list balance (in, out, left) per
// currency, searchable by name or code, filtered by currency and old accounts, and returns the id of
// the highlighted row when it closes, whichever button closed it.

#include "platform/grid/GridColumn.h"

#include "accounts/forms/ListeParts.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QHBoxLayout;

class TfrmKasaSEC : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKasaSEC(QWidget* parent = nullptr);
    ~TfrmKasaSEC() override;

    // formAdi "Kasa", "Banka" or "Pos": sets the kind, title and layout, searches, shows the list
    // modally and returns the KASABANKAID of the highlighted row (0 when the list is empty or
    // could not be read). The search text, criterion, currency and old-account box are kept
    // between openings.
    int fnk_ShowForm(const QString& formAdi);

    // The search (button, and every key released in the search text).
    void btnAraClick();
    // " SEÇİMİ UYGULA " and "  KAPAT  ": both only close the dialog.
    void btnSecimUygulaClick();
    void btnKapatClick();

    // The kind of the list (the hidden choice's item index: 1 cash, 2 bank, 3 POS).
    int kasaBankaTuru() const;
    // KASABANKAID of the highlighted row; 0 when there is none.
    int seciliKasaBankaID() const;

    QLabel* lblBaslik = nullptr;
    QLineEdit* EdtAraBul = nullptr;
    QToolButton* btnAra = nullptr;
    QComboBox* lbox_AramaKriter = nullptr;   // "Ada Göre Ara" / "Koda Göre Ara"
    QComboBox* lbox_parabirimlist = nullptr; // "TÜMÜ" ("-") and the currencies
    QCheckBox* CBEskiCariGoster = nullptr;   // "Eski Kasa Banka Kartlarını Göster"
    QComboBox* rdOdemeTuru = nullptr;        // hidden: the kind as item index
    QToolButton* btnSecimUygula = nullptr;
    QToolButton* btnKapat = nullptr;
    platform::grid::GridView* grdKasaBankaList = nullptr;
    platform::db::Query* adoKasaBankaList = nullptr; // one row per account and currency

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyFormats();

    std::optional<QString> m_amountFormat; // the one the columns were built with
};

inline TfrmKasaSEC* frmKasaSEC = nullptr;

// The columns of a cash/bank list grid (the picker and the list): code, name, in, out, left and
// currency, description, address, then the hidden id and kind.
QList<platform::grid::GridColumn> kasaBankaListeKolonlari(const QString& amountFormat);
// The filter row of the picker and of the cash/bank list: the search text (its keys go to the
// form's event filter), "ARA", the search field, the currency, old accounts and the hidden kind
// (cash chosen). The controls go into the form's own members, which `out` names.
struct KasaBankaFiltreleri {
    QLineEdit*& aranan;
    QToolButton*& ara;
    QComboBox*& kriter;
    QComboBox*& paraBirimleri;
    QCheckBox*& eskiler;
    QComboBox*& tur;
};
QHBoxLayout* kasaBankaFiltreSatiri(QWidget* form, const KasaBankaFiltreleri& out);
// The columns of the list grid with the amount format of the settings, set again only when that
// format changed since `kurulan` (setting them resets the layout, so a restored layout stays as
// long as the settings do); then the read-only grid, with its footer when `altToplam`.
void kasaBankaGridAyar(platform::grid::GridView* grid, std::optional<QString>& kurulan, bool altToplam);
// What a list or picker is opened for ("Kasa", "Banka" or "Pos"): its title, kind and the grid
// layout of the list and of the picker ("" keeps the grid's layout); nothing for another name.
struct KasaBankaListeTuru {
    const char* formAdi;
    const char* listeLayout;
    const char* secimLayout;
    const char* baslik;
    int tur;
};
const KasaBankaListeTuru* kasaBankaListeTuru(const QString& formAdi);
// The search of the picker and of the cash/bank list, from their filter controls (the same ones
// on both): the list balance of the kind into the query, opened through the query service.
void kasaBankaListeAra(platform::db::Query* liste, int kasaBankaTuru, const QCheckBox* eskiler,
                       const QLineEdit* aranan, const QComboBox* kriter, const QComboBox* paraBirimleri);
// The same from the form's members (the picker's and the list's); the kind is the hidden choice's
// item index.
template <typename Form> void kasaBankaListeAra(Form& form, platform::db::Query* liste) {
    kasaBankaListeAra(liste, form.kasaBankaTuru(), form.CBEskiCariGoster, form.EdtAraBul,
                      form.lbox_AramaKriter, form.lbox_parabirimlist);
}
// A whole-number field of the list's current row (KASABANKAID, KASABANKATURU); 0 without a row.
int kasaBankaSatiri(const platform::db::Query* liste, const char* alan);
