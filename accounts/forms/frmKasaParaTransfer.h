#pragma once
// Money moved from one cash/bank/POS account (the source) to another (the target): two movement
// rows of their own, money out of the source (ISLEMKODU 0, the source's kind as payment code) and
// money in to the target (ISLEMKODU 1), with the same amount, date and currency, no current
// account and no link between them. Both rows are written in one transaction. One modal form for
// the whole run; the menu opens it for a pair of kinds, the cash/bank list for its row's account.
//
// Each side chooses one entry of its list: an account in one currency, with its list balance
// (kasabakiye::kasaBankaListeSQL). The chosen entry is the list's current row.

#include <QDialog>
#include <QString>

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QWidget;
class TLookupComboBox;

namespace platform::db {
class Query;
}

namespace kasaparatransfer {

// The title for a pair of kinds (1 cash, 2 bank, 3 card): the source's part ("KASA >") followed by
// the target's (" BANKA NAKİT TRANSFERİ"); a kind outside 1 to 3 gives no part.
QString baslik(int kaynakTuru, int hedefTuru);

// The checks of "TRANSFER ET >" in their order; Tamam when the transfer may be asked for.
enum class Kontrol { Tamam, KasaBankaSecilmemis, AyniKasa, TutarSifir, TutarSiniri };
struct KontrolSonuc {
    Kontrol kontrol = Kontrol::Tamam;
    QString mesaj;
};
// An empty list leaves its side without an account (id 0); that comes first, so two empty
// lists are not taken for the same account.
KontrolSonuc kontrol(int kaynakID, int hedefID, double tutar);

// One side's controls, named by the side ("grp" + "Kaynak", "edt" + "Kaynak" + "Tutar", ...): its
// group, the choice of entry, the entry's balance and currency, the document number with its
// ellipsis button and the description.
struct Taraf {
    QGroupBox* grp = nullptr;
    TLookupComboBox* lkp = nullptr;
    QLineEdit* edtTutar = nullptr;
    QLabel* lblPB = nullptr;
    QLineEdit* edtEvrakNo = nullptr;
    QToolButton* btnEvrakNo = nullptr;
    QLineEdit* edtAciklama = nullptr;
};

// The warning when the amount is more than the source entry's balance (the transfer goes on).
QString bakiyeUyarisi();
// The question before writing: "<source> kaynağından \r<target> hedefine \r<amount> <c> Tutarında
// \rpara transferi yapmak istiyor musunuz? ", the amount as the amount field shows it.
QString soru(const QString& kaynakAdi, const QString& hedefAdi, const QString& tutarMetni,
             const QString& paraBirimi);

} // namespace kasaparatransfer

class TfrmKasaParaTransfer : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKasaParaTransfer(QWidget* parent = nullptr);
    ~TfrmKasaParaTransfer() override;

    // Source kind, target kind and, optionally, the source and target accounts (0: every account
    // of the kind). Shows the form modally; always 0. The caller reloads its own list afterwards.
    int fnk_FormAc(int KaynakKasaBankaTurId, int HedefKasaBankaTurId, int vKaynakKB_id, int vHedefKB_id);

    // The buttons, as the user presses them.
    void btnTransferEtClick();
    void btnKaynakEvrakNoClick();
    void btnHedefEvrakNoClick();
    void btnKapatClick();
    // The descriptions of both sides, from the entries chosen now (also after every choice).
    void fnk_AciklamaYaz();

    // The amount as the form holds it (read from the field once the user leaves it).
    double tutar() const { return m_tutar; }

    QWidget* pnlBaslik = nullptr;
    QLabel* lblBaslik = nullptr;
    QStackedWidget* pcSayfalar = nullptr; // entry page, result page (tabs hidden)
    QWidget* tsGiris = nullptr;
    QWidget* tsSonuc = nullptr;

    // "KAYNAK  HESAP" (grpKaynak, lkpKaynak, edtKaynakTutar "Kaynak Kasa Tutarı", lblKaynakPB, ...)
    // and "HEDEF HESAP" (grpHedef, ... edtHedefTutar "Hedef Kasa Tutarı").
    kasaparatransfer::Taraf kaynak;
    kasaparatransfer::Taraf hedef;

    QDateEdit* edtTarih = nullptr; // "Transfer Tarihi"
    QLineEdit* edtTutar = nullptr; // "TRANSFER TUTARI"
    QLabel* lblTutarPB = nullptr;  // the source entry's currency
    QPushButton* btnTransferEt = nullptr;
    QPushButton* btnKapat1 = nullptr;
    QLabel* lblSonuc = nullptr;
    QPushButton* btnKapat2 = nullptr;

    // The two lists: one entry per account and currency, with its list balance.
    platform::db::Query* adoKaynak = nullptr;
    platform::db::Query* adoHedef = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listeAc(platform::db::Query* liste, int tur, int kasaBankaID);
    void hedefBaslangici();
    void secimGoster();
    void secildi(TLookupComboBox* lookup, platform::db::Query* liste);
    bool tutarOku();
    void tutarGoster(double tutar);
    void evrakNoVer(QLineEdit* edt);
    bool yaz(const QString& paraBirimi, double tutar);
    // The controls, in frmKasaParaTransferLayout.cpp.
    void buildControls();

    int m_kaynakTuru = 1;
    int m_hedefTuru = 1;
    double m_tutar = 0.0;
    QString m_tutarMetni; // the amount as last shown, to tell a change of the user's
};

inline TfrmKasaParaTransfer* frmKasaParaTransfer = nullptr;
