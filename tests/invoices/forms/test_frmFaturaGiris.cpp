// The invoice entry through its real datasets on the test database: a new invoice and its
// defaults, numbering, the ETTN, the party lookup by tax number, the header check and its
// balloons, saving and opening again, the read-only rule of a sent e-invoice, the type change,
// "YENİ FATURA", the new line and the waybill lines, printing, and the menu's tab.

#include "accounts/forms/frmCariSEC1.h"
#include "data/common/zvk_dizin.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/frmLisan.h"
#include "data/frmCreateAyarDB.h"
#include "data/frmData.h"
#include "invoices/fonkKontrol.h"
#include "invoices/forms/InvoicesMenu.h"
#include "invoices/forms/frmFaturaGiris.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/widgets/PopupPlace.h"
#include "platform/grid/DatasetModel.h"
#include "platform/grid/GridView.h"
#include "platform/locale/Locale.h"
#include "resources/tools/SabitTanimlarSource.h"
#include "shell/AppForms.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/QueryGrid.h"
#include "shell/forms/TabSheet.h"
#include "shell/forms/frmAnaForm.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmGrupList.h"
#include "shell/forms/frmPreview.h"
#include "shell/forms/frmUploadResim.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/accounts/forms/MenuForms.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/StatementFaults.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <limits>
#include <vector>

namespace {

using namespace accountstest;
using platform::dialogs::mrNo;
using platform::dialogs::mrYes;

// Every test here gets a fresh invoice form on the test database, with the helper forms it calls,
// the Turkish locale, the constants file and two depots. The helpers below drive the form the way
// the menu and the user do: they open a new invoice, type into editors, queue one dialog answer,
// draw a number and save. They also read back the header, the counters and the balloon.
class FaturaGirisTest : public FormsFixture {
protected:
    // The base fixture runs first, and a fatal failure there ends set-up before any form is built.
    // The three helper forms are made before the invoice form, and TearDown releases them in the
    // reverse order.
    void SetUp() override {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        fnk_SetTurkishLocale();                         // as the program's start does
        TfrmCreateAyarDB().btnCreateSabitTanimlarACC(); // the constants file the program ships
        m_doviz.make();
        m_yazdir.make();
        m_kontrol.make();
        form.make();
        // Only the first depot's key is kept, because a new invoice is expected to default to the
        // depot inserted first. The second depot makes that choice observable rather than the only
        // possible one.
        depoId = insert(QStringLiteral("DEPOTANIM"), {{"DEPOADI", "MERKEZ DEPO"}, {"SILINDI", false}});
        insert(QStringLiteral("DEPOTANIM"), {{"DEPOADI", "ŞUBE DEPO"}, {"SILINDI", false}});
        // Set-up itself may have recorded dialogs. Clearing them means each test's message and
        // question checks see only what the test caused.
        dialogs.records.clear();
    }
    void TearDown() override {
        // Several tests install an onModal hook that captures their local variables by reference.
        // Clearing it before the forms are released keeps a dialog opened during teardown from
        // calling a hook whose captures no longer exist.
        dialogs.onModal = nullptr;
        // The invoice form goes first, then the helper forms it was built on, the reverse of
        // SetUp.
        form.reset();
        m_kontrol.reset();
        m_yazdir.reset();
        m_doviz.reset();
        FormsFixture::TearDown();
    }

    // A new invoice as the menu and the list open one, and its state timer.
    void yeni(int islemKodu = 0, bool iade = false, int cari = 0) {
        // The header descriptor carries only the operation code, the return flag and the account.
        // Everything else a new invoice shows (date, depot, currency, number) is left to
        // fnk_FaturaEKLE.
        tfFaturaBaslik f;
        f.ft_IslemKodu = islemKodu;
        f.ft_IadeFaturasi = iade;
        f.ft_CariID = cari;
        // The header is only put into insert state in the dataset here. Tests confirm that nothing
        // reaches the table before a save.
        form->fnk_FaturaEKLE(f, faitYeniEkle);
        // The timer slot is called directly instead of waiting for it. The button, tab and grid
        // states it sets are in place as soon as yeni returns, so assertions can follow at once.
        form->tmrFaturaCTRLTimer();
    }
    // Typing into an editor, replacing what it shows (the editor's own edit functions, which
    // report the change as the user's; key clicks carry no Turkish letters).
    static void yaz(QLineEdit* e, const QString& text) {
        // Select-all followed by delete clears the field whatever it held. With an empty text the
        // insert adds nothing, so yaz(e, QString()) leaves the field empty; the new-line check
        // uses this to clear the title.
        e->selectAll();
        e->del();
        e->insert(text);
    }
    void cevapla(int answer) {
        // Clearing first leaves exactly one scripted answer queued. A second question in the same
        // call finds no answer of this helper's making, so tests that expect two questions queue
        // both themselves.
        dialogs.answers.clear();
        dialogs.answers.enqueue(answer);
    }
    // Enter in an empty number field is expected to draw the next number from the counter. A fresh
    // database gives "000001".
    void numaraVer() { QTest::keyClick(form->edt_evrakno, Qt::Key_Return); }

    // A saved sales invoice of the account, numbered by Enter in the empty number field.
    int kayitliFatura(int cari, const QString& unvan = QStringLiteral("ALICI TİCARET A.Ş."),
                      const QString& vergiNo = QStringLiteral("1234567890")) {
        // A new sales invoice linked to the given account. Because the account is set, the save
        // does not go through the tax-number lookup that an invoice without an account triggers.
        yeni(0, false, cari);
        yaz(form->edt_unvan, unvan);
        yaz(form->edt_vergino, vergiNo);
        numaraVer();
        // The save is followed by a timer tick so the saved-state toolbar, tabs and grid are in
        // place for the caller.
        form->btnFaturaKAYDETClick();
        form->tmrFaturaCTRLTimer();
        // The key is read from the header dataset. Callers treat 0 as a failed save and stop with
        // ASSERT_NE.
        return form->adoFaturaList->value(QStringLiteral("FATURAID")).toInt();
    }

    QVariant baslik(const char* field) const {
        // This reads the dataset's current buffer, not the table. Values typed but not yet posted
        // are therefore visible, which the tests use to check state before a save.
        return form->adoFaturaList->value(QString::fromLatin1(field));
    }

    // A line of the invoice as stored (the line rules of this build do not add any).
    int addKalem(int faturaId, const QString& stokAdi, Params extra = {}) const {
        // The stock name always comes from the argument. Every other default below is added only
        // when the caller did not give that field, so a caller's FATURAID, SILINDI or IRSALIYEID
        // wins.
        extra.set(QStringLiteral("STOKADI"), stokAdi);
        for (const auto& [k, v] :
             std::initializer_list<std::pair<const char*, QVariant>>{{"HAREKETTURKODU", 3},
                                                                     {"FATURAID", faturaId},
                                                                     {"SILINDI", false},
                                                                     {"MIKTAR", 2.0},
                                                                     {"MIKTAR2", 2.0},
                                                                     {"BFIYAT", 10.0},
                                                                     {"BFIYAT2", 10.0},
                                                                     {"KDVORAN", 20.0},
                                                                     {"KDVDAHIL", false},
                                                                     {"ISLEMKODU", 0},
                                                                     {"STOKBIRIM2", "ADET"},
                                                                     {"IRSALIYEID", 0}})
            if (!extra.contains(QString::fromLatin1(k)))
                extra.set(QString::fromLatin1(k), v);
        // The row is written straight into the table, so none of the computed CALC_ columns is
        // filled. Tests that need the line's money run fnk_StokHarGuncelle or fnk_StokKalemUpd on
        // the returned key, or rely on the form computing it when the invoice is opened. With the
        // defaults (2 × 10, 20 % VAT excluded) that money comes to 24.
        return insert(QStringLiteral("CARIHAREKET"), extra);
    }

    int sayac(const QString& ad) const {
        const RecordSet rs =
            sql(QStringLiteral("SELECT SAYI FROM qb_1_1_KODLAR WHERE KODADI = :K"), {{"K", ad}});
        // A missing counter row reads as 0. Before any number is drawn the counter therefore reads
        // 0, and after the first draw it reads 1.
        return rs.rows.isEmpty() ? 0 : rs.value(0, QStringLiteral("SAYI")).toInt();
    }
    int faturaSayisi() const {
        // This counts every header row, deleted ones included, because the query has no SILINDI
        // condition.
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_FATURABASLIK"))
            .value(0, QStringLiteral("N"))
            .toInt();
    }

    static QString balonHtml(const QString& text) {
        // The text is escaped before the carriage returns become line breaks, so the inserted <br>
        // tags stay markup. For example, "Vergi Numarası Hatalı Görünüyor.\r" becomes
        // "<b>FATURA</b><br>Vergi Numarası Hatalı Görünüyor.<br>".
        return QStringLiteral("<b>FATURA</b><br>") +
               text.toHtmlEscaped().replace(QLatin1Char('\r'), QStringLiteral("<br>"));
    }
    // An empty string stands for "no balloon", both when no balloon label exists yet and when it
    // was cleared.
    QString balon() const { return Fonk->balloonHint() != nullptr ? Fonk->balloonHint()->text() : QString(); }
    // The balloon opens to the lower left of the control's bottom centre.
    // Under the control, opening to its lower left; moved right only as far as the window's edge
    // asks, never out of the window.
    bool balonAltinda(QWidget* w) const {
        QLabel* b = Fonk->balloonHint();
        if (b == nullptr)
            return false;
        // The anchor is the bottom centre of the control in screen coordinates. For a control 100
        // px wide whose left edge is at global x 10, the anchor x is 60.
        const QPoint anchor = w->mapToGlobal(QPoint(w->width() / 2, w->height()));
        const QRect g = b->geometry();
        const QRect bounds = platform::dialogs::popupBounds(w);
        // QRect::right() is left + width − 1, so right() + 1 is the balloon's exclusive right
        // edge. A tolerance of 3 px allows for rounding in the placement.
        const bool leftOfAnchor = std::abs(g.right() + 1 - anchor.x()) <= 3;
        // The second accepted placement: the balloon starts at the bounds' left edge and still
        // reaches past the anchor. This is the case where the window edge pushed it right.
        const bool movedIn = g.left() == bounds.left() && g.right() + 1 > anchor.x();
        // Whichever horizontal rule matched, the top must sit within 3 px of the control's bottom
        // and the whole balloon inside the bounds.
        return (leftOfAnchor || movedIn) && std::abs(g.top() - anchor.y()) <= 3 && bounds.contains(g);
    }

    // indexOf returns −1 for a widget that is not a page of that tab widget, and the visibility
    // check receives that index as it is.
    bool sekmeGorunur(QTabWidget* tabs, QWidget* tab) const { return tabs->isTabVisible(tabs->indexOf(tab)); }

    // Each scoped form fills the global pointer named beside it while it lives. SetUp makes them
    // and TearDown resets them explicitly, in the reverse order.
    testenv::ScopedForm<TfrmDovizBirimList> m_doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> m_yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfonkKontrol> m_kontrol{fonkKontrol};
    testenv::ScopedForm<TfrmFaturaGiris> form{frmFaturaGiris};
    // The key of the depot inserted first in SetUp, compared with a new invoice's default depot.
    int depoId = 0;
};

// ---- a new invoice -------------------------------------------------------------------------------

TEST_F(FaturaGirisTest, ANewInvoiceStartsWithItsDefaultsAndTheRecordsTypeUnsaved) {
    const int cari = addCari(QStringLiteral("MÜŞTERİ"));
    // Operation code 1 with the return flag set is the sales-return type. The text and title
    // checks below pin that mapping, and so does the table of the next test.
    yeni(1, true, cari);
    ASSERT_EQ(form->adoFaturaList->state(), Query::State::Insert);
    // The test pins the header's movement-type code to 2 for this invoice.
    EXPECT_EQ(baslik("HAREKETTURKODU").toInt(), 2);
    // TARIH holds the date part at midnight, while SAAT keeps the full moment.
    EXPECT_EQ(baslik("TARIH").toDateTime(), QDateTime(kSimdi.date(), QTime(0, 0)));
    EXPECT_EQ(baslik("SAAT").toDateTime(), kSimdi);
    // Only the presence of a reference number is checked, not its value.
    EXPECT_FALSE(baslik("REF_NO").toString().isEmpty());
    EXPECT_EQ(baslik("DEPOID").toInt(), depoId) << "the first depot";
    EXPECT_EQ(baslik("DEPOADI").toString(), "MERKEZ DEPO");
    // The currency defaults come from the currency list form made in SetUp.
    EXPECT_EQ(baslik("PARABIRIMID").toString(), "TRY");
    EXPECT_EQ(baslik("PARABIRIM_HANEADI").toString(), "TL");
    EXPECT_EQ(baslik("PARABIRIM_HANEONDALIKADI").toString(), "KRŞ");
    EXPECT_EQ(baslik("PARABIRIM_DOVIZKURU").toDouble(), 1.0);
    EXPECT_EQ(baslik("ISLEMKODU").toInt(), 1);
    EXPECT_TRUE(baslik("IADEFATURASI").toBool());
    EXPECT_EQ(baslik("CARIID").toInt(), cari);
    EXPECT_EQ(form->edt_islemturu->text(), "SATIŞ İADE FATURASI");
    EXPECT_EQ(form->windowTitle(), "Fatura » Satış İade Faturası » Ekle");
    EXPECT_EQ(form->lblTitle->text(), form->windowTitle());
    // All the values checked above live only in the dataset's insert buffer.
    EXPECT_EQ(faturaSayisi(), 0) << "nothing is stored before the save";

    // Unsaved: only closing and the header's own buttons.
    EXPECT_FALSE(form->btnYeniKalem->isEnabled());
    EXPECT_FALSE(form->btnKaydet->isEnabled());
    EXPECT_TRUE(form->btnKapat->isEnabled());
    EXPECT_FALSE(form->btnYeniFatura->isEnabled());
    EXPECT_FALSE(form->btnEFaturaIslem->isEnabled());
    EXPECT_TRUE(form->btnFaturaKAYDET->isEnabled());
    // Besides the buttons, the lines grid itself refuses editing until the header exists in the
    // table.
    EXPECT_FALSE(form->DBGCxStokHareket->options().editing);
    for (QWidget* tab : {form->tab_dovizInfo, form->tab_ekler1, form->tab_ekler2})
        EXPECT_FALSE(sekmeGorunur(form->pgFaturaBaslik, tab)) << tab->objectName().toStdString();
    EXPECT_FALSE(sekmeGorunur(form->pgAltBilgi, form->tab_kalemayrinti));
    // isVisibleTo asks whether the print button would be shown within the form, independent of
    // whether the form itself is on screen.
    EXPECT_FALSE(form->btnYazdir->isVisibleTo(form.get()));

    // The e-invoice tab refuses an unsaved invoice.
    form->pgFaturaBaslik->setCurrentWidget(form->tab_efatura_gonder);
    EXPECT_EQ(form->pgFaturaBaslik->currentWidget(), form->tab_faturabilgileri);
    EXPECT_EQ(dialogs.messages(), QStringList{"eFatura/eArşiv işlemi için Fatura Bilgileri Yetersiz "});
}

TEST_F(FaturaGirisTest, TheFourTypesHaveTheirTextsAndTitles) {
    struct Case {
        int islem;
        bool iade;
        QString tur;
        QString baslik;
    };
    // The return flag reverses the goods direction. A return with code 0 is a purchase return and
    // a return with code 1 is a sales return; without the flag, 0 is a sale and 1 a purchase.
    for (const Case& c : {Case{0, false, "SATIŞ", "Satış Faturası"}, Case{1, false, "ALIŞ", "Alış Faturası"},
                          Case{0, true, "ALIŞ İADE", "Alış İade Faturası"},
                          Case{1, true, "SATIŞ İADE", "Satış İade Faturası"}}) {
        EXPECT_EQ(TfrmFaturaGiris::fnk_faturaIslemTuruTXT(c.islem, c.iade), c.tur);
        // Each yeni replaces the previous new invoice on the same form, so the title shows the
        // latest type only.
        yeni(c.islem, c.iade);
        EXPECT_EQ(form->windowTitle(), "Fatura » " + c.baslik + " » Ekle");
        EXPECT_EQ(form->edt_islemturu->text(), c.tur + " FATURASI");
    }
    // An operation code outside the known ones gives an empty type text.
    EXPECT_EQ(TfrmFaturaGiris::fnk_faturaIslemTuruTXT(7, false), "");
}

// ---- numbering ----------------------------------------------------------------------------------

TEST_F(FaturaGirisTest, AnEmptyNumberIsDrawnAtTheFirstPostFromTheCounterOfTheGoodsDirection) {
    // With this setting on, an empty number is filled from a counter when the header is first
    // posted, not when the field is left.
    shell::ayarStore().setFlag(QString::fromLatin1(shell::ayarkey::CBKodBolumuBossaKodVer), true);
    // The card's tax number is the one typed below, so the save's lookup finds this card.
    const int kart =
        addCari(QStringLiteral("TEDARİKÇİ LTD"), {}, QStringLiteral("TRY"), {{"VERGINO", "9876543210"}});
    struct Case {
        int islem;
        bool iade;
        const char* sayac;
    };
    // Purchase and sales-return invoices share one counter, while sales and purchase-return
    // invoices share the other. The four cases alternate so each counter is drawn twice.
    for (const Case& c : {Case{1, false, "AlisFaturaNo"}, Case{0, true, "SatisFaturaNo"},
                          Case{1, true, "AlisFaturaNo"}, Case{0, false, "SatisFaturaNo"}}) {
        SCOPED_TRACE(c.sayac);
        // The counter is read before each case, so the expectation does not depend on the cases
        // that ran earlier.
        const int once = sayac(QString::fromLatin1(c.sayac));
        yeni(c.islem, c.iade);
        yaz(form->edt_unvan, QStringLiteral("ABC"));
        yaz(form->edt_vergino, QStringLiteral("9876543210"));
        // The lookup finds the card and posts the header: its first post.
        cevapla(mrYes);
        form->btnFaturaKAYDETClick();
        EXPECT_EQ(sayac(QString::fromLatin1(c.sayac)), once + 1);
        // The number is the counter's new value padded with zeros to six digits. A counter that
        // moves from 4 to 5 gives "000005".
        EXPECT_EQ(baslik("EVRAKNO").toString(), QStringLiteral("%1").arg(once + 1, 6, 10, QLatin1Char('0')));
        EXPECT_EQ(form->edt_evrakno->text(), baslik("EVRAKNO").toString());
        // The lookup linked the header to the card even though no account was set when the save
        // began.
        EXPECT_EQ(baslik("CARIID").toInt(), kart);
    }
}

TEST_F(FaturaGirisTest, TheNumberButtonReplacesANumberOnlyWithTheSettingUnchecked) {
    yeni();
    // A number typed by hand is in place before the number button is pressed.
    yaz(form->edt_evrakno, QStringLiteral("EL-77"));
    shell::ayarStore().setFlag(QString::fromLatin1(shell::ayarkey::CBKodBolumuBossaKodVer), true);
    // With the setting on, the button leaves a typed number alone and draws nothing from the
    // counter.
    form->edtEvrakNoEllipsisClick();
    EXPECT_EQ(baslik("EVRAKNO").toString(), "EL-77");
    EXPECT_EQ(sayac("SatisFaturaNo"), 0);

    shell::ayarStore().setFlag(QString::fromLatin1(shell::ayarkey::CBKodBolumuBossaKodVer), false);
    // With the setting off, the button replaces the typed number. It writes "000001" to both the
    // field and the header, and the counter moves to 1.
    form->edtEvrakNoEllipsisClick();
    EXPECT_EQ(baslik("EVRAKNO").toString(), "000001");
    EXPECT_EQ(form->edt_evrakno->text(), "000001");
    EXPECT_EQ(sayac("SatisFaturaNo"), 1);
}

TEST_F(FaturaGirisTest, ANumberDrawnBeforeAFailedCheckStaysDrawn) {
    yeni();
    yaz(form->edt_unvan, QStringLiteral("KİMSE"));
    // The number is drawn the moment Enter is pressed, before any save and whatever the save later
    // does.
    numaraVer();
    EXPECT_EQ(form->edt_evrakno->text(), "000001");
    form->btnFaturaKAYDETClick(); // no account: the check fails
    EXPECT_EQ(balon(), balonHtml("Cari Hesap Kartı Seçilmemiş. Listeden Cari Kart Seçin "));
    EXPECT_EQ(faturaSayisi(), 0);
    // The drawn number is not returned to the counter when the check fails.
    EXPECT_EQ(sayac("SatisFaturaNo"), 1) << "the number is not given back";
    yeni();
    numaraVer();
    // The next invoice continues from the counter, so "000001" is never stored and the numbering
    // has a gap.
    EXPECT_EQ(form->edt_evrakno->text(), "000002") << "a save that failed after numbering leaves a gap";
}

// ---- the ETTN -----------------------------------------------------------------------------------

TEST_F(FaturaGirisTest, TheEttnBecomesAFreshGuidWhenShortAndLosesItsBraces) {
    const int cari = addCari(QStringLiteral("ETTN A.Ş."));
    const QString guid = QStringLiteral("0A1B2C3D-1111-2222-3333-444455556666");
    struct Case {
        QString girdi;
        QString beklenen; // empty: a new GUID
    };
    for (const Case& c :
         {Case{QString(), {}}, Case{"AB12", {}}, Case{"{" + guid + "}", guid}, Case{guid, guid}}) {
        SCOPED_TRACE(c.girdi.toStdString());
        yeni(0, false, cari);
        // The ETTN is set in the dataset before the save, which is where the save reads it from.
        form->adoFaturaList->setValue(QStringLiteral("EFATURA_ETTN"), c.girdi);
        yaz(form->edt_unvan, QStringLiteral("ETTN A.Ş."));
        yaz(form->edt_vergino, QStringLiteral("1112223334"));
        numaraVer();
        form->btnFaturaKAYDETClick();
        const RecordSet rs =
            row(QStringLiteral("FATURABASLIK"), QStringLiteral("FATURAID"), baslik("FATURAID").toInt());
        ASSERT_EQ(rs.rows.size(), 1);
        const QString ettn = rs.value(0, QStringLiteral("EFATURA_ETTN")).toString();
        if (c.beklenen.isEmpty()) {
            // A GUID written without braces has 36 characters, 32 hex digits and 4 hyphens, so the
            // length and brace checks together recognise a fresh one.
            EXPECT_EQ(ettn.size(), 36);
            EXPECT_FALSE(ettn.contains('{') || ettn.contains('}'));
        } else {
            EXPECT_EQ(ettn, c.beklenen);
        }
    }
    // "ETTN Değiştir" puts a new one in and stores it.
    const QString eski = baslik("EFATURA_ETTN").toString();
    form->btnEttnDegistirClick();
    // The new ETTN is read from the table, not the dataset, to show the change was written and not
    // only displayed.
    const QString yeniEttn =
        row(QStringLiteral("FATURABASLIK"), QStringLiteral("FATURAID"), baslik("FATURAID").toInt())
            .value(0, QStringLiteral("EFATURA_ETTN"))
            .toString();
    EXPECT_EQ(yeniEttn.size(), 36);
    EXPECT_NE(yeniEttn, eski);
}

// ---- the party by tax number --------------------------------------------------------------------

TEST_F(FaturaGirisTest, ASaveWithoutAnAccountLooksTheTaxNumberUpAndAsksBothQuestions) {
    // The live card whose number is looked up, with an address and city. A "yes" answer is
    // expected to carry that city into the header.
    const int kart = addCari(QStringLiteral("KAYITLI FİRMA"), {}, QStringLiteral("TRY"),
                             {{"VERGINO", "1234567"}, {"ADRES1", "ATATÜRK CAD."}, {"SEHIR1", "ANKARA"}});
    // A deleted card with its own number. The lookup must ignore it, so its number counts as not
    // found.
    addCari(QStringLiteral("SİLİNMİŞ FİRMA"), {}, QStringLiteral("TRY"),
            {{"VERGINO", "7654321"}, {"SILINDI", true}});
    // In the question texts a carriage return marks each line break. The found text names the
    // card's title, while the not-found text names the typed title "ABC".
    const QString bulundu =
        "1234567 vergi noya ait\rKAYITLI FİRMA Cari Kart Bulundu.\r Fatura Güncellensin mi?\r";
    const auto bulunamadi = [](const QString& vergiNo) {
        return vergiNo + " vergi Noya Ait \rABC Cari Kart BULUNAMADI.\rCARİ KART EKLENSİN Mİ?\r";
    };
    struct Case {
        const char* name;
        QString vergiNo;
        int cevap;
        QString soru;    // empty: no question
        bool kaydedildi; // the invoice was stored
        QString unvan;   // the header's title afterwards
        bool yeniKart;   // a card was added
    };
    // A seven-character number is looked up, but a six-character number is not looked up at all.
    // The last case therefore shows no question and fails on the missing account.
    const Case cases[] = {
        {"found, yes: the card goes into the header", "1234567", mrYes, bulundu, true, "KAYITLI FİRMA",
         false},
        {"found, no: the card is linked, the typed party stays", "1234567", mrNo, bulundu, true, "ABC",
         false},
        {"not found (a deleted card does not count), yes: a new card", "7654321", mrYes,
         bulunamadi("7654321"), true, "ABC", true},
        {"not found, no: nothing, the account check fails", "5555555", mrNo, bulunamadi("5555555"), false,
         "ABC", false},
        {"six characters: no lookup at all", "123456", mrYes, QString(), false, "ABC", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cards are counted before each case so that only a card added by this case's answer shows
        // as a difference.
        const int kartlar = sql("SELECT COUNT(*) AS N FROM qb_1_1_CHKART").value(0, "N").toInt();
        yeni();
        yaz(form->edt_unvan, QStringLiteral("ABC"));
        yaz(form->edt_vergino, c.vergiNo);
        numaraVer();
        // Dialogs recorded while typing and numbering are dropped, so only the save's questions
        // are collected.
        dialogs.records.clear();
        cevapla(c.cevap);
        form->btnFaturaKAYDETClick();
        // Any answer left unused is removed, so it cannot answer a question in the next case.
        dialogs.answers.clear();
        QStringList sorular;
        for (const auto& r : dialogs.records)
            if (r.kind == platform::dialogs::ScriptedDialogs::Record::Ask)
                sorular << r.text;
        EXPECT_EQ(sorular, c.soru.isEmpty() ? QStringList() : QStringList{c.soru});
        // Browse state after the save means the header was stored, while a failed check leaves it
        // in insert.
        EXPECT_EQ(form->adoFaturaList->state() == Query::State::Browse, c.kaydedildi);
        EXPECT_EQ(baslik("UNVAN").toString(), c.unvan);
        const int kartlarSonra = sql("SELECT COUNT(*) AS N FROM qb_1_1_CHKART").value(0, "N").toInt();
        EXPECT_EQ(kartlarSonra, kartlar + (c.yeniKart ? 1 : 0));
        if (!c.kaydedildi) {
            // On failure no account was linked, and the balloon is the account check's own.
            EXPECT_EQ(baslik("CARIID").toInt(), 0);
            EXPECT_EQ(balon(), balonHtml("Cari Hesap Kartı Seçilmemiş. Listeden Cari Kart Seçin "));
            continue;
        }
        const RecordSet stored =
            row(QStringLiteral("FATURABASLIK"), QStringLiteral("FATURAID"), baslik("FATURAID").toInt());
        ASSERT_EQ(stored.rows.size(), 1);
        EXPECT_EQ(stored.value(0, "UNVAN").toString(), c.unvan);
        const int cari = stored.value(0, "CARIID").toInt();
        if (c.yeniKart) {
            // The new card is made from what was typed: title "ABC" and the typed tax number.
            const RecordSet card = row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), cari);
            ASSERT_EQ(card.rows.size(), 1);
            EXPECT_EQ(card.value(0, "UNVAN").toString(), "ABC");
            EXPECT_EQ(card.value(0, "VERGINO").toString(), "7654321");
        } else {
            EXPECT_EQ(cari, kart);
        }
        // Only "yes" to a found card copies the card's data into the header, so only then does the
        // header carry the card's city.
        if (c.cevap == mrYes && !c.yeniKart) {
            EXPECT_EQ(stored.value(0, "SEHIR1").toString(), "ANKARA");
        }
        EXPECT_EQ(balon(), balonHtml("Fatura Başarıyla Kaydedildi"));
    }
}

// ---- the header check ---------------------------------------------------------------------------

TEST_F(FaturaGirisTest, TheHeaderCheckStopsAtTheFirstFailureWithItsBalloonOnItsField) {
    const int cari = addCari(QStringLiteral("KONTROL LTD"));
    struct Case {
        const char* name;
        int cari;
        QString evrakNo;
        QString unvan;
        QString vergiNo;
        bool gecti;
        QString mesaj; // empty: no balloon
    };
    // The check runs in a fixed order: account, then number, then title, then tax number. Each
    // failing case breaks only its own field while the earlier ones pass, so it shows that field's
    // message. The short tax number yields a warning that still returns true, and "F1" (two
    // characters) fails where "F-100" passes.
    const Case cases[] = {
        {"no account", 0, "F-100", "X", "123456789", false,
         "Cari Hesap Kartı Seçilmemiş. Listeden Cari Kart Seçin "},
        {"number of two characters", cari, "F1", "X", "123456789", false,
         "Fatura Numarası Hatalı. Fatura Numarası Girin"},
        {"no title", cari, "F-100", "", "123456789", false,
         "Cari Ünvan Hatalı. \rCari Ünvan Girin veya Cari Seçin "},
        {"short tax number: a warning that passes", cari, "F-100", "X", "12345678", true,
         "Vergi Numarası Hatalı Görünüyor.\r"},
        {"all in order", cari, "F-100", "X", "123456789", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        yeni(0, false, c.cari);
        yaz(form->edt_evrakno, c.evrakNo);
        yaz(form->edt_unvan, c.unvan);
        yaz(form->edt_vergino, c.vergiNo);
        // A balloon left from an earlier case would otherwise be read as this case's message.
        if (Fonk->balloonHint() != nullptr)
            Fonk->balloonHint()->clear();
        // The header page is moved away first so the check can be seen bringing the
        // invoice-information page back for its balloon.
        form->pgFaturaBaslik->setCurrentWidget(form->tab_ekler1);
        EXPECT_EQ(form->fnk_FaturaKontrol(), c.gecti);
        if (c.mesaj.isEmpty()) {
            EXPECT_TRUE(balon().isEmpty());
            continue;
        }
        EXPECT_EQ(balon(), balonHtml(c.mesaj));
        // The page switch happens for the passing warning too, because it also shows a balloon.
        EXPECT_EQ(form->pgFaturaBaslik->currentWidget(), form->tab_faturabilgileri);
    }
    // Each balloon stands under its own control.
    const std::pair<int, QWidget*> anchors[] = {
        {0, form->btnCariDegistir}, {1, form->edt_evrakno}, {2, form->edt_unvan}, {3, form->edt_vergino}};
    // Each case is rebuilt on a fresh invoice so its balloon is placed for that case alone.
    for (const auto& [i, w] : anchors) {
        const Case& c = cases[i];
        yeni(0, false, c.cari);
        yaz(form->edt_evrakno, c.evrakNo);
        yaz(form->edt_unvan, c.unvan);
        yaz(form->edt_vergino, c.vergiNo);
        form->fnk_FaturaKontrol();
        EXPECT_TRUE(balonAltinda(w)) << w->objectName().toStdString();
    }
}

// ---- save and open again ------------------------------------------------------------------------

TEST_F(FaturaGirisTest, ASavedInvoiceOpensAgainForEditingWithItsLinesAndWritesNoPostingRow) {
    const int cari = addCari(QStringLiteral("DÜZELT LTD"));
    // A five-character tax number draws only the warning, so the save still succeeds.
    const int id = kayitliFatura(cari, QStringLiteral("DÜZELT LTD"), QStringLiteral("12345"));
    ASSERT_NE(id, 0) << dialogs.messages().join(" | ").toStdString();
    EXPECT_EQ(balon(), balonHtml("Fatura Başarıyla Kaydedildi")) << "the tax-number warning does not stop it";
    const RecordSet stored = row(QStringLiteral("FATURABASLIK"), QStringLiteral("FATURAID"), id);
    ASSERT_EQ(stored.rows.size(), 1);
    EXPECT_EQ(stored.value(0, "EVRAKNO").toString(), "000001");
    EXPECT_EQ(stored.value(0, "CARIID").toInt(), cari);
    EXPECT_EQ(stored.value(0, "DEPOID").toInt(), depoId);
    // Saving the header writes no rows to the lines table.
    EXPECT_EQ(sql("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET").value(0, "N").toInt(), 0)
        << "an invoice posts nothing to the account";
    // Saved: the tool bar, the tabs and the print menu.
    EXPECT_TRUE(form->btnYeniKalem->isEnabled());
    EXPECT_TRUE(form->btnYeniFatura->isEnabled());
    EXPECT_TRUE(form->btnYazdir->isVisibleTo(form.get()));
    EXPECT_TRUE(form->DBGCxStokHareket->options().editing);
    // The test pins the grid's row height after a save to 35.
    EXPECT_EQ(form->DBGCxStokHareket->options().dataRowHeight, 35);
    for (QWidget* tab : {form->tab_efatura_gonder, form->tab_dovizInfo, form->tab_ekler1, form->tab_ekler2})
        EXPECT_TRUE(sekmeGorunur(form->pgFaturaBaslik, tab)) << tab->objectName().toStdString();
    EXPECT_FALSE(sekmeGorunur(form->pgFaturaBaslik, form->tab_efatura_bilgi));
    EXPECT_TRUE(sekmeGorunur(form->pgAltBilgi, form->tab_kalemayrinti));
    // The payments list tab stays hidden on a saved invoice, while the line-details tab appears.
    EXPECT_FALSE(sekmeGorunur(form->pgAltBilgi, form->tab_odemeliste));

    // Only the first of these three lines is live and belongs to this invoice. The deleted line
    // and the other invoice's line must not load, which the count of 1 below confirms.
    addKalem(id, QStringLiteral("VİDA M8"));
    addKalem(id, QStringLiteral("SİLİNMİŞ"), {{"SILINDI", true}});
    addKalem(id, QStringLiteral("BAŞKA FATURA"), {{"FATURAID", id + 50}});
    yeni(); // another invoice replaces it
    tfFaturaBaslik f;
    f.ft_FaturaID = id;
    // Opening by key reloads the header, its lines and the party card.
    form->fnk_FaturaDUZELT(f, faitDuzelt);
    form->tmrFaturaCTRLTimer();
    EXPECT_EQ(form->windowTitle(), "Fatura » Satış Faturası » Düzelt");
    EXPECT_EQ(form->edt_evrakno->text(), "000001");
    EXPECT_EQ(form->edt_unvan->text(), "DÜZELT LTD");
    EXPECT_EQ(form->adoStokHareket->recordCount(), 1);
    // Column 0 of the grid shows the stock name.
    EXPECT_EQ(form->DBGCxStokHareket->model()->displayText(0, 0), "VİDA M8");
    EXPECT_EQ(form->adoCariBul->value(QStringLiteral("UNVAN")).toString(), "DÜZELT LTD") << "the party card";
    // The screen rule fills the shown money: 2 x 10 + 20 % VAT.
    EXPECT_DOUBLE_EQ(form->adoStokHareket->value(QStringLiteral("HSB_NetTutar")).toDouble(), 24.0);

    dialogs.records.clear();
    // A key with no header behind it gives one message instead of opening anything.
    f.ft_FaturaID = 987654;
    form->fnk_FaturaDUZELT(f, faitDuzelt);
    EXPECT_EQ(dialogs.messages(), QStringList{"Düzeltmeye Uygun Fatura Bulunamadı"});
}

// ---- the read-only rule -------------------------------------------------------------------------

TEST_F(FaturaGirisTest, ASentEInvoiceOpensReadOnlyWithTheAlertOthersStayEditable) {
    const int cari = addCari(QStringLiteral("E-FATURA LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    addKalem(id, QStringLiteral("KALEM"));
    const QString uyari =
        "Gönderilmiş E-Fatura Arşiv içiresinde yaptığınız değişiklikler GIB te etkin olmayacaktır";
    struct Case {
        QVariant durum;
        bool aktif;
        bool saltOkunur;
        bool uyariVar;
    };
    // TAMAM and HATA make the invoice read-only and show the alert. TASLAK, RESEND, an unknown
    // status and no status keep it editable. The active flag alone shows the alert without making
    // the invoice read-only.
    for (const Case& c : {Case{"TAMAM", false, true, true}, Case{"HATA", false, true, true},
                          Case{"TASLAK", false, false, false}, Case{"RESEND", false, false, false},
                          Case{"BILINMIYOR", false, false, false}, Case{QVariant(), false, false, false},
                          Case{"TASLAK", true, false, true}}) {
        SCOPED_TRACE(c.durum.toString().toStdString() + (c.aktif ? " aktif" : ""));
        // The status is written straight into the table, and each case reopens the invoice, so the
        // state comes from the stored row.
        exec("UPDATE qb_1_1_FATURABASLIK SET EFTR_DURUM_YAP = :D, EFATURA_AKTIF = :A WHERE FATURAID = :ID",
             {{"D", c.durum}, {"A", c.aktif}, {"ID", id}});
        tfFaturaBaslik f;
        f.ft_FaturaID = id;
        form->fnk_FaturaDUZELT(f, faitDuzelt);
        form->tmrFaturaCTRLTimer();
        EXPECT_EQ(form->btnYeniKalem->isEnabled(), !c.saltOkunur);
        EXPECT_EQ(form->btnKayitSil->isEnabled(), !c.saltOkunur);
        EXPECT_TRUE(form->btnKapat->isEnabled());
        EXPECT_TRUE(form->btnYazdir->isEnabled()) << "a sent invoice still prints";
        // The button panel is hidden rather than disabled on a read-only invoice.
        EXPECT_EQ(form->pnlButonlar->isHidden(), c.saltOkunur);
        EXPECT_EQ(form->pnlCariBilgi->isEnabled(), !c.saltOkunur);
        EXPECT_EQ(form->pnlKalemAyrinti->isEnabled(), !c.saltOkunur);
        EXPECT_EQ(form->DBGCxStokHareket->options().editing, !c.saltOkunur);
        // The model itself refuses editing, not only the view option, so an editor opened another
        // way cannot write either.
        EXPECT_EQ(form->DBGCxStokHareket->model()->flags(form->DBGCxStokHareket->model()->index(0, 0)) &
                      Qt::ItemIsEditable,
                  c.saltOkunur ? Qt::NoItemFlags : Qt::ItemIsEditable);
        EXPECT_EQ(sekmeGorunur(form->pgFaturaBaslik, form->tab_efatura_gonder), !c.saltOkunur);
        // The e-invoice send tab and the e-invoice info tab swap places: a read-only invoice shows
        // only the info tab.
        EXPECT_EQ(sekmeGorunur(form->pgFaturaBaslik, form->tab_efatura_bilgi), c.saltOkunur);
        EXPECT_EQ(!form->pnlUyari->isHidden(), c.uyariVar);
        if (c.uyariVar) {
            EXPECT_EQ(form->lblUyari->text(), uyari);
        }
    }
}

TEST_F(FaturaGirisTest, TheDownloadButtonOpensTheDownloadDialogOnTheNumberAndEttn) {
    const int id = kayitliFatura(addCari(QStringLiteral("İNDİRME LTD")));
    ASSERT_NE(id, 0);
    // Number and ETTN are stored directly, so the button must read them from the reopened header.
    exec("UPDATE qb_1_1_FATURABASLIK SET EVRAKNO = :N, EFATURA_ETTN = :E WHERE FATURAID = :ID",
         {{"N", "TST2024000000042"}, {"E", "0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F0"}, {"ID", id}});
    tfFaturaBaslik f;
    f.ft_FaturaID = id;
    form->fnk_FaturaDUZELT(f, faitDuzelt);
    QStringList indirilen;
    // The entry point is replaced by a recorder that captures a local list. It is reset at the end
    // so later tests never call it.
    shell::entryPoints().efaturaIndir = [&](const QString& no, const QString& ettn) {
        indirilen << no << ettn;
    };
    form->btnFaturaIndirClick();
    EXPECT_EQ(indirilen, (QStringList{"TST2024000000042", "0F1E2D3C-4B5A-4978-8695-A4B3C2D1E0F0"}));
    // A successful hand-off to the entry point shows no message of its own.
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
    shell::entryPoints().efaturaIndir = nullptr;
}

// ---- the type change and a new invoice ----------------------------------------------------------

TEST_F(FaturaGirisTest, TheTypeChangeAsksStoresTheTypeAndRecomputesEveryLine) {
    const int cari = addCari(QStringLiteral("DÖNÜŞÜM LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    const int kalem = addKalem(id, QStringLiteral("KALEM"));
    // The question names the target type in capitals, with carriage returns as line breaks.
    const QString soru =
        "Fatura İşlem Türü \rALIŞ FATURASI\r olarak değiştirelecek \rDEVAM ETMEK İSTİYOR MUSUNUZ?";
    // No, or the question closed without an answer: nothing changes.
    for (int cevap : {int(mrNo), 2}) {
        dialogs.records.clear();
        cevapla(cevap);
        form->mnuTurDegistirClick(1);
        EXPECT_EQ(dialogs.messages(), QStringList{soru});
        // Neither the header's type nor the line's money changed. The line's computed column is
        // still null, as addKalem left it.
        EXPECT_EQ(row("FATURABASLIK", "FATURAID", id).value(0, "ISLEMKODU").toInt(), 0);
        EXPECT_TRUE(row("CARIHAREKET", "CARIHAREKETID", kalem).value(0, "CALC_TOPFIYAT_KDVDAHIL").isNull());
    }
    dialogs.records.clear();
    cevapla(mrYes);
    form->mnuTurDegistirClick(1);
    EXPECT_EQ(dialogs.messages(), QStringList{soru});
    const RecordSet h = row("FATURABASLIK", "FATURAID", id);
    EXPECT_EQ(h.value(0, "ISLEMKODU").toInt(), 1);
    EXPECT_FALSE(h.value(0, "IADEFATURASI").toBool());
    // The test pins that the title reads "Ekle" after the type change, even for a saved invoice.
    EXPECT_EQ(form->windowTitle(), "Fatura » Alış Faturası » Ekle");
    // The header reached the line before the whole invoice went through the stored rule: a
    // purchase now, so the line's money is on the incoming side.
    const RecordSet k = row("CARIHAREKET", "CARIHAREKETID", kalem);
    // The line takes the header's new type and account before the stored rule recomputes it.
    EXPECT_EQ(k.value(0, "ISLEMKODU").toInt(), 1);
    EXPECT_EQ(k.value(0, "CARIID").toInt(), cari);
    EXPECT_DOUBLE_EQ(k.value(0, "CALC_TOPFIYAT_KDVDAHIL").toDouble(), 24.0);
    // As a purchase, the 24 moves to the ALACAK column and BORC is 0, while the 2 units count as
    // incoming stock.
    EXPECT_DOUBLE_EQ(k.value(0, "ALACAK").toDouble(), 24.0);
    EXPECT_DOUBLE_EQ(k.value(0, "BORC").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(k.value(0, "CALC_GIRENSTOKMIK").toDouble(), 2.0);

    // An unsaved invoice has no type change.
    yeni();
    dialogs.records.clear();
    // Without a saved header the type change asks nothing and shows nothing.
    form->mnuTurDegistirClick(0);
    EXPECT_TRUE(dialogs.records.isEmpty());
}

// A failure at any statement of the type change leaves the header, its lines and their money as
// they were, with one message, and the screen shows what is stored.
TEST_F(FaturaGirisTest, ATypeChangeThatFailsAnywhereChangesNothing) {
    const int cari = addCari(QStringLiteral("YARIM LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    form->btnKayitSilClick(); // the waiting new line is not stored
    const int kalem = addKalem(id, QStringLiteral("KALEM"));
    // The line is given its money first, so BORC is 24 before the change and the rollback can be
    // checked against it.
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(kalem), 1);
    form->fnk_FaturaYenile();
    int n = 1;
    // failNthStatement(n) makes the n-th database statement fail. n counts up from 1 until a run
    // where the header's type did change, which means the failure fell past the change's
    // statements. Every earlier run checks that nothing changed.
    for (; n < 100; ++n) {
        SCOPED_TRACE(n);
        dialogs.records.clear();
        cevapla(mrYes);
        testenv::failNthStatement(n);
        form->mnuTurDegistirClick(1);
        // Failing is switched off before the checks so that their own queries run normally.
        testenv::failNthStatement(0);
        if (row("FATURABASLIK", "FATURAID", id).value(0, "ISLEMKODU").toInt() == 1)
            break;
        // Everything shown after the question: the database-error dialog or a message.
        QStringList hatalar;
        for (const auto& r : dialogs.records)
            if (r.kind != platform::dialogs::ScriptedDialogs::Record::Ask)
                hatalar << r.text;
        // Exactly one error is shown, either the database-error dialog or the form's message,
        // never both and never none.
        EXPECT_EQ(hatalar.size(), 1) << hatalar.join(" | ").toStdString();
        const RecordSet k = row("CARIHAREKET", "CARIHAREKETID", kalem);
        EXPECT_EQ(k.value(0, "ISLEMKODU").toInt(), 0);
        EXPECT_DOUBLE_EQ(k.value(0, "BORC").toDouble(), 24.0);
        EXPECT_DOUBLE_EQ(k.value(0, "ALACAK").toDouble(), 0.0);
        EXPECT_EQ(baslik("ISLEMKODU").toInt(), 0);
        EXPECT_EQ(form->edt_islemturu->text(), "SATIŞ FATURASI");
        // A transaction depth of 0 means no transaction was left open by the failed change.
        EXPECT_EQ(frmData->Bagla_AdoMainConnect->transactionDepth(), 0);
    }
    ASSERT_LT(n, 100) << "the type change never went through";
    // More than three failed runs show that the failures really hit statements inside the change,
    // not only the first read.
    EXPECT_GT(n, 3) << "the walk met the statements of the change";
    const RecordSet k = row("CARIHAREKET", "CARIHAREKETID", kalem);
    EXPECT_EQ(k.value(0, "ISLEMKODU").toInt(), 1);
    EXPECT_DOUBLE_EQ(k.value(0, "ALACAK").toDouble(), 24.0);
    EXPECT_DOUBLE_EQ(k.value(0, "BORC").toDouble(), 0.0);
}

TEST_F(FaturaGirisTest, NewInvoiceOpensASalesInvoiceAtOnceItsItemsAskFirst) {
    const int cari = addCari(QStringLiteral("YENİ LTD"));
    ASSERT_NE(kayitliFatura(cari), 0);
    // Only the sales item and the button itself are offered; the other items and their separator
    // stay hidden.
    EXPECT_TRUE(form->mnuSatisFaturasiEkle->isVisible());
    for (QAction* a : {form->mnuAlisFaturasiEkle, form->mnuAlisIadeFaturasi, form->mnuSatisIadeFaturasi,
                       form->mnuYeniFaturaAyirac})
        EXPECT_FALSE(a->isVisible());

    dialogs.records.clear();
    cevapla(mrNo);
    // Item 1 asks before opening a purchase invoice, and "No" leaves the saved invoice in browse
    // state.
    form->mnuYeniFaturaClick(1);
    EXPECT_EQ(dialogs.messages(), QStringList{"ALIŞ FATURASI EKLEMEK İSTİYOR MUSUNUZ? "});
    EXPECT_EQ(form->adoFaturaList->state(), Query::State::Browse) << "No keeps the invoice";

    cevapla(mrYes);
    form->mnuYeniFaturaClick(1);
    EXPECT_EQ(form->adoFaturaList->state(), Query::State::Insert);
    EXPECT_EQ(baslik("ISLEMKODU").toInt(), 1);
    EXPECT_EQ(form->windowTitle(), "Fatura » Alış Faturası » Ekle");

    // Unsaved now: the items do nothing, not even ask.
    dialogs.records.clear();
    // With the invoice unsaved, the items neither act nor ask.
    form->mnuYeniFaturaClick(0);
    EXPECT_TRUE(dialogs.records.isEmpty());
    // The button itself: a sales invoice without a question.
    form->btnYeniFaturaClick();
    EXPECT_TRUE(dialogs.records.isEmpty());
    EXPECT_EQ(baslik("ISLEMKODU").toInt(), 0);
    EXPECT_EQ(baslik("CARIID").toInt(), 0);
}

// ---- lines --------------------------------------------------------------------------------------

TEST_F(FaturaGirisTest, ANewLineChecksAndPostsTheHeaderFirstAndStartsWithItsDefaults) {
    const int cari = addCari(QStringLiteral("KALEM LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    // Saved without lines: the first line is waiting already, nothing typed into it.
    Query* q = form->adoStokHareket;
    // Right after a save without lines, the first line is already in insert state.
    ASSERT_EQ(q->state(), Query::State::Insert);
    // A pending change of the header is posted before the line.
    form->pgFaturaBaslik->setCurrentWidget(form->tab_ekler1);
    // Typing the description puts the header into edit state, so the new-line button has a header
    // change to post first.
    yaz(form->edt_aciklama, QStringLiteral("teslim: cuma"));
    ASSERT_EQ(form->adoFaturaList->state(), Query::State::Edit);
    dialogs.records.clear();
    form->btnYeniKalemClick();
    EXPECT_EQ(row("FATURABASLIK", "FATURAID", id).value(0, "ACIKLAMA").toString(), "teslim: cuma");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
    // The button keeps the same untouched pending line instead of starting another.
    ASSERT_EQ(q->state(), Query::State::Insert) << "still the one new line";
    EXPECT_FALSE(q->modified());
    // The grid's current row is the model's pending row, so typing goes into the new line.
    EXPECT_EQ(form->DBGCxStokHareket->table()->currentIndex().row(),
              form->DBGCxStokHareket->model()->insertRow());
    struct Deger {
        const char* alan;
        QVariant deger;
    };
    // Values are compared as text so that an int and a double of the same number agree: both 1 and
    // 1.0 read "1". The new line takes the header's key, number and depot, quantity 1, price 0,
    // unit ADET with code C62, VAT 20 % included and no withholding.
    for (const Deger& d : {Deger{"FATURAID", id}, Deger{"HAREKETTURKODU", 3}, Deger{"ISLEMKODU", 0},
                           Deger{"EVRAKNO", "000001"}, Deger{"DEPOID", depoId}, Deger{"MIKTAR", 1.0},
                           Deger{"MIKTAR2", 1.0}, Deger{"BFIYAT", 0.0}, Deger{"STOKBIRIM", "ADET"},
                           Deger{"STOKBIRIMKODU2", "C62"}, Deger{"STOKBIRIM2_KATSAYIISLEMKODU", "X"},
                           Deger{"KDVDAHIL", true}, Deger{"KDVORAN", 20.0}, Deger{"TEVKIFATKULLAN", false}})
        EXPECT_EQ(q->value(QString::fromLatin1(d.alan)).toString(), d.deger.toString()) << d.alan;
    EXPECT_DOUBLE_EQ(q->value("HSB_NetTutar").toDouble(), 0.0) << "a line at price 0 shows no money";

    // A failed check gives the untouched line up and stops.
    form->pgFaturaBaslik->setCurrentWidget(form->tab_faturabilgileri);
    // Emptying the title makes the header check fail the next time a line is started.
    yaz(form->edt_unvan, QString());
    dialogs.records.clear();
    form->btnYeniKalemClick();
    EXPECT_TRUE(dialogs.records.isEmpty());
    EXPECT_EQ(balon(), balonHtml("Cari Ünvan Hatalı. \rCari Ünvan Girin veya Cari Seçin "));
    // The untouched pending line is given up, leaving the grid in browse with no lines and only
    // the balloon to explain.
    EXPECT_EQ(q->state(), Query::State::Browse);
    EXPECT_EQ(q->recordCount(), 0);
}

// Typing into the grid as the user does: the cell editors write the typed unit, leaving the row
// stores it with the base unit converted, the stored rule and the totals follow.
TEST_F(FaturaGirisTest, LinesTypedIntoTheGridAreStoredConvertedAndTotalled) {
    // Two units in the list give the unit editor two choices below.
    insert(QStringLiteral("STOKBIRIMLIST"), {{"STOKBIRIMADI", "ADET"}, {"STOKBIRIMKODU", "C62"}});
    insert(QStringLiteral("STOKBIRIMLIST"), {{"STOKBIRIMADI", "KİLOGRAM"}, {"STOKBIRIMKODU", "KGM"}});
    const int cari = addCari(QStringLiteral("GRID LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
    // The lines model keeps to the model contract through new rows, posts, unit choices and reloads.
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto hucre = [&](int r, const char* alan, const QVariant& v) {
        return m->setData(m->index(r, m->columnOfField(QString::fromLatin1(alan))), v, Qt::EditRole);
    };
    Query* q = form->adoStokHareket;
    // 1: 3 x 120 with VAT included; 2: 2 kg x 50 with a 10 % discount.
    ASSERT_EQ(q->state(), Query::State::Insert);
    // insertRow gives the grid row of the pending line, which is where the cells are typed.
    int r = m->insertRow();
    ASSERT_TRUE(hucre(r, "STOKADI", "VİDA M8"));
    ASSERT_TRUE(hucre(r, "MIKTAR2", 3.0));
    ASSERT_TRUE(hucre(r, "BFIYAT2", 120.0));
    // Shown as typed, before the line is stored.
    EXPECT_EQ(m->index(r, m->columnOfField("HSB_NetTutar")).data().toString(), "360,00");
    EXPECT_EQ(m->index(r, m->columnOfField("HSB_KDVTutar")).data().toString(), "60,00");
    form->btnYeniKalemClick(); // posts the typed line, starts the next
    ASSERT_EQ(q->state(), Query::State::Insert);
    r = m->insertRow();
    ASSERT_TRUE(hucre(r, "STOKADI", "SOMUN"));
    ASSERT_TRUE(hucre(r, "MIKTAR2", 2.0));
    ASSERT_TRUE(hucre(r, "BFIYAT2", 50.0));
    ASSERT_TRUE(hucre(r, "KDVDAHIL", false));
    ASSERT_TRUE(hucre(r, "ISKORAN1", 10.0));
    // Leaving the row posts it, so both lines are stored afterwards.
    shell::settleNewRow(form->DBGCxStokHareket);
    ASSERT_EQ(q->state(), Query::State::Browse) << dialogs.messages().join(" | ").toStdString();
    ASSERT_EQ(q->recordCount(), 2);

    // The second line in kilograms, chosen from its unit list.
    q->setRecNo(1);
    form->DBGCxStokHareket->table()->setCurrentIndex(m->index(1, m->columnOfField("STOKBIRIM2")));
    QTableView* t = form->DBGCxStokHareket->table();
    t->edit(t->currentIndex());
    auto* secim = t->findChild<QComboBox*>(QStringLiteral("cbBirimSec"));
    ASSERT_NE(secim, nullptr);
    ASSERT_EQ(secim->count(), 2);
    EXPECT_EQ(secim->itemText(1), "KİLOGRAM");
    secim->setCurrentIndex(1);
    emit secim->activated(1);
    QCoreApplication::sendPostedEvents(); // the choice reaches the line after the editor's commit

    const RecordSet satirlar =
        sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F ORDER BY CARIHAREKETID"),
            {{"F", id}});
    ASSERT_EQ(satirlar.rowCount(), 2);
    EXPECT_DOUBLE_EQ(satirlar.value(0, "MIKTAR").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(satirlar.value(0, "BFIYAT").toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(satirlar.value(0, "CALC_TOPFIYAT_KDVDAHIL").toDouble(), 360.0);
    // The chosen unit is stored with its code from the units list.
    EXPECT_EQ(satirlar.value(1, "STOKBIRIM").toString(), "KİLOGRAM");
    EXPECT_EQ(satirlar.value(1, "STOKBIRIMKODU").toString(), "KGM");
    EXPECT_DOUBLE_EQ(satirlar.value(1, "MIKTAR").toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(satirlar.value(1, "CALC_TOPFIYAT_KDVHARIC").toDouble(), 90.0);
    EXPECT_DOUBLE_EQ(satirlar.value(1, "CALC_TOPFIYAT_KDVDAHIL").toDouble(), 108.0);

    // The totals timer: the header columns and what the form shows, 360 + 108.
    form->tmrBakiyeHesaplaTimer();
    const RecordSet h = row("FATURABASLIK", "FATURAID", id);
    EXPECT_DOUBLE_EQ(h.value(0, "CALC_NETTUTAR").toDouble(), 468.0);
    EXPECT_DOUBLE_EQ(h.value(0, "CALC_ARATOPLAM").toDouble(), 400.0);
    EXPECT_DOUBLE_EQ(h.value(0, "CALC_TOPISKTUTAR").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(h.value(0, "CALC_TOPKDVTUTAR").toDouble(), 78.0);
    EXPECT_EQ(form->lblNetFaturaTutari->text(), "468,00");
    EXPECT_EQ(form->lblTutar->text(), "400,00");
    EXPECT_EQ(form->lblTopKdvTutari->text(), "78,00");
    EXPECT_EQ(form->lblKalemIskonto->text(), "10,00");
    // Both lines are at 20 %, so there is one VAT group, and one discount group.
    EXPECT_EQ(form->adoKDVListe->recordCount(), 1);
    EXPECT_EQ(form->adoIskontoListe->recordCount(), 1);

    // A VAT rate below 0 is refused before it is stored.
    q->setRecNo(0);
    dialogs.records.clear();
    // A negative rate is refused at setData with one message, and the stored rate stays 20.
    EXPECT_FALSE(hucre(0, "KDVORAN", -5.0));
    EXPECT_EQ(dialogs.messages(), QStringList{"KDV Oranı Hatalı. KDV oranı sıfırdan küçük olamaz."});
    EXPECT_DOUBLE_EQ(row("CARIHAREKET", "CARIHAREKETID", satirlar.value(0, "CARIHAREKETID").toInt())
                         .value(0, "KDVORAN")
                         .toDouble(),
                     20.0);
}

// A line the program cannot keep (an amount beyond 9.999.999.999.999,99 or no number, a rate
// outside 0..100) is refused with its reason when it is left, as the user leaves it, and nothing
// of it reaches the table; a text typed into a number cell is refused at the cell.
TEST_F(FaturaGirisTest, ALineBeyondTheLimitsOrWithoutANumberIsRefusedAndNothingIsStored) {
    const int cari = addCari(QStringLiteral("SINIR LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
    Query* q = form->adoStokHareket;
    const auto hucre = [&](int r, const char* alan, const QVariant& v) {
        return m->setData(m->index(r, m->columnOfField(QString::fromLatin1(alan))), v, Qt::EditRole);
    };
    const auto satirSayisi = [&] {
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET")).value(0, "N").toInt();
    };
    // The limit text shared by the amount messages, preceded by the name of the field that broke
    // it.
    const QString sinir =
        QStringLiteral("Çok Büyük Tutar Girdiniz.\rTutar En Fazla 9.999.999.999.999,99 Olabilir.");
    const QString iskonto = QStringLiteral("İskonto Oranı Hatalı. İskonto oranı 0 ile 100 arasında olmalı.");
    struct Case {
        const char* ne;
        std::vector<std::pair<const char*, QVariant>> hucreler;
        QString mesaj;
    };
    // Each case types a stock name and the listed cells into a new line. Every case breaks one
    // limit: a price or quantity too large, a NaN or infinite value, a discount rate outside 0 to
    // 100, or a VAT rate outside 0 to 100.
    const std::vector<Case> cases = {
        {"a price of 1E308", {{"BFIYAT2", 1e308}}, QStringLiteral("BİRİM FİYAT Hatalı.\r") + sinir},
        {"9E12 x 2", {{"MIKTAR2", 2.0}, {"BFIYAT2", 9e12}}, QStringLiteral("Kalem Tutarı Hatalı.\r") + sinir},
        {"a price that is no number",
         {{"BFIYAT2", std::numeric_limits<double>::quiet_NaN()}},
         QStringLiteral("BİRİM FİYAT Hatalı. Girilen değer bir sayı değil.")},
        {"an infinite quantity",
         {{"MIKTAR2", std::numeric_limits<double>::infinity()}, {"BFIYAT2", 10.0}},
         QStringLiteral("MİKTAR Hatalı.\r") + sinir},
        {"a 150 % discount", {{"BFIYAT2", 10.0}, {"ISKORAN1", 150.0}}, iskonto},
        {"a negative discount", {{"BFIYAT2", 10.0}, {"ISKORAN1", -10.0}}, iskonto},
        {"VAT 101",
         {{"BFIYAT2", 10.0}, {"KDVORAN", 101.0}},
         QStringLiteral("KDV Oranı Hatalı. KDV oranı 100'den büyük olamaz.")},
        {"a negative VAT rate",
         {{"BFIYAT2", 10.0}, {"KDVORAN", -1.0}},
         QStringLiteral("KDV Oranı Hatalı. KDV oranı sıfırdan küçük olamaz.")},
    };
    for (const Case& c : cases) {
        // After a cancel the dataset is no longer inserting, so a new line is started for the next
        // case.
        if (q->state() != Query::State::Insert)
            form->btnYeniKalemClick();
        ASSERT_EQ(q->state(), Query::State::Insert) << c.ne;
        const int r = m->insertRow();
        ASSERT_TRUE(hucre(r, "STOKADI", QString::fromUtf8(c.ne))) << c.ne;
        for (const auto& [alan, deger] : c.hucreler)
            ASSERT_TRUE(hucre(r, alan, deger)) << c.ne << " " << alan;
        dialogs.records.clear();
        // The refusal comes when the row is left, not when the cell is typed.
        shell::settleNewRow(form->DBGCxStokHareket); // the row is left
        EXPECT_EQ(dialogs.messages(), QStringList{c.mesaj}) << c.ne;
        EXPECT_EQ(satirSayisi(), 0) << c.ne;
        // Cancelling drops the refused line so the next case starts clean.
        q->cancel();
    }

    // A text typed into a number cell is refused at the cell with the number's reading rule; the
    // line keeps the price it had.
    form->btnYeniKalemClick();
    ASSERT_EQ(q->state(), Query::State::Insert);
    QTableView* t = form->DBGCxStokHareket->table();
    const QModelIndex fiyat = m->index(m->insertRow(), m->columnOfField("BFIYAT2"));
    t->setCurrentIndex(fiyat);
    t->edit(fiyat);
    // QPointer guards the editor, which the refusal may delete, so the later text check runs only
    // while it still exists.
    QPointer<QLineEdit> editor = t->findChild<QLineEdit*>(QStringLiteral("edtKalemSayi"));
    ASSERT_FALSE(editor.isNull());
    EXPECT_EQ(editor->text(), "0");
    dialogs.records.clear();
    editor->selectAll();
    // The editor selected its text on opening, so "abc" replaces the "0". Tab then asks for a
    // commit.
    QTest::keyClicks(editor, QStringLiteral("abc"));
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages(),
              QStringList{"BİRİM FİYAT Hatalı. \"abc\" bir sayı değil. Sayıyı 1.234,56 biçiminde yazın."});
    if (editor)
        EXPECT_EQ(editor->text(), "0");
    // The refused text never reaches the dataset, so the price stays 0.
    EXPECT_DOUBLE_EQ(q->value("BFIYAT2").toDouble(), 0.0);
    q->cancel();
    EXPECT_EQ(satirSayisi(), 0);

    // A stored line: the refused edit leaves it as it was in the table.
    const int kalem = addKalem(id, QStringLiteral("VİDA"));
    // The lines are reloaded so the stored line is in the grid.
    form->BTNAcFtHareket();
    ASSERT_EQ(q->recordCount(), 1);
    // Each value over a limit is refused at setData on a stored line. There is exactly one
    // message, and the stored row keeps addKalem's values. ISKORAN1 was never set, so it may read
    // null or 0.
    for (const auto& [alan, deger] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"BFIYAT2", 1e308}, {"MIKTAR2", 1e13}, {"ISKORAN1", 150.0}, {"KDVORAN", 101.0}}) {
        dialogs.records.clear();
        EXPECT_FALSE(hucre(0, alan, deger)) << alan;
        EXPECT_EQ(dialogs.messages().size(), 1) << alan;
        const RecordSet k = row("CARIHAREKET", "CARIHAREKETID", kalem);
        EXPECT_DOUBLE_EQ(k.value(0, "BFIYAT").toDouble(), 10.0) << alan;
        EXPECT_DOUBLE_EQ(k.value(0, "MIKTAR").toDouble(), 2.0) << alan;
        EXPECT_DOUBLE_EQ(k.value(0, "KDVORAN").toDouble(), 20.0) << alan;
        EXPECT_TRUE(k.value(0, "ISKORAN1").isNull() || k.value(0, "ISKORAN1").toDouble() == 0.0) << alan;
    }
    // The same rate through the line details.
    dialogs.records.clear();
    form->edtKA_KdvOran->setValue(101);
    // editingFinished is emitted directly, which is the signal the details box acts on when it is
    // left.
    emit form->edtKA_KdvOran->editingFinished();
    EXPECT_EQ(dialogs.messages(), QStringList{"KDV Oranı Hatalı. KDV oranı 100'den büyük olamaz."});
    EXPECT_DOUBLE_EQ(row("CARIHAREKET", "CARIHAREKETID", kalem).value(0, "KDVORAN").toDouble(), 20.0);

    // A stock card priced beyond the limit adds no line by its barcode.
    insert(QStringLiteral("STOKKART"), {{"STOKADI", "PAHALI"},
                                        {"BARKOD", "869999"},
                                        {"SATISFIYAT1", 1e308},
                                        {"KDVORAN", 20.0},
                                        {"KDVDAHILSATISFIYAT", false},
                                        {"STOKBIRIM", "ADET"},
                                        {"STOKBIRIMKODU", "C62"},
                                        {"SILINDI", false},
                                        {"ESKISTOK", false}});
    form->btnBarkodClick();
    dialogs.records.clear();
    QTest::keyClicks(form->edtHZ_Barkod, QStringLiteral("869999"));
    QTest::keyClick(form->edtHZ_Barkod, Qt::Key_Return);
    EXPECT_EQ(
        dialogs.messages(),
        QStringList{QStringLiteral("Fatura Kalemi Hesaplanamadı: PAHALI\rTEMEL B. FİYAT Hatalı.\r") + sinir});
    // Only the line stored earlier remains; the barcode added nothing.
    EXPECT_EQ(satirSayisi(), 1);

    // Two lines each within the limit that the invoice could not total: the second is refused.
    form->BTNAcFtHareket();
    // Each line is 6e12 at 0 % VAT, under the limit on its own. Together they reach 1.2e13, so the
    // second is refused with the invoice-total message and only the first joins the stored line.
    for (const char* ad : {"BÜYÜK 1", "BÜYÜK 2"}) {
        form->btnYeniKalemClick();
        ASSERT_EQ(q->state(), Query::State::Insert) << ad;
        const int r = m->insertRow();
        ASSERT_TRUE(hucre(r, "STOKADI", QString::fromUtf8(ad)));
        ASSERT_TRUE(hucre(r, "KDVORAN", 0.0));
        ASSERT_TRUE(hucre(r, "BFIYAT2", 6e12));
        dialogs.records.clear();
        shell::settleNewRow(form->DBGCxStokHareket);
    }
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Fatura Toplamı Hatalı.\r") + sinir});
    EXPECT_EQ(satirSayisi(), 2);
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET WHERE STOKADI = :S"),
                  {{"S", QStringLiteral("BÜYÜK 2")}})
                  .value(0, "N")
                  .toInt(),
              0);
}

// A unit chosen from the list, then Tab and the price typed as the keyboard delivers it (to the
// widget with the focus): the focus stays in the unit's editor, so Tab opens the price with the
// focus and every key of the price arrives; a discount rate typed and left with Tab is committed.
TEST_F(FaturaGirisTest, AUnitChosenFromTheListAndATypedDiscountKeepTheirKeys) {
    insert(QStringLiteral("STOKBIRIMLIST"), {{"STOKBIRIMADI", "ADET"}, {"STOKBIRIMKODU", "C62"}});
    insert(QStringLiteral("STOKBIRIMLIST"), {{"STOKBIRIMADI", "PAKET"}, {"STOKBIRIMKODU", "PA"}});
    const int cari = addCari(QStringLiteral("TUŞ LTD"));
    ASSERT_NE(kayitliFatura(cari), 0);
    // The form is shown and made active so that key clicks sent to the focus widget go where the
    // keyboard would send them.
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
    QTableView* t = form->DBGCxStokHareket->table();
    const int r = m->insertRow();
    ASSERT_GE(r, 0);
    // Each character goes to whichever widget has the focus at that moment. toLatin1 limits this
    // to ASCII keys, which is all the typed digits need.
    const auto tuslar = [](const QString& metin) {
        for (const QChar c : metin)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };
    // The quantity typed on its cell as the arrows leave it (its editor open, the focus on the
    // grid), Tab on to the unit.
    t->setFocus();
    t->setCurrentIndex(m->index(r, m->columnOfField("MIKTAR2")));
    tuslar(QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* secim = t->findChild<QComboBox*>(QStringLiteral("cbBirimSec"));
    ASSERT_NE(secim, nullptr);
    // After Tab the unit's combo box holds the focus.
    ASSERT_EQ(QApplication::focusWidget(), secim);
    secim->setCurrentIndex(1);
    emit secim->activated(1);
    QCoreApplication::sendPostedEvents();
    // Tab from the unit moves the current cell to the price column.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(t->currentIndex().column(), m->columnOfField("BFIYAT2"));
    tuslar(QStringLiteral("120"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The discount rate typed the same way, Tab after it.
    const QModelIndex isk = m->index(r, m->columnOfField("ISKORAN1"));
    t->setCurrentIndex(isk);
    t->edit(isk);
    tuslar(QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Query* q = form->adoStokHareket;
    EXPECT_DOUBLE_EQ(q->value("ISKORAN1").toDouble(), 10.0);
    // Tab after the discount rate moves on to the discount amount column, with the rate committed.
    EXPECT_EQ(t->currentIndex().column(), m->columnOfField("HSB_KalemIskToplamTutar"));
    EXPECT_EQ(q->value("STOKBIRIM2").toString(), "PAKET");
    EXPECT_DOUBLE_EQ(q->value("MIKTAR2").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(q->value("BFIYAT2").toDouble(), 120.0);
}

// The focus returns to the grid after every cell edit: that must neither post the line being
// typed nor start another one; only an invoice without lines gets its first line from it.
TEST_F(FaturaGirisTest, TheFocusComingBackToTheGridKeepsTheLineBeingTyped) {
    const int cari = addCari(QStringLiteral("ODAK LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    Query* q = form->adoStokHareket;
    platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
    QTableView* t = form->DBGCxStokHareket->table();
    // A FocusIn event is sent to the table without moving the real focus. This is the event the
    // grid receives when a cell editor closes.
    const auto odak = [&] {
        QFocusEvent e(QEvent::FocusIn);
        QApplication::sendEvent(t, &e);
    };
    ASSERT_EQ(q->state(), Query::State::Insert);
    // Both cells are written to the same pending row; insertRow stays the same until the line is
    // posted.
    ASSERT_TRUE(m->setData(m->index(m->insertRow(), m->columnOfField("STOKADI")), "VİDA", Qt::EditRole));
    odak();
    EXPECT_EQ(q->state(), Query::State::Insert) << "the typed line stays in the making";
    EXPECT_EQ(q->value("STOKADI").toString(), "VİDA");
    EXPECT_EQ(sql("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET").value(0, "N").toInt(), 0);
    ASSERT_TRUE(m->setData(m->index(m->insertRow(), m->columnOfField("MIKTAR2")), 4.0, Qt::EditRole));
    // Only leaving the row stores it. The earlier focus event did not.
    shell::settleNewRow(form->DBGCxStokHareket);
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_DOUBLE_EQ(row("CARIHAREKET", "FATURAID", id).value(0, "MIKTAR").toDouble(), 4.0);

    // A stored line being edited: the focus coming back starts no line.
    odak();
    EXPECT_EQ(q->state(), Query::State::Browse);
    // −1 means no pending row exists, so the focus on a stored line started nothing.
    EXPECT_EQ(m->insertRow(), -1);

    // An invoice whose last line was deleted gets its first line again from the focus.
    cevapla(mrYes);
    // The answer "yes" deletes the only line, leaving an invoice without lines for the focus to
    // fill.
    form->btnKayitSilClick();
    ASSERT_EQ(q->recordCount(), 0);
    ASSERT_EQ(q->state(), Query::State::Browse);
    odak();
    EXPECT_EQ(q->state(), Query::State::Insert);
}

TEST_F(FaturaGirisTest, TheLineDetailsTakeAWithholdingCodeAndTheDiscountAsAnAmount) {
    {
        // The block scope closes this connection before the form reads the constants. The two rows
        // give the withholding code 601 with 4/10 and "Yapım işleri", and the exemption code 301.
        platform::db::Connection sabit;
        sabit.setConnectionString(frmData->fnk_connStrVariableDb(QStringLiteral("sabit-tanimlar-db.fdb")));
        sabit.open();
        sabittanimlar::insertRows(sabit,
                                  sabittanimlar::parse(QStringLiteral("tevkifat|601|1|4|10|Yapım işleri\n"
                                                                      "istisna|301|1|Mal ihracatı\n")));
    }
    const int cari = addCari(QStringLiteral("AYRINTI LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    const int kalem = addKalem(
        id, QStringLiteral("HİZMET"),
        {{"MIKTAR", 2.0}, {"BFIYAT", 100.0}, {"MIKTAR2", 2.0}, {"BFIYAT2", 100.0}, {"ISKORAN1", 10.0}});
    form->fnk_FaturaYenile();
    ASSERT_EQ(form->adoStokHareket->recordCount(), 1);
    // The constants inserted above are the only withholding entry, so the combo box has one item.
    ASSERT_EQ(form->cbKA_TevkifatKodu->count(), 1);

    // Withholding is switched on before a code can apply to the line.
    form->cbKA_TevkifatKullan->click();
    form->cbKA_TevkifatKodu->setCurrentIndex(0);
    emit form->cbKA_TevkifatKodu->activated(0);
    form->cbKA_IstisnaKodu->setCurrentIndex(0);
    emit form->cbKA_IstisnaKodu->activated(0);
    // 10 off the line of 2 x 100: 5 %, whatever discount it had.
    dialogs.inputs.enqueue(QStringLiteral("10"));
    // The amount prompt reads the queued "10" as its input.
    form->btnIsk1TutarClick();
    EXPECT_EQ(dialogs.records.last().text, "İskontoyu Tutar Olarak Girin");

    const RecordSet k = row("CARIHAREKET", "CARIHAREKETID", kalem);
    EXPECT_TRUE(k.value(0, "TEVKIFATKULLAN").toBool());
    EXPECT_EQ(k.value(0, "TEVKIFAT_KODU").toString(), "601");
    EXPECT_DOUBLE_EQ(k.value(0, "TEVKIFATPAYORAN").toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(k.value(0, "TEVKIFATPAYDAORAN").toDouble(), 10.0);
    EXPECT_EQ(k.value(0, "KDVISTISNAKODU").toString(), "301");
    EXPECT_DOUBLE_EQ(k.value(0, "ISKORAN1").toDouble(), 5.0);
    // The stored rule after each change: 190 + VAT 38 less 4/10 withheld.
    EXPECT_DOUBLE_EQ(k.value(0, "CALC_TOPFIYAT_KDVHARIC").toDouble(), 190.0);
    // 38 × 4/10 = 15.2 withheld, and 190 + 38 − 15.2 = 212.8. EXPECT_NEAR allows for
    // floating-point error.
    EXPECT_NEAR(k.value(0, "CALC_TOPTEVKIFATTUTAR").toDouble(), 15.2, 1e-9);
    EXPECT_NEAR(k.value(0, "CALC_TOPFIYAT_KDVDAHIL").toDouble(), 212.8, 1e-9);
    // The withholding's text is shown beside its code.
    EXPECT_EQ(form->edtKA_TevkifatAciklama->text(), "Yapım işleri");

    // Nothing to take a discount off.
    exec("UPDATE qb_1_1_CARIHAREKET SET BFIYAT = 0 WHERE CARIHAREKETID = :K", {{"K", kalem}});
    form->BTNAcFtHareket();
    dialogs.records.clear();
    dialogs.inputs.enqueue(QStringLiteral("10"));
    form->btnIsk1TutarClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"Iskonto uygulanacak bir tutar yok"});
}

TEST_F(FaturaGirisTest, AWaybillsLineIsNeitherTypedIntoNorDeleted) {
    const int cari = addCari(QStringLiteral("İRSALİYE LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    addKalem(id, QStringLiteral("FATURA KALEMİ"));
    // A non-zero waybill key marks the line as brought from a waybill, and the model then refuses
    // to edit it.
    addKalem(id, QStringLiteral("İRSALİYE KALEMİ"), {{"IRSALIYEID", 12}});
    form->BTNAcFtHareket();
    platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_TRUE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(1, 0)) & Qt::ItemIsEditable);

    // The line details refuse it too.
    form->adoStokHareket->setRecNo(1);
    form->edtKA_Aciklama->setText(QStringLiteral("değişti"));
    // setModified is needed because editingFinished acts only on a box whose text changed. The
    // refused write leaves the stored ACIKLAMA null.
    form->edtKA_Aciklama->setModified(true);
    emit form->edtKA_Aciklama->editingFinished();
    EXPECT_TRUE(row("CARIHAREKET", "CARIHAREKETID", form->adoStokHareket->value("CARIHAREKETID").toInt())
                    .value(0, "ACIKLAMA")
                    .isNull());

    dialogs.records.clear();
    // Deleting a waybill's line is refused with a message. The page switches to the waybills tab,
    // where the link can be undone.
    form->btnKayitSilClick();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"Bağlı İrsaliye Hareketi Silinemez. \rİrsaliye Bağlantısını Koparın.  "});
    EXPECT_EQ(form->pgAltBilgi->currentWidget(), form->tab_irsaliyeler);

    // An ordinary line: No keeps it, Yes flags it deleted and the grid loses it.
    form->adoStokHareket->setRecNo(0);
    const int satir = form->adoStokHareket->value("CARIHAREKETID").toInt();
    dialogs.records.clear();
    cevapla(mrNo);
    form->btnKayitSilClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"Fatura Hareketini SİLMEK İSTİYOR MUSUNUZ?.\r"});
    // "No" leaves the line live.
    EXPECT_FALSE(row("CARIHAREKET", "CARIHAREKETID", satir).value(0, "SILINDI").toBool());
    dialogs.records.clear();
    cevapla(mrYes);
    form->btnKayitSilClick();
    EXPECT_EQ(dialogs.messages(), QStringList{"Fatura Hareketini SİLMEK İSTİYOR MUSUNUZ?.\r"});
    // "Yes" only flags the line deleted; the row itself stays in the table.
    EXPECT_TRUE(row("CARIHAREKET", "CARIHAREKETID", satir).value(0, "SILINDI").toBool());
    EXPECT_EQ(sql("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET WHERE SILINDI = False").value(0, "N").toInt(),
              1);
    EXPECT_EQ(m->rowCount(), 1);
    EXPECT_EQ(form->DBGCxStokHareket->model()->displayText(0, 0), "İRSALİYE KALEMİ");
}

TEST_F(FaturaGirisTest, TheBarcodeBoxSwallowsPlusAndHandsEnterToTheLineRule) {
    const int cari = addCari(QStringLiteral("BARKOD LTD"));
    ASSERT_NE(kayitliFatura(cari), 0);
    EXPECT_TRUE(form->pnlBarkod->isHidden());
    form->btnBarkodClick();
    EXPECT_FALSE(form->pnlBarkod->isHidden());
    // The "+" key never reaches the box's text.
    QTest::keyClicks(form->edtHZ_Barkod, QStringLiteral("869+123"));
    EXPECT_EQ(form->edtHZ_Barkod->text(), "869123");
    dialogs.records.clear();
    QTest::keyClick(form->edtHZ_Barkod, Qt::Key_Return);
    // Enter empties the box whether or not a card was found.
    EXPECT_TRUE(form->edtHZ_Barkod->text().isEmpty());
    EXPECT_EQ(dialogs.messages(), QStringList{"Stok Bulunamadı"});
    // A card of that barcode: its line, selected in the reloaded grid.
    insert(QStringLiteral("STOKKART"), {{"STOKADI", "ÇAY 500 G"},
                                        {"BARKOD", "869123"},
                                        {"SATISFIYAT1", 45.0},
                                        {"KDVORAN", 10.0},
                                        {"KDVDAHILSATISFIYAT", true},
                                        {"STOKBIRIM", "ADET"},
                                        {"STOKBIRIMKODU", "C62"},
                                        {"SILINDI", false},
                                        {"ESKISTOK", false}});
    dialogs.records.clear();
    QTest::keyClicks(form->edtHZ_Barkod, QStringLiteral("869123"));
    QTest::keyClick(form->edtHZ_Barkod, Qt::Key_Return);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
    ASSERT_EQ(form->adoStokHareket->recordCount(), 1);
    EXPECT_EQ(form->adoStokHareket->value("STOKADI").toString(), "ÇAY 500 G");
    // The card's price 45 includes VAT, so the line's total with VAT is 45.
    EXPECT_DOUBLE_EQ(form->adoStokHareket->value("CALC_TOPFIYAT_KDVDAHIL").toDouble(), 45.0);
    // The same button hides the panel again.
    form->btnBarkodClick();
    EXPECT_TRUE(form->pnlBarkod->isHidden());
}

// ---- a line and its money, other users, read-only invoices ----------------------------------------

// A failure at any statement of a new line typed into the grid, then of an edit of it, leaves the
// rows as they were: no line, or the line with its old inputs and its old money. The line that
// goes through has all its money, and the screen still holds what was typed.
TEST_F(FaturaGirisTest, ALineAndItsMoneyAreStoredTogetherWhateverStatementFails) {
    const int cari = addCari(QStringLiteral("YARIM KALEM LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    Query* q = form->adoStokHareket;
    platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
    const auto hucre = [&](int r, const char* alan, const QVariant& v) {
        return m->setData(m->index(r, m->columnOfField(QString::fromLatin1(alan))), v, Qt::EditRole);
    };
    const auto kalemler = [&] {
        return sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F"), {{"F", id}});
    };
    ASSERT_EQ(q->state(), Query::State::Insert);
    // All three cells go to one pending row.
    ASSERT_TRUE(hucre(m->insertRow(), "STOKADI", "VİDA"));
    ASSERT_TRUE(hucre(m->insertRow(), "MIKTAR2", 3.0));
    ASSERT_TRUE(hucre(m->insertRow(), "BFIYAT2", 120.0));
    int n = 1;
    for (; n < 100; ++n) {
        SCOPED_TRACE(n);
        testenv::failNthStatement(n);
        form->btnYeniKalemClick(); // posts the typed line, starts the next
        testenv::failNthStatement(0);
        // The first n at which a line is stored marks the end of the walk. Every earlier run must
        // have left nothing.
        if (kalemler().rowCount() > 0)
            break;
        EXPECT_EQ(frmData->Bagla_AdoMainConnect->transactionDepth(), 0);
        // After each failure the typed line is back in insert with its inputs, ready to be stored
        // again.
        ASSERT_EQ(q->state(), Query::State::Insert) << "the typed line waits to be stored again";
        EXPECT_EQ(q->value("STOKADI").toString(), "VİDA");
        // No key from the rolled-back insert is left on the pending line.
        EXPECT_TRUE(q->value("CARIHAREKETID").isNull()) << "no key of an undone row";
    }
    ASSERT_LT(n, 100) << "the line was never stored";
    // More than ten failed runs show that the failures met the stored rule, not only the insert.
    EXPECT_GT(n, 10) << "the walk met the stored rule's statements";
    RecordSet k = kalemler();
    ASSERT_EQ(k.rowCount(), 1);
    const int kalem = k.value(0, "CARIHAREKETID").toInt();
    EXPECT_DOUBLE_EQ(k.value(0, "CALC_TOPFIYAT_KDVDAHIL").toDouble(), 360.0);
    EXPECT_DOUBLE_EQ(k.value(0, "BORC").toDouble(), 360.0);
    // 3 × 120 with VAT included: 360 owed, and 3 units going out of stock.
    EXPECT_DOUBLE_EQ(k.value(0, "CALC_CIKANSTOKMIK").toDouble(), 3.0);

    // The stored line edited: 3 becomes 5.
    form->btnKayitSilClick(); // the waiting new line is not stored
    ASSERT_EQ(q->recordCount(), 1);
    for (n = 1; n < 100; ++n) {
        SCOPED_TRACE(n);
        testenv::failNthStatement(n);
        // The edit is repeated each run on the stored line's quantity, from 3 to 5.
        hucre(0, "MIKTAR2", 5.0);
        testenv::failNthStatement(0);
        k = kalemler();
        if (k.value(0, "MIKTAR").toDouble() == 5.0)
            break;
        EXPECT_EQ(frmData->Bagla_AdoMainConnect->transactionDepth(), 0);
        // After a failed edit the stored inputs and the money are both the old ones, never a mix.
        EXPECT_DOUBLE_EQ(k.value(0, "MIKTAR2").toDouble(), 3.0);
        EXPECT_DOUBLE_EQ(k.value(0, "CALC_TOPFIYAT_KDVDAHIL").toDouble(), 360.0);
        EXPECT_DOUBLE_EQ(k.value(0, "TUTAR").toDouble(), 360.0);
        // A failed edit may leave the dataset in edit state. Cancelling it lets the next run start
        // from the stored row.
        if (q->state() == Query::State::Edit)
            q->cancel();
    }
    ASSERT_LT(n, 100) << "the edit never went through";
    // The row's update, the invoice's check, the stored rule's five updates and its read.
    EXPECT_GT(n, 8) << "the walk met the stored rule's statements";
    EXPECT_EQ(k.value(0, "CARIHAREKETID").toInt(), kalem);
    // 5 × 120 = 600, both computed and owed. The key is unchanged, so the line was updated rather
    // than replaced.
    EXPECT_DOUBLE_EQ(k.value(0, "CALC_TOPFIYAT_KDVDAHIL").toDouble(), 600.0);
    EXPECT_DOUBLE_EQ(k.value(0, "BORC").toDouble(), 600.0);
    EXPECT_DOUBLE_EQ(q->value("CALC_TOPFIYAT_KDVDAHIL").toDouble(), 600.0) << "the screen shows it";
}

// Another workstation, on a connection of its own, deletes a line and then the invoice while
// this one has it open: an edit of either, a new line and "KAYDET" are refused with the text a
// header deleted meanwhile gets, and nothing is written.
TEST_F(FaturaGirisTest, AnInvoiceOrLineAnotherUserDeletedTakesNoWrite) {
    const int cari = addCari(QStringLiteral("İKİ MASA LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    // The waiting new line is dropped so the grid holds only the two stored lines.
    form->btnKayitSilClick();
    const int silinen = addKalem(id, QStringLiteral("SİLİNEN"));
    const int kalan = addKalem(id, QStringLiteral("KALAN"));
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(silinen), 1);
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(kalan), 1);
    form->fnk_FaturaYenile();
    Query* q = form->adoStokHareket;
    ASSERT_EQ(q->recordCount(), 2);
    platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
    const int miktar = m->columnOfField("MIKTAR2");

    // A second connection with the same connection string writes from outside the form's own
    // connection.
    platform::db::Connection baska;
    baska.setConnectionString(conn().connectionString());
    baska.open();
    const QString silindi = QStringLiteral("başka bir kullanıcı tarafından silinmiş");
    // A refusal is recognised by the shared phrase, whatever the rest of its message says.
    const auto reddedildi = [&] {
        for (const QString& t : dialogs.messages())
            if (t.contains(silindi))
                return true;
        return false;
    };
    const auto satirSayisi = [&] {
        return sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F"),
                   {{"F", id}})
            .value(0, "N")
            .toInt();
    };

    // The line deleted there.
    baska.execute(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET SILINDI = -1 WHERE CARIHAREKETID = :K"),
                  {{"K", silinen}});
    dialogs.records.clear();
    // rowOfSource maps the dataset's record to the grid row, so the edit lands on the deleted
    // line.
    EXPECT_FALSE(m->setData(m->index(m->rowOfSource(0), miktar), 7.0, Qt::EditRole));
    EXPECT_TRUE(reddedildi()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(row("CARIHAREKET", "CARIHAREKETID", silinen).value(0, "MIKTAR").toDouble(), 2.0);
    if (q->state() == Query::State::Edit)
        q->cancel();

    // Then the invoice (its header only, so the live line shows the header's check).
    baska.execute(QStringLiteral("UPDATE qb_1_1_FATURABASLIK SET SILINDI = -1 WHERE FATURAID = :F"),
                  {{"F", id}});
    dialogs.records.clear();
    EXPECT_FALSE(m->setData(m->index(m->rowOfSource(1), miktar), 7.0, Qt::EditRole));
    EXPECT_TRUE(reddedildi()) << dialogs.messages().join(" | ").toStdString();
    const RecordSet k = row("CARIHAREKET", "CARIHAREKETID", kalan);
    EXPECT_DOUBLE_EQ(k.value(0, "MIKTAR").toDouble(), 2.0);
    // The live line keeps both its quantity and its money.
    EXPECT_DOUBLE_EQ(k.value(0, "CALC_TOPFIYAT_KDVDAHIL").toDouble(), 24.0);
    if (q->state() == Query::State::Edit)
        q->cancel();

    // "KAYDET" of the deleted invoice: refused, never a success.
    if (Fonk->balloonHint() != nullptr)
        Fonk->balloonHint()->clear();
    dialogs.records.clear();
    form->btnKaydetToolbarClick();
    EXPECT_TRUE(reddedildi()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_NE(balon(), balonHtml("Fatura Başarıyla Kaydedildi"));

    // A new line on it: refused and not stored.
    form->btnYeniKalemClick();
    ASSERT_EQ(q->state(), Query::State::Insert);
    ASSERT_TRUE(m->setData(m->index(m->insertRow(), 0), "YENİ", Qt::EditRole));
    dialogs.records.clear();
    // Posting the new line is refused, and the line count stays at the two stored lines.
    form->btnYeniKalemClick();
    EXPECT_TRUE(reddedildi()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_EQ(satirSayisi(), 2);
    EXPECT_EQ(frmData->Bagla_AdoMainConnect->transactionDepth(), 0);
    baska.close();
}

// The unit editor of a line offers that line's units and stores the chosen one in that line, even
// when the dataset stands on another line with a card of other units.
TEST_F(FaturaGirisTest, TheUnitEditorOffersAndStoresTheUnitsOfItsOwnLine) {
    const int cari = addCari(QStringLiteral("BİRİM LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    form->btnKayitSilClick();
    // Each card gets one extra unit with the given multiplier. The pair returned is the card's key
    // and the extra unit's key.
    const auto kart = [&](const char* ad, const char* birim, const char* ek, double katsayi) {
        const int stok = insert(QStringLiteral("STOKKART"), {{"STOKADI", ad},
                                                             {"STOKBIRIM", birim},
                                                             {"STOKBIRIMKODU", "C62"},
                                                             {"SILINDI", false},
                                                             {"ESKISTOK", false}});
        const int ekBirim = insert(QStringLiteral("STOKKART_EKBIRIMLER"), {{"STOKID", stok},
                                                                           {"STOKBIRIM", ek},
                                                                           {"STOKBIRIMKODU", "PA"},
                                                                           {"KATSAYI_ISLEMKODU", "X"},
                                                                           {"KATSAYI", katsayi},
                                                                           {"SILINDI", false}});
        return std::pair{stok, ekBirim};
    };
    // Tea has a box of 12 pieces and flour a sack of 50 kg.
    const auto [cay, koli] = kart("ÇAY", "ADET", "KOLİ", 12.0);
    const auto [un, cuval] = kart("UN", "KG", "ÇUVAL", 50.0);
    const int cayKalem = addKalem(id, QStringLiteral("ÇAY"), {{"STOKID", cay}, {"STOKBIRIM", "ADET"}});
    const int unKalem = addKalem(id, QStringLiteral("UN"), {{"STOKID", un}, {"STOKBIRIM2", "KG"}});
    form->fnk_FaturaYenile();
    platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
    QTableView* t = form->DBGCxStokHareket->table();
    Query* q = form->adoStokHareket;
    ASSERT_EQ(q->recordCount(), 2);
    // The dataset and the current cell both stand on the tea line while the flour line's unit is
    // edited.
    q->setRecNo(0);
    t->setCurrentIndex(m->index(m->rowOfSource(0), 0));
    ASSERT_EQ(q->value("CARIHAREKETID").toInt(), cayKalem);

    const QModelIndex birim = m->index(m->rowOfSource(1), m->columnOfField("STOKBIRIM2"));
    t->edit(birim);
    auto* secim = t->findChild<QComboBox*>(QStringLiteral("cbBirimSec"));
    ASSERT_NE(secim, nullptr);
    ASSERT_EQ(secim->count(), 2);
    // The list holds the flour card's base unit and its sack, not the tea card's units.
    EXPECT_EQ(secim->itemText(0), "KG");
    EXPECT_EQ(secim->itemText(1), "ÇUVAL");
    secim->setCurrentIndex(1);
    emit secim->activated(1);
    QCoreApplication::sendPostedEvents();

    const RecordSet u = row("CARIHAREKET", "CARIHAREKETID", unKalem);
    EXPECT_EQ(u.value(0, "STOKBIRIM2").toString(), "ÇUVAL");
    // The line stores the chosen extra unit's key and its multiplier along with its name.
    EXPECT_EQ(u.value(0, "STOKBIRIM2_STOK_EKBIRIMID").toInt(), cuval);
    EXPECT_DOUBLE_EQ(u.value(0, "STOKBIRIM2_KATSAYI").toDouble(), 50.0);
    EXPECT_DOUBLE_EQ(u.value(0, "MIKTAR").toDouble(), 100.0) << "2 sacks of 50 kg";
    const RecordSet c = row("CARIHAREKET", "CARIHAREKETID", cayKalem);
    EXPECT_EQ(c.value(0, "STOKBIRIM2").toString(), "ADET") << "the other line keeps its unit";
    // The tea line neither changed its unit nor picked up the box.
    EXPECT_NE(c.value(0, "STOKBIRIM2_STOK_EKBIRIMID").toInt(), koli);
    EXPECT_DOUBLE_EQ(c.value(0, "MIKTAR").toDouble(), 2.0);
}

// A sent e-invoice hides and disables the barcode panel, and its barcode rule adds nothing.
TEST_F(FaturaGirisTest, ASentEInvoiceTakesNoLineByBarcode) {
    const int cari = addCari(QStringLiteral("GÖNDERİLMİŞ LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    form->btnKayitSilClick();
    insert(QStringLiteral("STOKKART"), {{"STOKADI", "ÇAY"},
                                        {"BARKOD", "869777"},
                                        {"SATISFIYAT1", 45.0},
                                        {"KDVORAN", 10.0},
                                        {"STOKBIRIM", "ADET"},
                                        {"STOKBIRIMKODU", "C62"},
                                        {"SILINDI", false},
                                        {"ESKISTOK", false}});
    // The panel is shown before the invoice is marked sent, so hiding it afterwards is the effect
    // under test.
    form->btnBarkodClick();
    ASSERT_FALSE(form->pnlBarkod->isHidden());
    exec("UPDATE qb_1_1_FATURABASLIK SET EFTR_DURUM_YAP = 'TAMAM', EFATURA_AKTIF = True WHERE FATURAID = :ID",
         {{"ID", id}});
    tfFaturaBaslik f;
    f.ft_FaturaID = id;
    form->fnk_FaturaDUZELT(f, faitDuzelt);
    form->tmrFaturaCTRLTimer();
    EXPECT_TRUE(form->pnlBarkod->isHidden());
    EXPECT_FALSE(form->pnlBarkod->isEnabled());

    dialogs.records.clear();
    form->edtHZ_Barkod->setText(QStringLiteral("869777"));
    // The Enter slot is called directly because the hidden, disabled box cannot take keys. The
    // rule itself must still refuse.
    form->edtHZ_BarkodEnter();
    EXPECT_EQ(dialogs.messages(), QStringList{"Gönderilmiş E-Fatura/Arşiv faturasına kalem eklenemez."});
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET")).value(0, "N").toInt(), 0);

    // A draft is open again.
    exec("UPDATE qb_1_1_FATURABASLIK SET EFTR_DURUM_YAP = 'TASLAK' WHERE FATURAID = :ID", {{"ID", id}});
    form->fnk_FaturaDUZELT(f, faitDuzelt);
    form->tmrFaturaCTRLTimer();
    EXPECT_TRUE(form->pnlBarkod->isEnabled());
}

// A party chosen from the picker gives the header its tax number: the VKN, or for a person
// without one the TCKN.
TEST_F(FaturaGirisTest, APersonsCardGivesTheHeaderItsTcknAsTheTaxNumber) {
    // The picker form must exist for the change-account button to open it.
    testenv::ScopedForm<TfrmCariSEC1> secici{frmCariSEC1};
    secici.make();
    struct Case {
        const char* vergiNo;
        const char* tcKimlik;
        const char* beklenen;
    };
    // A card with no tax number gives its TCKN. A card with both gives the tax number. A card with
    // neither gives an empty field.
    for (const Case& c : {Case{"", "12345678901", "12345678901"},
                          Case{"9876543210", "12345678901", "9876543210"}, Case{"", "", ""}}) {
        SCOPED_TRACE(c.beklenen);
        const int cari = addCari(
            QStringLiteral("KİŞİ ") + QString::fromLatin1(c.beklenen), {}, QStringLiteral("TRY"),
            {{"VERGINO", QString::fromLatin1(c.vergiNo)}, {"TCKIMLIK", QString::fromLatin1(c.tcKimlik)}});
        yeni();
        // The hook plays the picker's user: it runs the search, moves to the card and applies the
        // choice, then returns 1 as the dialog's result.
        dialogs.onModal = [&](QDialog*) {
            frmCariSEC1->tmrAramaTimer();
            EXPECT_TRUE(frmCariSEC1->adoCariSEC->locate(QStringLiteral("CARIID"), cari));
            frmCariSEC1->btnSecimUygulaClick();
            return 1;
        };
        form->btnCariDegistirClick();
        // The hook captures the loop's card key, so it is cleared before that variable goes away.
        dialogs.onModal = nullptr;
        EXPECT_EQ(baslik("CARIID").toInt(), cari);
        EXPECT_EQ(baslik("VERGINO").toString(), QString::fromLatin1(c.beklenen));
        EXPECT_EQ(form->edt_vergino->text(), QString::fromLatin1(c.beklenen));
    }
}

// An invoice whose line never got its money (written before its stored rule ran) gets it when it
// is opened.
TEST_F(FaturaGirisTest, OpeningAnInvoiceGivesALineWithoutMoneyItsMoney) {
    const int cari = addCari(QStringLiteral("ONARIM LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    form->btnKayitSilClick();
    const int kalem = addKalem(id, QStringLiteral("PARASIZ"));
    // The line starts without money because addKalem writes no computed columns.
    ASSERT_TRUE(row("CARIHAREKET", "CARIHAREKETID", kalem).value(0, "CALC_TOPFIYAT_KDVDAHIL").isNull());
    tfFaturaBaslik f;
    f.ft_FaturaID = id;
    // Opening alone computes and stores the line's money, 24, in both the table and the dataset.
    form->fnk_FaturaDUZELT(f, faitDuzelt);
    const RecordSet k = row("CARIHAREKET", "CARIHAREKETID", kalem);
    EXPECT_DOUBLE_EQ(k.value(0, "CALC_TOPFIYAT_KDVDAHIL").toDouble(), 24.0);
    EXPECT_DOUBLE_EQ(k.value(0, "BORC").toDouble(), 24.0);
    EXPECT_DOUBLE_EQ(form->adoStokHareket->value("CALC_TOPFIYAT_KDVDAHIL").toDouble(), 24.0);
    // The totals timer then carries the line's 24 into the header.
    form->tmrBakiyeHesaplaTimer();
    EXPECT_DOUBLE_EQ(row("FATURABASLIK", "FATURAID", id).value(0, "CALC_NETTUTAR").toDouble(), 24.0);
}

// ---- totals and payments ------------------------------------------------------------------------

TEST_F(FaturaGirisTest, PaymentsAreListedInTheInvoicesCurrencyAndAnOverPaymentIsSaid) {
    const int cari = addCari(QStringLiteral("ÖDEME LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    form->btnKayitSilClick();
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(addKalem(id, QStringLiteral("KALEM"))), 1); // net 24
    // A payment row points at the invoice through BAGLI_ODENENFATURAID and carries its own
    // currency.
    const auto odeme = [&](double tutar, const QVariant& pb) {
        return insert(QStringLiteral("CARIHAREKET"), {{"HAREKETTURKODU", 0},
                                                      {"CARIID", cari},
                                                      {"BAGLI_ODENENFATURAID", id},
                                                      {"TUTAR", tutar},
                                                      {"PARABIRIMID", pb},
                                                      {"SILINDI", false}});
    };
    // A payment stored without a currency.
    const int bos = odeme(10.0, QVariant());
    const int dolar = odeme(100.0, QStringLiteral("USD"));
    form->fnk_FaturaYenile();
    form->tmrBakiyeHesaplaTimer();
    // The payment without a currency takes the invoice's, the dollar one keeps its own.
    EXPECT_EQ(row("CARIHAREKET", "CARIHAREKETID", bos).value(0, "PARABIRIMID").toString(), "TRY");
    EXPECT_EQ(row("CARIHAREKET", "CARIHAREKETID", dolar).value(0, "PARABIRIMID").toString(), "USD");
    EXPECT_EQ(form->adoOdemeList->recordCount(), 2);
    // Only the payment in the invoice's currency is counted, 10, while the 100 USD payment is
    // listed but not added. 10 is under the 24 owed, so no over-payment is shown.
    EXPECT_EQ(form->lblOdenen->text(), "10,00");
    EXPECT_TRUE(form->lblFazlaOdeme->isHidden());
    EXPECT_DOUBLE_EQ(row("FATURABASLIK", "FATURAID", id).value(0, "CALC_NETTUTAR").toDouble(), 24.0);

    // Another 30 brings the payments to 40, above the 24 owed, so the over-payment label appears.
    odeme(30.0, QStringLiteral("TRY"));
    form->fnk_FaturaYenile();
    form->tmrBakiyeHesaplaTimer();
    EXPECT_EQ(form->lblOdenen->text(), "40,00");
    EXPECT_FALSE(form->lblFazlaOdeme->isHidden());
    EXPECT_EQ(form->lblFazlaOdeme->text(), "Fazla Ödeme Yapılmış");

    // The list's recomputation of an invoice not open: its own currency's group, 0 for none.
    const int ikinci = kayitliFatura(cari, QStringLiteral("İKİNCİ"));
    ASSERT_NE(ikinci, 0);
    // The stored total is set to a wrong 999 to show that the recomputation rebuilds it from the
    // lines.
    exec("UPDATE qb_1_1_FATURABASLIK SET CALC_NETTUTAR = 999 WHERE FATURAID = :F", {{"F", id}});
    // A new invoice replaces the first one on the form, so the recomputation runs for an invoice
    // that is not open.
    yeni();
    // The recomputation returns 0 on success.
    EXPECT_EQ(form->fnk_upd_faturaBakiye(id), 0);
    EXPECT_DOUBLE_EQ(row("FATURABASLIK", "FATURAID", id).value(0, "CALC_NETTUTAR").toDouble(), 24.0);
    EXPECT_DOUBLE_EQ(row("FATURABASLIK", "FATURAID", id).value(0, "CALC_ODENENTUTAR").toDouble(), 40.0);
    form->fnk_upd_faturaBakiye(ikinci);
    const RecordSet bosFatura = row("FATURABASLIK", "FATURAID", ikinci);
    for (const char* c : {"CALC_ARATOPLAM", "CALC_TOPKDVTUTAR", "CALC_NETTUTAR", "CALC_ODENENTUTAR"}) {
        // An invoice without lines gets 0 in every total rather than null.
        EXPECT_FALSE(bosFatura.value(0, c).isNull()) << c;
        EXPECT_DOUBLE_EQ(bosFatura.value(0, c).toDouble(), 0.0) << c;
    }
}

TEST_F(FaturaGirisTest, UnlinkingAWaybillTakesItsLinesOutOfTheInvoiceAndItsTotals) {
    const int cari = addCari(QStringLiteral("İRSALİYE BAĞ LTD"));
    const int id = kayitliFatura(cari);
    ASSERT_NE(id, 0);
    form->btnKayitSilClick();
    // A waybill header linked to the invoice and flagged as invoiced.
    const int irsaliye = insert(QStringLiteral("IRSALIYEBASLIK"), {{"EVRAKNO", "IRS-7"},
                                                                   {"HAREKETTURKODU", 300},
                                                                   {"BAGLI_FATURAID", id},
                                                                   {"FATURALANDI", true},
                                                                   {"SILINDI", false}});
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(addKalem(id, QStringLiteral("KENDİ KALEMİ"))), 1);
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(addKalem(id, QStringLiteral("İRSALİYEDEN"),
                                                        {{"IRSALIYEID", irsaliye}, {"FATURALANDI", true}})),
              1);
    form->fnk_FaturaYenile();
    form->tmrBakiyeHesaplaTimer();
    ASSERT_EQ(form->adoIrsaliyeList->recordCount(), 1);
    // The invoice's own line and the waybill's line are 24 each, 48 in total.
    EXPECT_EQ(form->lblNetFaturaTutari->text(), "48,00");

    dialogs.records.clear();
    cevapla(mrNo);
    // The question names the waybill by its number, and "No" leaves both lines on the invoice.
    form->btnIrsaliyeBaglantiKoparClick();
    EXPECT_EQ(dialogs.messages(),
              QStringList{"IRS-7 Nolu İrsaliye Bağlantısı Koparılacak\rDevam Etmek İstiyor musunuz?"});
    EXPECT_EQ(form->adoStokHareket->recordCount(), 2) << "No keeps the waybill";

    cevapla(mrYes);
    // Yes unlinks the waybill: its lines leave the grid, and its header loses the link and the
    // invoiced flag.
    form->btnIrsaliyeBaglantiKoparClick();
    EXPECT_EQ(form->adoIrsaliyeList->recordCount(), 0);
    ASSERT_EQ(form->adoStokHareket->recordCount(), 1);
    EXPECT_EQ(form->adoStokHareket->value("STOKADI").toString(), "KENDİ KALEMİ");
    const RecordSet w = row("IRSALIYEBASLIK", "IRSALIYEID", irsaliye);
    EXPECT_EQ(w.value(0, "BAGLI_FATURAID").toInt(), 0);
    EXPECT_FALSE(w.value(0, "FATURALANDI").toBool());
    form->tmrBakiyeHesaplaTimer();
    // The totals fall back to the invoice's own line, 24, both shown and stored.
    EXPECT_EQ(form->lblNetFaturaTutari->text(), "24,00");
    EXPECT_DOUBLE_EQ(row("FATURABASLIK", "FATURAID", id).value(0, "CALC_NETTUTAR").toDouble(), 24.0);
}

// Line after line typed and started with " YENİ KALEM ": one editor on the grid at a time, none
// left behind over a line already stored.
TEST_F(FaturaGirisTest, NewLinesLeaveNoEditorBehindOnTheGrid) {
    const int cari = addCari(QStringLiteral("EDİTÖR LTD"));
    ASSERT_NE(kayitliFatura(cari), 0);
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
    QTableView* t = form->DBGCxStokHareket->table();
    // Editors live as direct children of the viewport, so counting the visible ones counts the
    // open editors.
    const auto editorler = [&] {
        int n = 0;
        for (QWidget* w : t->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            n += w->isVisible() ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const QModelIndex ad = m->index(m->insertRow(), 0);
        t->setCurrentIndex(ad);
        t->edit(ad);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("KALEM"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        form->btnYeniKalemClick();
        // Editors scheduled for deletion are destroyed first so that they are not counted as left
        // behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_LE(editorler(), 1);
        EXPECT_EQ(form->adoStokHareket->recordCount(), i + 1);
    }
    // After three stored lines, the pending line shows the default quantity 1.
    EXPECT_DOUBLE_EQ(form->adoStokHareket->value("MIKTAR2").toDouble(), 1.0) << "the waiting new line";
}

TEST_F(FaturaGirisTest, EnterInAHeaderFieldMovesToTheNextField) {
    yeni();
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Each field is given the focus before Enter, and the focus must then be somewhere else.
    for (QLineEdit* e : {form->edt_unvan, form->edt_Adres, form->edt_vergid}) {
        e->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), e);
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), e) << e->objectName().toStdString();
    }
}

// ---- printing -----------------------------------------------------------------------------------

// The shipped invoice templates in the program folder's print folder, as staging puts them.
void sablonlariKopyala() {
    // The folder path is created before any copy, since the copy fails when the target folder is
    // missing.
    QDir().mkpath(AktifDizin.dir_Yazdir + QStringLiteral("fatura"));
    for (const auto& [item, sablon] : TfrmFaturaGiris::yazdirSablonlari()) {
        // A template already in place is left as it is; only missing ones are copied from the
        // source resources.
        if (!QFile::exists(AktifDizin.dir_Yazdir + sablon)) {
            // ASSERT inside a void helper returns only from the helper, so callers wrap it in
            // ASSERT_NO_FATAL_FAILURE to stop the test.
            ASSERT_TRUE(QFile::copy(testenv::sourceDir() + QStringLiteral("/resources/yazdir/") + sablon,
                                    AktifDizin.dir_Yazdir + sablon))
                << sablon.toStdString();
        }
    }
}

TEST_F(FaturaGirisTest, EveryPrintItemShowsTheNumberTheLinesAndTheTotals) {
    ASSERT_NO_FATAL_FAILURE(sablonlariKopyala());
    const int cari = addCari(QStringLiteral("YAZDIR LTD"));
    const int id = kayitliFatura(cari, QStringLiteral("YAZDIR LTD"));
    ASSERT_NE(id, 0);
    // Two lines whose stored money the line rule computes: nets 24 and 12.
    fonkKontrol->fnk_StokKalemUpd(addKalem(id, QStringLiteral("VİDA M8")));
    fonkKontrol->fnk_StokKalemUpd(
        addKalem(id, QStringLiteral("SOMUN M8"), {{"MIKTAR", 1.0}, {"MIKTAR2", 1.0}}));
    form->BTNAcFtHareket();

    QStringList texts;
    // The hook collects every page's texts from the preview dialog and returns 1 so the modal call
    // ends at once.
    dialogs.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
            for (int i = 0; i < p->pageCount(); ++i)
                texts += p->report().pageTexts(i);
        return 1;
    };
    // The print menu offers five items, and each is checked below.
    EXPECT_EQ(form->popYazdir->actions().size(), 5);
    for (QAction* a : form->popYazdir->actions()) {
        SCOPED_TRACE(a->text().toStdString());
        texts.clear();
        dialogs.records.clear();
        a->trigger();
        const QString all = texts.join('\n');
        EXPECT_TRUE(all.contains("000001")) << all.toStdString();
        EXPECT_TRUE(all.contains("VİDA M8"));
        EXPECT_TRUE(all.contains("SOMUN M8"));
        EXPECT_TRUE(all.contains("36,00")) << "the net total";
        EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();
        // The report variable is pinned to the quoted text 'OK' after every item.
        EXPECT_EQ(FrmYazdirDizayn->frxReport1->variable("TarihFiltreOK"), "'OK'");
    }

    // A line typed into the grid and not saved yet is printed with the money the stored rule gave
    // it, in the line and in the totals: 24 + 12 + 100 and its VAT.
    form->btnYeniKalemClick();
    platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
    const int r = m->insertRow();
    ASSERT_GE(r, 0);
    for (const auto& [alan, deger] : std::initializer_list<std::pair<const char*, QVariant>>{
             {"STOKADI", "PUL"}, {"MIKTAR2", 1.0}, {"BFIYAT2", 100.0}, {"KDVDAHIL", false}})
        ASSERT_TRUE(
            m->setData(m->index(r, m->columnOfField(QString::fromLatin1(alan))), deger, Qt::EditRole));
    texts.clear();
    // The first print item runs while the typed line is still pending.
    form->popYazdir->actions().first()->trigger();
    const QString all = texts.join('\n');
    EXPECT_TRUE(all.contains("PUL"));
    EXPECT_TRUE(all.contains("100,00")) << "the line's total without VAT";
    // 24 + 12 + 100 with its 20 % VAT (120) gives 156, which is also the stored header total
    // afterwards.
    EXPECT_TRUE(all.contains("156,00")) << all.toStdString();
    EXPECT_DOUBLE_EQ(row("FATURABASLIK", "FATURAID", id).value(0, "CALC_NETTUTAR").toDouble(), 156.0);
}

// The A4 invoices print the withholding of the lines (code, rate, amount) and name the buyer's
// number as a person's (11 digits) or a company's (10 digits).
TEST_F(FaturaGirisTest, TheA4InvoicesPrintTheWithholdingAndTheBuyersIdentityNumber) {
    ASSERT_NO_FATAL_FAILURE(sablonlariKopyala());
    struct Case {
        const char* vergiNo;
        const char* etiket;
    };
    // Eleven digits print as a TCKN and ten digits as a VKN, and each case builds its own invoice.
    for (const Case& c : {Case{"12345678901", "TCKN: 12345678901"}, Case{"1234567890", "VKN: 1234567890"}}) {
        const int cari = addCari(QStringLiteral("TEVKİFAT LTD"));
        const int id = kayitliFatura(cari, QStringLiteral("TEVKİFAT LTD"), QString::fromLatin1(c.vergiNo));
        ASSERT_NE(id, 0);
        // 2 x 100 with 20 % VAT (40), 4/10 of it withheld: 16.
        fonkKontrol->fnk_StokKalemUpd(addKalem(id, QStringLiteral("YAPIM İŞİ"),
                                               {{"MIKTAR", 2.0},
                                                {"MIKTAR2", 2.0},
                                                {"BFIYAT", 100.0},
                                                {"BFIYAT2", 100.0},
                                                {"KDVORAN", 20.0},
                                                {"KDVDAHIL", false},
                                                {"TEVKIFATKULLAN", true},
                                                {"TEVKIFAT_KODU", "601"},
                                                {"TEVKIFATPAYORAN", 4.0},
                                                {"TEVKIFATPAYDAORAN", 10.0}}));
        form->BTNAcFtHareket();
        QStringList texts;
        dialogs.onModal = [&](QDialog* d) {
            if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
                for (int i = 0; i < p->pageCount(); ++i)
                    texts += p->report().pageTexts(i);
            return 1;
        };
        int printed = 0;
        for (QAction* a : form->popYazdir->actions()) {
            // Only the items whose text names the main invoice are printed, and there must be
            // three.
            if (!a->text().contains(QStringLiteral("Ana Fatura")))
                continue;
            ++printed;
            texts.clear();
            a->trigger();
            const QString all = texts.join(QLatin1Char('\n'));
            const std::string item = a->text().toStdString();
            EXPECT_TRUE(all.contains(QString::fromLatin1(c.etiket))) << item << "\n" << all.toStdString();
            // contains on the list matches whole text items, so "601" must be a text of its own on
            // the page and not part of a longer one.
            EXPECT_TRUE(texts.contains(QStringLiteral("601"))) << item;
            EXPECT_TRUE(texts.contains(QStringLiteral("4/10"))) << item;
            EXPECT_TRUE(texts.contains(QStringLiteral("16,00"))) << item;
        }
        EXPECT_EQ(printed, 3);
        dialogs.onModal = nullptr;
    }
}

// A price typed with VAT included: the A4 items print the unit price without VAT beside the line's
// amount without VAT (12 x 71,25 = 855,00), not the typed 85,50, as the e-invoice does.
TEST_F(FaturaGirisTest, APriceWithVatIncludedIsPrintedWithoutVatBesideTheAmountWithoutVat) {
    ASSERT_NO_FATAL_FAILURE(sablonlariKopyala());
    const int cari = addCari(QStringLiteral("KDV DAHİL LTD"));
    const int id = kayitliFatura(cari, QStringLiteral("KDV DAHİL LTD"));
    ASSERT_NE(id, 0);
    // 85.50 with 20 % VAT included is 71.25 without it, and 12 × 71.25 = 855.00.
    fonkKontrol->fnk_StokKalemUpd(addKalem(
        id, QStringLiteral("KAHVE"),
        {{"MIKTAR", 12.0}, {"MIKTAR2", 12.0}, {"BFIYAT", 85.5}, {"BFIYAT2", 85.5}, {"KDVDAHIL", true}}));
    fonkKontrol->fnk_StokKalemUpd(addKalem(
        id, QStringLiteral("ÇAY"),
        {{"MIKTAR", 3.0}, {"MIKTAR2", 3.0}, {"BFIYAT", 40.0}, {"BFIYAT2", 40.0}, {"KDVDAHIL", false}}));
    form->BTNAcFtHareket();

    QStringList texts;
    dialogs.onModal = [&](QDialog* d) {
        if (auto* p = qobject_cast<shell::TfrmPreview*>(d))
            for (int i = 0; i < p->pageCount(); ++i)
                texts += p->report().pageTexts(i);
        return 1;
    };
    for (QAction* a : form->popYazdir->actions()) {
        // The slip is skipped because it prints amounts with VAT.
        if (a->text() == QStringLiteral("Fatura Fiş Yazdır"))
            continue; // the slip prints amounts with VAT
        SCOPED_TRACE(a->text().toStdString());
        texts.clear();
        a->trigger();
        EXPECT_TRUE(texts.contains(QStringLiteral("855,00"))) << texts.join(" | ").toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("71,25"))) << texts.join(" | ").toStdString();
        EXPECT_FALSE(texts.contains(QStringLiteral("85,50"))) << texts.join(" | ").toStdString();
        // A price without VAT is printed as typed: 40.00, and 3 × 40 = 120.00.
        EXPECT_TRUE(texts.contains(QStringLiteral("40,00"))) << "a price without VAT as typed";
        EXPECT_TRUE(texts.contains(QStringLiteral("120,00")));
    }
}

// ---- typing into the lines grid ------------------------------------------------------------------

// The log lines the grid's views write while a test runs (the warning of an editor the view does
// not own among them).
QStringList g_gunluk;
// The handler is a lambda without captures, so it converts to a plain function pointer. That
// pointer has nowhere else to keep its lines, which is why they go to the global list.
class GunlukYakala {
public:
    GunlukYakala() {
        g_gunluk.clear();
        // The previous handler is kept so that the destructor can put it back.
        m_onceki = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString& msg) { g_gunluk << msg; });
    }
    // The previous handler is restored when the object leaves scope, so the capture ends with the
    // test that created it.
    ~GunlukYakala() { qInstallMessageHandler(m_onceki); }
    static QStringList editorUyarilari() {
        // Only the lines carrying this warning text count as editor warnings.
        return g_gunluk.filter(QStringLiteral("does not belong to this view"));
    }

private:
    QtMessageHandler m_onceki = nullptr;
};

// A fixture whose invoice is saved, given three lines and reopened on screen. Each grid test
// starts from the same three stored rows.
class KalemGridTest : public FaturaGirisTest {
protected:
    // A saved invoice of three stored lines, opened for editing and shown as the user has it.
    void SetUp() override {
        FaturaGirisTest::SetUp();
        if (HasFatalFailure())
            return;
        insert(QStringLiteral("STOKBIRIMLIST"), {{"STOKBIRIMADI", "ADET"}, {"STOKBIRIMKODU", "C62"}});
        insert(QStringLiteral("STOKBIRIMLIST"), {{"STOKBIRIMADI", "KİLOGRAM"}, {"STOKBIRIMKODU", "KGM"}});
        const int cari = addCari(QStringLiteral("OK TUŞU LTD"));
        faturaId = kayitliFatura(cari);
        ASSERT_NE(faturaId, 0);
        // Three lines with quantity 10 and a 5 % discount, stored in this order, so the rows read
        // VİDA, SOMUN, PUL.
        for (const char* ad : {"VİDA", "SOMUN", "PUL"})
            kalemler.push_back(addKalem(faturaId, QString::fromUtf8(ad),
                                        {{"MIKTAR", 10.0}, {"MIKTAR2", 10.0}, {"ISKORAN1", 5.0}}));
        tfFaturaBaslik f;
        f.ft_FaturaID = faturaId;
        form->fnk_FaturaDUZELT(f, faitDuzelt);
        form->tmrFaturaCTRLTimer();
        form->show();
        form->activateWindow();
        // The window must be active for the key clicks and focus checks to reach the widgets.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        m = form->DBGCxStokHareket->model();
        t = form->DBGCxStokHareket->table();
        ASSERT_EQ(m->rowCount(), 3);
    }

    // The cell made current as a click does, its editor given the focus.
    QWidget* hucreyeGit(int satir, const char* alan) {
        t->setFocus();
        t->setCurrentIndex(m->index(satir, m->columnOfField(QString::fromLatin1(alan))));
        // The grid's editor for the current cell is its index widget. It is null when the cell has
        // none, and the callers assert on that.
        QWidget* editor = t->indexWidget(t->currentIndex());
        if (editor != nullptr)
            editor->setFocus(Qt::MouseFocusReason);
        // Events are processed so that the focus change and the editor's opening take effect
        // before the caller types.
        QCoreApplication::processEvents();
        return editor;
    }
    QLineEdit* yaziAlani(QWidget* editor) const {
        auto* e = qobject_cast<QLineEdit*>(editor);
        // A number editor is the line edit itself, while other editors hold one as a child;
        // findChild returns the first match.
        return e != nullptr ? e : editor->findChild<QLineEdit*>();
    }
    RecordSet saklanan() const {
        // Rows are ordered by key, which is the order addKalem stored them, so row 0 is VİDA.
        return sql(QStringLiteral("SELECT MIKTAR2, BFIYAT2, KDVORAN, ISKORAN1, STOKBIRIM2 FROM "
                                  "qb_1_1_CARIHAREKET WHERE FATURAID = :F ORDER BY CARIHAREKETID"),
                   {{"F", faturaId}});
    }
    int gorunenEditorler() const {
        int n = 0;
        for (QWidget* w : t->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            n += w->isVisible() ? 1 : 0;
        return n;
    }

    int faturaId = 0;
    std::vector<int> kalemler;
    platform::grid::DatasetModel* m = nullptr;
    QTableView* t = nullptr;
};

// Up and Down in an open editor go to the line above or below: neither a number nor the unit is
// stepped by them, and one editor stands on the grid.
TEST_F(KalemGridTest, UpAndDownMoveBetweenLinesAndChangeNoValue) {
    GunlukYakala gunluk;
    const RecordSet once = saklanan();
    for (const char* alan : {"MIKTAR2", "BFIYAT2", "KDVORAN", "ISKORAN1", "STOKBIRIM2"}) {
        SCOPED_TRACE(alan);
        const int sutun = m->columnOfField(QString::fromLatin1(alan));
        ASSERT_NE(hucreyeGit(1, alan), nullptr);
        // Down goes to the same column one row lower and opens that cell's editor.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(t->currentIndex().row(), 2);
        EXPECT_EQ(t->currentIndex().column(), sutun);
        ASSERT_NE(t->indexWidget(t->currentIndex()), nullptr) << "the editor of the new cell";
        t->indexWidget(t->currentIndex())->setFocus(Qt::MouseFocusReason);
        // Two Ups from row 2 end on row 0.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        EXPECT_EQ(t->currentIndex().row(), 0);
        EXPECT_LE(gorunenEditorler(), 1);
        const RecordSet simdi = saklanan();
        for (int r = 0; r < 3; ++r)
            for (const char* f : {"MIKTAR2", "BFIYAT2", "KDVORAN", "ISKORAN1", "STOKBIRIM2"})
                EXPECT_EQ(simdi.value(r, f).toString(), once.value(r, f).toString()) << r << " " << f;
        EXPECT_EQ(form->adoStokHareket->recordCount(), 3) << "no new line";
    }
    // A number typed and left with Down is stored as typed.
    QLineEdit* miktar = yaziAlani(hucreyeGit(0, "MIKTAR2"));
    ASSERT_NE(miktar, nullptr);
    // The opened editor's text is selected, so "7" replaces the stored 10.
    QTest::keyClicks(miktar, QStringLiteral("7"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(t->currentIndex().row(), 1);
    // Leaving with Down stores the 7 on row 0, while row 1 keeps its 10.
    EXPECT_DOUBLE_EQ(saklanan().value(0, "MIKTAR2").toDouble(), 7.0);
    EXPECT_DOUBLE_EQ(saklanan().value(1, "MIKTAR2").toDouble(), 10.0);
    EXPECT_TRUE(GunlukYakala::editorUyarilari().isEmpty())
        << GunlukYakala::editorUyarilari().join(" | ").toStdString();
}

// An editor that opens selects its text, so what is typed replaces it; each number editor is wide
// enough for a value of its column.
TEST_F(KalemGridTest, AnOpenedEditorSelectsItsTextAndTypingReplacesIt) {
    GunlukYakala gunluk;
    struct Durum {
        const char* alan;
        const char* yazilan;
        double beklenen;
        double genis; // a wide value of the column, shown whole by its editor
    };
    for (const Durum& d : {Durum{"ISKORAN1", "10", 10.0, 100.0}, Durum{"MIKTAR2", "12", 12.0, 12345.678},
                           Durum{"BFIYAT2", "250", 250.0, 1234567.89}, Durum{"KDVORAN", "10", 10.0, 100.0}}) {
        SCOPED_TRACE(d.alan);
        QLineEdit* e = yaziAlani(hucreyeGit(0, d.alan));
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->text().isEmpty());
        // The whole text is selected the moment the editor opens.
        EXPECT_EQ(e->selectedText(), e->text()) << "opened by a click";
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(d.yazilan));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(saklanan().value(0, d.alan).toDouble(), d.beklenen);
        // Typed on the cell with the focus on the grid, as after the arrows: the same.
        t->setFocus();
        t->setCurrentIndex(m->index(1, m->columnOfField(QString::fromLatin1(d.alan))));
        // The keys go to the table itself, which passes them to the cell's editor, with the same
        // stored result.
        QTest::keyClicks(t, QString::fromLatin1(d.yazilan));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_DOUBLE_EQ(saklanan().value(1, d.alan).toDouble(), d.beklenen);

        // The value is formatted as the locale writes it, with its thousands separators and
        // decimal comma.
        const QString genis = platform::locale::floatToStr(d.genis);
        e = yaziAlani(hucreyeGit(2, d.alan));
        ASSERT_NE(e, nullptr);
        e->setText(genis);
        // 4 px are kept free inside the editor's contents.
        EXPECT_LE(e->fontMetrics().horizontalAdvance(genis), e->contentsRect().width() - 4)
            << genis.toStdString() << " in " << e->width() << " px";
        // The editor is set back to the stored value, so leaving it changes nothing.
        e->setText(platform::locale::floatToStr(saklanan().value(2, d.alan).toDouble()));
    }
    EXPECT_TRUE(GunlukYakala::editorUyarilari().isEmpty())
        << GunlukYakala::editorUyarilari().join(" | ").toStdString();
}

// A new line keeps the grid as it is: the column widths the user set stay, the stored lines stay
// where they are, and only the new row is added.
TEST_F(KalemGridTest, ANewLineKeepsTheGridsLayoutAndAddsOnlyItsRow) {
    const int sutun = m->columnOfField(QStringLiteral("STOKADI"));
    // A width set by hand, which a full reset of the grid would lose.
    t->setColumnWidth(sutun, 333);
    int sifirlama = 0;
    int eklenen = 0;
    QObject sayac; // the counters' connections end with the test
    QObject::connect(m, &QAbstractItemModel::modelReset, &sayac, [&] { ++sifirlama; });
    QObject::connect(m, &QAbstractItemModel::rowsInserted, &sayac, [&] { ++eklenen; });
    QAbstractItemModelTester tester(m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        form->btnYeniKalemClick();
        // Each new line must have a pending row before its name is typed.
        ASSERT_GE(m->insertRow(), 0);
        ASSERT_TRUE(
            m->setData(m->index(m->insertRow(), sutun), QStringLiteral("YENİ %1").arg(i), Qt::EditRole));
        shell::settleNewRow(form->DBGCxStokHareket);
        ASSERT_EQ(form->adoStokHareket->state(), Query::State::Browse);
    }
    // Each new line is added as an inserted row rather than by resetting the model, which keeps
    // the column width.
    EXPECT_EQ(sifirlama, 0) << "the grid was laid out afresh";
    EXPECT_EQ(eklenen, 3);
    EXPECT_EQ(t->columnWidth(sutun), 333);
    ASSERT_EQ(m->rowCount(), 6);
    // The stored lines keep their rows and the new ones follow in typing order.
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(m->index(r, sutun).data().toString(),
                  r < 3 ? QString::fromUtf8(std::vector<const char*>{"VİDA", "SOMUN", "PUL"}[r])
                        : QStringLiteral("YENİ %1").arg(r - 3));
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F"),
                  {{"F", faturaId}})
                  .value(0, "N")
                  .toInt(),
              6);
}

// "Kalem Ayrıntıları" shows the current line from the moment it exists, and its code lists show
// each favourite code of the shipped lists with its text.
TEST_F(KalemGridTest, TheLineDetailsShowTheLineAtOnceAndTheCodesWithTheirTexts) {
    form->btnYeniKalemClick();
    Query* q = form->adoStokHareket;
    ASSERT_EQ(q->state(), Query::State::Insert);
    EXPECT_TRUE(form->pgAltBilgi->isTabVisible(form->pgAltBilgi->indexOf(form->tab_kalemayrinti)));
    EXPECT_TRUE(form->edtKA_StokAdi->text().isEmpty());
    // The details already show a new line's defaults: VAT included at 20 %.
    EXPECT_TRUE(form->cbKA_KdvDahil->isChecked()) << "the new line's defaults";
    EXPECT_DOUBLE_EQ(form->edtKA_KdvOran->value(), 20.0);
    ASSERT_TRUE(m->setData(m->index(m->insertRow(), m->columnOfField("STOKADI")), "CIVATA", Qt::EditRole));
    EXPECT_EQ(form->edtKA_StokAdi->text(), "CIVATA") << "as it is typed";
    // Moving the current cell to row 1 shows that line's details.
    t->setCurrentIndex(m->index(1, 0));
    EXPECT_EQ(form->edtKA_StokAdi->text(), "SOMUN");

    // The lists the program ships, read again by the form.
    const QList<sabittanimlar::Entry> sabit = sabittanimlar::parseFile(
        qEnvironmentVariable("PENDRA_SOURCE_DIR") + QStringLiteral("/resources/sabit-tanimlar.txt"));
    {
        platform::db::Connection baglanti;
        baglanti.setConnectionString(frmData->fnk_connStrVariableDb(QStringLiteral("sabit-tanimlar-db.fdb")));
        baglanti.open();
        sabittanimlar::insertRows(baglanti, sabit);
    }
    // The form rereads both code lists after the constants were inserted.
    form->btnAcTevkifatList();
    form->btnAcVergiIstisnaKodList();
    const auto metinler = [](const QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    };
    for (const auto& [liste, kutu] : {std::pair<QString, QComboBox*>{"tevkifat", form->cbKA_TevkifatKodu},
                                      std::pair<QString, QComboBox*>{"istisna", form->cbKA_IstisnaKodu}}) {
        SCOPED_TRACE(liste.toStdString());
        QStringList beklenen;
        // The expected items are the favourite codes of each list, written as "code - text".
        for (const sabittanimlar::Entry& e : sabit)
            if (e.list == liste && e.sikKullanilan)
                beklenen << e.kodu + QStringLiteral(" - ") + e.aciklama;
        ASSERT_FALSE(beklenen.isEmpty());
        QStringList gorunen = metinler(kutu);
        // Both lists are sorted, so only the set of items is compared, not their order.
        gorunen.sort();
        beklenen.sort();
        EXPECT_EQ(gorunen, beklenen);
    }
}

// ---- work being typed when the invoice goes ----------------------------------------------------

const QString kKaydetSorusu =
    QStringLiteral("Faturada kaydedilmemiş bilgiler var.\rKaydetmek istiyor musunuz?");

// A line being typed when the form closes: "Evet" stores it, "Hayır" drops it, "İptal" keeps the
// form with the line as typed. The question asks only when something is being typed.
TEST_F(FaturaGirisTest, ClosingWithALineBeingTypedAsksWhetherToSaveIt) {
    const int cari = addCari(QStringLiteral("SORU LTD"));
    struct Durum {
        int cevap;
        bool kapandi;
        int saklananKalem;
    };
    for (const Durum& d :
         {Durum{mrYes, true, 1}, Durum{mrNo, true, 0}, Durum{platform::dialogs::mrCancel, false, 0}}) {
        SCOPED_TRACE(d.cevap);
        // Each case begins with its own saved invoice, so the stored-line count is per invoice.
        const int id = kayitliFatura(cari);
        ASSERT_NE(id, 0);
        form->show();
        Query* q = form->adoStokHareket;
        platform::grid::DatasetModel* m = form->DBGCxStokHareket->model();
        ASSERT_EQ(q->state(), Query::State::Insert);
        ASSERT_TRUE(m->setData(m->index(m->insertRow(), m->columnOfField("STOKADI")), "VİDA", Qt::EditRole));
        dialogs.records.clear();
        cevapla(d.cevap);
        form->btnKapatClick();
        ASSERT_EQ(dialogs.records.size(), 1) << dialogs.messages().join(" | ").toStdString();
        EXPECT_EQ(dialogs.records[0].text, kKaydetSorusu);
        // The question offers three buttons in this order.
        EXPECT_EQ(dialogs.records[0].captions, (QStringList{"Evet", "Hayır", "İptal"}));
        EXPECT_EQ(form->isVisible(), !d.kapandi);
        EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET WHERE FATURAID = :F"),
                      {{"F", id}})
                      .value(0, "N")
                      .toInt(),
                  d.saklananKalem);
        if (!d.kapandi) {
            EXPECT_EQ(q->state(), Query::State::Insert) << "the line stays as typed";
            EXPECT_EQ(q->value("STOKADI").toString(), "VİDA");
            // Nothing being typed any more: the form closes without a question.
            cevapla(mrNo);
            form->btnKapatClick();
        }
    }
    // An untouched new invoice closes without a question.
    yeni();
    form->show();
    dialogs.records.clear();
    form->btnKapatClick();
    EXPECT_TRUE(dialogs.records.isEmpty()) << dialogs.messages().join(" | ").toStdString();
    EXPECT_FALSE(form->isVisible());
}

// "YENİ FATURA" over a header being typed asks the same; "İptal" keeps the invoice as it is.
TEST_F(FaturaGirisTest, NewInvoiceOverAHeaderBeingTypedAsksFirst) {
    const int cari = addCari(QStringLiteral("YENİ SORU LTD"));
    const int id = kayitliFatura(cari);
    form->pgFaturaBaslik->setCurrentWidget(form->tab_ekler1);
    yaz(form->edt_aciklama, QStringLiteral("kargo ile"));
    // "İptal" keeps the same invoice with its description still being edited.
    cevapla(platform::dialogs::mrCancel);
    form->btnYeniFaturaClick();
    EXPECT_EQ(dialogs.messages().value(0), kKaydetSorusu);
    EXPECT_EQ(baslik("FATURAID").toInt(), id) << "the same invoice";
    EXPECT_EQ(form->adoFaturaList->state(), Query::State::Edit);
    dialogs.records.clear();
    // "Evet" stores the description and then opens the new invoice.
    cevapla(mrYes);
    form->btnYeniFaturaClick();
    EXPECT_EQ(row("FATURABASLIK", "FATURAID", id).value(0, "ACIKLAMA").toString(), "kargo ile");
    EXPECT_EQ(form->adoFaturaList->state(), Query::State::Insert) << "a new invoice";
}

// A header the form started that got no line and no number from the user is removed when it
// closes; a line, a typed number or an invoice opened for editing keeps it.
TEST_F(FaturaGirisTest, AnEmptyNewHeaderIsRemovedWhenItsFormClosesOthersStay) {
    const int cari = addCari(QStringLiteral("BOŞ LTD"));
    struct Durum {
        const char* ne;
        bool kullaniciNumarasi;
        bool kalem;
        bool duzelt;
        bool kalir;
    };
    // Only a header whose number was drawn from the counter and that has no lines is flagged
    // deleted on closing. A typed number, a line or an invoice opened for editing keeps it.
    for (const Durum& d :
         {Durum{"drawn number, no line", false, false, false, false},
          Durum{"typed number", true, false, false, true}, Durum{"a line", false, true, false, true},
          Durum{"opened for editing", false, false, true, true}}) {
        SCOPED_TRACE(d.ne);
        int id = 0;
        if (d.kullaniciNumarasi) {
            yeni(0, false, cari);
            yaz(form->edt_unvan, QStringLiteral("ALICI TİCARET A.Ş."));
            yaz(form->edt_vergino, QStringLiteral("1234567890"));
            // A number typed by hand before the save takes the counter's place.
            yaz(form->edt_evrakno, QStringLiteral("EL2026000007"));
            form->btnFaturaKAYDETClick();
            id = baslik("FATURAID").toInt();
        } else {
            id = kayitliFatura(cari);
        }
        ASSERT_NE(id, 0);
        if (d.kalem)
            addKalem(id, QStringLiteral("VİDA"));
        if (d.duzelt) {
            tfFaturaBaslik f;
            f.ft_FaturaID = id;
            form->fnk_FaturaDUZELT(f, faitDuzelt);
        }
        form->show();
        dialogs.records.clear();
        form->btnKapatClick();
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(dialogs.records.isEmpty()) << dialogs.messages().join(" | ").toStdString();
        const RecordSet h = row("FATURABASLIK", "FATURAID", id);
        ASSERT_EQ(h.rowCount(), 1);
        // SILINDI is true only for the header that is removed, and the row itself stays in the
        // table.
        EXPECT_EQ(h.value(0, "SILINDI").toBool(), !d.kalir);
    }
}

// ---- the menu's tab -----------------------------------------------------------------------------

class FaturaMenuTest : public FormsFixture, protected accountstest::MenuForms {
protected:
    void SetUp() override {
        FormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The main window is built on the program folder, with the prefix the menu tests share.
        makeMainWindow(prog.path(), accountstest::kPrefix);
        TfrmCreateAyarDB().btnCreateSabitTanimlarACC();
        makeLookups();
        kontrol.make();
        // This installs the invoice menu's entry points, so the main window's menu choice can open
        // the form.
        invoicesmenu::installMenuEntryPoints();
        dialogs.records.clear();
    }
    void TearDown() override {
        // The docked invoice form is released before the shared menu forms and the fixture.
        shell::freeAppForm(QStringLiteral("frmFaturaGiris"));
        kontrol.reset();
        resetMenuForms();
        FormsFixture::TearDown();
    }

    testenv::ScopedForm<TfonkKontrol> kontrol{fonkKontrol};
};

TEST_F(FaturaMenuTest, InvoiceCreationDocksAnEmptySalesInvoiceOfTodayInOneTab) {
    // The menu choice returns 1 and docks the invoice form in a tab of its own.
    EXPECT_EQ(main->fnkMenuSEC(431), 1);
    ASSERT_NE(frmFaturaGiris, nullptr);
    TTabSheet* sheet = main->fnk_TabFind(frmFaturaGiris);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->objectName(), "pform_frmFaturaGiris");
    // The tab's caption is the invoice type, and the tab becomes the current one.
    EXPECT_EQ(sheet->caption(), "Satış Faturası");
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
    EXPECT_EQ(sheet->form(), frmFaturaGiris);
    EXPECT_EQ(frmFaturaGiris->windowTitle(), "Fatura » Satış Faturası » Ekle");
    Query* h = frmFaturaGiris->adoFaturaList;
    ASSERT_EQ(h->state(), Query::State::Insert);
    EXPECT_EQ(h->value("TARIH").toDateTime(), QDateTime(kSimdi.date(), QTime(0, 0)));
    EXPECT_EQ(h->value("CARIID").toInt(), 0);
    EXPECT_EQ(h->value("ISLEMKODU").toInt(), 0);
    EXPECT_FALSE(h->value("IADEFATURASI").toBool());
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join(" | ").toStdString();

    main->pageCtrlMain->setCurrentWidget(main->tabmain_start);
    TfrmFaturaGiris* first = frmFaturaGiris;
    // A second call reuses the same form and tab. Only the start tab and the invoice tab exist
    // afterwards, and the invoice tab is current again.
    main->fnkMenuSEC(431);
    EXPECT_EQ(frmFaturaGiris, first);
    EXPECT_EQ(main->pageCtrlMain->count(), 2);
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);
}

// The tab's close and the program's close ask about a line being typed; "İptal" keeps both.
TEST_F(FaturaMenuTest, TheTabAndTheProgramAskAboutALineBeingTyped) {
    const int cari = addCari(QStringLiteral("SEKME LTD"));
    ASSERT_EQ(main->fnkMenuSEC(431), 1);
    TfrmFaturaGiris* f = frmFaturaGiris;
    ASSERT_NE(f, nullptr);
    // The fields are empty on the fresh form, so insert gives exactly these texts.
    f->adoFaturaList->setValue(QStringLiteral("CARIID"), cari);
    f->edt_unvan->insert(QStringLiteral("SEKME LTD"));
    f->edt_vergino->insert(QStringLiteral("1234567890"));
    // Enter draws the number before the save, as in the other tests.
    QTest::keyClick(f->edt_evrakno, Qt::Key_Return);
    f->btnFaturaKAYDETClick();
    ASSERT_NE(f->adoFaturaList->value(QStringLiteral("FATURAID")).toInt(), 0);
    platform::grid::DatasetModel* m = f->DBGCxStokHareket->model();
    ASSERT_GE(m->insertRow(), 0);
    // A line typed and not yet stored: the unsaved work the closing questions ask about.
    ASSERT_TRUE(m->setData(m->index(m->insertRow(), m->columnOfField("STOKADI")), "VİDA", Qt::EditRole));
    TTabSheet* sheet = main->fnk_TabFind(f);
    ASSERT_NE(sheet, nullptr);
    const int index = main->pageCtrlMain->indexOf(sheet);

    // The tab: its own question, then the form's; İptal keeps the tab and the line.
    dialogs.records.clear();
    dialogs.answers.clear();
    // Two answers are queued: "yes" to the tab's own question and "İptal" to the form's question
    // that follows.
    dialogs.answers << mrYes << platform::dialogs::mrCancel;
    EXPECT_FALSE(main->pageCtrlMainCanClose(index));
    // The form's question is the second message, after the tab's.
    EXPECT_EQ(dialogs.messages().value(1),
              "Faturada kaydedilmemiş bilgiler var.\rKaydetmek istiyor musunuz?");
    EXPECT_EQ(main->fnk_TabFind(f), sheet);
    EXPECT_EQ(f->adoStokHareket->value(QStringLiteral("STOKADI")).toString(), "VİDA");

    // The program: the same; İptal keeps it open on the invoice's tab.
    main->pageCtrlMain->setCurrentWidget(main->tabmain_start);
    dialogs.records.clear();
    dialogs.answers.clear();
    dialogs.answers << mrYes << platform::dialogs::mrCancel;
    // The program's close asks both questions again. "İptal" refuses the close and brings the
    // invoice tab forward.
    EXPECT_FALSE(main->FormCloseQuery());
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_EQ(main->pageCtrlMain->currentWidget(), sheet);

    // Evet saves the line, and the program may close.
    dialogs.records.clear();
    dialogs.answers.clear();
    // "Yes" to both lets the program close and stores the typed line.
    dialogs.answers << mrYes << mrYes;
    EXPECT_TRUE(main->FormCloseQuery());
    EXPECT_EQ(sql(QStringLiteral("SELECT STOKADI FROM qb_1_1_CARIHAREKET")).value(0, "STOKADI").toString(),
              "VİDA");
}

} // namespace

namespace {

// The line being typed shows its money as it changes, whoever changes it: the grid is told of the
// converted base unit and of each money cell once it holds its new amount, by a typed cell and by a
// rule that edits the line (the discount given as an amount), with no repaint of the whole grid.
TEST_F(KalemGridTest, TheCellsALineChangesAreAnnouncedOnceTheyHoldTheNewValues) {
    form->btnYeniKalemClick();
    Query* q = form->adoStokHareket;
    ASSERT_EQ(q->state(), Query::State::Insert);
    const int r = m->insertRow();
    // A second unit of 12 base units (a box of 12), as its choice leaves the line.
    q->setValue(QStringLiteral("STOKBIRIM2_KATSAYIISLEMKODU"), QStringLiteral("X"));
    q->setValue(QStringLiteral("STOKBIRIM2_KATSAYI"), 12.0);
    // The text a view painting the announced cell then would draw, by column of the new line.
    std::map<int, QString> duyurulan;
    QObject baglam; // the listener ends with the test
    // Only signals for the pending row are kept, column by column over each announced range.
    QObject::connect(m, &QAbstractItemModel::dataChanged, &baglam,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         if (from.row() == r)
                             for (int c = from.column(); c <= to.column(); ++c)
                                 duyurulan[c] = m->index(r, c).data().toString();
                     });
    struct Adim {
        const char* ne;
        std::function<void()> yap;
        std::vector<const char*> degisen;
    };
    const auto hucre = [&](const char* alan, double v) {
        // Name and value are copied into each step's function, and the model is captured by
        // reference because it outlives the steps.
        return [&, alan, v] {
            ASSERT_TRUE(
                m->setData(m->index(r, m->columnOfField(QString::fromLatin1(alan))), v, Qt::EditRole));
        };
    };
    // Each step lists the cells it must change and announce. A quantity updates its base quantity,
    // a price updates the money cells, and an amount discount updates the rate and the amounts.
    const Adim adimlar[] = {
        {"two boxes typed", hucre("MIKTAR2", 2.0), {"MIKTAR2", "MIKTAR"}},
        {"at 120 a box",
         hucre("BFIYAT2", 120.0),
         {"BFIYAT2", "BFIYAT", "HSB_KDVTutar", "HSB_AraToplam_KDVHaric", "HSB_NetTutar"}},
        {"12 off as an amount",
         [&] {
             dialogs.inputs.enqueue(QStringLiteral("12"));
             form->btnIsk1TutarClick();
         },
         {"ISKORAN1", "HSB_KDVTutar", "HSB_KalemIskToplamTutar", "HSB_NetTutar"}},
    };
    for (const Adim& a : adimlar) {
        SCOPED_TRACE(a.ne);
        std::map<const char*, QString> once;
        for (const char* alan : a.degisen)
            once[alan] = m->index(r, m->columnOfField(QString::fromLatin1(alan))).data().toString();
        duyurulan.clear();
        a.yap();
        for (const char* alan : a.degisen) {
            const int c = m->columnOfField(QString::fromLatin1(alan));
            const QString simdi = m->index(r, c).data().toString();
            EXPECT_NE(simdi, once[alan]) << alan << " changes";
            // A column missing from the map was never announced.
            ASSERT_TRUE(duyurulan.count(c) == 1) << alan << " not announced";
            // The text at the moment of the announcement must equal the text now, otherwise the
            // signal came before the value.
            EXPECT_EQ(duyurulan[c], simdi) << alan << " announced before it held its value";
        }
    }
    // 2 boxes of 12 give 24 base units, formatted as the locale writes numbers.
    EXPECT_EQ(m->index(r, m->columnOfField("MIKTAR")).data().toString(), platform::locale::floatToStr(24.0));
    // 2 boxes at 120 with VAT: 200 without it, 12 off that, 188 and its 20 % VAT.
    EXPECT_EQ(m->index(r, m->columnOfField("HSB_NetTutar")).data().toString(), "225,60");
}

} // namespace
