#pragma once
// The cash book, docked as a tab: one cash box, bank account or card (POS) account as two facing
// grids, money in on the left and money out on the right, both by payment date. Plain rows are
// typed straight into the grids; other rows go through the payment form. A panel shows the
// account's balance per currency and, with a date range, what came in and went out before it.

#include "data/zvk_fonkDB.h"
#include "platform/db/Params.h"
#include "types/zvk_types.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QDateEdit;
class QLabel;
class QMenu;
class QTimer;
class QToolButton;

namespace platform::db {
class Query;
}
namespace platform::grid {
class GridView;
}

namespace kasadefteri {

// The two grids: money in (ISLEMKODU 1, amount typed into ALACAK) and money out (0, into BORC).
enum class Taraf { Giren, Cikan };

// What a grid lists: the account's live cash/bank rows of the grid's direction, by payment date.
struct DefterSecim {
    Taraf taraf = Taraf::Giren;
    int kasaBankaID = 0;
    bool tarihFiltre = false; // whole days: a payment at 15:30 on the last day is within
    QDate baslaTarih;
    QDate bitisTarih;
    QString paraBirimi; // longer than 2 characters: only rows in it ("-", the combo's "TÜMÜ": all)
};
struct DefterSorgu {
    QString sql;
    platform::db::Params params;
};
// The grid's statement in the neutral dialect: the card title HSB_Unvan, the stored columns
// (defterAlanlari), ordered by payment date and key.
DefterSorgu defterSQL(const DefterSecim& secim);
const FieldList& defterAlanlari();

// One item of the print menus: its text, its template under the report folder and the kinds whose
// menu holds it (the cash menu for kind 1, the bank menu for kinds 2 and 3).
struct DefterRaporu {
    QString menu;
    QString sablon;
    bool kasa;
};
const QList<DefterRaporu>& raporlar();

// Caption of the window, tab and title by kind; "" for another kind.
QString baslik(int kasaBankaTuru);
// The description a new row starts with, by grid and kind.
QString yeniSatirAciklamasi(Taraf taraf, int kasaBankaTuru);

} // namespace kasadefteri

class TfrmKasaDefteri : public QWidget {
    Q_OBJECT
public:
    using Taraf = kasadefteri::Taraf;

    explicit TfrmKasaDefteri(QWidget* parent = nullptr);
    ~TfrmKasaDefteri() override;

    // vKasaID 0 lists every account of the kind and opens the book on the first; another id opens
    // that account. vFormAcIT takes no part. The caller docks the form as a tab first. Returns 0.
    int fnk_FormShow1(int vKasaID, int vKasaBankaTuru, tfFormAcIT vFormAcIT);

    // ---- operations (buttons and timers, public so that tests drive them) ----------------------
    void btnListeleClick();  // "LİSTELE"
    void btnDegistirClick(); // "DEĞİŞTİR"
    void btnYeniEkleClick(); // "  YENİ EKLE  "
    void btnKaydetClick();   // " KAYDET "
    void btnKapatClick();    // "  KAPAT  "
    void tmrListeTimer();
    void tmrBakiyeTimer();
    void fnk_Bakiye();
    // The row buttons of a grid, on its current row.
    void btnSilClick(Taraf taraf);
    void btnDuzeltClick(Taraf taraf);
    void btnUnvanClick(Taraf taraf); // the "FİRMA ADI/UNVAN" ellipsis
    // A print menu item, by its text.
    void fnk_Yazdir(const QString& menuText);

    int kasaBankaTuru() const; // the hidden choice's item index
    int kasaBankaID() const;   // the account list's current row; 0 without one
    bool shownOnce() const { return m_ilkGosterim; }

    platform::db::Query* query(Taraf taraf) const;
    platform::grid::GridView* grid(Taraf taraf) const;

    // ---- datasets ----------------------------------------------------------------------------
    platform::db::Query* AdoKasaBankaList = nullptr;
    platform::db::Query* adoGirenKasa = nullptr;
    platform::db::Query* adoCikanKasa = nullptr;
    platform::db::Query* adoKasaBakiye = nullptr;

    // ---- controls ----------------------------------------------------------------------------
    QLabel* lblBaslik = nullptr;
    QLabel* lblKasaAdi = nullptr;
    QLabel* lblAdres = nullptr;
    QLabel* lblAciklama = nullptr;
    QGroupBox* cbTarihAralik = nullptr; // "Ödeme Tarih Aralığı"
    QDateEdit* dtBaslangic = nullptr;
    QDateEdit* dtBitis = nullptr;
    QComboBox* cbParaBirimi = nullptr;
    QComboBox* rdKasaBankaTuru = nullptr; // hidden: the kind as item index
    QToolButton* btnDegistir = nullptr;
    QToolButton* btnListele = nullptr;
    QToolButton* btnYeniEkle = nullptr;
    QToolButton* btnKaydet = nullptr;
    QToolButton* btnYazdir = nullptr;
    QMenu* popKasaYazdir = nullptr;
    QMenu* popBankaYazdir = nullptr;
    QToolButton* btnKapat = nullptr;
    QWidget* pnlGiren = nullptr;
    QWidget* pnlCikan = nullptr;
    QLabel* lblGirenNot = nullptr;
    QLabel* lblCikanNot = nullptr;
    QLabel* lblGirenOnceki = nullptr; // the before-range total and its currency
    QLabel* lblCikanOnceki = nullptr;
    platform::grid::GridView* dbgCxGirenKasa = nullptr;
    platform::grid::GridView* dbgCxCikanKasa = nullptr;
    platform::grid::GridView* grdBakiye = nullptr;

    QTimer* tmrListe = nullptr;
    QTimer* tmrBakiye = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The controls, in frmKasaDefteriLayout.cpp.
    void buildControls();
    void buildGrid(Taraf taraf, QWidget* parent);
    void gridAyar();
    void ilkGosterim();
    void kasaBankaListesiAc(int kasaID);
    void gridDoldur(Taraf taraf);
    void yeniSatir(Taraf taraf);
    void yeniSatirDegerleri(Taraf taraf);
    void kayitOncesi(Taraf taraf);
    bool kaydet(Taraf taraf);
    void reloadOn(Taraf taraf, int cariHareketId);
    bool satirDuzenlenebilir(Taraf taraf, int sourceRow) const;
    bool butonSatiri(Taraf taraf, int& hareketId);
    void basliklar();
    void notlar();

    bool m_ilkGosterim = false; // the first show's dates are set
    bool m_gosterildi = false;  // the form has had its first show event
    QString m_red;              // the refusal the before-post check has just shown
    bool m_bekleyen = false;    // the entry sets the filter controls: they list nothing yet
};

inline TfrmKasaDefteri* frmKasaDefteri = nullptr;
