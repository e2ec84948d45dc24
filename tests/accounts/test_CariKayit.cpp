// The account save on real datasets, with no form: a movement, a payment with its account-name
// copy, a transfer with its counter row, a card with its title cascade and a card's opening balance;
// a refused posting rule; and a fault at every statement of the transaction, which must leave nothing behind.

#include "accounts/CariHareketKural.h"
#include "accounts/CariKayit.h"
#include "tests/accounts/AccountsFixture.h"
#include "tests/support/StatementFaults.h"

namespace {

using accountstest::AccountsFixture;
using accountstest::kSimdi;
using accountstest::Params;
using accountstest::Query;
using accountstest::RecordSet;
using carikayit::Durum;
using platform::db::Connection;

// Drives carikayit's hareketKaydet, kartKaydet and devirKaydet against the real tables through
// Query datasets opened the way the forms open them, with no form in between. The helpers open a
// movement or card dataset, fill a payment, and read back the three things a save can change: the
// movement rows, the CariHareketEvrakNo counter in KODLAR and the card's LASTUPDATE_HAREKET stamp.
// The fault tests arm testenv::failNthStatement(n) just before a save and disarm it with 0 just
// after, raising n until a save goes through, so each statement the save issues fails once. After
// every failure the tables must be as before and the dataset back in its pre-save state, holding
// what was typed.
class CariKayit : public AccountsFixture {
protected:
    // The writer's dataset on one stored row (0: none, a new row appended), as the forms open it.
    std::unique_ptr<Query> hareketAc(int id, const char* name = "ADOHareketCH") {
        // Each call builds a fresh dataset on the fixture's connection, so a failed attempt in a
        // loop never hands a half-posted dataset to the next attempt.
        auto q = std::make_unique<Query>();
        q->setObjectName(QString::fromLatin1(name));
        q->setConnection(&conn());
        // ac returns void, so a failing ASSERT_TRUE inside it ends only ac and not the test;
        // hareketAc still returns the dataset, and the test goes on to fail at its own checks.
        ac(*q, id);
        return q;
    }
    // Opens on the row; `yeniSatir`: a new row appended on no row, as the forms open the entry.
    void ac(Query& q, int id, bool yeniSatir = true) {
        // Closing first lets the same dataset be reopened on another id, which is how the reopen
        // callbacks in the tests reuse one dataset after an undo.
        q.close();
        // SILINDI<>#True hides deleted rows from the dataset; an id of 0 opens it on no stored
        // row.
        q.setSql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET WHERE SILINDI<>#True AND CARIHAREKETID=") +
                 QString::number(id));
        // The update table and its key column tell the dataset where its posts go.
        q.setUpdateTable(QStringLiteral("qb_1_1_CARIHAREKET"), QStringLiteral("CARIHAREKETID"));
        ASSERT_TRUE(FonkDB->fnk_tblOPEN(&q));
        // Only a new entry (id 0, yeniSatir true) gets an appended row with rule 6's defaults; the
        // reopen callbacks pass false so the undo, not this helper, decides whether a row is
        // appended or located, and the counter dataset opened on -1 stays empty until a test
        // appends to it.
        if (id == 0 && yeniSatir) {
            q.append();
            carihareket::kural6_YeniSatir(q, carihareket::ParaBirimiKaynagi::Varsayilan);
        }
    }
    // Unlike ac this checks the open with EXPECT_TRUE, because gtest's ASSERT macros cannot be
    // used in a function that returns a value.
    std::unique_ptr<Query> kartAc(int id) {
        auto q = std::make_unique<Query>();
        q->setObjectName(QStringLiteral("fdCariKart"));
        q->setConnection(&conn());
        q->setSql(QStringLiteral("SELECT * FROM qb_1_1_CHKART WHERE CARIID=") + QString::number(id));
        q->setUpdateTable(QStringLiteral("qb_1_1_CHKART"), QStringLiteral("CARIID"));
        EXPECT_TRUE(FonkDB->fnk_tblOPEN(q.get()));
        return q;
    }
    // A payment of 100 to the cash box from the account, as the payment form fills it.
    void odeme(Query& q, int cari, int kasa) {
        q.setValue("CARIID", cari);
        // ISLEMKODU 1 with ODEMEKODU 1 and a cash box: the first test expects this to post the 100
        // as ALACAK with BORC 0.
        q.setValue("ISLEMKODU", 1);
        q.setValue("TUTAR", 100.0);
        q.setValue("ODEMEKODU", 1);
        q.setValue("KASABANKAID", kasa);
        q.setValue("ODEMETARIHI", kSimdi);
    }
    // All movement rows in id order; the fault test compares this count before and after each
    // attempt and reads the transfer's two rows by position.
    RecordSet hareketler() {
        return sql(QStringLiteral("SELECT * FROM qb_1_1_CARIHAREKET ORDER BY CARIHAREKETID"));
    }
    // A missing KODLAR row counts as 0, which is what every check expects until a save has gone
    // through and drawn a number.
    int sayac() {
        const RecordSet r =
            sql(QStringLiteral("SELECT SAYI FROM qb_1_1_KODLAR WHERE KODADI='CariHareketEvrakNo'"));
        return r.rows.isEmpty() ? 0 : r.value(0, "SAYI").toInt();
    }
    // A null stamp means no save has touched the card's movements.
    QVariant damga(int cari) { return row("CHKART", "CARIID", cari).value(0, "LASTUPDATE_HAREKET"); }
};

// The full path of one payment: the credit side gets 100, the first number drawn is padded to
// 000001, the title and the cash-box name are copied onto the row, the due date is cleared, the
// card is stamped and a log line is written.
TEST_F(CariKayit, AMovementIsSavedWithEveryRuleAndLogged) {
    const int cari = addCari("ALICI LTD");
    const int kasa = addKasaBanka("MERKEZ KASA", 1);
    auto q = hareketAc(0);
    odeme(*q, cari, kasa);
    // The due date is set on purpose so the test can see the save clear it for a payment.
    q->setValue("VADETARIHI", kSimdi.addDays(30));

    carikayit::HareketKaydi k;
    k.hareket = q.get();
    k.kartUnvan = QStringLiteral("ALICI LTD");
    k.yeniReferans = true;
    k.kayitLogu = true;
    const carikayit::Sonuc s = carikayit::hareketKaydet(k);

    ASSERT_EQ(s.durum, Durum::Kaydedildi) << s.mesaj.toStdString();
    const RecordSet r = row("CARIHAREKET", "CARIHAREKETID", s.hareketId);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_DOUBLE_EQ(r.value(0, "BORC").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(r.value(0, "ALACAK").toDouble(), 100.0);
    // The counter starts empty, so the first number drawn is 1, padded to six digits.
    EXPECT_EQ(r.value(0, "EVRAKNO").toString(), "000001");
    EXPECT_FALSE(r.value(0, "REF_NO").toString().isEmpty());
    EXPECT_EQ(r.value(0, "UNVAN").toString(), "ALICI LTD");
    EXPECT_EQ(r.value(0, "KASABANKAADI").toString(), "MERKEZ KASA");
    EXPECT_TRUE(r.value(0, "VADETARIHI").isNull()) << "a payment has no due date";
    EXPECT_EQ(damga(cari).toDateTime(), kSimdi);
    const RecordSet log = logRows();
    ASSERT_FALSE(log.rows.isEmpty());
    // The new row's log entry is the last one; its text ends with a space.
    EXPECT_EQ(log.value(log.rows.size() - 1, "ACIKLAMA").toString(),
              QString::number(s.hareketId) + " Nolu Cari Hareket Kaydedildi ");
    // A save that goes through shows no dialog.
    EXPECT_TRUE(dialogs.records.isEmpty());
}

// A payment with no cash box (0) and one with a deleted cash box are refused alike, before any
// statement writes.
TEST_F(CariKayit, APaymentWithoutALiveAccountIsRefusedAndWritesNothing) {
    const int cari = addCari("ALICI LTD");
    // The Params override stores the box with SILINDI set, so it exists in the table but is not
    // live.
    const int silinmis = addKasaBanka("KAPANAN KASA", 1, "TRY", Params{{"SILINDI", true}});
    for (const int kasa : {0, silinmis}) {
        SCOPED_TRACE(kasa);
        auto q = hareketAc(0);
        odeme(*q, cari, kasa);
        carikayit::HareketKaydi k;
        k.hareket = q.get();
        k.kartUnvan = QStringLiteral("ALICI LTD");
        k.kayitLogu = true;
        const carikayit::Sonuc s = carikayit::hareketKaydet(k);
        EXPECT_EQ(s.durum, Durum::Reddedildi);
        EXPECT_EQ(s.mesaj, "HATA: Ödeme yeri seçilmemiş.");
        // veri is the dataset the refusal concerns.
        EXPECT_EQ(s.veri, q.get());
        EXPECT_TRUE(hareketler().rows.isEmpty());
        // The rule runs before the counter is touched, so no number may be drawn for a row that is
        // never written.
        EXPECT_EQ(sayac(), 0) << "a number drawn for a refused row";
        EXPECT_TRUE(damga(cari).isNull());
        // The row stays in insert with the typed amount and no number, so the payment can be
        // corrected and saved again.
        EXPECT_EQ(q->state(), Query::State::Insert);
        EXPECT_TRUE(q->value("EVRAKNO").toString().isEmpty());
        EXPECT_DOUBLE_EQ(q->value("TUTAR").toDouble(), 100.0);
    }
    EXPECT_TRUE(dialogs.records.isEmpty()) << "the rule shows nothing itself";
}

// Walks each save statement by statement: every failure leaves the table, the counter, the card's
// stamp and the other rows as they were, with the row back in edit as typed, and says why (shown,
// or the message for the form); the walk ends at the first save that goes through.
TEST_F(CariKayit, AFaultAtAnyStatementOfASaveLeavesNothingBehind) {
    // Three saves: a new payment that also spreads the cash-box name onto the box's other rows, a
    // transfer with a counter row, and an edit of a stored row that already has a typed document
    // number.
    enum class Tur { Odeme, Virman, Duzeltme };
    for (const Tur tur : {Tur::Odeme, Tur::Virman, Tur::Duzeltme}) {
        SCOPED_TRACE(static_cast<int>(tur));
        // Each kind starts from empty movement and code tables, so row counts and the counter are
        // measured from nothing.
        exec(QStringLiteral("DELETE FROM qb_1_1_CARIHAREKET"));
        exec(QStringLiteral("DELETE FROM qb_1_1_KODLAR"));
        const int cari = addCari("ÖDEYEN LTD");
        const int karsiCari = addCari("KARŞI LTD");
        const int kasa = addKasaBanka("YENİ AD", 1);
        // eski is another account's row on the same box under an older name: a payment with
        // kasaBankaAdiniYay must rewrite it, a transfer must leave it.
        const int eski = addHareket({.cariId = karsiCari,
                                     .alacak = 5,
                                     .odemeKodu = 1,
                                     .kasaBankaId = kasa,
                                     .extra = {{"KASABANKAADI", "ESKİ AD"}}});
        // Only the edit has a stored row to open; the other kinds open on 0 and get a fresh
        // appended row.
        const int duzeltilen =
            tur == Tur::Duzeltme
                ? addHareket({.cariId = cari, .alacak = 40, .extra = {{"EVRAKNO", "E-1"}, {"UNVAN", "ESKİ"}}})
                : 0;
        const RecordSet once = hareketler();
        int basarisiz = 0;
        bool kaydedildi = false;
        // n is the statement to fail; the walk stops at the first save that goes through, and the
        // cap of 60 ends a save that never succeeds, which ASSERT_TRUE(kaydedildi) then reports.
        for (int n = 1; n < 60 && !kaydedildi; ++n) {
            SCOPED_TRACE(n);
            dialogs.records.clear();
            // Fresh datasets for each attempt, so nothing left by the previous failure can hide
            // this one.
            auto q = hareketAc(duzeltilen);
            // The counter dataset opens on -1 with no row; only the transfer appends to it.
            auto karsi = hareketAc(-1, "fdqBagliCariHar");
            carikayit::HareketKaydi k;
            k.hareket = q.get();
            k.kartUnvan = QStringLiteral("ÖDEYEN LTD");
            // As the forms reopen: on what the table holds; the undo appends or locates the row.
            k.hareketiYenidenAc = [&](int id) { ac(*q, id, false); };
            if (tur == Tur::Duzeltme) {
                // The edit changes 40 to 45 and keeps its typed EVRAKNO E-1, so a save that goes
                // through draws no number.
                q->edit();
                q->setValue("TUTAR", 45.0);
                q->setValue("ISLEMKODU", 1);
            } else {
                odeme(*q, cari, kasa);
            }
            if (tur == Tur::Virman) {
                // ODEMEKODU 10 with no cash box is the transfer; its other side goes to the
                // counter row for karsiCari.
                q->setValue("ODEMEKODU", 10);
                q->setValue("KASABANKAID", 0);
                k.yeniReferans = true;
                karsi->append();
                // karsiHareketYeniSatir fills the appended counter row, and CARIID is then set to
                // the other party.
                carihareket::karsiHareketYeniSatir(*karsi, 0, "ÖDEYEN LTD", "TRY");
                karsi->setValue("CARIID", karsiCari);
                k.karsi = karsi.get();
                k.karsiHareket = carikayit::KarsiHareket::Kaydet;
                // The counter dataset is reopened on no row; the checks below still expect it in
                // insert with karsiCari, so the undo must append and refill it.
                k.karsiyiYenidenAc = [&](int) { ac(*karsi, -1, false); };
            } else {
                // Payment and edit both ask for the new cash-box name to be spread onto the box's
                // other rows.
                k.kasaBankaAdi = QStringLiteral("YENİ AD");
                k.kasaBankaAdiniYay = true;
            }
            // The fault is armed only around the save, so the checks' own queries below run
            // normally.
            testenv::failNthStatement(n);
            const carikayit::Sonuc s = carikayit::hareketKaydet(k);
            testenv::failNthStatement(0);
            // s tests true when the save went through.
            if (s) {
                kaydedildi = true;
                break;
            }
            ++basarisiz;
            // A failure must explain itself: with Gosterildi a dialog was shown, with any other
            // outcome the message must not be empty.
            EXPECT_TRUE(s.durum == Durum::Gosterildi ? !dialogs.records.isEmpty() : !s.mesaj.isEmpty())
                << "a failure with no word";
            const RecordSet sonra = hareketler();
            EXPECT_EQ(sonra.rows.size(), once.rows.size());
            // The name spread belongs to the same transaction, so it is undone with the row.
            EXPECT_EQ(row("CARIHAREKET", "CARIHAREKETID", eski).value(0, "KASABANKAADI").toString(),
                      "ESKİ AD");
            EXPECT_EQ(sayac(), 0) << "a number drawn without its row";
            EXPECT_TRUE(damga(cari).isNull());
            ASSERT_TRUE(q->isOpen());
            // The dataset is back in the state it had before the save, insert or edit, with the
            // typed amount.
            EXPECT_EQ(q->state(), tur == Tur::Duzeltme ? Query::State::Edit : Query::State::Insert);
            EXPECT_DOUBLE_EQ(q->value("TUTAR").toDouble(), tur == Tur::Duzeltme ? 45.0 : 100.0);
            if (tur == Tur::Duzeltme) {
                EXPECT_DOUBLE_EQ(
                    row("CARIHAREKET", "CARIHAREKETID", duzeltilen).value(0, "ALACAK").toDouble(), 40.0);
                // The edited row keeps its stored 40 and the dataset its typed number.
                EXPECT_EQ(q->value("EVRAKNO").toString(), "E-1");
            } else {
                // A new row gets its number only in a save that goes through.
                EXPECT_TRUE(q->value("EVRAKNO").toString().isEmpty());
            }
            if (tur == Tur::Virman) {
                EXPECT_EQ(karsi->state(), Query::State::Insert);
                EXPECT_EQ(karsi->value("CARIID").toInt(), karsiCari);
            }
        }
        ASSERT_TRUE(kaydedildi);
        // A new row: the counter, the row and the stamp; an edit: the row and the stamp.
        EXPECT_GE(basarisiz, tur == Tur::Duzeltme ? 2 : 4) << "the walk missed the statements of the save";
        EXPECT_EQ(damga(cari).toDateTime(), kSimdi);
        const RecordSet sonra = hareketler();
        switch (tur) {
        case Tur::Odeme:
            // The payment plus eski, one number drawn, and the new box name now on eski.
            EXPECT_EQ(sonra.rows.size(), 2);
            EXPECT_EQ(sayac(), 1);
            EXPECT_EQ(row("CARIHAREKET", "CARIHAREKETID", eski).value(0, "KASABANKAADI").toString(),
                      "YENİ AD");
            break;
        case Tur::Virman:
            // The payment at index 1 and its counter row at index 2, which points back to it
            // through CIROANAHAREKETID and carries the 100 as debit; no name is spread.
            ASSERT_EQ(sonra.rows.size(), 3);
            EXPECT_EQ(sonra.value(2, "CARIID").toInt(), karsiCari);
            EXPECT_EQ(sonra.value(2, "CIROANAHAREKETID"), sonra.value(1, "CARIHAREKETID"));
            EXPECT_DOUBLE_EQ(sonra.value(2, "BORC").toDouble(), 100.0);
            EXPECT_EQ(row("CARIHAREKET", "CARIHAREKETID", eski).value(0, "KASABANKAADI").toString(),
                      "ESKİ AD");
            break;
        case Tur::Duzeltme:
            // eski and the edited row; the edit now holds 45 on the credit side.
            EXPECT_EQ(sonra.rows.size(), 2);
            EXPECT_DOUBLE_EQ(row("CARIHAREKET", "CARIHAREKETID", duzeltilen).value(0, "ALACAK").toDouble(),
                             45.0);
            EXPECT_EQ(sayac(), 0) << "a typed number consumes none";
            break;
        }
    }
}

// Changing a card's UNVAN must reach the title stored on its movements in the same transaction, or
// neither may change.
TEST_F(CariKayit, ACardIsSavedWithItsTitleInItsMovementsOrNotAtAll) {
    const int cari = addCari("ESKİ AD");
    // h is a movement that stores the old title.
    const int h = addHareket({.cariId = cari, .borc = 10, .unvan = "ESKİ AD"});
    int basarisiz = 0;
    bool kaydedildi = false;
    // The same statement walk as the movement saves, capped at 20 statements.
    for (int n = 1; n < 20 && !kaydedildi; ++n) {
        SCOPED_TRACE(n);
        dialogs.records.clear();
        auto kart = kartAc(cari);
        kart->edit();
        kart->setValue("UNVAN", "YENİ AD");
        testenv::failNthStatement(n);
        // The reopen callback reruns the card query for the id kartKaydet passes, putting the
        // dataset back on the stored row.
        const carikayit::Sonuc s = carikayit::kartKaydet(*kart, [&](int id) {
            kart->close();
            kart->setSql(QStringLiteral("SELECT * FROM qb_1_1_CHKART WHERE CARIID=") + QString::number(id));
            FonkDB->fnk_tblOPEN(kart.get());
        });
        testenv::failNthStatement(0);
        if (s) {
            kaydedildi = true;
            break;
        }
        ++basarisiz;
        EXPECT_TRUE(s.durum == Durum::Gosterildi ? !dialogs.records.isEmpty() : !s.mesaj.isEmpty());
        // After any failure both the card and its movement keep the old title.
        EXPECT_EQ(row("CHKART", "CARIID", cari).value(0, "UNVAN").toString(), "ESKİ AD");
        EXPECT_EQ(row("CARIHAREKET", "CARIHAREKETID", h).value(0, "UNVAN").toString(), "ESKİ AD");
        EXPECT_EQ(kart->state(), Query::State::Edit);
        // The edit and the typed title survive, so the card can be saved again.
        EXPECT_EQ(kart->value("UNVAN").toString(), "YENİ AD");
    }
    ASSERT_TRUE(kaydedildi);
    EXPECT_GE(basarisiz, 2) << "the post and the cascade each fail once";
    // After the save that goes through, the card and the movement both carry the new title.
    EXPECT_EQ(row("CHKART", "CARIID", cari).value(0, "UNVAN").toString(), "YENİ AD");
    EXPECT_EQ(row("CARIHAREKET", "CARIHAREKETID", h).value(0, "UNVAN").toString(), "YENİ AD");
}

// The opening balance as the card fills it: an account, an amount, the direction, and a place of
// payment left over that the save must clear.
TEST_F(CariKayit, AnOpeningBalanceWithoutAnAccountOrAnAmountIsRefusedAndWritesNothing) {
    // Each case leaves out the account or the amount, or gives an amount out of range, and expects
    // the exact refusal text.
    const int cari = addCari("DEVİRLİ LTD");
    // Both range cases get this text: 1e21 is far above the limit, and -1e13 has a magnitude of
    // 10.000.000.000.000, just above 9.999.999.999.999,99; the \r separates the two lines.
    const char* const kSinir = "Çok Büyük Tutar Girdiniz.\rTutar En Fazla 9.999.999.999.999,99 Olabilir.";
    const struct {
        int cari;
        double tutar;
        const char* mesaj;
    } cases[] = {
        {0, 100, "HATA: Cari Hesap Seçilmemiş. Lütfen Bir Cari Seçin."},
        {cari, 0, "Tutar Sıfır Girdiniz."},
        {cari, 1e21, kSinir},
        {cari, -1e13, kSinir},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tutar);
        auto q = hareketAc(0);
        q->setValue("CARIID", c.cari);
        q->setValue("TUTAR", c.tutar);
        // An empty reopen callback is passed; the checks below require that nothing was written
        // and the row is still in insert.
        const carikayit::Sonuc s = carikayit::devirKaydet(*q, QStringLiteral("DEVİRLİ LTD"), {});
        EXPECT_EQ(s.durum, Durum::Reddedildi);
        EXPECT_EQ(s.mesaj, QString::fromUtf8(c.mesaj));
        // The row stays in insert, so the missing value can be filled in and saved again.
        EXPECT_EQ(q->state(), Query::State::Insert);
        EXPECT_TRUE(hareketler().rows.isEmpty());
        EXPECT_EQ(sayac(), 0);
    }
    // The rule only returns its message; showing it is left to the caller.
    EXPECT_TRUE(dialogs.records.isEmpty()) << "the rule shows nothing itself";
}

// A fault at each statement leaves no row and no number drawn, with the row back in insert as
// typed; the save that goes through has rules 1 to 4, no place of payment, no log entry and leaves
// the card's stamp alone (the card sets it itself before).
TEST_F(CariKayit, AnOpeningBalanceIsPostedWithItsRulesOrNotAtAll) {
    const int cari = addCari("DEVİRLİ LTD");
    const int kasa = addKasaBanka("MERKEZ KASA", 1);
    // The log count before, because a posted opening balance must add no log entry.
    const int loglar = logRows().rows.size();
    int basarisiz = 0;
    // s lives outside the loop, so the loop condition and the checks after it see the last
    // outcome.
    carikayit::Sonuc s;
    for (int n = 1; n < 20 && !s; ++n) {
        SCOPED_TRACE(n);
        dialogs.records.clear();
        auto q = hareketAc(0);
        q->setValue("CARIID", cari);
        q->setValue("ISLEMKODU", 1);
        q->setValue("TUTAR", 250.5);
        // A place of payment is filled in on purpose; the save must clear both its id and its
        // name.
        q->setValue("KASABANKAID", kasa);
        q->setValue("KASABANKAADI", "MERKEZ KASA");
        testenv::failNthStatement(n);
        // The reopen callback puts the dataset back on the table's state without appending,
        // leaving the undo to restore the insert.
        s = carikayit::devirKaydet(*q, QStringLiteral("DEVİRLİ LTD"), [&](int id) { ac(*q, id, false); });
        testenv::failNthStatement(0);
        if (s)
            break;
        ++basarisiz;
        EXPECT_TRUE(s.durum == Durum::Gosterildi ? !dialogs.records.isEmpty() : !s.mesaj.isEmpty())
            << "a failure with no word";
        // Each failure points back at the same dataset.
        EXPECT_EQ(s.veri, q.get());
        EXPECT_TRUE(hareketler().rows.isEmpty());
        EXPECT_EQ(sayac(), 0) << "a number drawn without its row";
        EXPECT_EQ(q->state(), Query::State::Insert);
        EXPECT_DOUBLE_EQ(q->value("TUTAR").toDouble(), 250.5);
        EXPECT_TRUE(q->value("EVRAKNO").toString().isEmpty());
    }
    ASSERT_EQ(s.durum, Durum::Kaydedildi) << s.mesaj.toStdString();
    EXPECT_GE(basarisiz, 2) << "the counter and the post each fail once";
    const RecordSet r = row("CARIHAREKET", "CARIHAREKETID", s.hareketId);
    ASSERT_EQ(r.rows.size(), 1);
    EXPECT_DOUBLE_EQ(r.value(0, "BORC").toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(r.value(0, "ALACAK").toDouble(), 250.5);
    // The first number drawn, padded to six digits, like a movement's.
    EXPECT_EQ(r.value(0, "EVRAKNO").toString(), "000001");
    EXPECT_FALSE(r.value(0, "REF_NO").toString().isEmpty());
    EXPECT_EQ(r.value(0, "UNVAN").toString(), "DEVİRLİ LTD");
    // The cash box typed before the save is gone from the stored row.
    EXPECT_EQ(r.value(0, "KASABANKAID").toInt(), 0);
    EXPECT_TRUE(r.value(0, "KASABANKAADI").toString().isEmpty());
    EXPECT_EQ(sayac(), 1);
    EXPECT_TRUE(damga(cari).isNull());
    EXPECT_EQ(logRows().rows.size(), loglar);
}

} // namespace
