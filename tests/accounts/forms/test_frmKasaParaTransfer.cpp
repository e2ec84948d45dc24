// The transfer form as a user drives it, on the real schema through the real connection: the title
// per pair of kinds, the two lists and where each starts, the descriptions rebuilt on a choice, the
// document numbers, the checks in order with their texts (nothing written, numbers kept), the
// balance warning and the question, the two rows with every column and both accounts' list
// balances afterwards, a failing second row that leaves nothing behind, and a POS source.

#include "accounts/KasaBakiye.h"
#include "accounts/forms/frmKasaParaTransfer.h"
#include "data/common/zvk_fonk.h"
#include "data/forms/frmError.h"
#include "platform/locale/AmountLimit.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/TypedAmount.h"
#include "shell/AyarStore.h"
#include "shell/forms/LookupEditors.h"
#include "tests/accounts/forms/FormsFixture.h"
#include "tests/support/ScopedForm.h"

#include <QApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <tuple>

namespace {

using accountstest::KasaFormsFixture;
using accountstest::kSimdi;
using platform::db::RecordSet;

// Midnight of the fixed test day. TARIH and ODEMETARIHI are stored at this value, while SAAT
// carries the full clock time.
const QDateTime kBugun(kSimdi.date(), QTime(0, 0));

// Fixture for the transfer form driven through its modal run, with helpers that read its lookups,
// confirm choices, type amounts and query the written rows and the document-number counter.
class KasaParaTransfer : public KasaFormsFixture {
protected:
    void SetUp() override {
        KasaFormsFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The Turkish locale is set before the form is made, so amounts display with a decimal
        // comma, as in "50,00".
        fnk_SetTurkishLocale();
        form.make();
    }

    void TearDown() override {
        dialogs.onModal = nullptr;
        form.reset();
        KasaFormsFixture::TearDown();
    }

    // Opens the form as a caller does and runs `user` while it is up. Other modal windows (the
    // database-error dialog) go to `nested`.
    void ac(int kaynakTuru, int hedefTuru, int kaynakID, int hedefID,
            const std::function<void(TfrmKasaParaTransfer&)>& user) {
        // The handler is called for the form's own modal run. It shows and activates the form,
        // runs user, and hides it again. Any other modal goes to nested when set, and 0 otherwise.
        // The handler captures locals by reference, so it is cleared before ac returns, and up
        // proves that the form's modal really ran.
        bool up = false;
        dialogs.onModal = [&](QDialog* d) {
            if (d == form.get()) {
                up = true;
                form->show();
                QApplication::setActiveWindow(form.get());
                user(*form);
                form->hide();
            } else if (nested) {
                return nested(d);
            }
            return 0;
        };
        EXPECT_EQ(form->fnk_FormAc(kaynakTuru, hedefTuru, kaynakID, hedefID), 0);
        dialogs.onModal = nullptr;
        EXPECT_TRUE(up) << "the form was not shown";
    }

    // The entries a lookup offers, as "id currency".
    static QStringList secenekler(const TLookupComboBox* lkp) {
        // Each item's data is a '|'-separated string. Field 3 is the account id and field 2 is the
        // currency, so an entry reads like "5 TRY", or "5 " for an account without movements.
        QStringList out;
        for (int i = 0; i < lkp->count(); ++i) {
            const QStringList parca = lkp->itemData(i).toString().split(QLatin1Char('|'));
            out << parca.value(3) + QLatin1Char(' ') + parca.value(2);
        }
        return out;
    }
    // What a user does: confirms the entry of that account (and currency) on one side.
    static void sec(TLookupComboBox* lkp, int kasaBankaID, const QString& pb = QString()) {
        // Picks the first entry with that id, and also with that currency when one is given. A
        // null pb accepts any currency. activated is emitted by hand because setCurrentIndex alone
        // does not emit it, and the form's handling of a confirmed choice depends on that signal.
        int at = -1;
        for (int i = 0; i < lkp->count() && at < 0; ++i) {
            const QStringList parca = lkp->itemData(i).toString().split(QLatin1Char('|'));
            if (parca.value(3).toInt() == kasaBankaID && (pb.isNull() || parca.value(2) == pb))
                at = i;
        }
        ASSERT_GE(at, 0) << "account " << kasaBankaID << " is not listed";
        lkp->setCurrentIndex(at);
        emit lkp->activated(at);
    }
    // Return is pressed with the field focused, so the typed text is confirmed the way a user
    // confirms it.
    static void tutarYaz(TfrmKasaParaTransfer& f, const QString& text) {
        f.edtTutar->setFocus();
        f.edtTutar->setText(text);
        QTest::keyClick(f.edtTutar, Qt::Key_Return);
    }
    // Formats an amount with the stored amount format, for comparison with balance fields.
    static QString tutarMetni(double tutar) {
        return platform::locale::formatFloat(shell::ayarStore().tutarFormati(), tutar);
    }

    // Money in to the account, paid in cash.
    void girisYaz(int kasaBankaID, double tutar, const QString& pb = QStringLiteral("TRY")) const {
        // Only the account, the in amount and the currency are set. All other movement fields keep
        // their defaults.
        KasaHareket k;
        k.kasaBankaId = kasaBankaID;
        k.giren = tutar;
        k.paraBirimi = pb;
        addKasaHareket(k);
    }

    // The transfer rows, out row first.
    RecordSet transferler() const {
        // Ordering by ISLEMKODU puts the out row, code 0, first and the in row, code 1, second.
        return sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE HAREKETTURKODUTXT='TRANSFER' "
                                  "ORDER BY ISLEMKODU"));
    }
    // Returns 0 when the counter row does not exist yet. The tests expect it to grow by one for
    // each document number drawn.
    int sayac() const {
        const RecordSet r =
            sql(QStringLiteral("SELECT SAYI FROM qb_1_1_KODLAR WHERE KODADI='CariHareketEvrakNo'"));
        return r.rows.isEmpty() ? 0 : r.value(0, QStringLiteral("SAYI")).toInt();
    }

    // nested is set by a test before ac when it needs to handle the error dialog.
    std::function<int(QDialog*)> nested;
    testenv::ScopedForm<TfrmKasaParaTransfer> form{frmKasaParaTransfer};
};

// ---- the pure pieces -------------------------------------------------------------------------------

TEST(KasaParaTransferKurallari, TheTitleJoinsTheSourceKindAndTheTargetKind) {
    struct Case {
        int kaynak, hedef;
        const char* baslik;
    };
    // All nine pairs of kinds 1 to 3 give "SOURCE > TARGET NAKİT TRANSFERİ". Kind 0 leaves the
    // source part empty, so the title starts with a space. Unknown target kind 4 ends the title at
    // "BANKA >".
    const Case cases[] = {
        {1, 1, "KASA > KASA NAKİT TRANSFERİ"},
        {1, 2, "KASA > BANKA NAKİT TRANSFERİ"},
        {1, 3, "KASA > K.KARTI NAKİT TRANSFERİ"},
        {2, 1, "BANKA > KASA NAKİT TRANSFERİ"},
        {2, 2, "BANKA > BANKA NAKİT TRANSFERİ"},
        {2, 3, "BANKA > K.KARTI NAKİT TRANSFERİ"},
        {3, 1, "K.KARTI > KASA NAKİT TRANSFERİ"},
        {3, 2, "K.KARTI > BANKA NAKİT TRANSFERİ"},
        {3, 3, "K.KARTI > K.KARTI NAKİT TRANSFERİ"},
        {0, 2, " BANKA NAKİT TRANSFERİ"},
        {2, 4, "BANKA >"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baslik);
        EXPECT_EQ(kasaparatransfer::baslik(c.kaynak, c.hedef), QString::fromUtf8(c.baslik));
    }
}

TEST(KasaParaTransferKurallari, TheChecksStopAtTheFirstFailureInTheirOrder) {
    using kasaparatransfer::Kontrol;
    struct Case {
        int kaynak, hedef;
        double tutar;
        Kontrol kontrol;
        const char* mesaj;
    };
    // An id of 0 on either side is checked before sameness, so 0 and 0 counts as unselected.
    // Sameness is then checked before the amount, and only an amount of exactly zero is refused.
    const Case cases[] = {
        // two empty lists are no accounts, not the same account
        {0, 0, 0.0, Kontrol::KasaBankaSecilmemis, "Kasa/Banka Seçilmemiş"},
        {0, 4, 10.0, Kontrol::KasaBankaSecilmemis, "Kasa/Banka Seçilmemiş"},
        {4, 0, 10.0, Kontrol::KasaBankaSecilmemis, "Kasa/Banka Seçilmemiş"},
        {4, 4, 0.0, Kontrol::AyniKasa, "Kaynak ve hedef kasa aynı olamaz."},
        {4, 5, 0.0, Kontrol::TutarSifir, "Aktarma tutarı Sıfır (0) olamaz."},
        {4, 5, -25.5, Kontrol::Tamam, ""}, // negative amounts pass
        {4, 5, 10.0, Kontrol::Tamam, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mesaj);
        const kasaparatransfer::KontrolSonuc k = kasaparatransfer::kontrol(c.kaynak, c.hedef, c.tutar);
        EXPECT_EQ(k.kontrol, c.kontrol);
        EXPECT_EQ(k.mesaj, QString::fromUtf8(c.mesaj));
    }
    // An amount the columns cannot keep is refused with the amount check's own message.
    const kasaparatransfer::KontrolSonuc k = kasaparatransfer::kontrol(4, 5, 1e13);
    EXPECT_EQ(k.kontrol, Kontrol::TutarSiniri);
    EXPECT_EQ(k.mesaj, platform::locale::amountError(1e13));
    EXPECT_FALSE(k.mesaj.isEmpty());
}

// ---- the form --------------------------------------------------------------------------------------

TEST_F(KasaParaTransfer, CashToCashStartsOnTheFirstAndTheSecondCashAccount) {
    // Four cash accounts and one bank account. Only MERKEZ KASA has a movement, 30 TRY in.
    const int merkez = addKasaBanka(QStringLiteral("MERKEZ KASA"));
    const int sube = addKasaBanka(QStringLiteral("ŞUBE KASA"));
    addKasaBanka(QStringLiteral("ZİRAAT"), 2);
    const int eski = addKasaBanka(QStringLiteral("ESKİ KASA"), 1, QStringLiteral("TRY"),
                                  {{QStringLiteral("ESKIKASABANKA"), true}});
    addKasaBanka(QStringLiteral("SİLİNMİŞ KASA"), 1, QStringLiteral("TRY"),
                 {{QStringLiteral("SILINDI"), true}});
    girisYaz(merkez, 30);

    // Both ids are 0, so the form picks its own starting entries.
    ac(1, 1, 0, 0, [&](TfrmKasaParaTransfer& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Para Transferi"));
        EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(f.lblBaslik->text(), QStringLiteral("KASA > KASA NAKİT TRANSFERİ"));
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsGiris);
        EXPECT_EQ(f.edtTarih->date(), kSimdi.date());
        // Cash only, old accounts too, the deleted one not.
        const QStringList liste{QString::number(merkez) + " TRY", QString::number(sube) + " ",
                                QString::number(eski) + " "};
        QStringList kaynak = secenekler(f.kaynak.lkp);
        kaynak.sort();
        QStringList beklenen = liste;
        beklenen.sort();
        EXPECT_EQ(kaynak, beklenen);
        EXPECT_EQ(secenekler(f.hedef.lkp).size(), 3);
        // The source shows the first entry, the target the second.
        EXPECT_EQ(f.adoKaynak->recNo(), 0);
        EXPECT_EQ(f.adoHedef->recNo(), 1);
        EXPECT_EQ(f.kaynak.lkp->currentIndex(), 0);
        EXPECT_EQ(f.hedef.lkp->currentIndex(), 1);
        EXPECT_NE(f.adoKaynak->value("KASABANKAID"), f.adoHedef->value("KASABANKAID"));
        // Both lists carry the card's columns.
        for (const char* alan : {"SILINDI", "SILINDI_TARIHSAAT", "ESKIKASABANKA", "PARABIRIMID"})
            EXPECT_TRUE(f.adoKaynak->hasField(QString::fromLatin1(alan))) << alan;
    });
}

TEST_F(KasaParaTransfer, ATransferWritesTheOutAndTheInRowAndMovesBothBalances) {
    const int merkez = addKasaBanka(QStringLiteral("MERKEZ KASA"));
    const int ziraat = addKasaBanka(QStringLiteral("ZİRAAT"), 2);
    girisYaz(merkez, 30);
    // The clock is moved 75 seconds past kSimdi, so SAAT below must carry that exact time.
    platform::clock::setNow([] { return kSimdi.addSecs(75); });

    QString kaynakNo;
    ac(1, 2, 0, 0, [&](TfrmKasaParaTransfer& f) {
        EXPECT_EQ(f.lblBaslik->text(), QStringLiteral("KASA > BANKA NAKİT TRANSFERİ"));
        // The source balance shows MERKEZ KASA's 30 and the target shows 0. The source description
        // names the target, and the target description names the source.
        EXPECT_EQ(f.kaynak.edtTutar->text(), tutarMetni(30));
        EXPECT_EQ(f.kaynak.lblPB->text(), QStringLiteral("TRY"));
        EXPECT_EQ(f.hedef.edtTutar->text(), tutarMetni(0));
        EXPECT_EQ(f.lblTutarPB->text(), QStringLiteral("TRY"));
        EXPECT_EQ(f.kaynak.edtAciklama->text(), QStringLiteral("ZİRAAT TRY - Para Gönderildi-Transfer"));
        EXPECT_EQ(f.hedef.edtAciklama->text(), QStringLiteral("MERKEZ KASA TRY - Para Alındı - Transfer"));

        // The source number from its ellipsis button, the target's drawn by the transfer itself.
        f.kaynak.edtEvrakNo->clear();
        f.hedef.edtEvrakNo->clear();
        f.kaynak.btnEvrakNo->click();
        kaynakNo = f.kaynak.edtEvrakNo->text();
        tutarYaz(f, QStringLiteral("50"));
        EXPECT_EQ(f.edtTutar->text(), QStringLiteral("50,00")) << "shown in the field's own format";
        dialogs.records.clear();
        dialogs.answers.enqueue(platform::dialogs::mrYes);
        f.btnTransferEt->click();

        // 50 is more than the balance of 30, so the warning comes first and the confirming
        // question captioned TRANSFER comes second.
        ASSERT_EQ(dialogs.records.size(), 2) << dialogs.messages().join(" | ").toStdString();
        EXPECT_EQ(
            dialogs.records[0].text,
            QStringLiteral("UYARI!! \rTransfer etmek istediğiniz Tutar kasada mevcut olan tutardan fazla!!"));
        EXPECT_EQ(dialogs.records[1].kind, platform::dialogs::ScriptedDialogs::Record::Ask);
        EXPECT_EQ(dialogs.records[1].windowCaption, QStringLiteral("TRANSFER"));
        EXPECT_EQ(dialogs.records[1].text, QStringLiteral("MERKEZ KASA kaynağından \rZİRAAT hedefine \r") +
                                               QStringLiteral("50,00") +
                                               QStringLiteral(" TRY Tutarında \rpara transferi yapmak "
                                                              "istiyor musunuz? "));
        // After the save, the form is on the result page with both numbers cleared and the amount
        // reset to 0.
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc);
        EXPECT_EQ(f.lblSonuc->text(), QStringLiteral("İşlem Başarıyla Kaydedildi"));
        EXPECT_TRUE(f.kaynak.edtEvrakNo->text().isEmpty());
        EXPECT_TRUE(f.hedef.edtEvrakNo->text().isEmpty());
        EXPECT_DOUBLE_EQ(f.tutar(), 0.0);
    });

    const RecordSet r = transferler();
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(sayac(), 2) << "one number per row";
    const QDateTime saat = kSimdi.addSecs(75);
    struct Beklenen {
        const char* alan;
        QVariant cikis, giris;
    };
    // The out row debits the source and the in row credits the target, both for 50. ODEMEKODU
    // follows each side's kind here: 1 for the cash source and 2 for the bank target.
    const Beklenen sutunlar[] = {
        {"PARABIRIMID", "TRY", "TRY"},
        {"HAREKETTURKODUTXT", "TRANSFER", "TRANSFER"},
        {"ISLEMKODU", 0, 1},
        {"ODEMEKODU", 1, 2},
        {"KASABANKAID", merkez, ziraat},
        {"TARIH", kBugun, kBugun},
        {"ODEMETARIHI", kBugun, kBugun},
        {"SAAT", saat, saat},
        {"ACIKLAMA", "ZİRAAT TRY - Para Gönderildi-Transfer", "MERKEZ KASA TRY - Para Alındı - Transfer"},
        {"BORC", 50.0, 0.0},
        {"ALACAK", 0.0, 50.0},
        {"TUTAR", 50.0, 50.0},
        {"CARIID", 0, 0},
        {"HAREKETTURKODU", 0, 0},
    };
    for (const Beklenen& b : sutunlar) {
        SCOPED_TRACE(b.alan);
        const QString alan = QString::fromLatin1(b.alan);
        EXPECT_EQ(r.value(0, alan).toString(), b.cikis.toString());
        EXPECT_EQ(r.value(1, alan).toString(), b.giris.toString());
    }
    // The out row keeps the number drawn by the button. The in row gets its own, different number.
    const QString cikisNo = r.value(0, "EVRAKNO").toString();
    const QString girisNo = r.value(1, "EVRAKNO").toString();
    EXPECT_FALSE(kaynakNo.isEmpty());
    EXPECT_EQ(cikisNo, kaynakNo);
    EXPECT_FALSE(girisNo.isEmpty());
    EXPECT_NE(cikisNo, girisNo);
    EXPECT_TRUE(r.value(0, "KASABANKAADI").toString().isEmpty());
    EXPECT_FALSE(r.value(0, "SILINDI").toBool());
    EXPECT_FALSE(r.value(1, "SILINDI").toBool());

    // The list balances afterwards are 30 - 50 = -20 for the cash account and 0 + 50 = 50 for the
    // bank.
    EXPECT_DOUBLE_EQ(listeBakiyesi(merkez, 1, "TRY"), -20.0);
    EXPECT_DOUBLE_EQ(listeBakiyesi(ziraat, 2, "TRY"), 50.0);

    // The next opening is back on the entry page, the lists read again.
    ac(1, 2, 0, 0, [&](TfrmKasaParaTransfer& f) {
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsGiris);
        EXPECT_EQ(f.kaynak.edtTutar->text(), tutarMetni(-20));
        EXPECT_EQ(f.hedef.edtTutar->text(), tutarMetni(50));
        EXPECT_EQ(f.edtTutar->text(), QStringLiteral("0,00"));
    });
}

TEST_F(KasaParaTransfer, ARefusedTransferWritesNothingAndKeepsItsDocumentNumbers) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"));
    addKasaBanka(QStringLiteral("ZİRAAT"), 2);
    girisYaz(kasa, 100);
    struct Case {
        const char* ad;
        int kaynakTuru, hedefTuru;
        QString tutar;
        QString mesaj;
    };
    // With a single cash account, the cash-to-cash case has the same account on both sides. With
    // no POS accounts the POS sides are empty. "12.5" fails reading as a typed amount and reports
    // the reader's own error.
    const Case cases[] = {
        {"one cash account on both sides", 1, 1, "10", "Kaynak ve hedef kasa aynı olamaz."},
        {"amount 0", 1, 2, "0", "Aktarma tutarı Sıfır (0) olamaz."},
        {"no POS account to send to", 1, 3, "10", "Kasa/Banka Seçilmemiş"},
        {"no POS account on either side", 3, 3, "10", "Kasa/Banka Seçilmemiş"},
        {"an amount that is no number", 1, 2, "12.5", platform::locale::readTypedAmount(u"12.5").error},
    };
    int cekilen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad);
        ac(c.kaynakTuru, c.hedefTuru, 0, 0, [&](TfrmKasaParaTransfer& f) {
            f.kaynak.edtEvrakNo->clear();
            f.hedef.edtEvrakNo->clear();
            // The text is marked modified but not confirmed with Return, so the transfer button
            // itself must read the pending text.
            f.edtTutar->setText(c.tutar); // typed, not yet confirmed
            f.edtTutar->setModified(true);
            dialogs.records.clear();
            f.btnTransferEt->click();
            EXPECT_EQ(dialogs.messages(), QStringList{c.mesaj});
            EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsGiris);
            // The numbers were drawn before the checks and stay in the fields.
            cekilen += 2;
            EXPECT_EQ(sayac(), cekilen);
            const QString kaynakNo = f.kaynak.edtEvrakNo->text();
            const QString hedefNo = f.hedef.edtEvrakNo->text();
            EXPECT_FALSE(kaynakNo.isEmpty());
            EXPECT_FALSE(hedefNo.isEmpty());
            EXPECT_NE(kaynakNo, hedefNo);
            // Pressed again: the filled numbers are kept, no new ones drawn.
            dialogs.records.clear();
            f.btnTransferEt->click();
            EXPECT_EQ(sayac(), cekilen);
            EXPECT_EQ(f.kaynak.edtEvrakNo->text(), kaynakNo);
            EXPECT_EQ(f.hedef.edtEvrakNo->text(), hedefNo);
        });
        // No case leaves a transfer row behind.
        EXPECT_TRUE(transferler().rows.isEmpty());
    }
}

TEST_F(KasaParaTransfer, TheEllipsisButtonsNumberOnlyAnEmptyField) {
    addKasaBanka(QStringLiteral("MERKEZ KASA"));
    addKasaBanka(QStringLiteral("ZİRAAT"), 2);
    ac(1, 2, 0, 0, [&](TfrmKasaParaTransfer& f) {
        f.kaynak.edtEvrakNo->clear();
        f.hedef.edtEvrakNo->setText(QStringLiteral("ELLE-7"));
        f.kaynak.btnEvrakNo->click();
        f.hedef.btnEvrakNo->click();
        // Only the empty source field is numbered, so the counter reaches 1. The hand-typed target
        // number is left untouched.
        EXPECT_EQ(sayac(), 1);
        EXPECT_FALSE(f.kaynak.edtEvrakNo->text().isEmpty());
        EXPECT_EQ(f.hedef.edtEvrakNo->text(), QStringLiteral("ELLE-7"));
        const QString no = f.kaynak.edtEvrakNo->text();
        // Once filled, the source number is kept on a repeat click and no new number is drawn.
        f.kaynak.btnEvrakNo->click();
        EXPECT_EQ(f.kaynak.edtEvrakNo->text(), no);
        EXPECT_EQ(sayac(), 1);
    });
}

TEST_F(KasaParaTransfer, TheBalanceWarningComesBeforeTheQuestionAndNoWritesNothing) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"));
    addKasaBanka(QStringLiteral("ZİRAAT"), 2);
    girisYaz(kasa, 30);
    ac(1, 2, 0, 0, [&](TfrmKasaParaTransfer& f) {
        // 30,01 is above the 30 balance, so the warning precedes the question. Answering no keeps
        // the entry page and the amount.
        tutarYaz(f, QStringLiteral("30,01"));
        dialogs.records.clear();
        dialogs.answers.enqueue(platform::dialogs::mrNo);
        f.btnTransferEt->click();
        ASSERT_EQ(dialogs.records.size(), 2);
        EXPECT_EQ(dialogs.records[0].text, kasaparatransfer::bakiyeUyarisi());
        EXPECT_EQ(dialogs.records[1].kind, platform::dialogs::ScriptedDialogs::Record::Ask);
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsGiris);
        EXPECT_DOUBLE_EQ(f.tutar(), 30.01);

        // Within the balance: the question alone.
        tutarYaz(f, QStringLiteral("30"));
        dialogs.records.clear();
        dialogs.answers.enqueue(platform::dialogs::mrNo);
        f.btnTransferEt->click();
        ASSERT_EQ(dialogs.records.size(), 1);
        EXPECT_EQ(dialogs.records[0].kind, platform::dialogs::ScriptedDialogs::Record::Ask);
    });
    EXPECT_TRUE(transferler().rows.isEmpty());
}

TEST_F(KasaParaTransfer, AFailingSecondRowWritesNeitherAndStaysOnTheEntryPage) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"));
    addKasaBanka(QStringLiteral("ZİRAAT"), 2);
    girisYaz(kasa, 100);
    // The movement count is taken before the trigger exists, for the comparison after the failed
    // transfer.
    const int onceki =
        sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET")).value(0, "N").toInt();
    // The in row (ISLEMKODU 1) is refused by the database itself.
    conn().execute(
        QStringLiteral("CREATE TRIGGER GIRIS_RED BEFORE INSERT ON qb_1_1_CARIHAREKET "
                       "WHEN NEW.ISLEMKODU = 1 BEGIN SELECT RAISE(ABORT, 'giris satiri reddedildi'); END"));
    QStringList hatalar;
    // Each database-error dialog's text is collected, and the dialog is closed at once.
    nested = [&](QDialog* d) {
        if (auto* hata = qobject_cast<TfrmError*>(d))
            hatalar << hata->mmHata->toPlainText();
        return 0;
    };
    ac(1, 2, 0, 0, [&](TfrmKasaParaTransfer& f) {
        tutarYaz(f, QStringLiteral("40"));
        dialogs.records.clear();
        dialogs.answers.enqueue(platform::dialogs::mrYes);
        f.btnTransferEt->click();
        // Only the question reaches the message records. The database failure is reported once,
        // through the error dialog.
        ASSERT_EQ(dialogs.messages().size(), 1) << dialogs.messages().join(" | ").toStdString();
        EXPECT_EQ(dialogs.records[0].kind, platform::dialogs::ScriptedDialogs::Record::Ask);
        ASSERT_EQ(hatalar.size(), 1) << "the failure is reported once";
        EXPECT_TRUE(hatalar[0].contains(QStringLiteral("giris satiri reddedildi")))
            << hatalar[0].toStdString();
        // After the failure, the entry page, the drawn source number and the amount all stay as
        // they were.
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsGiris);
        EXPECT_FALSE(f.kaynak.edtEvrakNo->text().isEmpty());
        EXPECT_DOUBLE_EQ(f.tutar(), 40.0);
    });
    // The count returning to its earlier value shows that the out row was undone along with the
    // refused in row.
    EXPECT_EQ(sql(QStringLiteral("SELECT COUNT(*) AS N FROM qb_1_1_CARIHAREKET")).value(0, "N").toInt(),
              onceki)
        << "the out row was written without its in row";
}

TEST_F(KasaParaTransfer, AConfirmedChoiceRebuildsBothDescriptions) {
    const int a = addKasaBanka(QStringLiteral("A KASA"));
    const int b = addKasaBanka(QStringLiteral("B KASA"));
    const int c = addKasaBanka(QStringLiteral("C KASA"));
    girisYaz(a, 10);
    girisYaz(a, 7, QStringLiteral("USD"));
    ac(1, 1, 0, 0, [&](TfrmKasaParaTransfer& f) {
        // One entry per account and currency.
        EXPECT_EQ(secenekler(f.kaynak.lkp).size(), 4);
        sec(f.kaynak.lkp, a, QStringLiteral("TRY"));
        sec(f.hedef.lkp, b);
        EXPECT_EQ(f.kaynak.edtAciklama->text(), QStringLiteral("B KASA TRY - Para Gönderildi-Transfer"));
        EXPECT_EQ(f.hedef.edtAciklama->text(), QStringLiteral("A KASA TRY - Para Alındı - Transfer"));
        // Each description is labelled with its own side, in its side's group.
        for (const auto& [group, name, caption] :
             {std::tuple{f.kaynak.grp, "lblKaynakAciklama", "Gönderen Kasa AÇıklaması"},
              std::tuple{f.hedef.grp, "lblHedefAciklama", "Alıcı Kasa Açıklaması"}}) {
            const auto* label = group->findChild<QLabel*>(QString::fromLatin1(name));
            ASSERT_NE(label, nullptr) << name;
            EXPECT_EQ(label->text(), QString::fromUtf8(caption));
        }

        // The user's own text gives way to the next choice on either side.
        f.kaynak.edtAciklama->setText(QStringLiteral("kendi metnim"));
        sec(f.hedef.lkp, c);
        EXPECT_EQ(f.kaynak.edtAciklama->text(), QStringLiteral("C KASA TRY - Para Gönderildi-Transfer"));
        // Choosing A's USD entry switches the source balance to 7 and the amount's currency label
        // to USD, and both descriptions change to USD.
        sec(f.kaynak.lkp, a, QStringLiteral("USD"));
        EXPECT_EQ(f.kaynak.edtAciklama->text(), QStringLiteral("C KASA USD - Para Gönderildi-Transfer"));
        EXPECT_EQ(f.hedef.edtAciklama->text(), QStringLiteral("A KASA USD - Para Alındı - Transfer"));
        EXPECT_EQ(f.kaynak.edtTutar->text(), tutarMetni(7));
        EXPECT_EQ(f.lblTutarPB->text(), QStringLiteral("USD"));
        // A source without movements has no currency: a blank where it would be.
        sec(f.kaynak.lkp, b);
        EXPECT_EQ(f.hedef.edtAciklama->text(), QStringLiteral("B KASA  - Para Alındı - Transfer"));

        // The USD entry writes USD rows.
        sec(f.kaynak.lkp, a, QStringLiteral("USD"));
        tutarYaz(f, QStringLiteral("5"));
        dialogs.answers.enqueue(platform::dialogs::mrYes);
        f.btnTransferEt->click();
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc);
    });
    const RecordSet r = transferler();
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.value(0, "PARABIRIMID").toString(), QStringLiteral("USD"));
    EXPECT_EQ(r.value(1, "PARABIRIMID").toString(), QStringLiteral("USD"));
    EXPECT_EQ(r.value(0, "KASABANKAID").toInt(), a);
    EXPECT_EQ(r.value(1, "KASABANKAID").toInt(), c);
    EXPECT_DOUBLE_EQ(listeBakiyesi(a, 1, "USD"), 2.0);
    EXPECT_DOUBLE_EQ(listeBakiyesi(a, 1, "TRY"), 10.0);
}

TEST_F(KasaParaTransfer, CashToCashStartsTheTargetOnAnotherAccountNotTheSourcesOtherCurrency) {
    const int a = addKasaBanka(QStringLiteral("A KASA"));
    const int b = addKasaBanka(QStringLiteral("B KASA"));
    girisYaz(a, 10);
    girisYaz(a, 7, QStringLiteral("USD"));
    girisYaz(b, 3);
    ac(1, 1, 0, 0, [&](TfrmKasaParaTransfer& f) {
        // The target list has three entries: A's TRY entry, A's USD entry and B.
        ASSERT_EQ(secenekler(f.hedef.lkp).size(), 3) << secenekler(f.hedef.lkp).join(", ").toStdString();
        const int kaynak = f.adoKaynak->value("KASABANKAID").toInt();
        const int hedef = f.adoHedef->value("KASABANKAID").toInt();
        EXPECT_EQ(f.adoKaynak->recNo(), 0);
        EXPECT_NE(hedef, kaynak) << secenekler(f.hedef.lkp).join(", ").toStdString();
        // The target starts on the other account, not on the source account's second-currency
        // entry. The lookup's index matches the dataset row.
        EXPECT_EQ(hedef, kaynak == a ? b : a);
        EXPECT_EQ(f.hedef.lkp->currentIndex(), f.adoHedef->recNo());
        // The descriptions name the target the form starts on.
        EXPECT_TRUE(f.kaynak.edtAciklama->text().startsWith(f.adoHedef->value("KASABANKAADI").toString()));
    });
}

TEST_F(KasaParaTransfer, TheAmountAskedAboutIsTheAmountBothRowsStore) {
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"));
    addKasaBanka(QStringLiteral("ZİRAAT"), 2);
    // The balance is large, but amounts near the limit still exceed it. The question is therefore
    // read from the last record, whether or not a warning came first.
    girisYaz(kasa, 1e12);
    // The refusal text that amountError gives for the limit itself, used by the cases that reach
    // or pass it.
    const QString sinir = platform::locale::amountError(platform::locale::kAmountLimit);
    struct Case {
        const char* ad;
        QString yazilan;
        QString mesaj;   // the refusal; empty when the transfer goes on
        QString soruda;  // the amount as the question shows it
        double saklanan; // in both rows
    };
    // Amounts are rounded to two decimals with halves away from zero: 10,005 becomes 10,01 and
    // -2,345 becomes -2,35. The question shows the rounded amount and both rows store it. 0,004
    // rounds to zero and is refused by the zero check.
    const Case cases[] = {
        {"more decimals than a kuruş", "10,005", {}, "10,01", 10.01},
        {"half a kuruş below zero", "-2,345", {}, "-2,35", -2.35},
        {"a plain amount", "1.234,5", {}, "1.234,50", 1234.5},
        {"the largest amount", "9.999.999.999.999,99", {}, "9.999.999.999.999,99", 9999999999999.99},
        // The double nearest to it is 9999999999999.99414...: on 15 digits the largest amount.
        {"past the largest", "9.999.999.999.999,995", {}, "9.999.999.999.999,99", 9999999999999.99},
        {"rounds up to the limit", "9.999.999.999.999,999", sinir, {}, 0},
        {"the limit itself", "10.000.000.000.000", sinir, {}, 0},
        {"far beyond", "-1.000.000.000.000.000.000", sinir, {}, 0},
        {"rounds to zero", "0,004", "Aktarma tutarı Sıfır (0) olamaz.", {}, 0},
        {"not a number", "nan", platform::locale::readTypedAmount(u"nan").error, {}, 0},
        {"infinity", "inf", platform::locale::readTypedAmount(u"inf").error, {}, 0},
        {"an exponent", "1e400", platform::locale::readTypedAmount(u"1e400").error, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ad);
        // Earlier cases' transfer rows are deleted, so each case sees only its own two rows.
        exec(QStringLiteral("DELETE FROM qb_1_1_CARIHAREKET WHERE HAREKETTURKODUTXT='TRANSFER'"));
        ac(1, 2, 0, 0, [&](TfrmKasaParaTransfer& f) {
            f.edtTutar->setText(c.yazilan); // typed, not yet confirmed
            f.edtTutar->setModified(true);
            dialogs.records.clear();
            // Yes is queued only for amounts that should get through. A refused case must stop
            // before any question.
            if (c.mesaj.isEmpty())
                dialogs.answers.enqueue(platform::dialogs::mrYes);
            f.btnTransferEt->click();
            if (!c.mesaj.isEmpty()) {
                EXPECT_EQ(dialogs.messages(), QStringList{c.mesaj});
                EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsGiris);
                return;
            }
            ASSERT_FALSE(dialogs.records.isEmpty());
            EXPECT_TRUE(dialogs.records.last().text.contains(c.soruda + QStringLiteral(" TRY Tutarında")))
                << dialogs.records.last().text.toStdString();
            EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc);
        });
        const RecordSet r = transferler();
        if (!c.mesaj.isEmpty()) {
            EXPECT_TRUE(r.rows.isEmpty());
            continue;
        }
        ASSERT_EQ(r.rows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // Exact equality: the value stored in the rows is the rounded double itself, in TUTAR
            // and in BORC for the out row or ALACAK for the in row.
            EXPECT_EQ(r.value(i, "TUTAR").toDouble(), c.saklanan) << i;
            EXPECT_EQ(r.value(i, i == 0 ? "BORC" : "ALACAK").toDouble(), c.saklanan) << i;
        }
    }
}

TEST_F(KasaParaTransfer, APosSourceGivenByTheCallerPaysWithCodeThreeInTheDefaultCurrency) {
    addKasaBanka(QStringLiteral("BAŞKA POS"), 3);
    const int pos = addKasaBanka(QStringLiteral("POS HESABI"), 3);
    const int banka = addKasaBanka(QStringLiteral("ZİRAAT"), 2);
    // The POS id passed by the caller restricts the source list to that one account, so BAŞKA POS
    // is not offered.
    ac(3, 2, pos, 0, [&](TfrmKasaParaTransfer& f) {
        EXPECT_EQ(f.lblBaslik->text(), QStringLiteral("K.KARTI > BANKA NAKİT TRANSFERİ"));
        EXPECT_EQ(secenekler(f.kaynak.lkp), QStringList{QString::number(pos) + " "});
        // No movements: no currency in the description.
        EXPECT_EQ(f.hedef.edtAciklama->text(), QStringLiteral("POS HESABI  - Para Alındı - Transfer"));
        tutarYaz(f, QStringLiteral("12,5"));
        dialogs.records.clear();
        dialogs.answers.enqueue(platform::dialogs::mrYes);
        f.btnTransferEt->click();
        // The default currency in the question too.
        ASSERT_FALSE(dialogs.records.isEmpty());
        EXPECT_TRUE(dialogs.records.last().text.contains(QStringLiteral("12,50 TRY Tutarında")));
        EXPECT_EQ(f.pcSayfalar->currentWidget(), f.tsSonuc);
    });
    const RecordSet r = transferler();
    ASSERT_EQ(r.rows.size(), 2);
    // The POS out row pays with code 3 and the bank in row with code 2. Both use TRY, the default
    // currency, because the POS account has no movements. The balances end at -12.5 and 12.5.
    EXPECT_EQ(r.value(0, "ODEMEKODU").toInt(), 3);
    EXPECT_EQ(r.value(0, "KASABANKAID").toInt(), pos);
    EXPECT_EQ(r.value(1, "ODEMEKODU").toInt(), 2);
    EXPECT_EQ(r.value(1, "KASABANKAID").toInt(), banka);
    EXPECT_EQ(r.value(0, "PARABIRIMID").toString(), QStringLiteral("TRY"));
    EXPECT_EQ(r.value(1, "PARABIRIMID").toString(), QStringLiteral("TRY"));
    EXPECT_DOUBLE_EQ(listeBakiyesi(pos, 3, "TRY"), -12.5);
    EXPECT_DOUBLE_EQ(listeBakiyesi(banka, 2, "TRY"), 12.5);
}

} // namespace
