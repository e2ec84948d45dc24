#pragma once
// The lines part of the invoice entry: the lines grid with its cell editors (numbers as typed, the
// "..." of "İSK1 %", the unit list of "BİRİM"), the barcode box above it and the controls of
// "Kalem Ayrıntıları" under it, and what they do to the lines dataset of the form: the new line and
// its triggers, the units, the checks before a line is stored, the lines that came from a waybill,
// deleting a line, the discount as an amount, the withholding and exemption codes, adding a line by
// barcode. The rules themselves are in invoices/FaturaKalemKural.h. The form owns one part and keeps
// the names callers press or read as forwarding members.

#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QEvent;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QVariant;
class QWidget;
class TfrmFaturaGiris;
class TLookupComboBox;

namespace platform::db {
class Query;
}
namespace platform::grid {
class GridView;
}

class FaturaGirisKalem : public QObject {
public:
    explicit FaturaGirisKalem(TfrmFaturaGiris* form);

    // The barcode panel over the lines grid, in a widget of `parent` that is returned.
    QWidget* kalemAlaniniKur(QWidget* parent);
    // The controls of "Kalem Ayrıntıları", into the widget its page scrolls.
    void ayrintiSayfasiniKur(QWidget* sayfa);
    // Once the form's controls are made: the lines dataset's events, the grid's font, rows, columns
    // and cell editors, and what the line details write.
    void baglan();
    // The grid's columns with the formats of the settings.
    void kolonlar();

    // Opens the lines of the open invoice; an invoice saved with a party and no line gets its first.
    void ac();
    // A new line by one of its triggers (the button, the grid's new-item row, Down on the last
    // line, the focus of an empty grid, a party chosen).
    void yeni();
    void sil();           // "  KAYIT SİL  "
    void iskontoTutari(); // the "..." of "İSK1 %"
    // The code lists of the line details, opened on the constants file.
    void tevkifatKodlariAc();
    void istisnaKodlariAc();
    void barkodPaneli(); // " BARKOD ": shows or hides the box
    // Enter in the barcode box: the stock of the typed barcode becomes a line.
    void barkodGir();

    // Work being typed: the open cell editor's text written into its line; a line in edit or a new
    // one typed into; dropped (the editor closed, the line cancelled); stored (a new line nobody
    // typed into is dropped instead), false when the store was refused (said).
    void hucreyiYaz();
    bool yaziliyor() const;
    void birak();
    bool kaydet();

    platform::grid::GridView* DBGCxStokHareket = nullptr;
    QFrame* pnlBarkod = nullptr;
    QLineEdit* edtHZ_Barkod = nullptr;
    // "Kalem Ayrıntıları"
    QFrame* pnlKalemAyrinti = nullptr;
    QLineEdit* edtKA_StokAdi = nullptr;
    QLineEdit* edtKA_Aciklama = nullptr;
    QCheckBox* cbKA_KdvDahil = nullptr;
    QDoubleSpinBox* edtKA_KdvOran = nullptr;
    QGroupBox* grpTevkifat = nullptr;
    QCheckBox* cbKA_TevkifatKullan = nullptr;
    TLookupComboBox* cbKA_TevkifatKodu = nullptr;
    QLineEdit* edtKA_TevkifatKodu = nullptr;
    QLineEdit* edtKA_TevkifatAciklama = nullptr;
    QDoubleSpinBox* edtKA_TevkifatPay = nullptr;
    QDoubleSpinBox* edtKA_TevkifatPayda = nullptr;
    TLookupComboBox* cbKA_IstisnaKodu = nullptr;
    QLineEdit* edtKA_IstisnaAciklama = nullptr;

protected:
    // The barcode box's keys, and the focus of an empty grid.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::db::Query& kalemler() const;
    // The line is open and has a current row (a stored one, or a new one being typed).
    bool satirVar() const;
    void kayitOncesi();
    void kayitSonrasi();
    void ayrintiGoster();
    void ayrintiDegeri(const QString& field, const QVariant& value);
    bool barkodTusu(QKeyEvent* key);
    void hucreEditorunuKapat();
    // After a line was added or deleted elsewhere: the lines again on that line, the totals after.
    void yenidenAc(int cariHareketId);
    // The editor of "BİRİM" on a grid row: the line there (0 the new line, -1 none), its unit list,
    // and the row of the list chosen for that line; the card of a line (nothing when it is gone).
    int birimKalemi(int gridSatiri) const;
    QStringList birimAdlari(int gridSatiri);
    void birimSecildi(int kalem, int satir);
    std::optional<int> birimStokId(int kalem) const;
    void birimListesi(int stokId);
    bool birimDonusumu(platform::db::Query& kalem, bool ikinciBirimden);
    // A rule that edits the current line: a stored line is posted at once, a line being typed stays
    // open for the user to finish; a refusal leaves a stored line as it was.
    void duzenle(platform::db::Query& kalem, const std::function<QString()>& kural);
    void tevkifatKoduSecimi(const QVariant& kod);
    void istisnaKoduSecimi(const QVariant& kod);

    TfrmFaturaGiris* m_form;
    bool m_varsayilanUygulandi = false; // the new row got the defaults of a line of this invoice
};
