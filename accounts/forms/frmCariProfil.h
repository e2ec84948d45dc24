#pragma once
// The account profile: a small borderless modal window with one account's card data, picture and
// balance in one currency. The bulk movement lists open it from their title column.

#include <QDialog>

class QLabel;
class QToolButton;

namespace platform::db {
class Query;
}

class TfrmCariProfil : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCariProfil(QWidget* parent = nullptr);
    ~TfrmCariProfil() override;

    // Clears the picture; for an account other than 0 opens the profile, loads its picture and shows
    // the window modally unless it is showing already. Returns 0.
    int fnkFormShow(int CariID);

    void btnKapatClick();
    void btnDuzeltClick(); // the account card, then the profile again

    platform::db::Query* AdoCariKart = nullptr;

    QLabel* lblBaslik = nullptr;   // the title in the header
    QLabel* lblUnvan = nullptr;    // the title in the centre
    QLabel* lblAdresUst = nullptr; // the first address line under it
    QLabel* imgResim = nullptr;
    QLabel* lblBorcBakiye = nullptr;
    QLabel* lblAlacakBakiye = nullptr;
    QLabel* lblParaBirimi = nullptr;
    QLabel* lblDurum = nullptr;
    QLabel* lblAdres = nullptr;
    QLabel* lblSehirIlce = nullptr;
    QLabel* lblTelefon = nullptr;
    QLabel* lblVergi = nullptr;
    QLabel* lblGrup = nullptr;
    QToolButton* btnKapat = nullptr;
    QToolButton* btnDuzelt = nullptr;

private:
    void openProfile(int cariId);
    void fillLabels();
};

inline TfrmCariProfil* frmCariProfil = nullptr;
