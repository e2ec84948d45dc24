// The login form's controls: the user page and the company page of a page control whose tabs are
// hidden, and the hidden close flag the main window reads.

#include "platform/formkit/FormKit.h"
#include "shell/forms/frmLogin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using formkit::checkBox;
using formkit::dialogButton;
using formkit::label;
using formkit::lineEdit;
using formkit::named;
using formkit::page;

void TfrmLogin::buildControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    pcLogin = named(new QStackedWidget(this), "pcLogin"); // a page control whose tabs are hidden
    layout->addWidget(pcLogin, 1);

    tblogin = page("tblogin", pcLogin);
    auto* userGrid = new QGridLayout(tblogin);
    lbluser = label("lbluser", QStringLiteral("Kullanıcı :"), tblogin);
    lblpass = label("lblpass", QStringLiteral("Şifre :"), tblogin);
    edtUserName = lineEdit("edtUserName", tblogin);
    edtUserName->setText(QStringLiteral("admin"));
    edtUserSifre = lineEdit("edtUserSifre", tblogin);
    edtUserSifre->setEchoMode(QLineEdit::Password);
    cbSifreHatirla = checkBox("cbSifreHatirla", QStringLiteral("Giriş Şifremi Hatırla"), tblogin);
    // No default button: Enter in a field moves on, Enter on a focused button presses it.
    btnDevam = dialogButton("btnDevam", QStringLiteral("DEVAM ET"), tblogin);
    btnkapat1 = dialogButton("btnkapat1", QStringLiteral(" KAPAT"), tblogin);
    lblSifremiUnuttum =
        label("lblSifremiUnuttum", QStringLiteral("<a href=\"#\">Şifremi Unuttum</a>"), tblogin);
    lblSifremiUnuttum->setCursor(Qt::PointingHandCursor);
    lblSifremiUnuttum->setTextInteractionFlags(Qt::NoTextInteraction);
    lblProgInfo = label("lblProgInfo", {}, tblogin);
    userGrid->addWidget(lbluser, 0, 0);
    userGrid->addWidget(edtUserName, 0, 1, 1, 2);
    userGrid->addWidget(lblpass, 1, 0);
    userGrid->addWidget(edtUserSifre, 1, 1, 1, 2);
    userGrid->addWidget(cbSifreHatirla, 2, 1, 1, 2);
    userGrid->addWidget(btnDevam, 3, 1);
    userGrid->addWidget(btnkapat1, 3, 2);
    userGrid->addWidget(lblSifremiUnuttum, 4, 1);
    userGrid->addWidget(lblProgInfo, 5, 0, 1, 3);
    pcLogin->addWidget(tblogin);

    tbSirketSec = page("tbSirketSec", pcLogin);
    auto* companyGrid = new QGridLayout(tbSirketSec);
    lblsirket = label("lblsirket", QStringLiteral("Şirket :"), tbSirketSec);
    lbldonem = label("lbldonem", QStringLiteral("Dönem :"), tbSirketSec);
    cb_SirketSec = named(new QComboBox(tbSirketSec), "cb_SirketSec");
    cb_DonemSec = named(new QComboBox(tbSirketSec), "cb_DonemSec");
    btnSirketGiris = dialogButton("btnSirketGiris", QStringLiteral("GİRİŞ YAP"), tbSirketSec);
    btnKapat = dialogButton("btnKapat", QStringLiteral(" KAPAT"), tbSirketSec);
    companyGrid->addWidget(lblsirket, 0, 0);
    companyGrid->addWidget(cb_SirketSec, 0, 1, 1, 2);
    companyGrid->addWidget(lbldonem, 1, 0);
    companyGrid->addWidget(cb_DonemSec, 1, 1, 1, 2);
    companyGrid->addWidget(btnSirketGiris, 2, 1);
    companyGrid->addWidget(btnKapat, 2, 2);
    pcLogin->addWidget(tbSirketSec);

    // Read by the main window's login loop: "KAPAT" or a started session.
    cbClose = checkBox("cbClose", {}, this);
    cbClose->hide();

    // The tab order is the order of the pages: Enter follows it.
    setTabOrder(edtUserName, edtUserSifre);
    setTabOrder(edtUserSifre, btnDevam);
    setTabOrder(btnDevam, btnkapat1);
    setTabOrder(btnkapat1, cbSifreHatirla);
    setTabOrder(cb_SirketSec, cb_DonemSec);
    setTabOrder(cb_DonemSec, btnSirketGiris);
    setTabOrder(btnSirketGiris, btnKapat);
}
