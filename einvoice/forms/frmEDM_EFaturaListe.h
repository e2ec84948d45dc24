#pragma once
// The integrator's document list, docked as a tab: the company's outgoing or incoming e-invoices
// as the integrator holds them (headers only), searched by number, date range and a result count,
// marked green when a local invoice matches, whose status then goes back to an outgoing invoice's
// header. "    İNDİR    " opens the download dialog for the chosen row. One instance for the run.
//
// Mended here: a listing the integrator refuses (or a row that cannot be read) says why, with the
// rows read before it still listed. The matching and the status write are efaturaliste's.

#include <QString>
#include <QWidget>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTimer;
class QToolButton;

namespace platform::db {
class MemTable;
class Query;
} // namespace platform::db
namespace platform::grid {
class GridView;
}

class TfrmEDM_EFaturaListe : public QWidget {
    Q_OBJECT
public:
    explicit TfrmEDM_EFaturaListe(QWidget* parent = nullptr);
    ~TfrmEDM_EFaturaListe() override;

    // 0 outgoing, 1 incoming: selects the direction and its title, sets the screen up and starts
    // a listing through the search timer.
    void fnkFormShow(int xIslemKodu);
    // One listing into memEFatura; returns "" or the reason it stopped (shown already).
    QString fnkEFaturaLISTE();

    // ---- operations (buttons and the timer, public so that tests drive them) ------------------
    void tmrAramaYapTimer();
    void btnListeleClick();
    void btnIndirClick();
    void btnKapatClick();

    int islemKodu() const; // the direction chosen

    // The rows of the last listing, and the dataset the grid reads them through.
    platform::db::MemTable* memEFatura = nullptr;
    platform::db::Query* dsEFatura = nullptr;

    QLabel* lblBaslik = nullptr;
    QGroupBox* rgIslemTuru = nullptr; // "İŞLEM TÜRÜ"
    QRadioButton* rbGiden = nullptr;  // "GİDEN FATURALAR", 0
    QRadioButton* rbGelen = nullptr;  // "GELEN FATURALAR", 1
    QLineEdit* edtFaturaNo = nullptr; // "Fatura No :"
    QSpinBox* edtKayitSayisi = nullptr;
    QGroupBox* CBFiltreKayitTarih = nullptr;
    QDateEdit* EDTBaslaTarih = nullptr;
    QDateEdit* EdtBitisTarih = nullptr;
    QToolButton* btnListele = nullptr;
    QToolButton* btnIndir = nullptr;
    QToolButton* btnKapat = nullptr;
    QLabel* lblKayitli = nullptr; // legend "Programa Kayıtlı Faturalar"
    QLabel* lblDiger = nullptr;   // legend "Diğer Faturalar"
    platform::grid::GridView* DBGCxEFatura = nullptr;
    QTimer* tmrAramaYap = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void aramaBaslat();         // hourglass, the timer restarted
    void bekleImleci(bool ac);  // the hourglass this screen set, on or off
    void aracCubugu(bool acik); // the tool bar; "  KAPAT  " stays enabled
    void gridYenile();          // the grid shows memEFatura as it is
    void sonSutunuGenislet();   // the last visible column fills the grid

    bool m_duzenKuruldu = false;
    bool m_genisletiliyor = false;
    bool m_imlec = false; // this screen's hourglass is on
};

inline TfrmEDM_EFaturaListe* frmEDM_EFaturaListe = nullptr;
