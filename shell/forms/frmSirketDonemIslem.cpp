/*
 * Drives the company-card dialog over one query, adoSirket, on the company table. fnkShowForm
 * reopens it for the admin user, and fillList and loadEditors copy its rows into the list and the
 * bound editors. editorChanged puts the row into editing and writes each user edit back into it;
 * m_loading keeps the widgets' own signals during refills from counting as edits. Saving goes
 * through kaydet, which protects a retyped login password and posts. After a save the list is
 * rebuilt and, for the session's own company, the session's service addresses are refreshed. The
 * picture is held in resim and drawn by resimCiz.
 */
#include "shell/forms/frmSirketDonemIslem.h"

#include "data/FonkDB.h"
#include "data/RowEdit.h"
#include "data/VergiNoKontrol.h"
#include "data/common/KurulumAyar.h"
#include "data/forms/Fonk.h"
#include "data/frmData.h"
#include "data/zvk_fonkDB.h"
#include "platform/Error.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "platform/formkit/FormKit.h"
#include "shell/EDonusumHesap.h"
#include "shell/EntryPoints.h"
#include "shell/KayitliSifre.h"
#include "shell/SirketKart.h"
#include "shell/forms/frmUploadResim.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>

#include <optional>
#include <type_traits>

using platform::db::DbError;
using platform::db::Query;
using platform::dialogs::DialogType;

namespace {

Q_LOGGING_CATEGORY(lcSirket, "pendra.sirket")

const QString kAdmin = QStringLiteral("admin");
const QString kSifreAcilamadi =
    QStringLiteral("Kayıtlı şifre bu kurulumun anahtarıyla açılamadı; şifreyi yeniden girin.");

// Returns empty for a null, closed or empty query instead of reading a field, so callers can ask
// about a missing row without checks of their own.
QString text(const Query* q, QByteArrayView field) {
    if (q == nullptr || !q->isOpen() || q->isEmpty())
        return {};
    return q->value(QString::fromLatin1(field)).toString();
}

// A service's binding from the company card: the columns of `onEk` ("EFTR", "EIRS").
template <typename Baglanti> void servisAdresleri(const Query* q, const char* onEk, Baglanti& baglanti) {
    // The prefix is joined to each suffix, so EFTR gives EFTR_DEFWSDL, EFTR_DEFURL and
    // EFTR_USEWDSL. The flag is read without the checks that text makes, so q must be non-null.
    const QByteArray p(onEk);
    baglanti.cnn_defWSDL = text(q, p + "_DEFWSDL").trimmed();
    baglanti.cnn_defURL = text(q, p + "_DEFURL").trimmed();
    baglanti.cnn_UseWSDL = q->value(QString::fromLatin1(p + "_USEWDSL")).toBool();
}

bool isHttps(const QString& address) {
    return address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

TfrmSirketDonemIslem::TfrmSirketDonemIslem(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSirketDonemIslem"));
    setWindowTitle(QStringLiteral("Şirket Ve Dönem İşlemleri"));
    adoSirket = formkit::named(new Query(this), "adoSirket");
    // Without the data module the query gets no connection here; fnkShowForm sets the connection
    // again on every opening.
    if (frmData != nullptr)
        adoSirket->setConnection(frmData->Bagla_AdoMainConnect);
    // Every save of a company card names the one integrator the program talks to.
    adoSirket->setBeforePost([this] { adoSirket->setValue(QStringLiteral("EFATURA_KONNEKTORID"), 1); });
    buildControls();
}

// The global pointer is cleared only when it names this instance, so destroying another instance
// leaves it alone.
TfrmSirketDonemIslem::~TfrmSirketDonemIslem() {
    if (frmSirketDonemIslem == this)
        frmSirketDonemIslem = nullptr;
}

TfrmSirketDonemIslem::TestAdresleri TfrmSirketDonemIslem::testAdresleri() {
    // Trailing slashes are chopped so that the root joins each path with exactly one slash; a root
    // ending in "//" loses both. A blank root gives four empty addresses.
    QString root = kurulum::value(kurulum::EFaturaTestAdresi).trimmed();
    while (root.endsWith(QLatin1Char('/')))
        root.chop(1);
    if (root.isEmpty())
        return {};
    return {root + QStringLiteral("/EFaturaEDM21ea/EFaturaEDM.svc?singleWsdl"),
            root + QStringLiteral("/EFaturaEDM21ea/EFaturaEDM.svc"),
            root + QStringLiteral("/EFaturaEDM21ea/EIrsaliyeEDM.svc?singleWsdl"),
            root + QStringLiteral("/EFaturaEDM21ea/EIrsaliyeEDM.svc")};
}

// ---- opening -----------------------------------------------------------------------------------

int TfrmSirketDonemIslem::fnkShowForm() {
    // 1.
    const QString user = frmData != nullptr ? text(frmData->AKtifUser, "KULLANICIADI") : QString();
    // Only the user named exactly admin passes, with case counted. Without the data module the
    // name is empty and the screen is refused.
    if (user != kAdmin) {
        platform::dialogs::showMessage(QStringLiteral("bu işlem için yönetici admin yetkisi gereklidir"),
                                       DialogType::Warning);
        return 0;
    }
    if (FonkDB == nullptr)
        return 0;

    // 2. Rebuilt at every opening: changes made elsewhere show.
    const QString table = anaTablo("SIRKETKARTI");
    // The query is closed and its parameters cleared before the SQL changes, so nothing from a
    // previous opening carries over. Rows marked SILINDI are left out.
    adoSirket->close();
    adoSirket->setConnection(FonkDB->mainConnection());
    adoSirket->parameters().clear();
    adoSirket->setSql(QStringLiteral("Select ") + fnk_SQLFieldList(sirketkart::kartAlanlari()) +
                      QStringLiteral("  FROM ") + table + QStringLiteral(" Where SILINDI=False"));
    // Posts go back to the same table, keyed by SIRKETID.
    adoSirket->setUpdateTable(table, QStringLiteral("SIRKETID"));
    const bool opened = FonkDB->fnk_tblOPEN(adoSirket);

    // 3.
    pcSirket->setCurrentWidget(tbSirketBilgi);
    // The list and editors are filled even when the open failed or found no company, so the last
    // opening's data is cleared before the early return.
    fillList();
    loadEditors();
    if (!opened || adoSirket->isEmpty())
        return 0;
    resimGoster();
    pcSirket->setTabVisible(pcSirket->indexOf(tbEDonusumAyar), true);
    pcSirket->setTabVisible(pcSirket->indexOf(tbEDonusumBaglanti), true);
    // When the dialog is already shown it is only refreshed, not run modally again; the result is
    // 0 either way.
    if (!isVisible())
        platform::dialogs::execModal(this);
    return 0;
}

// On every show the period tab is hidden and the two e-transformation tabs are made visible,
// whatever opened the dialog.
void TfrmSirketDonemIslem::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    pcSirket->setTabVisible(pcSirket->indexOf(tbEDonusumAyar), true);
    pcSirket->setTabVisible(pcSirket->indexOf(tbEDonusumBaglanti), true);
    pcSirket->setTabVisible(pcSirket->indexOf(tbDonem), false);
}

// accept and reject both end here, so KAPAT cancels pending edits. After KAYDET the row has been
// posted and is back in Browse, so nothing is cancelled.
void TfrmSirketDonemIslem::done(int result) {
    // Edits that no button saved are given up; the picture is emptied.
    if (adoSirket->isOpen() && adoSirket->state() != Query::State::Browse)
        adoSirket->cancel();
    resim = QImage();
    imgResim->clear();
    QDialog::done(result);
}

void TfrmSirketDonemIslem::fillList() {
    // The flag makes sirketSecildi ignore the row changes that clearing and setCurrentRow cause.
    m_loading = true;
    lstSirket->clear();
    if (adoSirket->isOpen()) {
        // The loop reads cells by index without moving the record, and the remembered record is
        // selected in the list again afterwards.
        const int current = adoSirket->recNo();
        const int ad = adoSirket->fieldIndex(QStringLiteral("SIRKETADI"));
        const int tel1 = adoSirket->fieldIndex(QStringLiteral("TEL1"));
        const int tel2 = adoSirket->fieldIndex(QStringLiteral("TEL2"));
        const int url = adoSirket->fieldIndex(QStringLiteral("RESIMURL1"));
        for (int i = 0; i < adoSirket->recordCount(); ++i) {
            auto* item = new QListWidgetItem(adoSirket->cell(i, ad).toString() + QLatin1Char('\n') +
                                                 adoSirket->cell(i, tel1).toString() + QStringLiteral("  ") +
                                                 adoSirket->cell(i, tel2).toString(),
                                             lstSirket);
            QImage picture;
            if (frmUploadResim != nullptr) {
                // A picture that fails to load is only logged. That item keeps its text without an
                // icon, and the rest of the list still fills.
                try {
                    frmUploadResim->fnk_ResimGoster(adoSirket->cell(i, url).toString(),
                                                    QStringLiteral("sirket"), picture);
                } catch (const std::exception& e) {
                    qCWarning(lcSirket) << "company picture:" << qPrintable(platform::errorText(e));
                }
            }
            if (!picture.isNull())
                item->setIcon(QPixmap::fromImage(picture));
        }
        lstSirket->setCurrentRow(current);
    }
    m_loading = false;
}

void TfrmSirketDonemIslem::sirketSecildi(int row) {
    // Refills are ignored, and so are rows outside the record range, such as the -1 of an emptied
    // list.
    if (m_loading || row < 0 || !adoSirket->isOpen() || row >= adoSirket->recordCount())
        return;
    // Moving to another company gives up the current one's unsaved edits, as leaving a row does.
    if (adoSirket->state() != Query::State::Browse)
        adoSirket->cancel();
    adoSirket->setRecNo(row);
    loadEditors();
    resimGoster();
}

void TfrmSirketDonemIslem::resimCiz() {
    if (resim.isNull())
        imgResim->clear();
    else
        imgResim->setPixmap(QPixmap::fromImage(resim));
}

void TfrmSirketDonemIslem::resimGoster() {
    // The old picture is dropped first, so with no row or no upload form the box shows empty
    // rather than the previous company's picture.
    resim = QImage();
    if (frmUploadResim != nullptr && hasRow()) {
        try {
            frmUploadResim->fnk_ResimGoster(text(adoSirket, "RESIMURL1"), QStringLiteral("sirket"), resim);
        } catch (const std::exception& e) {
            platform::dialogs::showMessage(platform::errorText(e), DialogType::Error);
        }
    }
    resimCiz();
}

// ---- the editors -------------------------------------------------------------------------------

template <typename Editor> void TfrmSirketDonemIslem::bind(Editor* editor, const char* field) {
    // The pair is kept in m_bags: loadEditors fills every editor from it, and editorChanged looks
    // up the editor's column in it.
    m_bags.append({editor, QString::fromLatin1(field)});
    const auto changed = [this, editor] { editorChanged(editor); };
    // Only what the user does counts: loading the card into the editors marks nothing.
    if constexpr (std::is_same_v<Editor, QLineEdit>)
        connect(editor, &QLineEdit::textEdited, this, changed);
    else if constexpr (std::is_same_v<Editor, QComboBox>)
        connect(editor, &QComboBox::activated, this, changed);
    else
        connect(editor, &Editor::clicked, this, changed);
}

// The layout file binds these.
template void TfrmSirketDonemIslem::bind(QLineEdit*, const char*);
template void TfrmSirketDonemIslem::bind(QCheckBox*, const char*);
template void TfrmSirketDonemIslem::bind(QGroupBox*, const char*);
template void TfrmSirketDonemIslem::bind(QComboBox*, const char*);

bool TfrmSirketDonemIslem::hasRow() const {
    return adoSirket->isOpen() && !adoSirket->isEmpty();
}

int TfrmSirketDonemIslem::sirketId() const {
    return hasRow() ? adoSirket->value(QStringLiteral("SIRKETID")).toInt() : 0;
}

// The IDs are compared as numbers. A missing active-company ID gives false, and with no current
// row sirketId is 0.
bool TfrmSirketDonemIslem::oturumSirketi() const {
    if (frmData == nullptr || frmData->AktifSirket == nullptr)
        return false;
    const QString aktif = text(frmData->AktifSirket, "SIRKETID");
    return !aktif.isEmpty() && aktif.toInt() == sirketId();
}

bool TfrmSirketDonemIslem::ensureEditing() {
    return rowedit::ensureEditing(*adoSirket);
}

void TfrmSirketDonemIslem::editorChanged(QWidget* editor) {
    if (m_loading)
        return;
    // The login password is never written into the row as typed; kaydet compares it with
    // m_loginPassYuklenen and stores it protected.
    if (editor == edtEFTR_LOGINPASS)
        return; // protected when the row is saved
    QString field;
    // There is no break, so an editor bound twice uses the column of its last binding.
    for (const Bag& b : m_bags)
        if (b.editor == editor)
            field = b.field;
    // For an unbound editor, or a row that cannot enter editing, the editors are refilled from the
    // row, undoing what was typed on screen.
    if (field.isEmpty() || !ensureEditing()) {
        loadEditors();
        return;
    }
    QVariant value;
    if (auto* check = qobject_cast<QCheckBox*>(editor))
        value = check->isChecked();
    else if (auto* group = qobject_cast<QGroupBox*>(editor))
        value = group->isChecked();
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        value = combo->currentData();
    else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        QString t = edit->text();
        // For example, a number typed with the mask's spaces or brackets is stored as its digits
        // only.
        if (edit == edtTEL2) // the mask's literals are not stored
            t.removeIf([](QChar c) { return !c.isDigit(); });
        value = t;
    }
    // A value the query refuses is reported and the editors are reloaded, so the screen does not
    // show what was not stored.
    try {
        adoSirket->setValue(field, value);
    } catch (const DbError& e) {
        platform::dialogs::showMessage(e.message(), DialogType::Error);
        loadEditors();
    }
}

void TfrmSirketDonemIslem::loadEditors() {
    const bool row = hasRow();
    m_loading = true;
    for (const Bag& b : m_bags) {
        // With no row every editor is reset: boxes are unchecked, texts are emptied, and each
        // combo goes to the item whose data is empty text, or else to its first item.
        const QVariant v = row ? adoSirket->value(b.field) : QVariant();
        if (auto* check = qobject_cast<QCheckBox*>(b.editor))
            check->setChecked(v.toBool());
        else if (auto* group = qobject_cast<QGroupBox*>(b.editor))
            group->setChecked(v.toBool());
        else if (auto* combo = qobject_cast<QComboBox*>(b.editor)) {
            // The stored value is matched against the items' data as text. A value that no item
            // has shows the first item, while the row keeps its own value until the user picks
            // one.
            const int i = combo->findData(v.toString());
            combo->setCurrentIndex(i >= 0 ? i : 0);
        } else if (auto* edit = qobject_cast<QLineEdit*>(b.editor)) {
            if (edit == edtEFTR_LOGINPASS)
                continue;
            edit->setText(v.toString());
        }
    }
    // The login password is shown opened; one this installation cannot open shows empty.
    const std::optional<QString> sifre =
        kayitlisifre::unprotect(row ? text(adoSirket, "EFTR_LOGINPASS") : QString());
    // Without a value the editor shows empty, and the flag tells kaydet and btnEGirisYukleClick
    // that the stored password is still there but unreadable.
    m_loginPassOkunamadi = !sifre.has_value();
    m_loginPassYuklenen = sifre.value_or(QString());
    edtEFTR_LOGINPASS->setText(m_loginPassYuklenen);
    m_loading = false;
}

// ---- saving ------------------------------------------------------------------------------------

bool TfrmSirketDonemIslem::kaydet() {
    if (!ensureEditing())
        return false;
    // The typed login password goes in protected; an unopenable stored one stays unless retyped.
    const QString typed = edtEFTR_LOGINPASS->text();
    // The password is written only when the text differs from what was loaded. An unchanged editor
    // writes nothing, while clearing a password that was opened writes the protected form of the
    // empty text. An unreadable stored password is replaced only once something is typed.
    const bool sifreYaz = typed != m_loginPassYuklenen && !(m_loginPassOkunamadi && typed.isEmpty());
    try {
        if (sifreYaz)
            adoSirket->setValue(QStringLiteral("EFTR_LOGINPASS"), kayitlisifre::protect(typed));
        adoSirket->post();
    } catch (const platform::Error& e) {
        // The edit is cancelled and the editors reloaded, so both the row and the screen return to
        // the last stored card and the typing is lost.
        adoSirket->cancel();
        loadEditors();
        platform::dialogs::showMessage(QStringLiteral("Şirket kartı kaydedilemedi.\r") + e.message(),
                                       DialogType::Error);
        return false;
    }
    // After the list is rebuilt, the same record is selected again and the editors are refilled
    // from the stored row, showing stored forms such as TEL2's digits.
    const int row = adoSirket->recNo();
    fillList();
    adoSirket->setRecNo(row);
    loadEditors();
    return true;
}

void TfrmSirketDonemIslem::oturumAdresleri(bool eIrsaliyeDe) {
    // Only the session's own company binds the session: another company's card is just data.
    if (!oturumSirketi())
        return;
    servisAdresleri(adoSirket, "EFTR", EFtrConnInfo);
    if (eIrsaliyeDe)
        servisAdresleri(adoSirket, "EIRS", EIrsConnInfo);
}

void TfrmSirketDonemIslem::httpsUyarisi() {
    QStringList plain;
    for (const char* field : {"EFTR_DEFWSDL", "EFTR_DEFURL", "EIRS_DEFWSDL", "EIRS_DEFURL"}) {
        const QString address = text(adoSirket, field).trimmed();
        if (!address.isEmpty() && !isHttps(address))
            plain << address;
    }
    if (!plain.isEmpty())
        platform::dialogs::showMessage(
            QStringLiteral("Bu E-Dönüşüm adresleri https değil; şifre ve faturalar şifrelenmeden gider:\r") +
                plain.join(QLatin1Char('\r')),
            DialogType::Warning);
}

void TfrmSirketDonemIslem::btnKaydetClick() {
    if (!ensureEditing())
        return;
    // A check digit that does not agree is warned about, never refused: the card is saved anyway.
    for (const char* alan : {"VERGINO", "TCKIMLIK"}) {
        const QString uyari = verginokontrol::uyari(text(adoSirket, alan));
        if (!uyari.isEmpty())
            platform::dialogs::showMessage(uyari, DialogType::Warning);
    }
    // 1. Empty addresses get the integrator's test service.
    const TestAdresleri test = testAdresleri();
    // These are references, not copies: the addresses live in test, which outlives the loop.
    const struct {
        const char* field;
        const QString& address;
    } defaults[] = {{"EFTR_DEFWSDL", test.eftrWsdl},
                    {"EFTR_DEFURL", test.eftrUrl},
                    {"EIRS_DEFWSDL", test.eirsWsdl},
                    {"EIRS_DEFURL", test.eirsUrl}};
    // Only empty columns are filled, and without a test root they receive empty text. The value is
    // not trimmed here, so a column holding only spaces counts as filled.
    for (const auto& d : defaults)
        if (text(adoSirket, d.field).isEmpty())
            adoSirket->setValue(QString::fromLatin1(d.field), d.address);
    // 2.
    if (!kaydet())
        return;
    // The warning comes after the save, on the stored values, so the save stands whatever the user
    // reads.
    httpsUyarisi();
    // 3. and 4.
    oturumAdresleri(true);
    // Said once the row is stored; the balloon outlives the window that closes now.
    if (Fonk != nullptr)
        Fonk->fnk_UyariVerBalon(btnKaydet, QStringLiteral("Şirket Kartı Başarıyla Kaydedildi"), 4000,
                                QStringLiteral("ŞİRKET"));
    // The row has been posted and is in Browse, so done has nothing to cancel.
    accept();
}

void TfrmSirketDonemIslem::btnKapatClick() {
    reject();
}

// ---- the integrator login test -----------------------------------------------------------------

void TfrmSirketDonemIslem::btnEFaturaBaglanClick() {
    // 1. and 2.
    if (!kaydet())
        return;
    // Unlike KAYDET, only the e-invoice addresses of the session are refreshed, and the dialog
    // stays open.
    httpsUyarisi();
    oturumAdresleri(false);
    // 3.
    if (!adoSirket->value(QStringLiteral("E_FATURA")).toBool())
        return;
    // The edited card is tested with its own account on its own service; the session's own card
    // renews the session's login, another company's leaves it alone.
    TEFtrConnInfo adres;
    // The binding is local and filled from this row, so the test uses the card's own addresses
    // even when it is not the session's company.
    servisAdresleri(adoSirket, "EFTR", adres);
    const edonusumhesap::BaglantiSonucu sonuc = edonusumhesap::baglantiDene(
        adres, text(adoSirket, "E_FATURA_USERNAME"), text(adoSirket, "E_FATURA_SIFRE"));
    // The session ID is replaced only when the login worked and the card is the session's company;
    // the outcome message is shown in every case.
    if (sonuc.bagli && oturumSirketi())
        EFtrSessionID = sonuc.oturum;
    platform::dialogs::showMessage(sonuc.mesaj, sonuc.tip);
}

// ---- the company's e-invoice settings from the web API -----------------------------------------

void TfrmSirketDonemIslem::btnEGirisYukleClick() {
    if (!hasRow())
        return;
    // 1.
    const QString mail = edtEFTR_LOGINMAIL->text().trimmed();
    const QString sifre = edtEFTR_LOGINPASS->text();
    // An unopenable stored password cannot be sent, so an empty editor here means the user has to
    // retype it.
    if (m_loginPassOkunamadi && sifre.isEmpty()) {
        platform::dialogs::showMessage(kSifreAcilamadi, DialogType::Error);
        return;
    }
    // Both need at least 3 characters; the mail is measured after trimming, the password as typed.
    if (mail.size() < 3 || sifre.size() < 3) {
        platform::dialogs::showMessage(QStringLiteral("Kullanıcı adı ve Şifre geçersiz"),
                                       DialogType::Warning);
        return;
    }
    // The trimmed address goes back into the field, on screen and in the row alike: a save after a
    // failed fetch keeps what the screen shows.
    if (edtEFTR_LOGINMAIL->text() != mail || text(adoSirket, "EFTR_LOGINMAIL") != mail) {
        edtEFTR_LOGINMAIL->setText(mail);
        if (!ensureEditing())
            return;
        adoSirket->setValue(QStringLiteral("EFTR_LOGINMAIL"), mail);
    }
    // 2. to 5.
    const edonusumhesap::HesapSonucu hesap =
        edonusumhesap::hesapBilgileriniAl(mail, sifre, cbFirmaBilgiYukle->isChecked());
    // A failed fetch leaves the row as it was, apart from the trimmed mail written above.
    if (!hesap.ok) {
        platform::dialogs::showMessage(hesap.mesaj, hesap.tip);
        return;
    }

    // 6.
    if (!ensureEditing())
        return;
    try {
        // Each returned column is set by name. If the query refuses any of them, the whole edit is
        // cancelled, the trimmed mail included, and nothing is saved.
        for (const auto& [field, value] : hesap.alanlar)
            adoSirket->setValue(field, value);
    } catch (const platform::Error& e) {
        adoSirket->cancel();
        loadEditors();
        platform::dialogs::showMessage(QStringLiteral("Şirket kartı kaydedilemedi.\r") + e.message(),
                                       DialogType::Error);
        return;
    }
    // The password typed for the fetch is saved through kaydet's comparison, just as KAYDET would
    // save it.
    if (!kaydet())
        return;
    platform::dialogs::showMessage(QStringLiteral("AYARLARINIZ BAŞARIYLA YÜKLENDİ"), DialogType::Information);
}

// ---- the picture -------------------------------------------------------------------------------

void TfrmSirketDonemIslem::btnResimYukleClick() {
    if (!hasRow() || frmUploadResim == nullptr)
        return;
    // The login password counts too, because a changed one lives only in the editor until kaydet
    // writes it.
    const bool unsaved = adoSirket->state() != Query::State::Browse || adoSirket->modified() ||
                         edtEFTR_LOGINPASS->text() != m_loginPassYuklenen;
    if (unsaved) {
        if (platform::dialogs::ask(
                QStringLiteral("Hesap Henüz Kaydedilmemiş .\rKaydederek Devam etmek ister misiniz?"),
                DialogType::Warning, platform::dialogs::kEvetHayir) != platform::dialogs::mrYes)
            return;
        if (!kaydet())
            return;
    }
    // The new picture address goes into the row in edit mode and is stored only by a later save;
    // KAPAT gives it up.
    if (!ensureEditing())
        return;
    try {
        // The upload is named after the company ID, so company 7 becomes sirket_7. The box is
        // redrawn from resim whether or not the upload worked.
        const ttUploadReturn r =
            frmUploadResim->fnk_resimYukle(QStringLiteral("sirket_") + QString::number(sirketId()), resim);
        if (r.uploadOK)
            adoSirket->setValue(QStringLiteral("RESIMURL1"), r.localFileDir);
    } catch (const std::exception& e) {
        platform::dialogs::showMessage(platform::errorText(e), DialogType::Error);
    }
    resimCiz();
}

// Only the column is emptied and the box cleared; like an upload, the change waits for a save.
void TfrmSirketDonemIslem::btnResimSilClick() {
    if (!ensureEditing())
        return;
    adoSirket->setValue(QStringLiteral("RESIMURL1"), QString());
    resim = QImage();
    imgResim->clear();
}
