// The invoice list's rules on the test database: its statement opened through the query services
// (Turkish casing, VE/VEYA, typed values as parameters, whole days, group, kind and return flag,
// order), the delete of an invoice with its linked rows as one transaction, the checks before an
// e-document is sent and a new invoice's header on a fixed clock, the e-document word and the status write.

#include "invoices/FaturaBaslik.h"
#include "invoices/FaturaListe.h"

#include "tests/invoices/FaturaFixture.h"

#include <QSet>

namespace {

using namespace faturatest;
using faturaliste::Filtre;

// Looks up the index of a search field by its code in the list's field table. A missing code
// records a non-fatal failure and returns -1, so the rest of the test still runs and shows which
// case went wrong.
int alan(const char* kod) {
    const auto& list = faturaliste::aramaAlanlari();
    for (int i = 0; i < list.size(); ++i)
        if (list[i].kod == QString::fromUtf8(kod))
            return i;
    ADD_FAILURE() << "no search field " << kod;
    return -1;
}

// Fixture for the list tests. It adds invoice headers to the test database and runs the list's
// statement the way the list screen would open it.
class FaturaListeTest : public FaturaFixture {
protected:
    // The invoice numbers the list shows for the filter, in its order.
    QStringList liste(const Filtre& f, bool* aramaKosulu = nullptr) {
        // listeSql gives the statement text, its parameter set and whether a search term was
        // built. All three come from the same Filtre, so the flag always matches the SQL that
        // runs.
        const faturaliste::Sorgu s = faturaliste::listeSql(f);
        if (aramaKosulu)
            *aramaKosulu = s.aramaKosulu;
        Query q;
        q.setObjectName(QStringLiteral("adoFaturaList"));
        q.setConnection(&conn());
        q.setSql(s.sql);
        // The parameters are copied in whole, so the search text and typed values reach the
        // database only as bound values, never spliced into the text.
        q.parameters() = s.params;
        // This is EXPECT, not ASSERT, so a failed open still returns an empty list. The collected
        // error messages are printed beside the failure.
        EXPECT_TRUE(FonkDB->fnk_tblOPEN(&q)) << hatalar.join('\n').toStdString();
        QStringList out;
        // Rows are read in the statement's own order, so the comparisons below also check the
        // list's sort.
        for (q.first(); !q.eof(); q.next())
            out << q.value(QStringLiteral("EVRAKNO")).toString();
        return out;
    }
    // Builds one header and returns the id addFatura gives it. A SILINDI entry in extra is also
    // copied to the header's own deleted flag. When the key is absent, the invalid QVariant turns
    // into false.
    int fatura(const QString& no, const QString& unvan, const QDateTime& tarih, Params extra = {},
               int islemKodu = 0, int cariId = 0) {
        Baslik b;
        b.evrakNo = no;
        b.unvan = unvan;
        b.tarih = tarih;
        b.islemKodu = islemKodu;
        b.cariId = cariId;
        b.silindi = extra.value(QStringLiteral("SILINDI")).toBool();
        b.extra = extra;
        return addFatura(b);
    }
    // Any day of May 2031 at a whole hour, so tests can set the order by day and time.
    static QDateTime gun(int d, int h = 0) { return QDateTime(QDate(2031, 5, d), QTime(h, 0)); }
};

// ---- the search ---------------------------------------------------------------------------------

TEST_F(FaturaListeTest, TheSearchFollowsTurkishCasingTheJoinerAndTheTickedFields) {
    // Four invoices chosen to split dotted and dotless I. A1 has IŞIK in its title and ışık in a
    // special code, A2 has plain ISIK, A3 has an apostrophe, and the fourth has ışık only in its
    // number.
    fatura("A1", QStringLiteral("IŞIK TİCARET"), gun(1), {{"SEHIR1", "İSTANBUL"}, {"OZELKOD1", "ışık"}});
    fatura("A2", QStringLiteral("ISIK LTD"), gun(2), {{"SEHIR1", "ISTANBUL"}});
    fatura("A3", QStringLiteral("O'NEIL GIDA"), gun(3), {{"SEHIR1", "İZMİR"}});
    fatura("ışık-4", QStringLiteral("DENİZ A.Ş."), gun(4), {{"SEHIR1", "ANKARA"}});
    const int unvan = alan("Unvan");
    const int sehir = alan("Şehir");
    const int no = alan("faturaNo");
    const int ozel = alan("OzelKod1");
    // Each case gives the text, the ticked field indexes, VEYA (true) or VE (false), and the
    // invoice numbers expected, newest first.
    struct Case {
        const char* text;
        QList<int> alanlar;
        bool veya;
        QStringList expected;
    } cases[] = {
        {"ışık", {unvan}, false, {"A1"}},       {"IŞIK", {unvan}, false, {"A1"}},
        {"isik", {unvan}, false, {}},           {"ısık", {unvan}, false, {"A2"}},
        {"istanbul", {sehir}, false, {"A1"}},   {"ıstanbul", {sehir}, false, {"A2"}},
        {"ışık", {unvan, no}, false, {}},       {"ışık", {unvan, no}, true, {"ışık-4", "A1"}},
        {"ışık", {unvan, ozel}, false, {"A1"}}, {"O'NEIL", {unvan}, false, {"A3"}},
        {"o'neil", {unvan}, false, {}},         {"%", {unvan}, false, {"ışık-4", "A3", "A2", "A1"}},
        {"x' OR 1=1 OR '", {unvan}, true, {}},
    };
    // Casing traces: "ışık" and "IŞIK" both find A1 only. "isik" upper-cases the Turkish way to
    // İSİK and finds nothing. "o'neil" fails because its i becomes İ. With title and number under
    // VE nothing matches both, while VEYA finds ışık-4 (day 4) before A1. "%" matches every row,
    // and the quoted OR text finds nothing.
    for (const Case& c : cases) {
        Filtre f;
        f.aramaMetni = QString::fromUtf8(c.text);
        f.alanlar = c.alanlar;
        f.veya = c.veya;
        bool kosul = false;
        EXPECT_EQ(liste(f, &kosul), c.expected) << c.text << (c.veya ? " VEYA" : " VE");
        // Every case has both text and a ticked field, so a term must always be built.
        EXPECT_TRUE(kosul) << c.text;
    }
    // hatalar collects every error reported while the statements ran; it must stay empty after all
    // thirteen cases.
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

// Two ways to leave the term out: text with no ticked field, and a ticked field with no text. Both
// must list every live row.
TEST_F(FaturaListeTest, ATextWithoutATickedFieldOrNoTextBuildsNoTermAndListsEveryRow) {
    fatura("B1", QStringLiteral("IŞIK"), gun(1));
    fatura("B2", QStringLiteral("DENİZ"), gun(2));
    for (const auto& [text, alanlar] :
         {std::pair{QStringLiteral("ışık"), QList<int>{}}, std::pair{QString(), QList<int>{alan("Unvan")}}}) {
        Filtre f;
        f.aramaMetni = text;
        f.alanlar = alanlar;
        bool kosul = true;
        // B2 is dated day 2 and B1 day 1, so newest first gives B2 then B1.
        EXPECT_EQ(liste(f, &kosul), (QStringList{"B2", "B1"}));
        EXPECT_FALSE(kosul) << "the grid's find panel filters instead";
        // With no term the statement binds a single parameter.
        EXPECT_TRUE(faturaliste::listeSql(f).params.items().size() == 1) << "only the operation code";
    }
}

// A quote, a semicolon and a DROP in the text must not reach the SQL.
TEST_F(FaturaListeTest, TheSearchTextTravelsAsAParameterOnly) {
    Filtre f;
    f.aramaMetni = QStringLiteral("abc'; DROP TABLE x --");
    f.alanlar = {alan("Unvan"), alan("ChKodu")};
    const faturaliste::Sorgu s = faturaliste::listeSql(f);
    EXPECT_FALSE(s.sql.contains(QStringLiteral("DROP"))) << s.sql.toStdString();
    // Each ticked field gets its own numbered placeholder, in the order given. With veya left
    // false the terms are joined by AND.
    EXPECT_TRUE(s.sql.contains(QStringLiteral("tblMAIN.UNVAN LIKE :ARA0 AND tblCARI.CHKODUTXT LIKE :ARA1")))
        << s.sql.toStdString();
    // The bound value wraps the raw text in % on both sides, quotes included, so it matches
    // anywhere in the column.
    EXPECT_EQ(s.params.value(QStringLiteral("ARA1")).toString(), QStringLiteral("%abc'; DROP TABLE x --%"));
}

// C1 and C2 share day 3, at 15:00 and 09:00. C4 is a return, C5 has operation code 1 and C6 is
// deleted, so the default filter drops those three.
TEST_F(FaturaListeTest, TheListKeepsItsKindReturnFlagGroupAndLiveRowsInDateOrder) {
    const int grup =
        insert(QStringLiteral("GRUPLAR"), {{"GRUPADI", "TOPTAN"}, {"GRUP_TURKODU", "CariGrup_1"}});
    const int cariGrup = addCari(QStringLiteral("GRUPLU"), {}, QStringLiteral("TRY"), {{"GRUP_ID1", grup}});
    const int cariDiger = addCari(QStringLiteral("GRUPSUZ"));
    fatura("C1", "X", gun(3, 15), {}, 0, cariGrup);
    fatura("C2", "X", gun(3, 9), {}, 0, cariDiger);
    fatura("C3", "X", gun(5), {}, 0, cariGrup);
    fatura("C4", "X", gun(4), {{"IADEFATURASI", true}}, 0, cariGrup);
    fatura("C5", "X", gun(4), {}, 1, cariGrup);
    fatura("C6", "X", gun(4), {{"SILINDI", true}}, 0, cariGrup);

    Filtre f;
    // Newest first, by the stored date and time.
    EXPECT_EQ(liste(f), (QStringList{"C3", "C1", "C2"}));
    // Only the card of cariGrup carries GRUP_ID1, so the group filter drops C2.
    f.grupId = grup;
    EXPECT_EQ(liste(f), (QStringList{"C3", "C1"}));
    f.grupId = 0;
    // Ticking the return flag shows only returns. C6, though a group-one row, stays hidden because
    // it is deleted.
    f.iade = true;
    EXPECT_EQ(liste(f), QStringList{"C4"});
    f.iade = false;
    // Operation code 1 lists only C5; the default filter lists code 0 rows.
    f.islemKodu = 1;
    EXPECT_EQ(liste(f), QStringList{"C5"});
}

// The rows sit one minute either side of each end of May: D1 at 30 April 23:59 and D4 at 1 June
// 00:00 must both fall out.
TEST_F(FaturaListeTest, TheDateRangeCountsWholeDaysAtBothEnds) {
    fatura("D1", "X", QDateTime(QDate(2031, 4, 30), QTime(23, 59)));
    fatura("D2", "X", QDateTime(QDate(2031, 5, 1), QTime(0, 0)));
    fatura("D3", "X", QDateTime(QDate(2031, 5, 31), QTime(15, 45)));
    fatura("D4", "X", QDateTime(QDate(2031, 6, 1), QTime(0, 0)));
    Filtre f;
    f.tarihAraligi = true;
    f.baslaTarih = QDate(2031, 5, 1);
    f.bitisTarih = QDate(2031, 5, 31);
    // D3, stamped 15:45 on the end date, is inside, so the end date counts to the end of its day,
    // not to midnight.
    EXPECT_EQ(liste(f), (QStringList{"D3", "D2"}));
    f.baslaTarih = f.bitisTarih = QDate(2031, 5, 31);
    EXPECT_EQ(liste(f), QStringList{"D3"}) << "a one-day range holds the invoice stamped that afternoon";
}

// The list reads the header with the entry form's list of its columns, less the staff name and id
// it never shows, and the party's card columns beside them.
TEST_F(FaturaListeTest, TheListReadsEveryHeaderColumnButTheStaffOnes) {
    // The staff name is filled in so that its absence from the result proves it was left out, not
    // merely empty.
    fatura("E1", "X", gun(1), {{"PERSONELADI", "AYŞE"}, {"POSTAKODU", "34000"}});
    Query q;
    q.setConnection(&conn());
    const faturaliste::Sorgu s = faturaliste::listeSql(Filtre{});
    q.setSql(s.sql);
    q.parameters() = s.params;
    ASSERT_TRUE(FonkDB->fnk_tblOPEN(&q)) << hatalar.join('\n').toStdString();
    ASSERT_EQ(q.recordCount(), 1);
    // Every column of the entry form's header list must be in the result, and in the list's own
    // column list, unless it is one of the two staff columns.
    for (const FieldDesc& f : faturabaslik::baslikAlanlari()) {
        const bool personel = f.name == QLatin1String("PERSONELADI") || f.name == QLatin1String("PERSONELID");
        EXPECT_EQ(q.fieldIndex(f.name) >= 0, !personel) << f.name.toStdString();
        EXPECT_EQ(faturaliste::baslikAlanlari().contains(f.name), !personel) << f.name.toStdString();
    }
    EXPECT_EQ(q.value(QStringLiteral("POSTAKODU")).toString(), QStringLiteral("34000"));
    // JNCR_CHKODUTXT is one of the party card's columns joined beside the header.
    EXPECT_GE(q.fieldIndex(QStringLiteral("JNCR_CHKODUTXT")), 0);
}

// ---- delete ---------------------------------------------------------------------------------------

class FaturaSilTest : public FaturaListeTest {
protected:
    // The first invoice gets a plain line, a waybill line already invoiced to it, a 50 TRY
    // payment, a row linked only through BAGLI_FATURAID, and a waybill. The second invoice gets
    // its own line and waybill as a control group.
    void SetUp() override {
        FaturaListeTest::SetUp();
        faturaId = addFatura();
        digerId = addFatura();
        kalem = addSatir({faturaId});
        irsaliyeSatiri = addSatir({faturaId, 100, false, 20, 1, QStringLiteral("TRY"), 301, false,
                                   Params{{"FATURALANDI", true}, {"BAGLI_FATURAID", faturaId}}});
        odeme = addOdeme(faturaId, 50, QStringLiteral("TRY"));
        kayit = addSatir(
            {0, 100, false, 20, 1, QStringLiteral("TRY"), 0, false, Params{{"BAGLI_FATURAID", faturaId}}});
        irsaliye = addIrsaliye(faturaId, QStringLiteral("IRS1"));
        digerKalem = addSatir({digerId});
        digerIrsaliye = addIrsaliye(digerId, QStringLiteral("IRS2"));
    }
    // Every column the delete may touch, of every row the fixture made.
    QStringList durum() const {
        QStringList out;
        for (const auto& [tablo, anahtar, id] : {std::tuple{"FATURABASLIK", "FATURAID", faturaId},
                                                 std::tuple{"FATURABASLIK", "FATURAID", digerId},
                                                 std::tuple{"CARIHAREKET", "CARIHAREKETID", kalem},
                                                 std::tuple{"CARIHAREKET", "CARIHAREKETID", irsaliyeSatiri},
                                                 std::tuple{"CARIHAREKET", "CARIHAREKETID", odeme},
                                                 std::tuple{"CARIHAREKET", "CARIHAREKETID", kayit},
                                                 std::tuple{"CARIHAREKET", "CARIHAREKETID", digerKalem},
                                                 std::tuple{"IRSALIYEBASLIK", "IRSALIYEID", irsaliye},
                                                 std::tuple{"IRSALIYEBASLIK", "IRSALIYEID", digerIrsaliye}}) {
            const RecordSet r = row(QString::fromLatin1(tablo), QString::fromLatin1(anahtar), id);
            QStringList cells;
            for (const char* c : {"SILINDI", "SILINDI_TARIHSAAT", "SILINDI_USERID", "FATURALANDI",
                                  "BAGLI_FATURAID", "FATURAID"})
                if (r.fieldIndex(QString::fromLatin1(c)) >= 0)
                    cells << QString::fromLatin1(c) + '=' + r.value(0, c).toString();
            out << QString::fromLatin1(tablo) + QString::number(id) + ':' + cells.join(',');
        }
        return out;
    }
    // Reads the deleted flag of one row by table, key column and id.
    bool silindi(const char* tablo, const char* anahtar, int id) const {
        return row(QString::fromLatin1(tablo), QString::fromLatin1(anahtar), id).value(0, "SILINDI").toBool();
    }
    int faturaId = 0, digerId = 0, kalem = 0, irsaliyeSatiri = 0, odeme = 0, kayit = 0, irsaliye = 0,
        digerKalem = 0, digerIrsaliye = 0;
};

TEST_F(FaturaSilTest, DeletingFreesTheWaybillAndFlagsTheInvoiceItsLinesPaymentsAndPostings) {
    // A fixed clock makes the deletion time stamped on each row checkable to the minute.
    platform::clock::setNow([] { return QDateTime(QDate(2031, 5, 7), QTime(11, 30)); });
    // The header, the plain line, the payment and the linked row must all carry the flag, the
    // stamped time and the admin's user id.
    ASSERT_TRUE(faturaliste::faturaSil(faturaId));
    for (const auto& [tablo, anahtar, id] :
         {std::tuple{"FATURABASLIK", "FATURAID", faturaId}, std::tuple{"CARIHAREKET", "CARIHAREKETID", kalem},
          std::tuple{"CARIHAREKET", "CARIHAREKETID", odeme},
          std::tuple{"CARIHAREKET", "CARIHAREKETID", kayit}}) {
        const RecordSet r = row(QString::fromLatin1(tablo), QString::fromLatin1(anahtar), id);
        EXPECT_TRUE(r.value(0, "SILINDI").toBool()) << tablo << id;
        EXPECT_EQ(r.value(0, "SILINDI_TARIHSAAT").toDateTime(), QDateTime(QDate(2031, 5, 7), QTime(11, 30)));
        EXPECT_EQ(r.value(0, "SILINDI_USERID").toInt(), adminId);
    }
    // The waybill and its line are free again, and stay.
    EXPECT_FALSE(silindi("IRSALIYEBASLIK", "IRSALIYEID", irsaliye));
    // The header's FATURAID is still readable, so the delete only flags the row and never removes
    // it.
    EXPECT_FALSE(baslikDegeri(faturaId, "FATURAID").isNull());
    const RecordSet irs = row(QStringLiteral("IRSALIYEBASLIK"), QStringLiteral("IRSALIYEID"), irsaliye);
    // The waybill is freed: no longer invoiced and linked to id 0.
    EXPECT_FALSE(irs.value(0, "FATURALANDI").toBool());
    EXPECT_EQ(irs.value(0, "BAGLI_FATURAID").toInt(), 0);
    // The waybill's line stays live but loses its invoiced flag and both invoice links, so it can
    // be invoiced again.
    EXPECT_FALSE(silindi("CARIHAREKET", "CARIHAREKETID", irsaliyeSatiri));
    EXPECT_FALSE(satir(irsaliyeSatiri, "FATURALANDI").toBool());
    EXPECT_EQ(satir(irsaliyeSatiri, "FATURAID").toInt(), 0);
    EXPECT_EQ(satir(irsaliyeSatiri, "BAGLI_FATURAID").toInt(), 0);
    // Another invoice is not touched.
    EXPECT_FALSE(silindi("FATURABASLIK", "FATURAID", digerId));
    EXPECT_FALSE(silindi("CARIHAREKET", "CARIHAREKETID", digerKalem));
    EXPECT_TRUE(row(QStringLiteral("IRSALIYEBASLIK"), QStringLiteral("IRSALIYEID"), digerIrsaliye)
                    .value(0, "FATURALANDI")
                    .toBool());
}

TEST_F(FaturaSilTest, AFailureAtAnyStatementLeavesEveryRowAsItWas) {
    // Snapshot before any attempt; every failed attempt must restore exactly this.
    const QStringList once = durum();
    // The helper's callback receives the statement number n at which the run failed. At each n the
    // snapshot must equal the one taken first, so a part-done delete is always rolled back.
    const int adim = herAdimdaHata([&] { return bool(faturaliste::faturaSil(faturaId)); },
                                   [&](int n) { EXPECT_EQ(durum(), once) << "failed at statement " << n; });
    // The helper returns at least 6, meaning the delete ran as at least six separate statements.
    EXPECT_GE(adim, 6) << "every step ran as a statement of its own";
    // After the helper the rows have changed and the invoice is flagged, so a run with no forced
    // failure completed the delete.
    EXPECT_NE(durum(), once);
    EXPECT_TRUE(silindi("FATURABASLIK", "FATURAID", faturaId));
}

TEST_F(FaturaSilTest, TheReadBeforeTheDeleteGivesTheHeaderOrNothing) {
    // Sets the e-document fields on the first invoice only, so the read can be checked against the
    // untouched one.
    exec(QStringLiteral("UPDATE qb_1_1_FATURABASLIK SET EFATURA_AKTIF=True, EFATURA_ETTN='E-1', "
                        "EFTR_DURUM_YAP='TAMAM' WHERE FATURAID=") +
         QString::number(faturaId));
    const std::optional<faturaliste::SilinecekFatura> f = faturaliste::silinecekFatura(faturaId);
    ASSERT_TRUE(f.has_value());
    EXPECT_TRUE(f->efaturaAktif);
    EXPECT_EQ(f->ettn, "E-1");
    EXPECT_EQ(f->durumYap, "TAMAM");
    // FTR000001 is the number the fixture gave the first invoice made in SetUp.
    EXPECT_EQ(f->evrakNo, "FTR000001");
    // An id with no header gives an empty optional rather than a default header.
    EXPECT_FALSE(faturaliste::silinecekFatura(999999).has_value());
    EXPECT_FALSE(faturaliste::silinecekFatura(digerId)->efaturaAktif);
}

// ---- e-documents ----------------------------------------------------------------------------------

TEST(FaturaListeKurallari, TheSendChecksCompareDaysOnAFixedToday) {
    const QDate bugun(2031, 5, 6);
    // The expected warning holds a bare \r mid-text and is compared exactly.
    const QString uyari = QStringLiteral("VUK Hükümlerine göre 7 günlük fatura kesme sınırını aşıyorsunuz. \r"
                                         "Cezai işlemle karşılaşabilirisiniz.");
    // Each case sets the e-document flag, the invoice time and the today-only rule, then the
    // expected send decision, refusal text and warning.
    struct Case {
        const char* name;
        bool aktif;
        QDateTime tarih;
        bool bugunZorunlu;
        bool gonder;
        QString red;
        QString uyari;
    } cases[] = {
        {"already sent",
         true,
         QDateTime(bugun, QTime()),
         false,
         false,
         QStringLiteral("Bu fatura işlemi için e-dönüşüm işlemi zaten gerçekleşmiş"),
         {}},
        {"today", false, QDateTime(bugun, QTime(0, 0)), false, true, {}, {}},
        {"5 days ago", false, QDateTime(bugun.addDays(-5), QTime(0, 0)), false, true, {}, {}},
        {"5 days ago late", false, QDateTime(bugun.addDays(-5), QTime(23, 59)), false, true, {}, {}},
        {"6 days ago", false, QDateTime(bugun.addDays(-6), QTime(0, 0)), false, true, {}, uyari},
        {"6 days ago afternoon", false, QDateTime(bugun.addDays(-6), QTime(15, 45)), false, true, {}, uyari},
        {"30 days ago", false, QDateTime(bugun.addDays(-30), QTime(0, 0)), false, true, {}, uyari},
        {"yesterday, today-only",
         false,
         QDateTime(bugun.addDays(-1), QTime(0, 0)),
         true,
         false,
         QStringLiteral("E-Fatura Tarihi Bugün olmalı"),
         {}},
        {"today afternoon, today-only", false, QDateTime(bugun, QTime(15, 45)), true, true, {}, {}},
        {"tomorrow, today-only",
         false,
         QDateTime(bugun.addDays(1), QTime(0, 0)),
         true,
         false,
         QStringLiteral("E-Fatura Tarihi Bugün olmalı"),
         {}},
        {"yesterday", false, QDateTime(bugun.addDays(-1), QTime(0, 0)), false, true, {}, {}},
    };
    // Traces against 6 May: five days back, even at 23:59, is not warned; six days back at 00:00
    // or 15:45 is. So only whole days count. A warning still lets the send go ahead. Under
    // today-only, yesterday and tomorrow are refused, while today at 15:45 passes.
    for (const Case& c : cases) {
        const faturaliste::GonderKarari k =
            faturaliste::gonderKarari(c.aktif, c.tarih, c.bugunZorunlu, bugun);
        EXPECT_EQ(k.gonder, c.gonder) << c.name;
        EXPECT_EQ(k.red, c.red) << c.name;
        EXPECT_EQ(k.uyari, c.uyari) << c.name;
    }
}

TEST(FaturaListeKurallari, TheEDocumentWordFollowsTheFlagAndTheScenario) {
    struct Case {
        bool aktif;
        const char* senaryo;
        const char* metin;
    } cases[] = {
        {false, "EARSIVFATURA", "TASLAK"},
        {false, "", "TASLAK"},
        {true, "EARSIVFATURA", "E-ARŞİV"},
        {true, "TEMELFATURA", "E-FATURA"},
        {true, "TICARIFATURA", "E-FATURA"},
        {true, "IHRACAT", ""},
        {true, "", ""},
    };
    // An inactive flag gives TASLAK whatever the scenario. EARSIVFATURA gives E-ARŞİV, and
    // TEMELFATURA or TICARIFATURA give E-FATURA. Any other scenario, or an empty one, gives an
    // empty word.
    for (const Case& c : cases)
        EXPECT_EQ(faturaliste::edonusumMetni(c.aktif, QString::fromLatin1(c.senaryo)),
                  QString::fromUtf8(c.metin))
            << c.aktif << c.senaryo;
    // Status may be queried only for an active e-document whose status is not TAMAM; an empty
    // status still counts as queryable.
    EXPECT_TRUE(faturaliste::durumSorgulanir(true, QStringLiteral("BEKLIYOR")));
    EXPECT_TRUE(faturaliste::durumSorgulanir(true, QString()));
    EXPECT_FALSE(faturaliste::durumSorgulanir(true, QStringLiteral("TAMAM")));
    EXPECT_FALSE(faturaliste::durumSorgulanir(false, QStringLiteral("BEKLIYOR")));
}

TEST(FaturaListeKurallari, TheQuestionsNameTheKind) {
    EXPECT_EQ(faturaliste::turAdi(0, false), "SATIŞ FATURASI");
    EXPECT_EQ(faturaliste::turAdi(1, false), "ALIŞ FATURASI");
    // The return flag swaps the name: a return with code 0 is a purchase return, and one with code
    // 1 a sales return.
    EXPECT_EQ(faturaliste::turAdi(0, true), "ALIŞ İADE FATURASI");
    EXPECT_EQ(faturaliste::turAdi(1, true), "SATIŞ İADE FATURASI");
    // The questions are compared exactly, including the leading space, the "?." ending and the
    // trailing \r.
    EXPECT_EQ(faturaliste::duzeltSorusu(0, false), " SATIŞ FATURASI DÜZELTMEK İSTİYOR MUSUNUZ?.\r");
    EXPECT_EQ(faturaliste::silSorusu(1, true), "SATIŞ İADE FATURASI SİLMEK istediğinize emin misiniz?");
    // Unlike turAdi, this form reads FATURA with a trailing space.
    EXPECT_EQ(faturaliste::islemTuruGosterimi(1, false), "ALIŞ FATURA ");
}

TEST(FaturaListeKurallari, ANewInvoiceIsOfItsKindDatedTodayAtMidnightWithoutAnAccount) {
    // Late in the day: the header takes the day, never the time of the click.
    platform::clock::setNow([] { return QDateTime(QDate(2031, 5, 7), QTime(23, 59, 30)); });
    // Covers a sale, a purchase and a sales-code return; each must keep its code and return flag.
    for (const auto& [islemKodu, iade] : {std::pair{0, false}, std::pair{1, false}, std::pair{0, true}}) {
        const tfFaturaBaslik f = faturabaslik::yeniFatura(islemKodu, iade);
        EXPECT_EQ(f.ft_IslemKodu, islemKodu);
        EXPECT_EQ(f.ft_IadeFaturasi, iade);
        EXPECT_EQ(f.ft_tarih, QDateTime(QDate(2031, 5, 7), QTime(0, 0))) << islemKodu << iade;
        // The id and party are both 0, so the new header is unsaved and has no party yet.
        EXPECT_EQ(f.ft_FaturaID, 0);
        EXPECT_EQ(f.ft_CariID, 0);
    }
    // The clock is reset so later tests see the real time again.
    platform::clock::reset();
}

TEST_F(FaturaListeTest, TheStatusIsWrittenOnlyIntoTheHeaderOfThatIdAndEttn) {
    const int a = fatura("S1", "X", gun(1), {{"EFATURA_ETTN", "E-1"}});
    const int b = fatura("S2", "X", gun(1), {{"EFATURA_ETTN", "E-2"}});
    // Both calls return true. The second passes an ETTN that does not match header b, so true here
    // does not mean a row was written.
    ASSERT_TRUE(faturaliste::durumYaz(a, QStringLiteral("E-1"), QStringLiteral("130"),
                                      QStringLiteral("TAMAM"), QStringLiteral("Kabul edildi")));
    ASSERT_TRUE(faturaliste::durumYaz(b, QStringLiteral("E-1"), QStringLiteral("130"),
                                      QStringLiteral("TAMAM"), QStringLiteral("Kabul edildi")));
    EXPECT_EQ(baslikDegeri(a, "EFTR_DURUM_CODE").toString(), "130");
    EXPECT_EQ(baslikDegeri(a, "EFTR_DURUM_YAP").toString(), "TAMAM");
    EXPECT_EQ(baslikDegeri(a, "EFTR_DURUMACIKLAMA").toString(), "Kabul edildi");
    // The status columns of b stay null, because the write matches on both the id and the ETTN.
    EXPECT_TRUE(baslikDegeri(b, "EFTR_DURUM_YAP").isNull()) << "another ETTN is left alone";
}

} // namespace
