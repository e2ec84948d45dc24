#pragma once
// The bulk cash/bank movement list, docked as a tab: the movements of one payment kind across every
// cash/bank account, with the shared filters and a running balance per currency seen from the cash
// side (in minus out). Edits go to the payment form, deletes to the statement's delete.

#include "accounts/forms/TopluHareketEkrani.h"

class QCheckBox;
class QPlainTextEdit;

class TfrmKasaHareket_Toplu : public TopluHareketEkrani {
    Q_OBJECT
public:
    explicit TfrmKasaHareket_Toplu(QWidget* parent = nullptr);
    ~TfrmKasaHareket_Toplu() override;

    // Selects the payment kind of the cash/bank kind (1 cash, 2 bank, 3 POS), sets the caption, the
    // title and the tab text, and shows the form when it is not showing. The caller docked it.
    void fnk_ShowForm(int vKasaBankaTurID);

    void btnDuzeltClick(); // "DÜZELT": the payment form, for the rows it edits

    platform::db::Query* adoHareketCH = nullptr;
    QGroupBox* CBFiltreOdemeTarih = nullptr;  // "Ödeme Tarih Aralığı"
    QCheckBox* cbFaturaHareketleri = nullptr; // "Fatura Hareketlerini Göster": no part in the search
    QPlainTextEdit* mmInfo = nullptr;         // hidden diagnostics, never cleared

protected:
    QList<platform::grid::GridColumn> kolonlar(const QString& format) const override;
    int odemeKodu() const override;
    void bakiyeSonrasi(const parabirimbakiye::Sonuc& sonuc) override;
    void showEvent(QShowEvent* event) override;
};

inline TfrmKasaHareket_Toplu* frmKasaHareket_Toplu = nullptr;
