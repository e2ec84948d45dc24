#pragma once
// The totals and payments part of the invoice entry: the controls of "Alt Toplamlar" (the sums and
// the payment panel), "Ödeme Listesi" and "Vergi / Tevkifat / İskonto " under the lines grid, and
// what fills them from the form's totals, payment and tax datasets. The form owns one part and
// calls it when the invoice or its lines change.

#include <QObject>

#include <array>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class TfrmFaturaGiris;

namespace platform::grid {
class GridView;
}
namespace shell {
class AyarStore;
}

class FaturaGirisToplam : public QObject {
public:
    explicit FaturaGirisToplam(TfrmFaturaGiris* form);

    // The controls of each tab, into the widget its page scrolls.
    void altToplamSayfasiniKur(QWidget* sayfa);
    void odemeSayfasiniKur(QWidget* sayfa);
    void vergiSayfasiniKur(QWidget* sayfa);
    // The percent and amount formats of the settings on the grids' columns.
    void bicimleriUygula(const shell::AyarStore& ayar);

    // Computes the open invoice's totals and shows them ("" for each without an invoice).
    void goster();
    // Writes the invoice's currency into its payments, then lists them.
    void odemeListesi();
    void vergiIskontoListeleri();

    // The sums of "Alt Toplamlar", each a label named "lbl" and its name.
    enum Etiket {
        FaturaTutari,
        Tutar,
        TopKdvTutari,
        NetFaturaTutari,
        KalemIskonto, // the five of "Ek Hesaplamalar"
        GenelIskonto,
        Tevkifat,
        TevkifatliKdv,
        Odenen,
        OdemeToplami, // on the payment panel
        TutarSayisi
    };
    QLabel*& etiket(Etiket e) { return m_etiketler[e]; }
    QGroupBox* grpEkHesaplamalar = nullptr;
    // the payment panel
    QFrame* pnlOdeme = nullptr;
    QLabel* lblFazlaOdeme = nullptr;
    QPushButton* btnOdemeYap = nullptr;
    // "Ödeme Listesi"
    platform::grid::GridView* grdOdemeList = nullptr;
    QPushButton* btnOdemeListYenile = nullptr; // "Ödeme Listesini Yenile" (named btnAcOdemeList)
    QPushButton* btnOdemeYap2 = nullptr;
    // "Vergi / Tevkifat / İskonto "
    platform::grid::GridView* grdKDVListe = nullptr;
    platform::grid::GridView* grdIskontoListe = nullptr;
    platform::grid::GridView* grdTevkifatListe = nullptr;

private:
    TfrmFaturaGiris* m_form;
    std::array<QLabel*, TutarSayisi> m_etiketler{};
};
