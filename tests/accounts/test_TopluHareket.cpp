// The search of the bulk movement lists through the real query on the Jet engine: each filter of
// the account list and of the cash/bank list, the typed values as parameters, and the order with
// its tie-breaker.

#include "accounts/TopluHareket.h"
#include "tests/accounts/AccountsFixture.h"

#include <memory>

namespace {

using namespace accountstest;
using topluhareket::Filtre;
using topluhareket::Liste;

// Fixture for the bulk movement search. ac runs the statement from topluhareket::aramaSQL on the
// fixture's connection, ids reads CARIHAREKETID back in the list's own order, and gun builds every
// row's timestamp within one month, so each case compares plain id lists.
class TopluHareket : public AccountsFixture {
protected:
    // Copies both the SQL text and its parameter map onto a fresh Query, so typed filter values
    // reach the engine as parameters rather than as text. The query is returned even when opening
    // fails, and the failure message prints the SQL.
    std::unique_ptr<Query> ac(Liste liste, const Filtre& f) const {
        const carihareket::Statement st = topluhareket::aramaSQL(liste, f);
        auto q = std::make_unique<Query>();
        q->setConnection(&conn());
        q->setSql(st.sql);
        q->parameters() = st.params;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning
        // void; callers notice a failed open through isOpen.
        EXPECT_TRUE(FonkDB->fnk_tblOPEN(q.get())) << q->sql().toStdString();
        return q;
    }
    // The listed movement ids, in the list's order.
    QList<int> ids(Liste liste, const Filtre& f) const {
        QList<int> out;
        const auto q = ac(liste, f);
        // The isOpen check turns a query that failed to open into an empty list, so the comparison
        // fails instead of reading cells of a closed query.
        for (int r = 0; q->isOpen() && r < q->recordCount(); ++r)
            out.append(q->cell(r, q->fieldIndex(QStringLiteral("CARIHAREKETID"))).toInt());
        return out;
    }
    // Every timestamp is at half past the hour, 00:30 by default. gun(6, 15) is 15:30 on day 6,
    // which the whole-day record range ending on day 6 must still include.
    static QDateTime gun(int d, int saat = 0) { return QDateTime(QDate(2031, 3, d), QTime(saat, 30)); }
};

// Each kept row sits on its own day, so the expected lists read newest first. The three day-8 rows
// (type 100, a deleted row, and one with account 0) appear in no case, so the account list drops
// them under every filter.
TEST_F(TopluHareket, EachFilterOfTheAccountListNarrowsTheRowsItNames) {
    const int ahmet = addCari(QStringLiteral("AHMET TİCARET"));
    const int mehmet = addCari(QStringLiteral("MEHMET LTD"));
    const int zeki = addCari(QStringLiteral("ZEKİ A.Ş."));
    const auto evrak = [](const char* no) {
        return Params{{QStringLiteral("EVRAKNO"), QString::fromLatin1(no)}};
    };
    // Newest first: the ids below are listed from the highest date down.
    const int a1 = addHareket({.cariId = ahmet, .borc = 100, .tarih = gun(1), .extra = evrak("AHM-1")});
    // A cash payment with an account. The day-8 row with payment code 1 and account 0 is the only
    // other cash row, and the account list leaves it out.
    const int a2 = addHareket({.cariId = ahmet,
                               .alacak = 40,
                               .tarih = gun(2),
                               .odemeKodu = 1,
                               .kasaBankaId = 1,
                               .extra = evrak("X-2")});
    const int m1 = addHareket({.cariId = mehmet,
                               .borc = 7,
                               .paraBirimi = QStringLiteral("USD"),
                               .tarih = gun(3),
                               .extra = evrak("AHM-3")});
    // Types 3 and 7 are hidden by the default filter but listed once modulBelirle is set without a
    // type list.
    const int fatKalem = addHareket({.cariId = mehmet, .borc = 9, .tarih = gun(4), .hareketTuru = 3});
    const int perakende = addHareket({.cariId = mehmet, .borc = 9, .tarih = gun(5), .hareketTuru = 7});
    // A credit on day 6 at 15:30 with type 50. It is listed with no type filter and is caught by
    // the record range that ends on day 6.
    const int personel = addHareket({.cariId = zeki, .alacak = 3, .tarih = gun(6, 15), .hareketTuru = 50});
    // The only row with a VADETARIHI, on day 20, so a due-date range of that single day matches it
    // alone.
    const int senet = addHareket({.cariId = zeki,
                                  .borc = 5,
                                  .tarih = gun(7),
                                  .hareketTuru = 4,
                                  .extra = Params{{QStringLiteral("VADETARIHI"), gun(20)}}});
    addHareket({.cariId = zeki, .borc = 1, .tarih = gun(8), .hareketTuru = 100});
    addHareket({.cariId = zeki, .borc = 1, .tarih = gun(8), .silindi = true});
    addHareket({.cariId = 0, .borc = 1, .tarih = gun(8), .odemeKodu = 1});

    struct Case {
        const char* name;
        Filtre f;
        QList<int> expected;
    };
    // Expected ids run from the newest date down. fatKalem and perakende stay out of the debit and
    // record-date cases because those filters leave modulBelirle off.
    const QList<Case> cases{
        {"types off: no invoice or retail lines, staff movements listed",
         Filtre(),
         {senet, personel, m1, a2, a1}},
        {"types ticked without a box: every type below 100",
         [] {
             Filtre f;
             f.modulBelirle = true;
             return f;
         }(),
         {senet, personel, perakende, fatKalem, m1, a2, a1}},
        {"types ticked: only those",
         [] {
             Filtre f;
             f.modulBelirle = true;
             f.hareketTurleri = {3, 4};
             return f;
         }(),
         {senet, fatKalem}},
        {"debit side",
         [] {
             Filtre f;
             f.yon = topluhareket::Yon::Borc;
             return f;
         }(),
         {senet, m1, a1}},
        {"credit side",
         [] {
             Filtre f;
             f.yon = topluhareket::Yon::Alacak;
             return f;
         }(),
         {personel, a2}},
        {"cash payments",
         [] {
             Filtre f;
             f.odemeKodu = 1;
             return f;
         }(),
         {a2}},
        {"one currency",
         [] {
             Filtre f;
             f.paraBirimi = QStringLiteral("USD");
             return f;
         }(),
         {m1}},
        {"record dates in whole days",
         [] {
             Filtre f;
             f.kayitTarih = true;
             f.kayitBasla = QDate(2031, 3, 2);
             f.kayitBitis = QDate(2031, 3, 6);
             return f;
         }(),
         {personel, m1, a2}},
        {"due dates",
         [] {
             Filtre f;
             f.ikinciTarih = true;
             f.ikinciBasla = QDate(2031, 3, 20);
             f.ikinciBitis = QDate(2031, 3, 20);
             return f;
         }(),
         {senet}},
        {"two chosen accounts",
         [&] {
             Filtre f;
             f.cariIDs = {ahmet, zeki};
             return f;
         }(),
         {senet, personel, a2, a1}},
        {"title and document number must both hold",
         [] {
             Filtre f;
             f.aramaMetni = QStringLiteral("ahm");
             f.unvanAra = true;
             f.evrakNoAra = true;
             return f;
         }(),
         {a1}},
        {"the result count keeps the newest",
         [] {
             Filtre f;
             // The count applies after ordering, so the two newest rows remain: senet on day 7 and
             // personel on day 6.
             f.sonucSayisi = 2;
             return f;
         }(),
         {senet, personel}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(Liste::Cari, c.f), c.expected);
    }
}

// Unlike the account list, the cash list shows the type-3 row with payment code 1 and the row with
// account 0. It leaves out type 100 and other payment codes, and joins in the cash box and account
// names.
TEST_F(TopluHareket, TheCashListTakesOnePaymentCodeEveryTypeBelowAHundredAndRowsWithoutAnAccount) {
    const int cari = addCari(QStringLiteral("ALICI"));
    const int kasa = addKasaBanka(QStringLiteral("MERKEZ KASA"));
    const int tahsilat =
        addHareket({.cariId = cari, .alacak = 100, .tarih = gun(1), .odemeKodu = 1, .kasaBankaId = kasa});
    const int kasaSatiri =
        addHareket({.cariId = 0, .borc = 30, .tarih = gun(2), .odemeKodu = 1, .kasaBankaId = kasa});
    const int kalem =
        addHareket({.cariId = cari, .borc = 5, .tarih = gun(3), .hareketTuru = 3, .odemeKodu = 1});
    const int virman = addHareket({.cariId = cari, .borc = 8, .tarih = gun(4), .odemeKodu = 10});
    addHareket({.cariId = cari, .borc = 9, .tarih = gun(5), .hareketTuru = 100, .odemeKodu = 1});
    addHareket({.cariId = cari, .borc = 9, .tarih = gun(5), .odemeKodu = 2});

    // Newest first: kalem on day 3, kasaSatiri on day 2, tahsilat on day 1. virman (code 10) and
    // the code-2 row are left out.
    EXPECT_EQ(ids(Liste::KasaBanka, {.odemeKodu = 1}), (QList<int>{kalem, kasaSatiri, tahsilat}));
    EXPECT_EQ(ids(Liste::KasaBanka, {.odemeKodu = 10}), QList<int>{virman});
    // The credit side narrows the three code-1 rows down to the collection.
    EXPECT_EQ(ids(Liste::KasaBanka, {.yon = topluhareket::Yon::Alacak, .odemeKodu = 1}),
              QList<int>{tahsilat});
    EXPECT_EQ(ids(Liste::KasaBanka, {.odemeKodu = 1,
                                     .ikinciTarih = true,
                                     .ikinciBasla = QDate(2031, 3, 1),
                                     .ikinciBitis = QDate(2031, 3, 31)}),
              QList<int>{})
        << "the payment-date range: these rows carry no payment date";
    // JNKB_KASABANKAADI comes from the cash box and JNCR_UNVAN from the account of the located
    // movement.
    const auto q = ac(Liste::KasaBanka, {.odemeKodu = 1});
    // ASSERT, because the value reads below need the cursor on that row.
    ASSERT_TRUE(q->locate(QStringLiteral("CARIHAREKETID"), tahsilat));
    EXPECT_EQ(q->value(QStringLiteral("JNKB_KASABANKAADI")).toString(), "MERKEZ KASA");
    EXPECT_EQ(q->value(QStringLiteral("JNCR_UNVAN")).toString(), "ALICI");
}

TEST_F(TopluHareket, TypedValuesTravelAsParametersAndTheTextKeepsOnlyTheProgramsNumbers) {
    const int cari = addCari(QStringLiteral("O'NEİL GIDA"));
    const int id = addHareket({.cariId = cari,
                               .borc = 10,
                               .tarih = gun(1),
                               .extra = Params{{QStringLiteral("ACIKLAMA"), QStringLiteral("50% peşin")}}});
    // The quote in the search text, and the quote and dashes in the currency, must stay out of the
    // SQL text.
    Filtre f{.aramaMetni = QStringLiteral("o'neil"),
             .unvanAra = true,
             .aciklamaAra = true,
             .paraBirimi = QStringLiteral("TRY'--"),
             .cariIDs = {cari}};
    const carihareket::Statement st = topluhareket::aramaSQL(Liste::Cari, f);
    EXPECT_FALSE(st.sql.contains(QStringLiteral("neil"), Qt::CaseInsensitive));
    EXPECT_FALSE(st.sql.contains(QStringLiteral("TRY'")));
    // The title search wraps the text in % on both sides, so o'neil becomes %o'neil%.
    EXPECT_EQ(st.params.value(QStringLiteral("ARA_UNVAN")).toString(), "%o'neil%");
    EXPECT_EQ(st.params.value(QStringLiteral("PARABIRIMID")).toString(), "TRY'--");
    EXPECT_EQ(ids(Liste::Cari, f), QList<int>{}) << "no such currency";
    // With both title and description on, both must hold, and the description has no o'neil.
    // Switching the currency to "-" and dropping the description search leaves the title match
    // alone.
    f.paraBirimi = QStringLiteral("-");
    f.aramaMetni = QStringLiteral("o'neil");
    f.aciklamaAra = false;
    EXPECT_EQ(ids(Liste::Cari, f), QList<int>{id}) << "a quote in the text is searched for, Turkish casing";
}

// Four rows share one timestamp. Each time, the later-inserted row must come first, by the
// CARIHAREKETID tie-breaker that siralama has to contain.
TEST_F(TopluHareket, RowsOfOneDateComeInOneOrderTheLaterRowFirst) {
    const int cari = addCari(QStringLiteral("AYNI GÜN"));
    QList<int> ekleme;
    for (int i = 0; i < 4; ++i)
        ekleme.append(addHareket({.cariId = cari, .borc = 1.0 + i, .tarih = gun(9)}));
    const int onceki = addHareket({.cariId = cari, .borc = 1, .tarih = gun(8)});
    EXPECT_TRUE(topluhareket::siralama().contains(QStringLiteral("CARIHAREKETID")));
    // Reverse insertion order within day 9, then the day-8 row.
    EXPECT_EQ(ids(Liste::Cari, {}), (QList<int>{ekleme[3], ekleme[2], ekleme[1], ekleme[0], onceki}));
}

} // namespace
