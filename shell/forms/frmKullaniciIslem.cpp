/*
 * Runs the users dialog over one query of KULLANICI rows. listeyiAc reopens the query for the
 * session user, listeyiDoldur copies its rows into the list widget, and satirDegisti loads the
 * current row's rights and fields into the controls. A guard flag keeps the list's own refill from
 * moving the query record or reloading the row. Saving, deleting and changing a password write
 * through the current record or the kullanicihesap helpers. Each then reopens the list on the
 * affected user's id or login name, so the screen shows what the database now holds.
 */
#include "shell/forms/frmKullaniciIslem.h"

#include "data/FonkDB.h"
#include "data/KullaniciHesap.h"
#include "data/common/zvk_fonk.h"
#include "data/frmData.h"
#include "platform/clock/Clock.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <exception>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

const QString kKullaniciAdi = QStringLiteral("KULLANICIADI");
const QString kKullaniciId = QStringLiteral("KULLANICIID");

// Used for refusals the user can act on (a rejected name, a wrong password), as opposed to
// database failures, which go through yazilamadi.
void uyar(const QString& text) {
    platform::dialogs::showMessage(text, DialogType::Warning);
}

// A statement the database refused, said with what failed.
void yazilamadi(const QString& ne, const DbError& e) {
    // The caption of what failed and the database's own message are joined by a carriage return,
    // e.g. "Kullanıcı kaydedilemedi." followed by the DbError text.
    platform::dialogs::showMessage(ne + QStringLiteral("\r") + e.message(), DialogType::Error);
}

const QString kKaydedilemedi = QStringLiteral("Kullanıcı kaydedilemedi.");

} // namespace

// ---- construction ------------------------------------------------------------------------------

TfrmKullaniciIslem::TfrmKullaniciIslem(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmKullaniciIslem"));
    setWindowTitle(QStringLiteral("Kullanıcı Hesabı"));
    resize(720, 420);
    buildControls();
    adoKullaniciList = formkit::named(new Query(this), "adoKullaniciList");

    // Ignores three cases: the changes listeyiDoldur causes while refilling (m_filling), the -1
    // row a cleared list reports, and a closed query. Otherwise it makes the clicked row the
    // query's current record. This relies on list row i being record i, which is how listeyiDoldur
    // builds the list.
    connect(lstKullanicilar, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_filling || row < 0 || !adoKullaniciList->isOpen())
            return;
        adoKullaniciList->setRecNo(row);
        satirDegisti();
    });
    connect(btnKaydet, &QPushButton::clicked, this, &TfrmKullaniciIslem::btnKaydetClick);
    connect(btnKapat, &QPushButton::clicked, this, &TfrmKullaniciIslem::btnKapatClick);
    connect(btnSifreDegistir, &QPushButton::clicked, this, &TfrmKullaniciIslem::btnSifreDegistirClick);
    connect(btnYeniKullanici, &QToolButton::clicked, this, &TfrmKullaniciIslem::btnYeniKullaniciClick);
    connect(btnKullaniciSil, &QToolButton::clicked, this, &TfrmKullaniciIslem::btnKullaniciSilClick);
    connect(btnPnlKaydet, &QPushButton::clicked, this, &TfrmKullaniciIslem::btnPnlKaydetClick);
    connect(btnPnlKapat, &QPushButton::clicked, this, &TfrmKullaniciIslem::btnPnlKapatClick);
    connect(imgPnlKapat, &QToolButton::clicked, this, &TfrmKullaniciIslem::btnPnlKapatClick);
}

// The global pointer is cleared only while it still names this instance, so another instance
// stored there is left alone.
TfrmKullaniciIslem::~TfrmKullaniciIslem() {
    if (frmKullaniciIslem == this)
        frmKullaniciIslem = nullptr;
}

// Exact, case-sensitive comparison: "Admin" or "ADMIN" returns false.
bool TfrmKullaniciIslem::adminMi(const QString& kullaniciAdi) {
    return kullaniciAdi == QLatin1String("admin");
}

// ---- the session user and the current row ------------------------------------------------------

bool TfrmKullaniciIslem::oturumAdminMi() const {
    // True only when the data module exists and its active-user query is open with a row whose
    // KULLANICIADI is exactly "admin". The row's ADMIN column is not consulted.
    const Query* aktif = frmData != nullptr ? frmData->AKtifUser : nullptr;
    return aktif != nullptr && aktif->isOpen() && !aktif->isEmpty() &&
           adminMi(aktif->value(kKullaniciAdi).toString());
}

bool TfrmKullaniciIslem::satirVar() const {
    return adoKullaniciList->isOpen() && !adoKullaniciList->isEmpty();
}

// Empty text when there is no current row, so callers need not check satirVar first.
QString TfrmKullaniciIslem::satirDegeri(const char* field) const {
    return satirVar() ? adoKullaniciList->value(QString::fromLatin1(field)).toString() : QString();
}

// 0 when there is no current row.
int TfrmKullaniciIslem::satirKimligi() const {
    return satirVar() ? adoKullaniciList->value(kKullaniciId).toInt() : 0;
}

// ---- opening -----------------------------------------------------------------------------------

int TfrmKullaniciIslem::fnkShowForm() {
    // Hidden before anything else so that a panel left open from an earlier showing does not
    // reappear.
    pnlYeniKullanici->hide();
    if (FonkDB == nullptr)
        return 0;
    // On every opening, and before the list is read, the row named "admin" gets ADMIN set to true,
    // so its check box shows ticked. The statement's outcome is not checked.
    FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + anaTablo("KULLANICI") +
                             QStringLiteral(" SET ADMIN=True WHERE KULLANICIADI=:KULLANICIADI"),
                         platform::db::Params{{kKullaniciAdi, QStringLiteral("admin")}});
    pcKullanici->setCurrentWidget(tabKullaniciBilgi);
    listeyiAc();
    // The dialog is shown only when the list has a row. The isVisible test keeps a call made while
    // the screen is already up from starting a second modal loop.
    if (satirVar() && !isVisible())
        platform::dialogs::execModal(this);
    return 0;
}

void TfrmKullaniciIslem::listeyiAc(const QString& bulAlan, const QVariant& bulDeger) {
    // Closing and clearing the parameters before the statement is replaced keeps a KULLANICIID
    // value from a non-admin opening from reaching the administrator's statement, which has no
    // parameter.
    adoKullaniciList->close();
    adoKullaniciList->parameters().clear();
    // Without a database the query stays closed, so the list is emptied and the fields are blanked
    // through the same steps as a normal opening.
    if (FonkDB == nullptr) {
        listeyiDoldur();
        satirDegisti();
        return;
    }
    adoKullaniciList->setConnection(FonkDB->mainConnection());
    if (oturumAdminMi()) {
        adoKullaniciList->setSql(QStringLiteral("Select  * from ") + anaTablo("KULLANICI") +
                                 QStringLiteral(" WHERE SILINDI=False  "));
    } else {
        // Only the session user's own row; no session, no row.
        const Query* aktif = frmData != nullptr ? frmData->AKtifUser : nullptr;
        const int id =
            aktif != nullptr && aktif->isOpen() && !aktif->isEmpty() ? aktif->value(kKullaniciId).toInt() : 0;
        adoKullaniciList->setSql(QStringLiteral("Select  * from ") + anaTablo("KULLANICI") +
                                 QStringLiteral(" WHERE SILINDI=False AND KULLANICIID=:KULLANICIID"));
        adoKullaniciList->parameters().set(kKullaniciId, id);
    }
    // The search runs only when a field is given and there are rows; a failed locate falls back to
    // the first record. Example: after user 7 is flagged deleted, listeyiAc(KULLANICIID, 7) no
    // longer finds 7 among the live rows, so the first row becomes current.
    if (FonkDB->fnk_tblOPEN(adoKullaniciList) && !bulAlan.isEmpty() && !adoKullaniciList->isEmpty() &&
        !adoKullaniciList->locate(bulAlan, bulDeger))
        adoKullaniciList->first();
    listeyiDoldur();
    satirDegisti();
}

void TfrmKullaniciIslem::listeyiDoldur() {
    // While set, the clear and setCurrentRow below do not move the query record or reload fields
    // through the currentRowChanged handler. listeyiAc calls satirDegisti itself afterwards.
    m_filling = true;
    lstKullanicilar->clear();
    if (adoKullaniciList->isOpen()) {
        const int adi = adoKullaniciList->fieldIndex(QStringLiteral("ADISOYADI"));
        const int kadi = adoKullaniciList->fieldIndex(kKullaniciAdi);
        // Each item shows two lines, the person's name over the login name. Item i is record i,
        // which the row handler depends on.
        for (int i = 0; i < adoKullaniciList->recordCount(); ++i)
            lstKullanicilar->addItem(adoKullaniciList->cell(i, adi).toString() + QLatin1Char('\n') +
                                     adoKullaniciList->cell(i, kadi).toString());
        // The list's selection follows the query's current record, e.g. the row found by locate in
        // listeyiAc.
        lstKullanicilar->setCurrentRow(adoKullaniciList->recNo());
    }
    m_filling = false;
}

// Another row became current (opening, click, keys): its rights and fields. The administrator's
// login name stays as it is.
void TfrmKullaniciIslem::satirDegisti() {
    fnk_UserYetkiYUKLE();
    alanlariDoldur();
    // The login name is editable only for a current row that is not the administrator's. With no
    // row it stays read-only.
    edtKullaniciAdi->setReadOnly(!satirVar() || adminMi(satirDegeri("KULLANICIADI")));
}

void TfrmKullaniciIslem::alanlariDoldur() {
    edtAdiSoyadi->setText(satirDegeri("ADISOYADI"));
    edtKullaniciAdi->setText(satirDegeri("KULLANICIADI"));
    edtSifreKullaniciAdi->setText(satirDegeri("KULLANICIADI"));
    // Unticked when there is no row.
    cbAdmin->setChecked(satirVar() && adoKullaniciList->value(QStringLiteral("ADMIN")).toBool());
    // A password typed for one user never goes to another.
    edtEskiSifre->clear();
    edtYeniSifre->clear();
}

// ---- rights ------------------------------------------------------------------------------------

void TfrmKullaniciIslem::fnk_UserYetkiYUKLE() {
    // Back to the initial values first: a text that stops early must not leave the previous
    // user's values in place, to be saved as this user's.
    m_yetki = {};
    // With no row the rights keep their initial values.
    if (!satirVar())
        return;
    try {
        kullaniciyetki::oku(satirDegeri("YETKI_JSON"), m_yetki);
    } catch (const std::exception&) {
        // An unreadable text loads nothing; the next save writes the initial values.
    }
}

QString TfrmKullaniciIslem::fnk_JsonUserYetki() const {
    return kullaniciyetki::metin(m_yetki);
}

// ---- saving and closing ------------------------------------------------------------------------

void TfrmKullaniciIslem::btnKaydetClick() {
    // With no row or no database there is nothing to write, and the dialog closes as accepted.
    if (!satirVar() || FonkDB == nullptr) {
        accept();
        return;
    }
    const QString eskiAd = satirDegeri("KULLANICIADI");
    const QString yeniAd = edtKullaniciAdi->text();
    const QString adiSoyadi = edtAdiSoyadi->text();
    try {
        // The login name is checked only when it changed. The administrator's name is refused
        // outright. Otherwise kullaniciAdiKontrol gets the connection, the new name and the
        // current row's id, and any non-empty text it returns is shown and stops the save.
        if (yeniAd != eskiAd) {
            if (adminMi(eskiAd)) {
                uyar(QStringLiteral("admin yönetici hesabının kullanıcı adı değiştirilemez."));
                return;
            }
            const QString red =
                kullanicihesap::kullaniciAdiKontrol(*FonkDB->mainConnection(), yeniAd, satirKimligi());
            if (!red.isEmpty()) {
                uyar(red);
                return;
            }
        }
        // The person's name is validated only when it differs from the stored one, so an unchanged
        // name is never refused.
        if (adiSoyadi != satirDegeri("ADISOYADI")) {
            const QString red = kullanicihesap::adiSoyadiKontrol(adiSoyadi);
            if (!red.isEmpty()) {
                uyar(red);
                return;
            }
        }
    } catch (const DbError& e) {
        yazilamadi(kKaydedilemedi, e);
        return;
    }
    // Rights text, name and login name go in one edit of the current record. The dialog closes
    // only when the post succeeded; on failure it stays open with the typed values.
    if (satiraYaz({{QStringLiteral("YETKI_JSON"), fnk_JsonUserYetki()},
                   {QStringLiteral("ADISOYADI"), adiSoyadi},
                   {kKullaniciAdi, yeniAd}},
                  kKaydedilemedi))
        accept();
}

bool TfrmKullaniciIslem::satiraYaz(std::initializer_list<std::pair<QString, QVariant>> degerler,
                                   const QString& ne) {
    // edit, setValue for each pair, then post. A DbError at any step cancels the edit, so the
    // record does not stay in edit mode with part of the values set.
    try {
        adoKullaniciList->edit();
        for (const auto& [alan, deger] : degerler)
            adoKullaniciList->setValue(alan, deger);
        adoKullaniciList->post();
        return true;
    } catch (const DbError& e) {
        adoKullaniciList->cancel();
        yazilamadi(ne, e);
        return false;
    }
}

void TfrmKullaniciIslem::btnKapatClick() {
    // A pending edit on the record is dropped before the dialog is rejected. This is done only
    // when the query is open.
    if (adoKullaniciList->isOpen())
        adoKullaniciList->cancel();
    reject();
}

void TfrmKullaniciIslem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The new-user panel never survives a re-show.
    pnlYeniKullanici->hide();
}

void TfrmKullaniciIslem::hideEvent(QHideEvent* event) {
    // All three password fields are emptied on hiding, so no typed password stays in a control
    // after the screen closes.
    edtEskiSifre->clear();
    edtYeniSifre->clear();
    edtPnlSifre->clear();
    QDialog::hideEvent(event);
}

void TfrmKullaniciIslem::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Keeps the floating panel centred when the dialog changes width.
    paneliKonumla();
}

// ---- password ----------------------------------------------------------------------------------

void TfrmKullaniciIslem::btnSifreDegistirClick() {
    if (!satirVar() || FonkDB == nullptr)
        return;
    // The stored SIFRE goes both to the check, together with whether the session user is the
    // administrator, and to sifreyiYaz, which reports Degismis when the row no longer holds that
    // value.
    const QString stored = satirDegeri("SIFRE");
    const QString red = kullanicihesap::sifreDegisikligiKontrol(oturumAdminMi(), edtEskiSifre->text(), stored,
                                                                edtYeniSifre->text());
    if (!red.isEmpty()) {
        uyar(red);
        return;
    }
    const int id = satirKimligi();
    const QString ad = satirDegeri("KULLANICIADI");
    // Three outcomes are handled: Basarisiz stops here, Degismis is reported after the reload, and
    // any other result counts as success.
    const kullanicihesap::SifreYazimi sonuc =
        kullanicihesap::sifreyiYaz(*FonkDB, id, edtYeniSifre->text(), stored);
    if (sonuc == kullanicihesap::SifreYazimi::Basarisiz)
        return; // the reason has been shown

    // The row read again (its SIFRE is the new one now); what was typed into the names stays.
    const QString adiSoyadi = edtAdiSoyadi->text();
    const QString kullaniciAdi = edtKullaniciAdi->text();
    listeyiAc(kKullaniciId, id);
    if (satirKimligi() == id) {
        edtAdiSoyadi->setText(adiSoyadi);
        edtKullaniciAdi->setText(kullaniciAdi);
    }
    if (sonuc == kullanicihesap::SifreYazimi::Degismis) {
        uyar(QStringLiteral("Bu kullanıcının şifresi bu arada değiştirilmiş; şifre değiştirilmedi. "
                            "Yeniden deneyin."));
        return;
    }
    platform::dialogs::showMessage(ad + QStringLiteral(" adlı kullanıcı için ") + QStringLiteral("\r") +
                                       QStringLiteral("Şifre Başarıyla Değiştirildi"),
                                   DialogType::Information);
}

// ---- adding ------------------------------------------------------------------------------------

void TfrmKullaniciIslem::paneliKonumla() {
    // Centred horizontally at a fixed top of 125: a 720-wide dialog and the 360-wide panel give x
    // = (720 - 360) / 2 = 180.
    pnlYeniKullanici->move((width() - pnlYeniKullanici->width()) / 2, 125);
}

// The fields are emptied on each opening, so a previous entry never shows.
void TfrmKullaniciIslem::btnYeniKullaniciClick() {
    edtPnlAdiSoyadi->clear();
    edtPnlKullaniciAdi->clear();
    edtPnlSifre->clear();
    paneliKonumla();
    pnlYeniKullanici->show();
    pnlYeniKullanici->raise();
    edtPnlAdiSoyadi->setFocus();
}

void TfrmKullaniciIslem::btnPnlKaydetClick() {
    if (FonkDB == nullptr)
        return;
    const QString kullaniciAdi = edtPnlKullaniciAdi->text();
    try {
        // kullaniciEkle returns a refusal text; an empty text means the user was added.
        const QString red = kullanicihesap::kullaniciEkle(*FonkDB->mainConnection(), edtPnlAdiSoyadi->text(),
                                                          kullaniciAdi, edtPnlSifre->text());
        if (!red.isEmpty()) {
            uyar(red);
            return;
        }
    } catch (const DbError& e) {
        yazilamadi(QStringLiteral("Kullanıcı eklenemedi."), e);
        return;
    }
    // The panel is closed first, which also clears its password. The list is then reopened on the
    // new login name so the new user becomes current.
    btnPnlKapatClick();
    listeyiAc(kKullaniciAdi, kullaniciAdi);
}

void TfrmKullaniciIslem::btnPnlKapatClick() {
    edtPnlSifre->clear();
    pnlYeniKullanici->hide();
}

// ---- deleting ----------------------------------------------------------------------------------

void TfrmKullaniciIslem::btnKullaniciSilClick() {
    if (!satirVar())
        return;
    const QString ad = satirDegeri("KULLANICIADI");
    // The administrator's row cannot be flagged deleted from here.
    if (adminMi(ad)) {
        uyar(QStringLiteral("admin yönetici hesabı silinemez. Sadece şifre değiştirebilirsiniz"));
        return;
    }
    // Only "Evet": a question closed any other way deletes nothing.
    if (!evetMi(ad + QStringLiteral("\r") + QStringLiteral("Kullanıcı Hesabını Silmek istiyor musunuz?") +
                QStringLiteral("\r")))
        return;
    // Deleting only flags the row with SILINDI and a time stamp. The reopen by this id then falls
    // back to the first live row, since flagged rows are filtered out.
    const int id = satirKimligi();
    if (satiraYaz({{QStringLiteral("SILINDI"), true},
                   {QStringLiteral("SILINDI_TARIHSAAT"), platform::clock::now()}},
                  QStringLiteral("Kullanıcı silinemedi.")))
        listeyiAc(kKullaniciId, id);
}
