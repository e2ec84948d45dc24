#pragma once
// The users screen "Kullanıcı Hesabı": lists the live users of KULLANICI (the administrator every
// one, any other user only their own row), adds users, flags them deleted, renames them and
// changes passwords. Each row's rights text YETKI_JSON is loaded into the screen's values and
// written back on every save; no page shows or changes the rights, and nothing enforces them.

#include "shell/KullaniciYetki.h"

#include <QDialog>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace platform::db {
class Query;
}

class TfrmKullaniciIslem : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKullaniciIslem(QWidget* parent = nullptr);
    ~TfrmKullaniciIslem() override;

    // Opens the screen modally on the users the session user may see; nothing opens when there
    // is none (no session). The result carries nothing.
    int fnkShowForm();

    // The current row's YETKI_JSON into the rights values, which are first set back to their
    // initial values so that nothing of the previous row stays.
    void fnk_UserYetkiYUKLE();
    // The YETKI_JSON text of the rights values.
    QString fnk_JsonUserYetki() const;
    const kullaniciyetki::Yetkiler& yetkiler() const { return m_yetki; }

    // ---- the buttons ---------------------------------------------------------------------------
    void btnKaydetClick();        // " KAYDET": rights, name and login name of the current row
    void btnKapatClick();         // " KAPAT"
    void btnSifreDegistirClick(); // "Şifreyi Değiştir"
    void btnYeniKullaniciClick(); // add icon: the new-user panel
    void btnKullaniciSilClick();  // delete icon
    void btnPnlKaydetClick();     // the panel's "KAYDET"
    void btnPnlKapatClick();      // the panel's " KAPAT"

    // The exact name of the administrator's row (letter case counts in this screen).
    static bool adminMi(const QString& kullaniciAdi);

    QListWidget* lstKullanicilar = nullptr;
    QToolButton* btnYeniKullanici = nullptr;
    QToolButton* btnKullaniciSil = nullptr;

    QTabWidget* pcKullanici = nullptr;
    QWidget* tabKullaniciBilgi = nullptr;
    QLineEdit* edtAdiSoyadi = nullptr;
    QLineEdit* edtKullaniciAdi = nullptr;
    QCheckBox* cbAdmin = nullptr;
    QWidget* tabSifreDegistir = nullptr;
    QLineEdit* edtSifreKullaniciAdi = nullptr;
    QLineEdit* edtEskiSifre = nullptr;
    QLineEdit* edtYeniSifre = nullptr;
    QPushButton* btnSifreDegistir = nullptr;

    QPushButton* btnKaydet = nullptr;
    QPushButton* btnKapat = nullptr;

    QFrame* pnlYeniKullanici = nullptr;
    QLineEdit* edtPnlAdiSoyadi = nullptr;
    QLineEdit* edtPnlKullaniciAdi = nullptr;
    QLineEdit* edtPnlSifre = nullptr;
    QPushButton* btnPnlKaydet = nullptr;
    QPushButton* btnPnlKapat = nullptr;
    QToolButton* imgPnlKapat = nullptr;

    platform::db::Query* adoKullaniciList = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls(); // frmKullaniciIslemLayout.cpp
    // Opens the list for the session user and makes the row whose field has the value current
    // (the first when there is none).
    void listeyiAc(const QString& bulAlan = {}, const QVariant& bulDeger = {});
    void listeyiDoldur();
    void satirDegisti();
    void alanlariDoldur();
    void paneliKonumla();
    bool oturumAdminMi() const;
    QString satirDegeri(const char* field) const;
    int satirKimligi() const;
    bool satirVar() const;
    // Writes the values into the current row; false when the database refused it: the edit is
    // given up and the user told that `ne` failed.
    bool satiraYaz(std::initializer_list<std::pair<QString, QVariant>> degerler, const QString& ne);

    kullaniciyetki::Yetkiler m_yetki;
    bool m_filling = false;
};

inline TfrmKullaniciIslem* frmKullaniciIslem = nullptr;
