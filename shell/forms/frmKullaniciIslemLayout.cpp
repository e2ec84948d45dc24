// The users screen's controls: the user list with its add and delete icons on the left, the two
// pages of the current user on the right, the save and close buttons below, and the new-user
// panel that floats in front when the add icon is pressed.

#include "platform/formkit/FormKit.h"
#include "shell/forms/frmKullaniciIslem.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using formkit::buttonRow;
using formkit::checkBox;
using formkit::dialogButton;
using formkit::iconButton;
using formkit::label;
using formkit::labelledRow;
using formkit::lineEdit;
using formkit::named;
using formkit::page;
using formkit::panel;
using formkit::Side;

namespace {

// A line edit with echo mode Password, so typed characters are masked. All three password fields
// of the screen are made this way.
QLineEdit* sifreAlani(QAnyStringView name, QWidget* parent) {
    QLineEdit* e = lineEdit(name, parent);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

// Builds the controls and assigns all the widget pointers the constructor then connects, so it has
// to run before any connect in the constructor.
void TfrmKullaniciIslem::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    // Stretch 1 gives any extra height to the list and the pages, not to the button row below.
    layout->addLayout(body, 1);

    // Left: the users, person's name over login name.
    auto* left = new QVBoxLayout;
    auto* icons = new QHBoxLayout;
    btnYeniKullanici = iconButton("btnYeniKullanici", QStyle::SP_FileDialogNewFolder, this);
    btnYeniKullanici->setToolTip(QStringLiteral("Yeni Kullanıcı Hesabı"));
    btnKullaniciSil = iconButton("btnKullaniciSil", QStyle::SP_TrashIcon, this);
    btnKullaniciSil->setToolTip(QStringLiteral("Kullanıcı Hesabını Sil"));
    icons->addWidget(btnYeniKullanici);
    icons->addWidget(btnKullaniciSil);
    icons->addStretch(1);
    left->addLayout(icons);
    lstKullanicilar = named(new QListWidget(this), "lstKullanicilar");
    // The list keeps at least 200 pixels of width. It is added without stretch, so extra width
    // goes to the pages, which get stretch 1.
    lstKullanicilar->setMinimumWidth(200);
    left->addWidget(lstKullanicilar, 1);
    body->addLayout(left);

    // Right: the current user's pages.
    pcKullanici = named(new QTabWidget(this), "pcKullanici");
    tabKullaniciBilgi = page("tabKullaniciBilgi", QStringLiteral("Kullanıcı Bilgileri"), pcKullanici);
    auto* bilgi = new QFormLayout(tabKullaniciBilgi);
    edtAdiSoyadi = lineEdit("edtAdiSoyadi", tabKullaniciBilgi);
    labelledRow(bilgi, "lblAdiSoyadi", QStringLiteral("İsim"), edtAdiSoyadi);
    // Built read-only. satirDegisti makes it editable for a current row that is not the
    // administrator's.
    edtKullaniciAdi = lineEdit("edtKullaniciAdi", tabKullaniciBilgi, /*readOnly=*/true);
    labelledRow(bilgi, "lblKullaniciAdi", QStringLiteral("Kullanici Adi"), edtKullaniciAdi);
    cbAdmin = checkBox("cbAdmin", QStringLiteral("Bu hesap Yönetici Hesabıdır. "), tabKullaniciBilgi);
    cbAdmin->setEnabled(false); // shown, never edited here
    bilgi->addRow(cbAdmin);

    tabSifreDegistir = page("tabSifreDegistir", QStringLiteral("Şifre Değiştir"), pcKullanici);
    auto* sifre = new QFormLayout(tabSifreDegistir);
    // A read-only copy of the login name, filled by alanlariDoldur, so the password page shows
    // whose password is changed.
    edtSifreKullaniciAdi = lineEdit("edtSifreKullaniciAdi", tabSifreDegistir, /*readOnly=*/true);
    labelledRow(sifre, "lblSifreKullaniciAdi", QStringLiteral("Kullanici Adi"), edtSifreKullaniciAdi);
    edtEskiSifre = sifreAlani("edtEskiSifre", tabSifreDegistir);
    labelledRow(sifre, "lblEskiSifre", QStringLiteral("Eski Şifre  :"), edtEskiSifre);
    edtYeniSifre = sifreAlani("edtYeniSifre", tabSifreDegistir);
    labelledRow(sifre, "lblYeniSifre", QStringLiteral("Yeni Şifre  :"), edtYeniSifre);
    btnSifreDegistir = dialogButton("btnSifreDegistir", QStringLiteral("Şifreyi Değiştir"), tabSifreDegistir);
    sifre->addRow(btnSifreDegistir);
    body->addWidget(pcKullanici, 1);

    btnKaydet = dialogButton("btnKaydet", QStringLiteral(" KAYDET"), this);
    btnKapat = dialogButton("btnKapat", QStringLiteral(" KAPAT"), this);
    // The save and close buttons sit right-aligned under both columns.
    layout->addLayout(buttonRow({btnKaydet, btnKapat}, Side::Right));

    // The new-user panel, outside the layouts: placed and raised when it is shown.
    pnlYeniKullanici = panel("pnlYeniKullanici", this);
    pnlYeniKullanici->setFrameShape(QFrame::StyledPanel);
    // Filling its own background keeps the controls underneath from showing through the floating
    // panel.
    pnlYeniKullanici->setAutoFillBackground(true);
    auto* pnl = new QVBoxLayout(pnlYeniKullanici);
    auto* title = new QHBoxLayout;
    title->addWidget(label("lblPnlBaslik", QStringLiteral("Yeni Kullanıcı Hesabı"), pnlYeniKullanici), 1);
    imgPnlKapat = iconButton("imgPnlKapat", QStyle::SP_TitleBarCloseButton, pnlYeniKullanici);
    title->addWidget(imgPnlKapat);
    pnl->addLayout(title);
    auto* fields = new QFormLayout;
    pnl->addLayout(fields);
    edtPnlAdiSoyadi = lineEdit("edtPnlAdiSoyadi", pnlYeniKullanici);
    edtPnlKullaniciAdi = lineEdit("edtPnlKullaniciAdi", pnlYeniKullanici);
    edtPnlSifre = sifreAlani("edtPnlSifre", pnlYeniKullanici);
    fields->addRow(label("lblPnlAdiSoyadi", QStringLiteral("İsim / Soyisim"), pnlYeniKullanici),
                   edtPnlAdiSoyadi);
    fields->addRow(label("lblPnlKullaniciAdi", QStringLiteral("Kullanıcı Adı"), pnlYeniKullanici),
                   edtPnlKullaniciAdi);
    fields->addRow(label("lblPnlSifre", QStringLiteral("Şifre"), pnlYeniKullanici), edtPnlSifre);
    btnPnlKaydet = dialogButton("btnPnlKaydet", QStringLiteral("KAYDET"), pnlYeniKullanici);
    btnPnlKapat = dialogButton("btnPnlKapat", QStringLiteral(" KAPAT"), pnlYeniKullanici);
    pnl->addLayout(buttonRow({btnPnlKaydet, btnPnlKapat}, Side::Right));
    // The fixed width of 360 is what paneliKonumla centres with. adjustSize then sets the height
    // from the contents.
    pnlYeniKullanici->setFixedWidth(360);
    pnlYeniKullanici->adjustSize();
    // Hidden until the add icon is pressed.
    pnlYeniKullanici->hide();
}
