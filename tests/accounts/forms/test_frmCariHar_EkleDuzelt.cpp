// The debit/credit entry as a user drives it (offscreen, scripted dialogs), on the real schema:
// the save checks, numbering, the log entry and the card stamp, the transfer pair and its
// removal, the edition without payment kinds, editing a counter row, and the receipt.

#include "accounts/CariBakiye.h"
#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "accounts/forms/frmCariSEC1.h"
#include "platform/grid/GridView.h"
#include "platform/locale/AmountLimit.h"
#include "platform/report/Report.h"
#include "shell/forms/LookupEditors.h"
#include "shell/forms/frmDovizBirimList.h"
#include "shell/forms/frmYazdirDizayn.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"
#include "tests/support/StatementFaults.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRawFont>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <algorithm>
#include <functional>

namespace {

using accountstest::FormsFixture;
using accountstest::kSimdi;
using accountstest::Params;
using accountstest::Query;
using accountstest::RecordSet;
using platform::db::Connection;

using Form = TfrmCariHar_EkleDuzelt;
using Script = std::function<void(Form&)>;

// Fixture that drives the entry form through scripted modal showings. Every dialog the code shows
// lands in modal(), which runs the current script on the entry form, answers the account picker by
// title and only records any other dialog by name. SetUp leaves two accounts, alici and satici,
// and two currencies in place.
class CariHarEkleDuzelt : public FormsFixture {
protected:
    // Order matters here: the base fixture builds the schema, then the currencies, the forms and
    // the dialog hook are set up, and only then the accounts are added.
    void SetUp() override {
        FormsFixture::SetUp();
        // If the base SetUp already failed, nothing after it would have a database to write to, so
        // the fixture stops here.
        if (HasFatalFailure())
            return;
        // The edition test further down sets this again for each of its cases; every other test
        // runs with this value.
        ProgramInfo.programID = QStringLiteral("Pendra5"); // the edition with payment kinds
        // Both currencies are inserted as active and not deleted, so the currency lookup can list
        // them; the transfer test picks USD from it.
        for (const char* pb : {"TRY", "USD"})
            insert(QStringLiteral("dvz_PARABIRIMLIST"),
                   Params{{QStringLiteral("PARABIRIMID"), QString::fromLatin1(pb)},
                          {QStringLiteral("ADI"), QString::fromLatin1(pb)},
                          {QStringLiteral("AKTIF"), true},
                          {QStringLiteral("VARSAYILAN"), false},
                          {QStringLiteral("SILINDI"), false}});
        // The forms are made in this order, and TearDown resets them in the reverse order.
        m_doviz.make();
        m_yazdir.make();
        m_sec.make();
        m_form.make();
        // From here on, no real dialog loop runs: every modal showing returns at once with 0,
        // after modal() has done its part.
        dialogs.onModal = [this](QDialog* d) { return modal(d); };

        // alici is the account entries are made on; satici is the one the picker chooses as the
        // counter account of a transfer.
        alici = addCari(QStringLiteral("ŞİŞLİ GIDA"), QStringLiteral("C1"));
        satici = addCari(QStringLiteral("KADIKÖY KIRTASİYE"), QStringLiteral("C2"));
    }

    // The entry form is reset first, the reverse of the order used in SetUp.
    void TearDown() override {
        m_form.reset();
        m_sec.reset();
        m_yazdir.reset();
        m_doviz.reset();
        // 0 disarms any statement failure a test left armed, so it cannot carry over into the next
        // test's writes.
        testenv::failNthStatement(0);
        FormsFixture::TearDown();
    }

    // Routes a modal dialog by identity: the entry form runs onForm and bumps formShown, the
    // picker is answered from pickTitle, and any other dialog (such as a report preview) is only
    // logged in modalNames.
    int modal(QDialog* d) {
        if (d == m_form.get()) {
            ++formShown;
            if (onForm)
                onForm(*m_form);
            return 0;
        }
        if (d == m_sec.get()) {
            // The picker: search for the title, stand on the account, choose it.
            m_sec->edtArama->setText(pickTitle);
            // Calls the search timer's handler directly, so the list is filtered now rather than
            // after a timer fires in a loop that never runs.
            m_sec->tmrAramaTimer();
            // If no row has that UNVAN, nothing is applied and the field waiting for the choice
            // stays empty; the same-account refusal test depends on this.
            if (m_sec->adoCariSEC->locate(QStringLiteral("UNVAN"), pickTitle))
                m_sec->btnSecimUygulaClick();
            return 0;
        }
        // Tests read this list to know whether a receipt preview was shown, without any window
        // opening.
        modalNames << d->objectName();
        return 0;
    }

    // Adds a movement: stores the script, then fnk_CHHAR_EKLE shows the form modally, which calls
    // modal(), which runs the script; whatever the form wrote into out comes back. cariId 0 means
    // no account is given in advance.
    tfCariHarInfo ekle(int cariId, const Script& script) {
        onForm = script;
        tfCariHarInfo out;
        // 77 is a marker: several tests check that it is still 77 after both refused and accepted
        // saves, so the form is known not to write the payment code into out.
        out.ch_OdemeKodu = 77;
        m_form->fnk_CHHAR_EKLE(cariId, out);
        return out;
    }

    // Edits an existing movement the same way as ekle, through fnk_CHHAR_DUZELT; the out record is
    // thrown away.
    void duzelt(int hareketId, const Script& script) {
        onForm = script;
        tfCariHarInfo out;
        m_form->fnk_CHHAR_DUZELT(hareketId, out);
    }

    // By the labels checked in the relabelling test, index 0 is no payment, 1 cash, 2 bank, 3 card
    // (POS) and 4 a transfer.
    static void odemeSec(Form& f, int index) { f.rbOdeme[index]->setChecked(true); }
    // Sets only the text; the form reads and checks it when the save is pressed.
    static void tutar(Form& f, const QString& text) { f.edtTUTAR->setText(text); }

    // Has no SILINDI filter, so rows flagged deleted are counted too; ordering by id puts a
    // transfer's main row before its counter row.
    RecordSet hareketler() const {
        return sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET ORDER BY CARIHAREKETID"));
    }
    // Reads one column of the movement with that id through the fixture's row helper.
    QVariant stored(int id, const char* column) const {
        return row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id).value(0, column);
    }
    // With no counter row yet, 0 is returned, which is the state before any document number has
    // been drawn.
    int counterNumber() const {
        const RecordSet r =
            sql(QStringLiteral("SELECT SAYI FROM qb_1_1_KODLAR WHERE KODADI='CariHareketEvrakNo'"));
        return r.rows.isEmpty() ? 0 : r.value(0, QStringLiteral("SAYI")).toInt();
    }

    // A transfer typed on the entry page and sent on to the transfer page.
    Script virman(const QString& amount, const QString& karsiUnvan, const Script& onTransferPage = {}) {
        // Captures by value, so the returned script still holds the amount, title and callback
        // when the form runs it later. The first save on the entry page with kind 4 opens the
        // transfer page rather than writing.
        return [=, this](Form& f) {
            odemeSec(f, 4);
            tutar(f, amount);
            f.btnKaydetClick();
            // An ASSERT inside this lambda returns from the script only, so the modal showing ends
            // as if the user had stopped there.
            ASSERT_EQ(f.pgcMain->currentWidget(), f.tabVirman);
            // Set before the picker opens, because modal() reads it when the picker is shown.
            pickTitle = karsiUnvan;
            f.btnVirmanCariSecClick();
            if (onTransferPage)
                onTransferPage(f);
            else
                f.btnVirmanKaydetClick();
        };
    }

    // Each wrapper holds one of the global form pointers; SetUp calls make() and TearDown calls
    // reset() on all four.
    testenv::ScopedForm<TfrmDovizBirimList> m_doviz{frmDovizBirimList};
    testenv::ScopedForm<TFrmYazdirDizayn> m_yazdir{FrmYazdirDizayn};
    testenv::ScopedForm<TfrmCariSEC1> m_sec{frmCariSEC1};
    testenv::ScopedForm<Form> m_form{frmCariHar_EkleDuzelt};
    // The script the next showing of the entry form runs; each ekle and duzelt call replaces it.
    Script onForm;
    // The title the picker searches for and must find before it applies the choice.
    QString pickTitle;
    // Counts showings of the entry form only; tests set it to 0 before checking whether the form
    // opened.
    int formShown = 0;
    // Object names of every dialog that is neither the entry form nor the picker.
    QStringList modalNames;
    // Card ids set in SetUp; 0 until then.
    int alici = 0;
    int satici = 0;
};

// The entry's and the transfer page's text editors stop at their columns' widths.
// The hints begin with an emoji: some installed font must draw it, or the user sees a box.
TEST_F(CariHarEkleDuzelt, TheHintsFirstSignHasAFontThatDrawsIt) {
    // Every installed family is a candidate; one that draws the sign is enough.
    const QStringList families = QFontDatabase::families();
    // The three hint labels of the entry page and the transfer page.
    for (const QLabel* hint : {m_form->lblNotTadiye, m_form->lblNotBorc, m_form->lblNotAlacak}) {
        SCOPED_TRACE(hint->objectName().toStdString());
        // toUcs4 keeps a sign above the 16-bit range as one code point rather than two halves;
        // value(0) gives 0 on an empty label, so the next assertion fails instead of reading past
        // the end.
        const char32_t sign = hint->text().toUcs4().value(0);
        ASSERT_EQ(sign, U'\U0001F4A1');
        // QRawFont::fromFont resolves the family to an actual font, so supportsCharacter asks that
        // font's own character map.
        EXPECT_TRUE(std::ranges::any_of(families, [sign](const QString& family) {
            return QRawFont::fromFont(QFont(family)).supportsCharacter(sign);
        })) << "no installed font has the sign";
    }
}

TEST_F(CariHarEkleDuzelt, TextEditorsStopAtTheirColumnsWidth) {
    // For each pair, the column's width is read from the real schema; a width of 0 would mean a
    // wrong column name, so that case stops the check before comparing.
    const auto check = [](const QList<std::pair<QLineEdit*, const char*>>& editors) {
        for (const auto& [editor, column] : editors) {
            const int width = schemaWidth(QStringLiteral("CARIHAREKET"), QString::fromLatin1(column));
            ASSERT_GT(width, 0) << column;
            EXPECT_EQ(editor->maxLength(), width) << editor->objectName().toStdString();
        }
    };
    // The entry page's editors are checked inside the open form, before anything is typed.
    ekle(alici, [&](Form& f) {
        check({{f.edtEVRAKNO, "EVRAKNO"},
               {f.edtACIKLAMA, "ACIKLAMA"},
               {f.edtOZELKOD1, "OZELKOD1"},
               {f.edtOZELKOD2, "OZELKOD2"},
               {f.edtOZELKOD3, "OZELKOD3"}});
        // The callback takes the place of the transfer save, so the form is left on the transfer
        // page and no row is written.
        virman(QStringLiteral("5"), QStringLiteral("KADIKÖY KIRTASİYE"), [&](Form& g) {
            check({{g.edtV_EVRAKNO, "EVRAKNO"}, {g.edtV_ACIKLAMA, "ACIKLAMA"}});
        })(f);
    });
    // The picker's showing is not counted, so one means the entry form opened exactly once.
    EXPECT_EQ(formShown, 1);
}

TEST_F(CariHarEkleDuzelt, SaveChecksStopInTheirOrderWithTheirTextsAndWriteNothing) {
    // One account of each of the three kinds exists, so choosing cash, bank or card keeps that
    // kind selected instead of falling back to no payment.
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    addKasaBanka(QStringLiteral("HALK BANKASI"), 2);
    addKasaBanka(QStringLiteral("POS 1"), 3);
    Q_UNUSED(kasa)
    struct Case {
        const char* name;
        bool withAccount;
        int odemeIndex;
        bool odemeTarihi;
        const char* amount;
        QString message;
    };
    // Each case also carries every later fault, such as the zero amount, so the message shows
    // which check runs first.
    const Case cases[] = {
        // Every later fault is present too: the first check wins.
        {"no account", false, 1, false, "0",
         QStringLiteral("HATA: Cari Hesap Seçilmemiş. Lütfen Bir Cari Seçin.")},
        {"cash without date", true, 1, false, "0", QStringLiteral("HATA: Odeme Tarihi Girilmemiş.")},
        {"bank without date", true, 2, false, "0", QStringLiteral("HATA: Odeme Tarihi Girilmemiş.")},
        {"cash without box", true, 1, true, "0", QStringLiteral("HATA: KASA seçilmemiş.")},
        {"bank without account", true, 2, true, "0", QStringLiteral("HATA: BANKA seçilmemiş.")},
        {"card without account", true, 3, true, "0", QStringLiteral("HATA: POS seçilmemiş.")},
        {"zero amount", true, 0, false, "0", QStringLiteral("Tutar Sıfır Girdiniz.")},
        {"empty amount", true, 0, false, "", QStringLiteral("Tutar Sıfır Girdiniz.")},
        {"amount no number", true, 0, false, "12 TL",
         QStringLiteral("Tutar geçersiz: \"12 TL\". Tutarı 1.234,56 biçiminde yazın.")},
    };
    // Messages are cleared per case, so each case's comparison sees only its own refusal.
    for (const Case& c : cases) {
        dialogs.records.clear();
        // withAccount false passes id 0, so the form opens with no account chosen.
        const tfCariHarInfo out = ekle(c.withAccount ? alici : 0, [&](Form& f) {
            odemeSec(f, c.odemeIndex);
            if (c.odemeTarihi)
                f.edtODEMETARIHI->setDate(kSimdi.date());
            tutar(f, QString::fromLatin1(c.amount));
            f.btnKaydetClick();
            // A refused save keeps the entry page and leaves the movement query in insert state,
            // so nothing was posted.
            EXPECT_EQ(f.pgcMain->currentWidget(), f.tabGiris) << c.name;
            EXPECT_EQ(f.ADOHareketCH->state(), Query::State::Insert) << c.name;
        });
        // Exactly one message each time: after the first failing check no later one reports.
        EXPECT_EQ(dialogs.messages(), QStringList{c.message}) << c.name;
        EXPECT_EQ(out.ch_CariHareketID, 0) << c.name;
        EXPECT_EQ(out.ch_OdemeKodu, 77) << c.name << ": the payment code is not the out record's";
    }
    // Across all nine refusals no row was written and the counter was never touched.
    EXPECT_TRUE(hareketler().rows.isEmpty());
    EXPECT_EQ(counterNumber(), 0) << "no document number drawn by a refused save";
}

TEST_F(CariHarEkleDuzelt, AmountsFromTenToTheThirteenOnAreRefusedAndTheLastKurusBelowIsKept) {
    // The refusal text is built from the library's own limit, so this test follows the limit
    // rather than a fixed sentence.
    const QString sinir = platform::locale::amountLimitMessage(platform::locale::kAmountLimit);
    ASSERT_FALSE(sinir.isEmpty());
    struct Case {
        const char* amount;
        double stored; // 0: refused
    };
    // The limit is 10 to the 13th: "10.000.000.000.000" is exactly it and refused, while
    // "9.999.999.999.999,99" is one kuruş below it and stored as 9999999999999.99. The exponent
    // forms are refused whatever their sign.
    const Case cases[] = {
        {"1E308", 0},
        {"1e21", 0},
        {"-1E21", 0},
        {"10.000.000.000.000", 0},
        {"10000000000000,00", 0}, // read by the process's own reader
        {"9.999.999.999.999,99", 9999999999999.99},
        {"-9.999.999.999.999,99", -9999999999999.99},
    };
    // Messages are cleared per case, so each case sees only its own dialog.
    for (const Case& c : cases) {
        dialogs.records.clear();
        const tfCariHarInfo out = ekle(alici, [&](Form& f) {
            tutar(f, QString::fromLatin1(c.amount));
            f.btnKaydetClick();
        });
        // A stored value of 0 marks a refusal, which works because no accepted case has a zero
        // amount.
        if (c.stored == 0) {
            EXPECT_EQ(dialogs.messages(), QStringList{sinir}) << c.amount;
            EXPECT_EQ(out.ch_CariHareketID, 0) << c.amount;
        } else {
            EXPECT_EQ(dialogs.messages(), QStringList{}) << c.amount;
            ASSERT_NE(out.ch_CariHareketID, 0) << c.amount;
            // Compared exactly, so the last kuruş must survive the read and the write.
            EXPECT_EQ(stored(out.ch_CariHareketID, "TUTAR").toDouble(), c.stored) << c.amount;
        }
    }
    // Five refusals wrote nothing; only the two amounts below the limit are rows.
    EXPECT_EQ(hareketler().rows.size(), 2) << "only the two amounts below the limit";
}

TEST_F(CariHarEkleDuzelt, DatesBefore1752AreSavedAsTypedWithinJetsRange) {
    const tfCariHarInfo out = ekle(alici, [](Form& f) {
        // Every date editor on the form is held to the same range.
        for (QDateEdit* e : f.findChildren<QDateEdit*>()) {
            SCOPED_TRACE(e->objectName().toStdString());
            EXPECT_EQ(e->maximumDate(), QDate(9999, 12, 31));
            // 01.01.0100, or the day before it where the editor may stay empty
            EXPECT_GE(e->minimumDate(), QDate(99, 12, 31));
            EXPECT_LE(e->minimumDate(), QDate(100, 1, 1));
        }
        // A year below 100 is clamped by the editor, not refused by the save.
        f.edtTARIH->setDate(QDate(50, 6, 1));
        EXPECT_EQ(f.edtTARIH->date(), QDate(100, 1, 1)) << "Jet's first day is as low as it goes";
        // 1500 lies before 1752, and the test checks it is stored as typed rather than moved.
        f.edtTARIH->setDate(QDate(1500, 3, 1));
        f.edtVADETARIHI->setDate(QDate(100, 1, 1));
        tutar(f, QStringLiteral("10"));
        f.btnKaydetClick();
        EXPECT_EQ(f.pgcMain->currentWidget(), f.tabSonuc);
    });
    ASSERT_NE(out.ch_CariHareketID, 0);
    // Only the date part is compared, since the column holds a date-time.
    EXPECT_EQ(stored(out.ch_CariHareketID, "TARIH").toDateTime().date(), QDate(1500, 3, 1));
    EXPECT_EQ(stored(out.ch_CariHareketID, "VADETARIHI").toDateTime().date(), QDate(100, 1, 1));
}

TEST_F(CariHarEkleDuzelt, APlainDebitIsNumberedLoggedStampedAndReturned) {
    // No payment kind and no direction are chosen, so the entry stays a plain debit.
    const tfCariHarInfo out = ekle(alici, [](Form& f) {
        f.edtACIKLAMA->setText(QStringLiteral("Açılış"));
        // Dots group thousands and the comma is the decimal mark, so this is 1250.75.
        tutar(f, QStringLiteral("1.250,75"));
        f.btnKaydetClick();
        EXPECT_EQ(f.pgcMain->currentWidget(), f.tabSonuc);
        EXPECT_EQ(f.lblSonuc->text(), QStringLiteral("İşlem Başarıyla Kaydedildi"));
    });
    const RecordSet rows = hareketler();
    ASSERT_EQ(rows.rows.size(), 1);
    const int id = rows.value(0, QStringLiteral("CARIHAREKETID")).toInt();
    EXPECT_EQ(out.ch_CariHareketID, id);
    EXPECT_EQ(out.ch_CariID, alici);
    // A debit gives 0; the balance test further down shows a credit gives 1.
    EXPECT_EQ(out.ch_IslemKodu, 0);
    EXPECT_EQ(out.ch_Tarih.date(), kSimdi.date());
    // Still the marker set by ekle: the save does not write the payment code into out.
    EXPECT_EQ(out.ch_OdemeKodu, 77);

    EXPECT_DOUBLE_EQ(rows.value(0, QStringLiteral("BORC")).toDouble(), 1250.75);
    EXPECT_DOUBLE_EQ(rows.value(0, QStringLiteral("ALACAK")).toDouble(), 0.0);
    // The first number drawn from an empty counter, padded to six digits.
    EXPECT_EQ(rows.value(0, QStringLiteral("EVRAKNO")).toString(), QStringLiteral("000001"));
    EXPECT_FALSE(rows.value(0, QStringLiteral("REF_NO")).toString().isEmpty());
    EXPECT_EQ(rows.value(0, QStringLiteral("UNVAN")).toString(), QStringLiteral("ŞİŞLİ GIDA"));
    // No currency was chosen, and the row is stored in TRY.
    EXPECT_EQ(rows.value(0, QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("TRY"));
    EXPECT_EQ(rows.value(0, QStringLiteral("ODEMEKODU")).toInt(), 0);
    EXPECT_EQ(rows.value(0, QStringLiteral("HAREKETTURKODU")).toInt(), 0);

    // The card's stamp equals kSimdi, the fixture's fixed time; the other card keeps NULL.
    const QVariant stamp = row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), alici)
                               .value(0, QStringLiteral("LASTUPDATE_HAREKET"));
    EXPECT_EQ(stamp.toDateTime(), kSimdi);
    EXPECT_TRUE(row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), satici)
                    .value(0, QStringLiteral("LASTUPDATE_HAREKET"))
                    .isNull());

    // One log row at level 3 for the CARI module, with the new id as both text and RECID.
    const RecordSet log = logRows();
    ASSERT_EQ(log.rows.size(), 1);
    EXPECT_EQ(log.value(0, QStringLiteral("ACIKLAMA")).toString(),
              QString::number(id) + QStringLiteral(" Nolu Cari Hareket Kaydedildi "));
    EXPECT_EQ(log.value(0, QStringLiteral("SEVIYEID")).toInt(), 3);
    EXPECT_EQ(log.value(0, QStringLiteral("MODULKODU")).toString(), QStringLiteral("CARI"));
    EXPECT_EQ(log.value(0, QStringLiteral("TABLOADI")).toString(), QStringLiteral("CARIHAREKET"));
    EXPECT_EQ(log.value(0, QStringLiteral("RECID")).toInt(), id);
}

TEST_F(CariHarEkleDuzelt, ClosingWithoutSavingWritesNothingAndReturnsNoId) {
    // An amount is typed but never saved; the close button is the only action.
    const tfCariHarInfo out = ekle(alici, [](Form& f) {
        tutar(f, QStringLiteral("10"));
        f.btnKapatClick();
    });
    EXPECT_EQ(out.ch_CariHareketID, 0);
    // The account id given to ekle comes back even when nothing is saved.
    EXPECT_EQ(out.ch_CariID, alici);
    EXPECT_TRUE(hareketler().rows.isEmpty());
    EXPECT_TRUE(logRows().rows.isEmpty());
}

TEST_F(CariHarEkleDuzelt, DocumentNumbersWithAndWithoutACounterRow) {
    // A typed number stays and draws nothing; an empty one draws the next; a transfer numbers only
    // its main row, its counter row only through its own ellipsis.
    ekle(alici, [](Form& f) {
        // A typed number is kept and draws nothing from the counter.
        f.edtEVRAKNO->setText(QStringLiteral("EL-7"));
        tutar(f, QStringLiteral("5"));
        f.btnKaydetClick();
    });
    // A credit with an empty number draws 000001.
    ekle(alici, [](Form& f) {
        f.rbAlacak->setChecked(true);
        tutar(f, QStringLiteral("5"));
        f.btnKaydetClick();
    });
    ekle(alici, virman(QStringLiteral("5"), QStringLiteral("KADIKÖY KIRTASİYE")));
    // This transfer's counter number is drawn by the ellipsis first, as 000003; its main row then
    // draws 000004 when the transfer is saved.
    ekle(alici, virman(QStringLiteral("5"), QStringLiteral("KADIKÖY KIRTASİYE"), [](Form& f) {
             f.btnVirmanEvrakNoClick();
             EXPECT_EQ(f.edtV_EVRAKNO->text(), QStringLiteral("000003"));
             f.btnVirmanEvrakNoClick(); // a number already there stays
             EXPECT_EQ(f.edtV_EVRAKNO->text(), QStringLiteral("000003"));
             f.btnVirmanKaydetClick();
         }));
    const RecordSet rows = hareketler();
    QStringList numbers;
    for (int r = 0; r < rows.rows.size(); ++r)
        numbers << rows.value(r, QStringLiteral("EVRAKNO")).toString();
    // Rows in id order: the typed number, 000001, the first transfer's main row 000002 with its
    // counter row left empty, then the second transfer's main row 000004 and its counter row
    // 000003.
    EXPECT_EQ(numbers,
              (QStringList{QStringLiteral("EL-7"), QStringLiteral("000001"), QStringLiteral("000002"),
                           QString(), QStringLiteral("000004"), QStringLiteral("000003")}));
    // Four numbers were drawn in all; the typed EL-7 drew none.
    EXPECT_EQ(counterNumber(), 4);
}

TEST_F(CariHarEkleDuzelt, TheEvrakNoEllipsisNumbersOnlyAnEmptyNumber) {
    ekle(alici, [](Form& f) {
        // The first press fills an empty field from the counter.
        f.btnEvrakNoClick();
        EXPECT_EQ(f.edtEVRAKNO->text(), QStringLiteral("000001"));
        f.btnEvrakNoClick();
        EXPECT_EQ(f.edtEVRAKNO->text(), QStringLiteral("000001"));
        // A save with a number already in the field keeps it and draws no other.
        tutar(f, QStringLiteral("3"));
        f.btnKaydetClick();
    });
    EXPECT_EQ(hareketler().value(0, QStringLiteral("EVRAKNO")).toString(), QStringLiteral("000001"));
    // One press drew a number; the second press and the save drew nothing.
    EXPECT_EQ(counterNumber(), 1);
}

TEST_F(CariHarEkleDuzelt, PaymentKindRelabelsDirectionDueDateAndCashBankPanel) {
    // One account of each kind, so each kind's list holds exactly one entry.
    addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    addKasaBanka(QStringLiteral("HALK BANKASI"), 2);
    addKasaBanka(QStringLiteral("POS 1"), 3);
    struct Case {
        int index;
        QString borc, alacak;
        bool dueDate, panel;
    };
    // The no-payment case comes last, so the test also shows the labels returning from another
    // kind.
    const Case cases[] = {
        {1, QStringLiteral("NAKİT TEDİYE "), QStringLiteral("NAKİT TAHSİLAT"), false, true},
        {2, QStringLiteral("BANKA TEDİYE"), QStringLiteral("BANKADAN TAHSİLAT"), false, true},
        {3, QStringLiteral("POS İADE"), QStringLiteral("POS TAHSİLAT"), false, true},
        {4, QStringLiteral("BORÇ VİRMANI"), QStringLiteral("ALACAK VİRMANI"), true, false},
        {0, QStringLiteral("BORC GİRİŞİ"), QStringLiteral("ALACAK GİRİŞİ"), true, false},
    };
    ekle(alici, [&](Form& f) {
        // The label before any kind is chosen.
        EXPECT_EQ(f.rbBorc->text(), QStringLiteral("BORC GİRİŞİ"));
        for (const Case& c : cases) {
            odemeSec(f, c.index);
            EXPECT_EQ(f.rbBorc->text(), c.borc) << c.index;
            EXPECT_EQ(f.rbAlacak->text(), c.alacak) << c.index;
            // The due date is open only with no payment and with a transfer.
            EXPECT_EQ(f.edtVADETARIHI->isEnabled(), c.dueDate) << c.index;
            // isVisibleTo is used because the form is never actually shown, so isVisible would be
            // false in every case.
            EXPECT_EQ(f.pnlKasaBanka->isVisibleTo(&f), c.panel) << c.index;
            if (c.panel) {
                // The list holds only accounts of the chosen kind.
                ASSERT_EQ(f.lupKASABANKAID->count(), 1) << c.index;
                // The list's current row is of the chosen kind.
                EXPECT_EQ(f.FDKasaBankaList->value(QStringLiteral("KASABANKATURU")).toInt(), c.index);
            }
        }
    });
}

TEST_F(CariHarEkleDuzelt, AKindWithoutAccountsPutsThePaymentBackToNone) {
    // Only a cash box exists, so choosing bank finds no account.
    addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    ekle(alici, [](Form& f) {
        odemeSec(f, 2); // no bank account exists
        // The kind falls back to none, with its panel hidden and its labels restored.
        EXPECT_TRUE(f.rbOdeme[0]->isChecked());
        EXPECT_FALSE(f.pnlKasaBanka->isVisibleTo(&f));
        EXPECT_EQ(f.rbBorc->text(), QStringLiteral("BORC GİRİŞİ"));
    });
}

TEST_F(CariHarEkleDuzelt, APaymentTakesTheAccountOfTheLookupNotOfTheListCursor) {
    const int kasa1 = addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    const int kasa2 = addKasaBanka(QStringLiteral("ŞUBE KASA"), 1);
    // A row on no account (id 0), so the query on alici's rows below does not see it.
    addHareket(
        {.cariId = 0, .borc = 40, .paraBirimi = QStringLiteral("USD"), .odemeKodu = 1, .kasaBankaId = kasa2});
    ekle(alici, [&](Form& f) {
        odemeSec(f, 1);
        f.edtODEMETARIHI->setDate(kSimdi.date());
        f.edtVADETARIHI->setDate(kSimdi.date().addDays(30));
        // The lookup shows the second box.
        f.lupKASABANKAID->setKeyValue(kasa2);
        // The list's cursor is moved to the first box, so the two now disagree.
        f.FDKasaBankaList->first(); // the list cursor on the other box
        ASSERT_EQ(f.FDKasaBankaList->value(QStringLiteral("KASABANKAID")).toInt(), kasa1);
        f.rbAlacak->setChecked(true);
        tutar(f, QStringLiteral("300"));
        f.btnKaydetClick();
        EXPECT_EQ(f.pgcMain->currentWidget(), f.tabSonuc);
    });
    // Only alici's rows, leaving out the row inserted above.
    const RecordSet rows =
        sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE CARIID=") + QString::number(alici));
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.value(0, QStringLiteral("KASABANKAID")).toInt(), kasa2);
    EXPECT_EQ(rows.value(0, QStringLiteral("KASABANKAADI")).toString(), QStringLiteral("ŞUBE KASA"));
    EXPECT_EQ(rows.value(0, QStringLiteral("ODEMEKODU")).toInt(), 1);
    EXPECT_DOUBLE_EQ(rows.value(0, QStringLiteral("ALACAK")).toDouble(), 300.0);
    // A due date was typed above, and a payment still stores none.
    EXPECT_TRUE(rows.value(0, QStringLiteral("VADETARIHI")).isNull()) << "a payment has no due date";
    EXPECT_EQ(rows.value(0, QStringLiteral("ODEMETARIHI")).toDateTime().date(), kSimdi.date());
}

TEST_F(CariHarEkleDuzelt, ATransferWritesItsCounterRowInTheMainRowsCurrency) {
    const tfCariHarInfo out = ekle(alici, [this](Form& f) {
        // The main row's currency is set before the transfer page is reached.
        f.lupPARABIRIMID->setKeyValue(QStringLiteral("USD"));
        // The warning days typed here show up on the counter row.
        f.edtGUNONCEUYAR->setValue(4);
        virman(QStringLiteral("250"), QStringLiteral("KADIKÖY KIRTASİYE"), [](Form& g) {
            EXPECT_EQ(g.edtV_UNVAN->text(), QStringLiteral("KADIKÖY KIRTASİYE"));
            // The counter row takes the opposite direction of the main row's debit.
            EXPECT_EQ(g.edtV_ISLEMKODU->text(), QStringLiteral("ALACAK"));
            // The amount on the transfer page cannot be changed; it comes from the main row.
            EXPECT_FALSE(g.edtV_TUTAR->isEnabled());
            g.btnVirmanKaydetClick();
            EXPECT_EQ(g.pgcMain->currentWidget(), g.tabSonuc);
        })(f);
    });
    const RecordSet rows = hareketler();
    ASSERT_EQ(rows.rows.size(), 2);
    const int ana = rows.value(0, QStringLiteral("CARIHAREKETID")).toInt();
    EXPECT_EQ(out.ch_CariHareketID, ana);
    // A transfer's main row is stored with payment code 10.
    EXPECT_EQ(rows.value(0, QStringLiteral("ODEMEKODU")).toInt(), 10);
    EXPECT_EQ(rows.value(0, QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(rows.value(0, QStringLiteral("BORC")).toDouble(), 250.0);

    // The second row is the counter row, linked back to the main row through CIROANAHAREKETID.
    EXPECT_EQ(rows.value(1, QStringLiteral("CARIID")).toInt(), satici);
    EXPECT_EQ(rows.value(1, QStringLiteral("UNVAN")).toString(), QStringLiteral("KADIKÖY KIRTASİYE"));
    EXPECT_EQ(rows.value(1, QStringLiteral("CIROANAHAREKETID")).toInt(), ana);
    EXPECT_EQ(rows.value(1, QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("USD"))
        << "the counter row is the same money as its main row";
    EXPECT_EQ(rows.value(1, QStringLiteral("ISLEMKODU")).toInt(), 1);
    EXPECT_DOUBLE_EQ(rows.value(1, QStringLiteral("ALACAK")).toDouble(), 250.0);
    EXPECT_DOUBLE_EQ(rows.value(1, QStringLiteral("BORC")).toDouble(), 0.0);
    EXPECT_EQ(rows.value(1, QStringLiteral("ODEMEKODU")).toInt(), 0);
    EXPECT_EQ(rows.value(1, QStringLiteral("GUNONCEUYAR")).toInt(), 4);
    // The counter row's text is a fixed phrase followed by the main account's title.
    EXPECT_EQ(rows.value(1, QStringLiteral("ACIKLAMA")).toString(),
              QStringLiteral("VİRMAN YAPILDI ŞİŞLİ GIDA"));
    // The counter row gets no reference number.
    EXPECT_TRUE(rows.value(1, QStringLiteral("REF_NO")).toString().isEmpty());
    // Only the main row is stamped and logged.
    EXPECT_TRUE(row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), satici)
                    .value(0, QStringLiteral("LASTUPDATE_HAREKET"))
                    .isNull());
    // One log row, for the main row only.
    EXPECT_EQ(logRows().rows.size(), 1);
}

TEST_F(CariHarEkleDuzelt, TheTransferPageRefusesAMissingOrTheSameAccount) {
    // Each step that is refused leaves the form on the transfer page, so the next step can follow
    // on the same page.
    ekle(alici, [this](Form& f) {
        odemeSec(f, 4);
        tutar(f, QStringLiteral("20"));
        f.btnKaydetClick();
        // Saved before any account was picked: the first refusal.
        f.btnVirmanKaydetClick();
        // Picking the main account itself: the second refusal, and the field stays empty.
        pickTitle = QStringLiteral("ŞİŞLİ GIDA");
        f.btnVirmanCariSecClick();
        EXPECT_TRUE(f.edtV_UNVAN->text().isEmpty());
        // Still no counter account, so the first refusal comes again.
        f.btnVirmanKaydetClick();
        EXPECT_EQ(f.pgcMain->currentWidget(), f.tabVirman);
    });
    EXPECT_EQ(dialogs.messages(),
              (QStringList{QStringLiteral("VİRMAN YAPILACAK CARİ KART YOK"),
                           QStringLiteral("VİRMAN YAPILACAK CARİ ile ASIL CARİ FARKLI OLMALI"),
                           QStringLiteral("VİRMAN YAPILACAK CARİ KART YOK")}));
    // None of the three refusals wrote a row.
    EXPECT_TRUE(hareketler().rows.isEmpty());
}

TEST_F(CariHarEkleDuzelt, ClosingOnTheTransferPageLeavesNeitherRow) {
    // Closing on the transfer page writes not even the main row, so the main row is held back
    // until the transfer is saved.
    const tfCariHarInfo out = ekle(alici, virman(QStringLiteral("20"), QStringLiteral("KADIKÖY KIRTASİYE"),
                                                 [](Form& f) { f.btnKapatClick(); }));
    EXPECT_EQ(out.ch_CariHareketID, 0);
    EXPECT_TRUE(hareketler().rows.isEmpty());
    // No number was drawn either.
    EXPECT_EQ(counterNumber(), 0);
}

TEST_F(CariHarEkleDuzelt, AFailureAnywhereInTheTransferSaveLeavesNeitherRow) {
    // Walks the save statement by statement. A failure leaves the table, the counter and the card
    // as they were and the form on the transfer page, where a second try saves both rows.
    // The statements of one save, to know which one writes the counter row.
    QStringList statements;
    // Records every statement text the connection is about to run.
    const auto recorder =
        QObject::connect(&conn(), &Connection::willExecute, [&](const QString& text) { statements << text; });
    // A clean run first, only to learn which statements one transfer save runs.
    ekle(alici, virman(QStringLiteral("75"), QStringLiteral("KADIKÖY KIRTASİYE"), [&](Form& f) {
             // Cleared here, so only the transfer page's save is recorded.
             statements.clear();
             f.btnVirmanKaydetClick();
         }));
    QObject::disconnect(recorder);
    int counterInsert = 0;
    // Finds the 1-based position of the second INSERT into CARIHAREKET, the counter row's. For
    // example, with a SELECT, an UPDATE of the counter, then the two inserts, counterInsert would
    // be 4.
    for (int i = 0, inserts = 0; i < statements.size() && counterInsert == 0; ++i)
        if (statements[i].startsWith(QStringLiteral("INSERT"), Qt::CaseInsensitive) &&
            statements[i].contains(QStringLiteral("CARIHAREKET"), Qt::CaseInsensitive) && ++inserts == 2)
            counterInsert = i + 1;
    // On failure, all recorded statements are printed.
    ASSERT_GT(counterInsert, 0) << statements.join(QLatin1Char('\n')).toStdString();
    // Undoes the clean run's three writes, so every try below starts from an empty table, counter
    // and stamp.
    exec(QStringLiteral("DELETE FROM qb_1_1_CARIHAREKET"));
    exec(QStringLiteral("DELETE FROM qb_1_1_KODLAR"));
    exec(QStringLiteral("UPDATE qb_1_1_CHKART SET LASTUPDATE_HAREKET=NULL"));

    bool saved = false;
    QList<int> failed;
    // n grows until a try goes through untouched, which happens once n lies past the save's last
    // statement; 80 only bounds the loop.
    for (int n = 1; !saved && n < 80; ++n) {
        SCOPED_TRACE(n);
        ekle(alici, virman(QStringLiteral("75"), QStringLiteral("KADIKÖY KIRTASİYE"), [&](Form& f) {
                 // Armed just for this click and disarmed right after, so the second try and the
                 // queries below run without a fault.
                 testenv::failNthStatement(n);
                 f.btnVirmanKaydetClick();
                 testenv::failNthStatement(0);
                 // Reaching the result page means statement n was not part of this save, so the
                 // walk ends.
                 if (f.pgcMain->currentWidget() == f.tabSonuc) {
                     saved = true;
                     return;
                 }
                 // A failed try must leave the form on the transfer page, with no row, no counter
                 // and no stamp.
                 failed << n;
                 EXPECT_EQ(f.pgcMain->currentWidget(), f.tabVirman);
                 EXPECT_TRUE(hareketler().rows.isEmpty());
                 EXPECT_EQ(counterNumber(), 0);
                 EXPECT_TRUE(row(QStringLiteral("CHKART"), QStringLiteral("CARIID"), alici)
                                 .value(0, QStringLiteral("LASTUPDATE_HAREKET"))
                                 .isNull());
                 // A second try on the same page saves both rows.
                 f.btnVirmanKaydetClick();
                 ASSERT_EQ(f.pgcMain->currentWidget(), f.tabSonuc);
             }));
        const RecordSet rows = hareketler();
        ASSERT_EQ(rows.rows.size(), 2);
        // After each try the main row holds 000001, so the failed attempt left no drawn number
        // behind.
        EXPECT_EQ(rows.value(0, QStringLiteral("EVRAKNO")).toString(), QStringLiteral("000001"));
        EXPECT_EQ(rows.value(1, QStringLiteral("CARIID")).toInt(), satici);
        EXPECT_EQ(rows.value(1, QStringLiteral("CIROANAHAREKETID")),
                  rows.value(0, QStringLiteral("CARIHAREKETID")));
        // Clears the three writes again before the next n.
        exec(QStringLiteral("DELETE FROM qb_1_1_CARIHAREKET"));
        exec(QStringLiteral("DELETE FROM qb_1_1_KODLAR"));
        exec(QStringLiteral("UPDATE qb_1_1_CHKART SET LASTUPDATE_HAREKET=NULL"));
    }
    EXPECT_TRUE(saved);
    // A failure at the counter row's insert position was seen and rolled back like the others.
    EXPECT_TRUE(failed.contains(counterInsert)) << "a failing counter row takes its main row with it";
    // Every position from 1 up to the counter row's insert failed before a try went through.
    EXPECT_GE(failed.size(), counterInsert);
}

TEST_F(CariHarEkleDuzelt, EditingATransferToAnotherCodeRemovesItsCounterRows) {
    // A transfer from alici to satici: a main row and one counter row.
    ekle(alici, virman(QStringLiteral("90"), QStringLiteral("KADIKÖY KIRTASİYE")));
    RecordSet rows = hareketler();
    ASSERT_EQ(rows.rows.size(), 2);
    const int ana = rows.value(0, QStringLiteral("CARIHAREKETID")).toInt();
    const int karsi = rows.value(1, QStringLiteral("CARIHAREKETID")).toInt();
    // A second counter row, as an older program could leave one.
    const int ikinci = addHareket(
        {.cariId = satici, .alacak = 90, .extra = Params{{QStringLiteral("CIROANAHAREKETID"), ana}}});

    dialogs.records.clear();
    // Opening the main row shows its linked movements tab, holding both counter rows.
    duzelt(ana, [](Form& f) {
        EXPECT_TRUE(f.pgcHareket->isTabVisible(f.pgcHareket->indexOf(f.tabBagliHareketler)));
        EXPECT_EQ(f.grdBagliHareket->objectName(), QStringLiteral("grdBagliHareket"));
        EXPECT_EQ(f.fdqBagliCariHar->recordCount(), 2);
        EXPECT_EQ(f.rbOdeme[4]->isChecked(), true);
        // Switching the kind from transfer to none is what removes the counter rows.
        odemeSec(f, 0);
        f.btnKaydetClick();
        EXPECT_EQ(f.pgcMain->currentWidget(), f.tabSonuc);
        // Once saved, the linked tab is hidden.
        EXPECT_FALSE(f.pgcHareket->isTabVisible(f.pgcHareket->indexOf(f.tabBagliHareketler)));
    });
    // One message, whatever the number of counter rows.
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Virman / Ciro Karşı Hesap Silindi")});
    EXPECT_EQ(stored(ana, "ODEMEKODU").toInt(), 0);
    EXPECT_TRUE(row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), karsi).rows.isEmpty())
        << "the counter row the form held is deleted from the table";
    EXPECT_TRUE(stored(ikinci, "SILINDI").toBool()) << "the others are flagged deleted";
    // The main row plus the flagged second counter row; the deleted one is gone.
    EXPECT_EQ(hareketler().rows.size(), 2);
}

TEST_F(CariHarEkleDuzelt, EditingATransferAsATransferUpdatesItsCounterRow) {
    ekle(alici, virman(QStringLiteral("90"), QStringLiteral("KADIKÖY KIRTASİYE")));
    const RecordSet before = hareketler();
    const int ana = before.value(0, QStringLiteral("CARIHAREKETID")).toInt();
    const int karsi = before.value(1, QStringLiteral("CARIHAREKETID")).toInt();
    // The amount and the direction are changed on the main row of a transfer.
    duzelt(ana, [](Form& f) {
        tutar(f, QStringLiteral("120"));
        f.rbAlacak->setChecked(true);
        f.btnKaydetClick();
        // A transfer's save goes through the transfer page again, with the counter account already
        // filled in.
        ASSERT_EQ(f.pgcMain->currentWidget(), f.tabVirman);
        EXPECT_EQ(f.edtV_UNVAN->text(), QStringLiteral("KADIKÖY KIRTASİYE"));
        f.btnVirmanKaydetClick();
    });
    // Still two rows: the counter row is updated in place, not added.
    const RecordSet rows = hareketler();
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_DOUBLE_EQ(stored(ana, "ALACAK").toDouble(), 120.0);
    // With the main row now a credit, the counter row is a debit of the new amount, still linked
    // to its main row.
    EXPECT_EQ(stored(karsi, "ISLEMKODU").toInt(), 0);
    EXPECT_DOUBLE_EQ(stored(karsi, "BORC").toDouble(), 120.0);
    EXPECT_EQ(stored(karsi, "CIROANAHAREKETID").toInt(), ana);
}

TEST_F(CariHarEkleDuzelt, EditingACounterRowOffersTheMainRowAndOnlyYesOpensIt) {
    ekle(alici, virman(QStringLiteral("60"), QStringLiteral("KADIKÖY KIRTASİYE")));
    const RecordSet rows = hareketler();
    const int ana = rows.value(0, QStringLiteral("CARIHAREKETID")).toInt();
    const int karsi = rows.value(1, QStringLiteral("CARIHAREKETID")).toInt();
    // The exact text, including its carriage returns.
    const QString question = QStringLiteral(
        "Ciro / Virman yapılmış hareket düzeltilemez+\rAna Kayıdı Düzeltmek İstiyor musunuz?.\r");
    struct Case {
        int answer;
        bool opens;
    };
    for (const Case c : {Case{platform::dialogs::mrYes, true}, Case{platform::dialogs::mrNo, false},
                         Case{platform::dialogs::mrCancel, false}}) {
        dialogs.records.clear();
        dialogs.answers.clear();
        // One answer per case, used by the question the counter row raises.
        dialogs.answers.enqueue(c.answer);
        formShown = 0;
        int heldId = 0;
        duzelt(karsi,
               [&](Form& f) { heldId = f.ADOHareketCH->value(QStringLiteral("CARIHAREKETID")).toInt(); });
        EXPECT_EQ(dialogs.messages(), QStringList{question}) << c.answer;
        // The question offers Evet and Hayır.
        ASSERT_EQ(dialogs.records.value(0).captions,
                  (QStringList{QStringLiteral("Evet"), QStringLiteral("Hayır")}));
        EXPECT_EQ(formShown, c.opens ? 1 : 0) << c.answer << ": a closed question is no Evet";
        if (c.opens) {
            // Yes opens the main row, not the counter row that was asked for.
            EXPECT_EQ(heldId, ana);
        }
    }
}

// A row that is the counter row of one transfer and the main row of another shows both links: its
// main row in "Ana Hareket Bilgileri" and its counter row in "Bağlı Hareketler", each field read
// from its own row.
TEST_F(CariHarEkleDuzelt, TheMainAndTheLinkedMovementTabsShowTheirOwnRows) {
    // Builds the number and text columns, and the link only when a main-row id is given.
    const auto virmanSatiri = [](int ciro, const char* evrakNo, const char* aciklama) {
        Params p{{QStringLiteral("EVRAKNO"), QString::fromUtf8(evrakNo)},
                 {QStringLiteral("ACIKLAMA"), QString::fromUtf8(aciklama)}};
        if (ciro != 0)
            p.set(QStringLiteral("CIROANAHAREKETID"), ciro);
        return p;
    };
    // ana is a credit on satici with no main row of its own.
    const int ana = addHareket({.cariId = satici,
                                .alacak = 1234.5,
                                .tarih = QDateTime(QDate(2031, 5, 2), QTime(0, 0)),
                                .odemeKodu = 10,
                                .unvan = QStringLiteral("KADIKÖY KIRTASİYE"),
                                .extra = virmanSatiri(0, "A-1", "ana satır")});
    // orta is a debit on alici linked to ana, so it is ana's counter row.
    const int orta = addHareket({.cariId = alici,
                                 .borc = 1234.5,
                                 .odemeKodu = 10,
                                 .unvan = QStringLiteral("ŞİŞLİ GIDA"),
                                 .extra = virmanSatiri(ana, "O-2", "orta satır")});
    // karsi is a debit on satici linked to orta, so orta is both a counter row and a main row.
    const int karsi = addHareket({.cariId = satici,
                                  .borc = 25,
                                  .tarih = QDateTime(QDate(2031, 5, 4), QTime(0, 0)),
                                  .odemeKodu = 10,
                                  .unvan = QStringLiteral("KADIKÖY KIRTASİYE"),
                                  .extra = virmanSatiri(orta, "K-3", "karşı satır")});
    dialogs.answers.enqueue(platform::dialogs::mrYes); // the counter row offers its main row
    // Editing karsi offers its main row, orta; with the answer yes, orta is what the form opens.
    duzelt(karsi, [&](Form& f) {
        // The main tab must then show ana and the linked tab karsi.
        ASSERT_EQ(f.ADOHareketCH->value(QStringLiteral("CARIHAREKETID")).toInt(), orta);
        struct Case {
            QWidget* tab;
            QList<QLineEdit*> fields;
            QStringList expected;
        };
        // Each field by its name: "dbA_TARIH=02.05.2031".
        const Case cases[] = {
            {f.tabAnaHareket,
             {f.dbA_TARIH, f.dbA_ISLEMKODU, f.dbA_EVRAKNO, f.dbA_ACIKLAMA, f.dbA_UNVAN, f.dbA_TUTAR},
             {QStringLiteral("dbA_TARIH=02.05.2031"), QStringLiteral("dbA_ISLEMKODU=VİRMAN (ALACAK)"),
              QStringLiteral("dbA_EVRAKNO=A-1"), QStringLiteral("dbA_ACIKLAMA=ana satır"),
              QStringLiteral("dbA_UNVAN=KADIKÖY KIRTASİYE"), QStringLiteral("dbA_TUTAR=1,234.50")}},
            {f.tabBagliHareketler,
             {f.dbB_TARIH, f.dbB_ISLEMKODU, f.dbB_EVRAKNO, f.dbB_ACIKLAMA, f.dbB_UNVAN, f.dbB_TUTAR},
             {QStringLiteral("dbB_TARIH=04.05.2031"), QStringLiteral("dbB_ISLEMKODU=VİRMAN (BORC)"),
              QStringLiteral("dbB_EVRAKNO=K-3"), QStringLiteral("dbB_ACIKLAMA=karşı satır"),
              QStringLiteral("dbB_UNVAN=KADIKÖY KIRTASİYE"), QStringLiteral("dbB_TUTAR=25.00")}},
        };
        for (const Case& c : cases) {
            EXPECT_TRUE(f.pgcHareket->isTabVisible(f.pgcHareket->indexOf(c.tab)))
                << c.tab->objectName().toStdString();
            QStringList shown;
            for (const QLineEdit* e : c.fields)
                shown << e->objectName() + QLatin1Char('=') + e->text();
            // All fields are joined into one string, so a mismatch shows every field of the tab at
            // once.
            EXPECT_EQ(shown.join(QLatin1Char('|')).toStdString(),
                      c.expected.join(QLatin1Char('|')).toStdString());
        }
    });
}

TEST_F(CariHarEkleDuzelt, AMissingOrDeletedRowIsNotFound) {
    // A row flagged deleted, and the id 9999 that no row has.
    const int silinmis = addHareket({.cariId = alici, .borc = 5, .silindi = true});
    for (const int id : {silinmis, 9999}) {
        dialogs.records.clear();
        formShown = 0;
        // Neither id opens the form; the only dialog is the not-found message.
        duzelt(id, [](Form&) {});
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Kayıt Bulunamadı")}) << id;
        EXPECT_EQ(formShown, 0) << id;
        tfCariHarInfo out;
        // The receipt shows no preview for either id.
        m_form->fnk_CharDekontYazdir(id, alici, out);
        EXPECT_TRUE(modalNames.isEmpty()) << id << ": no receipt of a missing row";
    }
}

TEST_F(CariHarEkleDuzelt, ThatEditionHidesThePaymentKindsAndWritesPlainRows) {
    addKasaBanka(QStringLiteral("MERKEZ KASA"), 1);
    struct Case {
        QString programId;
        bool radioShown;
        int storedCode;
    };
    // The first edition hides the kinds and stores 0; the second shows them and stores the chosen
    // cash kind, 1.
    for (const Case& c :
         {Case{QStringLiteral("Pendra4"), false, 0}, Case{QStringLiteral("Pendra5"), true, 1}}) {
        ProgramInfo.programID = c.programId;
        // Cleared so that the first row is always this case's.
        exec(QStringLiteral("DELETE FROM qb_1_1_CARIHAREKET"));
        ekle(alici, [&](Form& f) {
            EXPECT_EQ(f.rgODEMEKODU->isVisibleTo(&f), c.radioShown) << c.programId.toStdString();
            // A kind chosen anyway (the radio is only hidden) is not written by that edition.
            odemeSec(f, 1);
            f.edtODEMETARIHI->setDate(kSimdi.date());
            // Chooses the single cash box, so in the second edition the cash checks pass.
            f.lupKASABANKAID->setCurrentIndex(0);
            tutar(f, QStringLiteral("15"));
            f.btnKaydetClick();
        });
        EXPECT_EQ(hareketler().value(0, QStringLiteral("ODEMEKODU")).toInt(), c.storedCode)
            << c.programId.toStdString();
    }
}

TEST_F(CariHarEkleDuzelt, EditingAPlainRowChangesItInPlace) {
    // The stored title differs from the card's on purpose.
    const int id = addHareket({.cariId = alici, .borc = 10, .unvan = QStringLiteral("ESKİ ÜNVAN")});
    duzelt(id, [](Form& f) {
        // The form shows the card's current title, not the one stored on the row.
        EXPECT_EQ(f.lblUNVAN->text(), QStringLiteral("ŞİŞLİ GIDA"));
        EXPECT_FALSE(f.pgcHareket->isTabVisible(f.pgcHareket->indexOf(f.tabBagliHareketler)));
        EXPECT_FALSE(f.pgcHareket->isTabVisible(f.pgcHareket->indexOf(f.tabAnaHareket)));
        // A comma decimal: 12,5 is stored as 12.5.
        tutar(f, QStringLiteral("12,5"));
        f.btnKaydetClick();
    });
    EXPECT_EQ(hareketler().rows.size(), 1);
    EXPECT_DOUBLE_EQ(stored(id, "BORC").toDouble(), 12.5);
    EXPECT_EQ(stored(id, "UNVAN").toString(), QStringLiteral("ŞİŞLİ GIDA")) << "the title is the card's";
    // The edit is logged against the same id.
    EXPECT_EQ(logRows().value(0, QStringLiteral("RECID")).toInt(), id);
}

TEST_F(CariHarEkleDuzelt, AnEditThatLeavesTheAmountAloneKeepsItsStoredDigits) {
    // Four decimals, more than a typed amount would carry.
    const int id = addHareket({.cariId = alici, .alacak = 10.0049});
    duzelt(id, [](Form& f) {
        // Only the description is changed; the amount field is left as loaded.
        f.edtACIKLAMA->setText(QStringLiteral("yalnız açıklama"));
        f.btnKaydetClick();
        EXPECT_EQ(f.pgcMain->currentWidget(), f.tabSonuc);
    });
    EXPECT_EQ(stored(id, "ACIKLAMA").toString(), QStringLiteral("yalnız açıklama"));
    // The amount keeps all four decimals through a save that never touched it.
    EXPECT_DOUBLE_EQ(stored(id, "TUTAR").toDouble(), 10.0049) << "not re-read from its display text";
    EXPECT_DOUBLE_EQ(stored(id, "ALACAK").toDouble(), 10.0049);
    EXPECT_DOUBLE_EQ(stored(id, "BORC").toDouble(), 0.0);
}

TEST_F(CariHarEkleDuzelt, AnEditOfARowAnotherUserDeletedMeanwhileFailsAndWritesNothing) {
    const int id = addHareket({.cariId = alici, .alacak = 40});
    duzelt(id, [this, id](Form& f) {
        f.edtACIKLAMA->setText(QStringLiteral("silinmişin üstüne"));
        // Flags the row deleted after the form has loaded it, the way another user would.
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET SILINDI=True WHERE CARIHAREKETID=") +
             QString::number(id));
        dialogs.records.clear();
        f.btnKaydetClick();
        ASSERT_FALSE(dialogs.messages().isEmpty());
        // The refusal names another user, and the form does not reach the result page.
        EXPECT_TRUE(
            dialogs.messages().join(QLatin1Char('\n')).contains(QStringLiteral("başka bir kullanıcı")))
            << dialogs.messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(f.pgcMain->currentWidget(), f.tabSonuc);
    });
    // The flag stays, and neither the description nor the amount was overwritten.
    EXPECT_TRUE(stored(id, "SILINDI").toBool());
    EXPECT_NE(stored(id, "ACIKLAMA").toString(), QStringLiteral("silinmişin üstüne"));
    EXPECT_DOUBLE_EQ(stored(id, "ALACAK").toDouble(), 40.0);
}

TEST_F(CariHarEkleDuzelt, APaymentWhoseAccountIsGoneIsRefusedAndKeepsItsCodeUntilTheUserChangesIt) {
    const int kasa = addKasaBanka(QStringLiteral("KAPANAN KASA"), 1);
    const int id =
        addHareket({.cariId = alici,
                    .borc = 250,
                    .odemeKodu = 1,
                    .kasaBankaId = kasa,
                    .extra = Params{{QStringLiteral("ODEMETARIHI"), kSimdi},
                                    {QStringLiteral("KASABANKAADI"), QStringLiteral("KAPANAN KASA")}}});
    // The box is flagged deleted after the payment row already points at it.
    exec(QStringLiteral("UPDATE qb_1_1_KASABANKATANIM SET SILINDI=True WHERE KASABANKAID=") +
         QString::number(kasa));

    duzelt(id, [this](Form& f) {
        EXPECT_TRUE(f.rbOdeme[1]->isChecked()) << "the stored payment kind, not \"ÖDEME YOK\"";
        f.edtACIKLAMA->setText(QStringLiteral("yalnız açıklama"));
        dialogs.records.clear();
        // A save that changes only the description still meets the account check.
        f.btnKaydetClick();
        EXPECT_EQ(dialogs.messages(),
                  QStringList{QStringLiteral("HATA: Bu ödemenin kasa/banka hesabı bulunamadı."
                                             "\rÖdeme yerini ya da ödeme şeklini değiştirerek "
                                             "kaydedin.")});
        // Refused on the entry page, with the row's code, box and box name unchanged.
        EXPECT_EQ(f.pgcMain->currentWidget(), f.tabGiris);
    });
    EXPECT_EQ(stored(id, "ODEMEKODU").toInt(), 1);
    EXPECT_EQ(stored(id, "KASABANKAID").toInt(), kasa);
    EXPECT_EQ(stored(id, "KASABANKAADI").toString(), QStringLiteral("KAPANAN KASA"));
    EXPECT_NE(stored(id, "ACIKLAMA").toString(), QStringLiteral("yalnız açıklama"));

    // The user turns it into an open-account row on purpose.
    duzelt(id, [](Form& f) {
        // Choosing no payment clears the box and keeps the amount.
        odemeSec(f, 0);
        f.btnKaydetClick();
        EXPECT_EQ(f.pgcMain->currentWidget(), f.tabSonuc);
    });
    EXPECT_EQ(stored(id, "ODEMEKODU").toInt(), 0);
    EXPECT_EQ(stored(id, "KASABANKAID").toInt(), 0);
    EXPECT_DOUBLE_EQ(stored(id, "BORC").toDouble(), 250.0);
}

TEST_F(CariHarEkleDuzelt, TheReceiptPrintsTheAccountAndTheMovement) {
    // Copies the receipt template from the source tree into the print directory.
    const QString templ = testenv::sourceDir() + QStringLiteral("/resources/yazdir/cari/carihar-dekont1.fr3");
    QDir().mkpath(AktifDizin.dir_Yazdir + QStringLiteral("cari"));
    ASSERT_TRUE(QFile::copy(templ, AktifDizin.dir_Yazdir + QStringLiteral("cari/carihar-dekont1.fr3")));
    // The output path is in the test's own program directory.
    const QString pdf = prog.file(QStringLiteral("dekont.pdf"));
    ekle(alici, [&](Form& f) {
        f.edtACIKLAMA->setText(QStringLiteral("KİRA"));
        tutar(f, QStringLiteral("400"));
        f.btnKaydetClick();
        ASSERT_EQ(f.pgcMain->currentWidget(), f.tabSonuc);
        EXPECT_EQ(f.btnYazdir->text(), QStringLiteral(" YAZDIR "));
        // Writes the PDF of the receipt for the row just saved.
        ASSERT_TRUE(f.actPdfKaydetClick(pdf));
        // The prepared first page holds the title, the description and the drawn number.
        const QString all = FrmYazdirDizayn->frxReportTemp->prepare().pageTexts(0).join(QLatin1Char(' '));
        EXPECT_TRUE(all.contains(QStringLiteral("ŞİŞLİ GIDA"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("KİRA"))) << all.toStdString();
        EXPECT_TRUE(all.contains(QStringLiteral("000001"))) << all.toStdString();
    });
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The written file begins with the PDF header.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));

    // The statement's receipt: the preview of the same template, without the form.
    const int id = hareketler().value(0, QStringLiteral("CARIHAREKETID")).toInt();
    formShown = 0;
    tfCariHarInfo out;
    // This print path shows only the preview: the entry form never opens, and one other dialog
    // does.
    m_form->fnk_CharDekontYazdir(id, alici, out);
    EXPECT_EQ(formShown, 0);
    EXPECT_EQ(modalNames.size(), 1);
    // The preview uses the same template file the form printed with.
    EXPECT_TRUE(FrmYazdirDizayn->frxReport1->fileName().endsWith(QStringLiteral("carihar-dekont1.fr3")));
    EXPECT_TRUE(FrmYazdirDizayn->frxReport1->prepare()
                    .pageTexts(0)
                    .join(QLatin1Char(' '))
                    .contains(QStringLiteral("KİRA")));
}

TEST_F(CariHarEkleDuzelt, ANewUserEntersADebitAndACreditAndTheBalanceIsRight) {
    // From the menu: no account given, it is picked in the form by a lower-case search.
    const Script entry = [this](Form& f) {
        // The search text is lower case, and the test expects the picker to find the card anyway.
        pickTitle = QStringLiteral("şişli gıda");
        f.btnCariSecClick();
    };
    // Account id 0: the account is chosen in the form through the picker.
    const tfCariHarInfo borc = ekle(0, [&](Form& f) {
        entry(f);
        EXPECT_EQ(f.lblUNVAN->text(), QStringLiteral("ŞİŞLİ GIDA"));
        tutar(f, QStringLiteral("1.000,50"));
        f.btnKaydetClick();
        // Closing after a save still returns the saved id.
        f.btnKapatClick();
    });
    const tfCariHarInfo alacak = ekle(0, [&](Form& f) {
        entry(f);
        f.rbAlacak->setChecked(true);
        tutar(f, QStringLiteral("250"));
        f.btnKaydetClick();
        f.btnKapatClick();
    });
    EXPECT_EQ(borc.ch_CariID, alici);
    // A credit is stored with code 1.
    EXPECT_EQ(alacak.ch_IslemKodu, 1);
    // The credit was saved after the debit, so its id is higher.
    EXPECT_GT(alacak.ch_CariHareketID, borc.ch_CariHareketID);

    Query bakiye;
    bakiye.setConnection(&conn());
    // Builds the balance query for alici with the library's own SQL.
    bakiye.setSql(caribakiye::cariBakiyeSql(alici, false, QDateTime(), QDateTime()));
    ASSERT_TRUE(FonkDB->fnk_tblOPEN(&bakiye));
    // One balance row, in TRY.
    ASSERT_EQ(bakiye.recordCount(), 1);
    EXPECT_EQ(bakiye.value(QStringLiteral("PARABIRIMID")).toString(), QStringLiteral("TRY"));
    const caribakiye::BakiyeAlanlari b = caribakiye::bakiyeAlanlari(bakiye);
    // 1000.50 of debit minus 250 of credit leaves 750.50, so the account is in debt.
    EXPECT_DOUBLE_EQ(b.CALC_BORCBAKIYE, 750.5);
    EXPECT_EQ(b.CALC_BAKIYEDURUM, QStringLiteral("BORÇLU"));
}

} // namespace

namespace {

TEST_F(CariHarEkleDuzelt, GoingToTheMainRowAsksAndOpensItThroughTheStatementsEdit) {
    // ana is a transfer main row (code 10) on alici; duz is a plain row on satici.
    const int ana = addHareket({.cariId = alici, .borc = 30, .odemeKodu = 10});
    const int duz = addHareket({.cariId = satici, .borc = 8});
    const QString question =
        QStringLiteral("Bağlı Hareket Kaydına Geçiş Yapılacak.\rDevam etmek istiyor musunuz?\r");
    // No and Cancel must both leave the form where it is; only Yes opens the main row.
    for (const int answer :
         {platform::dialogs::mrNo, platform::dialogs::mrCancel, platform::dialogs::mrYes}) {
        dialogs.records.clear();
        dialogs.answers.clear();
        dialogs.answers.enqueue(answer);
        QList<int> opened;
        // The script runs at each showing: once for duz, and again if the main row is opened in
        // the same form.
        duzelt(duz, [&](Form& f) {
            opened << f.ADOHareketCH->value(QStringLiteral("CARIHAREKETID")).toInt();
            if (opened.size() > 1)
                return; // the main row, opened again in this form
            // The main-row panel as it would stand for a loaded counter row.
            f.fdqAnaCariHarBul->setConnection(&conn());
            f.fdqAnaCariHarBul->setSql(
                QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE CARIHAREKETID=") +
                QString::number(ana));
            f.fdqAnaCariHarBul->open();
            // The button asks first; the queued answer decides whether ana opens.
            f.btnAnaHareketGitClick();
        });
        EXPECT_EQ(dialogs.messages().value(0), question) << answer;
        // Only Yes adds ana after duz; the other answers leave duz alone.
        EXPECT_EQ(opened, answer == platform::dialogs::mrYes ? (QList<int>{duz, ana}) : QList<int>{duz})
            << answer;
    }
}

} // namespace
