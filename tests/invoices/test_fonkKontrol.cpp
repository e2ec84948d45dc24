// The line-rules module on a real period database: the screen rule from a lines dataset's
// calculated-fields hook, the stored rule for one line and for a whole invoice (with additional
// taxes), the SQL Server procedures and their absence, other database kinds, and a failing
// statement of either rule.

#include "invoices/FaturaKalem.h"
#include "invoices/fonkKontrol.h"
#include "platform/db/JetEngine.h"
#include "tests/invoices/FaturaFixture.h"
#include "tests/support/StatementFaults.h"

#include <sqlite3.h>

#include <array>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

using accountstest::Params;
using accountstest::Query;
using accountstest::RecordSet;
using platform::db::Connection;

const auto& kHsbAlanlari = faturakalem::kHsbAdlari;

// The typed inputs of one invoice line (HAREKETTURKODU 3).
struct Kalem {
    // The defaults (price 100 without VAT, 20 % VAT, quantity 2) give a line with a base of 200, a
    // VAT of 40 and a total of 240. Most expectations below build on these numbers.
    double fiyat = 100;
    bool kdvDahil = false;
    double kdvOran = 20;
    double miktar = 2;
    // The five cascading discount rates ISKORAN1 to ISKORAN5, all 0 by default; addKalem writes
    // each one, so a stored NULL needs a later UPDATE.
    std::array<double, 5> iskonto{};
    // Withholding takes pay/payda of the VAT when enabled. A payda of 0 gives no withholding
    // rather than a division, as the stored case "withholding with denominator 0" expects.
    bool tevkifat = false;
    double pay = 0;
    double payda = 0;
    // Direction of the line: 0 fills the outgoing (CIKAN) columns and BORC, 1 fills the incoming
    // (GIREN) columns and ALACAK, and 2 fills neither side, as the stored-rule tests show.
    int islemKodu = 0;
    // Invoice 7 is the one that satirlar(7) and fnk_StokHarGuncelle_FTR(7) work on by default;
    // tests that need isolation give each line its own invoice.
    int faturaId = 7;
    // A deleted line is filtered out by satirlar and must be left untouched by the whole-invoice
    // rule.
    bool silindi = false;
};

// One additional-tax row of a line.
struct EkVergi {
    // The rule reads the criterion without regard to case ("oran", "ORAN"): "oran" takes a
    // percentage of the line's base, "tutar" keeps a fixed VERGITUTARI, and "miktar" multiplies
    // birimTutar by the quantity. Any other criterion ends with a NULL amount.
    QString kriter = QStringLiteral("oran");
    double oran = 0;
    // Used only by the "miktar" criterion: 1.5 per unit on a quantity of 2 gives 3.
    double birimTutar = 0;
    // Null by default, so the row is inserted with VERGITUTARI NULL; for the "tutar" criterion
    // this is the amount the rule keeps.
    QVariant vergiTutari;
    // Whether the tax amount is added to the VAT base. When it is, the line's
    // MATRAHAEKLENECEKVERGITUTARI carries it and the VAT is taken on base plus tax.
    bool matrahaEkle = false;
    bool silindi = false;
};

using Beklenen = std::vector<std::pair<const char*, double>>;

// Fixture helpers that insert lines and additional-tax rows with chosen inputs, read single stored
// columns back, and open the lines dataset with the screen rule attached.
class FonkKontrol : public faturatest::FaturaFixture {
protected:
    // Inserts a line of movement type 3 with unit C62 and returns its id. The CALC_ and total
    // columns are not given, so they start NULL, and a test can tell whether the rule wrote them.
    int addKalem(const Kalem& k) const {
        Params p{{"HAREKETTURKODU", 3},          {"FATURAID", k.faturaId},   {"BFIYAT", k.fiyat},
                 {"KDVDAHIL", k.kdvDahil},       {"KDVORAN", k.kdvOran},     {"MIKTAR", k.miktar},
                 {"TEVKIFATKULLAN", k.tevkifat}, {"TEVKIFATPAYORAN", k.pay}, {"TEVKIFATPAYDAORAN", k.payda},
                 {"ISLEMKODU", k.islemKodu},     {"STOKBIRIMKODU", "C62"},   {"SILINDI", k.silindi}};
        for (int i = 0; i < 5; ++i)
            p.set(QStringLiteral("ISKORAN%1").arg(i + 1), k.iskonto[i]);
        return insert(QStringLiteral("CARIHAREKET"), p);
    }

    // A tax row names both its line and its invoice. They are passed separately so a test can give
    // it a line of another invoice; faturaId defaults to 7 like Kalem's.
    int addEkVergi(int kalemId, const EkVergi& e, int faturaId = 7) const {
        return insert(QStringLiteral("STKHAR_EKVERGI"), Params{{"BAGLI_HAREKETID", kalemId},
                                                               {"BAGLI_FATURAID", faturaId},
                                                               {"HAREKETTURKODU", 3},
                                                               {"HESAPLAMAKRITERI", e.kriter},
                                                               {"VERGIORAN1", e.oran},
                                                               {"MATRAHBIRIMTUTAR", e.birimTutar},
                                                               {"VERGITUTARI", e.vergiTutari},
                                                               {"MATRAHAEKLE", e.matrahaEkle},
                                                               {"SILINDI", e.silindi}});
    }

    // Reads one column of the line's row; a NULL column comes back as a null QVariant, which tests
    // check with isNull.
    QVariant kalem(int id, const char* sutun) const {
        return row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id).value(0, sutun);
    }
    QVariant ekVergi(int id, const char* sutun) const {
        return row(QStringLiteral("STKHAR_EKVERGI"), QStringLiteral("EKVERGIID"), id).value(0, sutun);
    }

    // Asserts the line exists once, then checks each listed column is non-NULL and equal within
    // EXPECT_DOUBLE_EQ's tolerance. The ASSERT only leaves this helper, not the calling test; ne
    // labels every failure.
    void beklenen(int id, const Beklenen& b, const char* ne) const {
        const RecordSet r = row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id);
        ASSERT_EQ(r.rowCount(), 1) << ne;
        for (const auto& [sutun, deger] : b) {
            const QVariant v = r.value(0, sutun);
            EXPECT_FALSE(v.isNull()) << ne << ": " << sutun;
            EXPECT_DOUBLE_EQ(v.toDouble(), deger) << ne << ": " << sutun;
        }
    }

    // The lines of an invoice as the lines grid reads them, with the thirteen screen fields filled
    // by the calculated-fields hook.
    std::unique_ptr<Query> satirlar(int faturaId, const QString& alanlar = QStringLiteral("*")) {
        auto q = std::make_unique<Query>();
        q->setObjectName(QStringLiteral("adoFaturaKalem"));
        q->setConnection(&conn());
        // Selects from the qb_1_1_ table without deleted lines, ordered by id, so the first record
        // is the earliest line. The second test narrows the field list to leave out inputs.
        q->setSql(QStringLiteral("SELECT ") + alanlar +
                  QStringLiteral(" FROM qb_1_1_CARIHAREKET WHERE SILINDI=False AND FATURAID=:F ORDER BY "
                                 "CARIHAREKETID"));
        q->parameters().set(QStringLiteral("F"), faturaId);
        // One double calculated field per screen name gives the hook a place to write each value;
        // without it the dataset would have nowhere to put the screen amounts.
        for (const char* alan : kHsbAlanlari)
            q->addCalculatedField(QLatin1String(alan), QMetaType::Double);
        // Runs the module's screen rule on each row the dataset calculates; the lambda captures
        // nothing and reaches the global fonkKontrol.
        q->setOnCalcFields([](Query& row) { fonkKontrol->fnkStokHar_Calc(row); });
        return q;
    }
};

// ---- the screen rule through the dataset --------------------------------------------------------

TEST_F(FonkKontrol, TheCalculatedFieldsHookFillsTheScreenValuesAndFollowsAnEdit) {
    Kalem k;
    k.fiyat = 120;
    k.kdvDahil = true;
    k.iskonto = {10, 10, 0, 0, 0};
    const int id = addKalem(k);
    // Stores an added-tax amount of 5 on the line directly, with no tax row, so the screen reads
    // it as an input: the subtotal 167 is 81 × 2 + 5.
    exec(
        QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET MATRAHAEKLENECEKVERGITUTARI=5 WHERE CARIHAREKETID=:ID"),
        Params{{"ID", id}});

    auto q = satirlar(7);
    ASSERT_TRUE(FonkDB->fnk_tblOPEN(q.get()));
    ASSERT_EQ(q->recordCount(), 1);
    // The same inputs are given to faturakalem::ekranHesabi, and its base and net amounts serve as
    // expectations, so the dataset is compared with the pure calculation rather than with copied
    // literals.
    faturakalem::KalemGirdisi g;
    g.BFIYAT = 120;
    g.KDVDAHIL = true;
    g.KDVORAN = 20;
    g.MIKTAR = 2;
    g.ISKORAN1 = g.ISKORAN2 = 10;
    g.MATRAHAEKLENECEKVERGITUTARI = 5;
    const faturakalem::EkranHesabi h = faturakalem::ekranHesabi(g);
    EXPECT_DOUBLE_EQ(q->value("HSB_BFiyat_KDVHaric").toDouble(), 100);
    // 120 with 20 % VAT inside is 100; a 10 % discount leaves 90, and the second 10 % comes off
    // the 90, leaving 81.
    EXPECT_DOUBLE_EQ(q->value("HSB_BFiyat_KDVHaric_IskHaric").toDouble(), 81);
    EXPECT_DOUBLE_EQ(q->value("HSB_VergiMatrahi").toDouble(), h.HSB_VergiMatrahi);
    EXPECT_DOUBLE_EQ(q->value("HSB_AraToplam_KDVHaric").toDouble(), 167);
    EXPECT_DOUBLE_EQ(q->value("HSB_NetTutar").toDouble(), h.HSB_NetTutar);
    // The per-unit discount of 100 − 81 = 19 times quantity 2.
    EXPECT_DOUBLE_EQ(q->value("HSB_KalemIskToplamTutar").toDouble(), 38);

    // A typed quantity, once posted, is in the screen values; the stored ones wait for the rule.
    q->edit();
    // Only the dataset's record changes; posting recalculates the screen fields. 81 × 4 = 324, so
    // the added 5 is not in the screen base, and 19 × 4 = 76. The stored column stays NULL because
    // fnk_StokHarGuncelle was not called.
    q->setValue("MIKTAR", 4.0);
    q->post();
    EXPECT_DOUBLE_EQ(q->value("HSB_VergiMatrahi").toDouble(), 324);
    EXPECT_DOUBLE_EQ(q->value("HSB_KalemIskToplamTutar").toDouble(), 76);
    EXPECT_TRUE(kalem(id, "CALC_VERGIMATRAHI").isNull());

    // Empty inputs read as 0: no price, nothing shown.
    q->edit();
    // A NULL price is read as 0, so every screen field must come out 0 rather than NULL or an
    // error.
    q->setValue("BFIYAT", QVariant());
    q->post();
    for (const char* alan : kHsbAlanlari)
        EXPECT_EQ(q->value(alan).toDouble(), 0.0) << alan;
}

// The field list leaves out ISKORAN5 and the withholding columns; opening must fail, and the
// single collected error must name ISKORAN5.
TEST_F(FonkKontrol, ADatasetWithoutAnInputFieldIsRefusedByName) {
    addKalem(Kalem{});
    auto q =
        satirlar(7, QStringLiteral("CARIHAREKETID, BFIYAT, KDVDAHIL, KDVORAN, MIKTAR, "
                                   "MATRAHAEKLENECEKVERGITUTARI, ISKORAN1, ISKORAN2, ISKORAN3, ISKORAN4"));
    EXPECT_FALSE(FonkDB->fnk_tblOPEN(q.get()));
    ASSERT_EQ(hatalar.size(), 1);
    EXPECT_TRUE(hatalar[0].contains("ISKORAN5")) << hatalar[0].toStdString();
}

// ---- the stored rule --------------------------------------------------------------------------------

struct StoredCase {
    const char* ne;
    Kalem kalem;
    // Only the listed columns are checked, so a case names just the amounts its inputs change.
    Beklenen beklenen;
    bool ekranlaAyni; // without additional taxes the screen shows the same
};

// Each case starts from the Kalem defaults and changes only what its name describes, so its
// expected amounts can be traced from 100 × 2 at 20 %.
std::vector<StoredCase> storedCases() {
    Kalem kdvDahil;
    kdvDahil.fiyat = 120;
    kdvDahil.kdvDahil = true;
    Kalem iskonto;
    iskonto.miktar = 1;
    iskonto.iskonto = {10, 10, 0, 0, 0};
    Kalem tevkifat;
    tevkifat.tevkifat = true;
    tevkifat.pay = 5;
    tevkifat.payda = 10;
    // A copy of the withholding case with only the denominator changed, so any difference comes
    // from payda = 0 alone.
    Kalem paydasiz = tevkifat;
    paydasiz.payda = 0;
    // The first case's inputs with direction 1: the same 240 moves to the GIREN columns and ALACAK
    // while CIKAN and BORC stay 0.
    Kalem alis = kdvDahil;
    alis.islemKodu = 1;
    return {
        {"VAT included 120 at 20 %, quantity 2, sale",
         kdvDahil,
         {{"CALC_BFIYAT_KDVHARIC", 100},
          {"CALC_BFIYAT_KDVDAHIL", 120},
          {"CALC_BRM_ISKTUTAR", 0},
          {"CALC_BFIYAT_KDVHARIC_ISKHARIC", 100},
          {"CALC_VERGIMATRAHI", 200},
          {"CALC_EKVERGITOPTUTAR", 0},
          {"MATRAHAEKLENECEKVERGITUTARI", 0},
          {"CALC_TOPKDVTUTAR_BRUT", 40},
          {"CALC_TOPTEVKIFATTUTAR", 0},
          {"KDVTUTAR", 40},
          {"CALC_TOPKDVTUTAR", 40},
          {"CALC_ARATOPLAM", 200},
          {"CALC_TOPFIYAT_KDVHARIC", 200},
          {"CALC_TOPFIYAT_KDVDAHIL", 240},
          {"CALC_TOP_KALEMISK", 0},
          {"CALC_TOPISKONTOTUTAR", 0},
          {"CALC_TOP_GENELISK", 0},
          {"CALC_CIKANSTOKMIK", 2},
          {"CALC_CIKANSTOKTUTAR", 240},
          {"CALC_CIKANSTOKTUTAR_KDVSIZ", 200},
          {"CALC_CIKAN_KDVTUTAR", 40},
          {"CALC_CIKAN_TOPISK", 0},
          {"CALC_GIRENSTOKMIK", 0},
          {"CALC_GIRENSTOKTUTAR", 0},
          {"BORC", 240},
          {"ALACAK", 0},
          {"TUTAR", 240}},
         true},
        {"the same as a purchase",
         alis,
         {{"CALC_GIRENSTOKMIK", 2},
          {"CALC_GIRENSTOKTUTAR", 240},
          {"CALC_GIRENSTOKTUTAR_KDVSIZ", 200},
          {"CALC_GIREN_KDVTUTAR", 40},
          {"CALC_GIREN_TOPISK", 0},
          {"CALC_CIKANSTOKMIK", 0},
          {"CALC_CIKANSTOKTUTAR", 0},
          {"CALC_CIKAN_KDVTUTAR", 0},
          {"BORC", 0},
          {"ALACAK", 240},
          {"TUTAR", 240}},
         true},
        {"discounts 10 and 10: 19 off, 81 left; the subtotal is before discount",
         iskonto,
         {{"CALC_BRM_ISKTUTAR", 19},
          {"CALC_BFIYAT_KDVHARIC_ISKHARIC", 81},
          {"CALC_VERGIMATRAHI", 81},
          {"CALC_ARATOPLAM", 100},
          {"CALC_TOP_KALEMISK", 19},
          {"CALC_TOPISKONTOTUTAR", 19},
          {"CALC_CIKAN_TOPISK", 19},
          {"KDVTUTAR", 16.2},
          {"CALC_TOPFIYAT_KDVDAHIL", 97.2}},
         true},
        {"withholding 5/10 of a VAT of 40",
         tevkifat,
         {{"CALC_TOPKDVTUTAR_BRUT", 40},
          {"CALC_TOPTEVKIFATTUTAR", 20},
          {"KDVTUTAR", 20},
          {"CALC_TOPKDVTUTAR", 20},
          {"CALC_TOPFIYAT_KDVDAHIL", 220},
          {"BORC", 220}},
         true},
        {"withholding with denominator 0: none",
         paydasiz,
         {{"CALC_TOPTEVKIFATTUTAR", 0}, {"KDVTUTAR", 40}, {"CALC_TOPFIYAT_KDVDAHIL", 240}},
         true},
    };
}

// Builds the screen input from the case's line, copying the first two discount rates, the only
// ones the stored cases set, and compares unit price, base, VAT and total of both rules when the
// case says they agree.
void ekranlaKarsilastir(const StoredCase& c, const RecordSet& r) {
    faturakalem::KalemGirdisi g;
    g.BFIYAT = c.kalem.fiyat;
    g.KDVDAHIL = c.kalem.kdvDahil;
    g.KDVORAN = c.kalem.kdvOran;
    g.MIKTAR = c.kalem.miktar;
    g.ISKORAN1 = c.kalem.iskonto[0];
    g.ISKORAN2 = c.kalem.iskonto[1];
    g.TEVKIFATKULLAN = c.kalem.tevkifat;
    g.TEVKIFATPAYORAN = c.kalem.pay;
    g.TEVKIFATPAYDAORAN = c.kalem.payda;
    const faturakalem::EkranHesabi h = faturakalem::ekranHesabi(g);
    const double fiyat = r.value(0, "CALC_BFIYAT_KDVHARIC_ISKHARIC").toDouble();
    const double matrah = r.value(0, "CALC_VERGIMATRAHI").toDouble();
    const double kdv = r.value(0, "KDVTUTAR").toDouble();
    const double net = r.value(0, "CALC_TOPFIYAT_KDVDAHIL").toDouble();
    if (c.ekranlaAyni) {
        EXPECT_DOUBLE_EQ(h.HSB_BFiyat_KDVHaric_IskHaric, fiyat) << c.ne;
        EXPECT_DOUBLE_EQ(h.HSB_VergiMatrahi, matrah) << c.ne;
        EXPECT_DOUBLE_EQ(h.HSB_KDVTutar, kdv) << c.ne;
        EXPECT_DOUBLE_EQ(h.HSB_NetTutar, net) << c.ne;
    } else {
        EXPECT_NE(h.HSB_BFiyat_KDVHaric_IskHaric, fiyat) << c.ne;
    }
}

TEST_F(FonkKontrol, OneLineGetsItsStoredColumns) {
    for (const StoredCase& c : storedCases()) {
        const int id = addKalem(c.kalem);
        // A return of 1 means the rule stored the line. Each case is a fresh line on invoice 7,
        // and the one-line rule touches only that id, so earlier cases stay as checked.
        EXPECT_EQ(fonkKontrol->fnk_StokHarGuncelle(id), 1) << c.ne;
        beklenen(id, c.beklenen, c.ne);
        ekranlaKarsilastir(c, row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), id));
    }
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

// All stored cases share invoice 7 with a deleted line. A line of invoice 8 has a tax row that
// wrongly names invoice 7, so the invoice rule must ignore both extra lines and the stray row.
TEST_F(FonkKontrol, AWholeInvoiceGetsTheSameColumnsAndOtherLinesAreLeftAlone) {
    const std::vector<StoredCase> cases = storedCases();
    std::vector<int> ids;
    for (const StoredCase& c : cases)
        ids.push_back(addKalem(c.kalem));
    Kalem baska;
    baska.faturaId = 8;
    const int baskaFatura = addKalem(baska);
    Kalem silinmis;
    silinmis.silindi = true;
    const int silinmisKalem = addKalem(silinmis);
    // A tax row of this invoice that names a line of another one changes that line in no way.
    EkVergi yanlis;
    yanlis.oran = 10;
    yanlis.matrahaEkle = true;
    addEkVergi(baskaFatura, yanlis);

    EXPECT_EQ(fonkKontrol->fnk_StokHarGuncelle_FTR(7), 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        beklenen(ids[i], cases[i].beklenen, cases[i].ne);
        ekranlaKarsilastir(cases[i],
                           row(QStringLiteral("CARIHAREKET"), QStringLiteral("CARIHAREKETID"), ids[i]));
    }
    for (const int id : {baskaFatura, silinmisKalem}) {
        // NULL means the rule never wrote the column: neither the other invoice's line nor the
        // deleted one was visited, and the stray 10 % tax row reached nobody.
        EXPECT_TRUE(kalem(id, "CALC_VERGIMATRAHI").isNull()) << id;
        EXPECT_TRUE(kalem(id, "CALC_EKVERGITOPTUTAR").isNull()) << id;
        EXPECT_TRUE(kalem(id, "TUTAR").isNull()) << id;
    }
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

TEST_F(FonkKontrol, ADirectionOtherThanSaleOrPurchaseFillsNeitherSide) {
    Kalem k;
    k.islemKodu = 2;
    const int id = addKalem(k);
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(id), 1);
    // The total is still 240 (200 base + 40 VAT), but every direction column and both BORC and
    // ALACAK are expected 0, not NULL.
    Beklenen b{{"TUTAR", 240}};
    for (const char* sutun :
         {"CALC_CIKANSTOKMIK", "CALC_GIRENSTOKMIK", "CALC_CIKANSTOKTUTAR", "CALC_GIRENSTOKTUTAR",
          "CALC_CIKANSTOKTUTAR_KDVSIZ", "CALC_GIRENSTOKTUTAR_KDVSIZ", "CALC_CIKAN_KDVTUTAR",
          "CALC_GIREN_KDVTUTAR", "CALC_CIKAN_TOPISK", "CALC_GIREN_TOPISK", "BORC", "ALACAK"})
        b.emplace_back(sutun, 0.0);
    beklenen(id, b, "ISLEMKODU 2");
}

TEST_F(FonkKontrol, AnEmptiedInputCountsZeroAsOnTheScreen) {
    Kalem k;
    k.iskonto = {10, 0, 0, 0, 0};
    const int id = addKalem(k);
    // NULLs can only be set after the insert, since addKalem writes numbers. The rule must treat
    // NULL as 0: one 10 % discount leaves 90, so the base is 180 and the total with 20 % VAT is
    // 216, and a zero denominator means no withholding.
    exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET ISKORAN2=Null, TEVKIFATPAYDAORAN=Null WHERE "
                        "CARIHAREKETID=:ID"),
         Params{{"ID", id}});
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(id), 1);
    beklenen(id, {{"CALC_BRM_ISKTUTAR", 10}, {"CALC_VERGIMATRAHI", 180}, {"TUTAR", 216}}, "empty rate");

    // A NULL quantity makes every quantity-based amount 0: base, outgoing quantity, BORC and
    // total.
    exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET MIKTAR=Null WHERE CARIHAREKETID=:ID"),
         Params{{"ID", id}});
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(id), 1);
    beklenen(id, {{"CALC_VERGIMATRAHI", 0}, {"CALC_CIKANSTOKMIK", 0}, {"BORC", 0}, {"TUTAR", 0}},
             "empty quantity");
}

// ---- additional taxes ----------------------------------------------------------------------------

TEST_F(FonkKontrol, AdditionalTaxesAreComputedByTheirCriterionBothWays) {
    struct Case {
        const char* ne;
        EkVergi vergi;
        // Expected stored values on the tax row after the rule; a null QVariant means the column
        // must be NULL.
        QVariant vergiTutari; // after the rule
        QVariant matrahaEkTutar;
        Beklenen kalem;
    };
    EkVergi oran;
    oran.oran = 10;
    oran.matrahaEkle = true;
    EkVergi buyukHarf = oran;
    buyukHarf.kriter = QStringLiteral("ORAN");
    EkVergi tutar;
    tutar.kriter = QStringLiteral("tutar");
    tutar.vergiTutari = 15.0;
    EkVergi miktar;
    miktar.kriter = QStringLiteral("miktar");
    miktar.birimTutar = 1.5;
    EkVergi bilinmeyen;
    // An unknown criterion with a rate, an amount and "add to base" set: its VERGITUTARI of 7 must
    // end up NULL and add nothing.
    bilinmeyen.kriter = QStringLiteral("sabit");
    bilinmeyen.oran = 10;
    bilinmeyen.vergiTutari = 7.0;
    bilinmeyen.matrahaEkle = true;
    // Worked numbers: 10 % of the base 200 is 20, added to the base → 220, VAT 44, total 264,
    // while the pre-discount subtotal stays 200. A fixed 15 not in the base → 200 + 40 + 15 = 255.
    // Per quantity 1.5 × 2 = 3 → 243.
    const Case cases[] = {
        {"rate 10 % added to the base 200",
         oran,
         20.0,
         20.0,
         {{"MATRAHAEKLENECEKVERGITUTARI", 20},
          {"CALC_EKVERGITOPTUTAR", 20},
          {"CALC_VERGIMATRAHI", 220},
          {"CALC_TOPKDVTUTAR_BRUT", 44},
          {"KDVTUTAR", 44},
          {"CALC_TOPFIYAT_KDVHARIC", 220},
          {"CALC_TOPFIYAT_KDVDAHIL", 264},
          {"CALC_ARATOPLAM", 200},
          {"BORC", 264}}},
        {"the criterion in capitals", buyukHarf, 20.0, 20.0, {{"CALC_VERGIMATRAHI", 220}, {"KDVTUTAR", 44}}},
        {"a fixed amount not added to the base raises only the total",
         tutar,
         15.0,
         0.0,
         {{"MATRAHAEKLENECEKVERGITUTARI", 0},
          {"CALC_EKVERGITOPTUTAR", 15},
          {"CALC_VERGIMATRAHI", 200},
          {"KDVTUTAR", 40},
          {"CALC_TOPFIYAT_KDVHARIC", 200},
          {"CALC_TOPFIYAT_KDVDAHIL", 255},
          {"TUTAR", 255}}},
        {"per quantity on the line's quantity",
         miktar,
         3.0,
         0.0,
         {{"CALC_EKVERGITOPTUTAR", 3}, {"CALC_TOPFIYAT_KDVDAHIL", 243}}},
        {"an unknown criterion has no amount",
         bilinmeyen,
         QVariant(),
         QVariant(),
         {{"CALC_EKVERGITOPTUTAR", 0}, {"MATRAHAEKLENECEKVERGITUTARI", 0}, {"CALC_TOPFIYAT_KDVDAHIL", 240}}},
    };
    // Pre-incremented, so the whole-invoice runs use invoices 21 to 25, one line each; the
    // one-line runs share invoice 7, and the rule reaches only that id.
    int fatura = 20; // the whole-invoice form: one invoice per line
    for (const bool butunFatura : {false, true}) {
        for (const Case& c : cases) {
            Kalem k;
            k.faturaId = butunFatura ? ++fatura : 7;
            const int id = addKalem(k);
            const int ev = addEkVergi(id, c.vergi, k.faturaId);
            const int sonuc = butunFatura ? fonkKontrol->fnk_StokHarGuncelle_FTR(k.faturaId)
                                          : fonkKontrol->fnk_StokHarGuncelle(id);
            const std::string ne = std::string(c.ne) + (butunFatura ? " (whole invoice)" : " (one line)");
            ASSERT_EQ(sonuc, 1) << ne;
            // Every tax row gets the line's base before added taxes (200), its quantity (2) and
            // unit (C62), whatever the criterion.
            EXPECT_DOUBLE_EQ(ekVergi(ev, "VERGIMATRAHI").toDouble(), 200) << ne;
            EXPECT_DOUBLE_EQ(ekVergi(ev, "MATRAHMIKTAR").toDouble(), 2) << ne;
            EXPECT_EQ(ekVergi(ev, "MIKTARBIRIMKODU").toString(), "C62") << ne;
            // Nullness is checked apart from the value because a null QVariant reads as 0 and
            // would pass the double comparison.
            EXPECT_EQ(ekVergi(ev, "VERGITUTARI").isNull(), c.vergiTutari.isNull()) << ne;
            EXPECT_DOUBLE_EQ(ekVergi(ev, "VERGITUTARI").toDouble(), c.vergiTutari.toDouble()) << ne;
            EXPECT_EQ(ekVergi(ev, "MATRAHAEKLENECEKVERGITUTARI").isNull(), c.matrahaEkTutar.isNull()) << ne;
            EXPECT_DOUBLE_EQ(ekVergi(ev, "MATRAHAEKLENECEKVERGITUTARI").toDouble(),
                             c.matrahaEkTutar.toDouble())
                << ne;
            beklenen(id, c.kalem, ne.c_str());
        }
    }
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

// The stored rule puts the added 20 into the gross VAT (44), but the screen takes VAT on the base
// without added taxes: 200 and 40. Its net is 200 + 40 + 20 = 260.
TEST_F(FonkKontrol, TheScreenShowsVatOnTheBaseWithoutTheAddedTaxes) {
    const int id = addKalem(Kalem{});
    EkVergi oran;
    oran.oran = 10;
    oran.matrahaEkle = true;
    addEkVergi(id, oran);
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(id), 1);

    auto q = satirlar(7);
    ASSERT_TRUE(FonkDB->fnk_tblOPEN(q.get()));
    EXPECT_DOUBLE_EQ(q->value("MATRAHAEKLENECEKVERGITUTARI").toDouble(), 20);
    EXPECT_DOUBLE_EQ(q->value("CALC_TOPKDVTUTAR_BRUT").toDouble(), 44);
    EXPECT_DOUBLE_EQ(q->value("HSB_VergiMatrahi").toDouble(), 200);
    EXPECT_DOUBLE_EQ(q->value("HSB_KDVTutar").toDouble(), 40);
    EXPECT_DOUBLE_EQ(q->value("HSB_NetTutar").toDouble(), 260);
}

TEST_F(FonkKontrol, ADeletedTaxRowGetsItsBaseButStaysOutOfTheSums) {
    for (const bool butunFatura : {false, true}) {
        Kalem k;
        // Separate invoices for the two forms so the whole-invoice run does not also see the
        // one-line run's line.
        k.faturaId = butunFatura ? 31 : 30;
        const int id = addKalem(k);
        EkVergi canli;
        canli.kriter = QStringLiteral("tutar");
        canli.vergiTutari = 4.0;
        canli.matrahaEkle = true;
        EkVergi silinmis;
        silinmis.oran = 50;
        silinmis.vergiTutari = 999.0;
        silinmis.matrahaEkle = true;
        silinmis.silindi = true;
        addEkVergi(id, canli, k.faturaId);
        const int sil = addEkVergi(id, silinmis, k.faturaId);
        ASSERT_EQ(butunFatura ? fonkKontrol->fnk_StokHarGuncelle_FTR(k.faturaId)
                              : fonkKontrol->fnk_StokHarGuncelle(id),
                  1);
        // A deleted tax row still gets its base and quantity written, but its amount of 999 is
        // kept and its added amount stays NULL. Only the live fixed 4 reaches the line: base 204.
        EXPECT_DOUBLE_EQ(ekVergi(sil, "VERGIMATRAHI").toDouble(), 200) << butunFatura;
        EXPECT_DOUBLE_EQ(ekVergi(sil, "MATRAHMIKTAR").toDouble(), 2) << butunFatura;
        EXPECT_DOUBLE_EQ(ekVergi(sil, "VERGITUTARI").toDouble(), 999) << butunFatura;
        EXPECT_TRUE(ekVergi(sil, "MATRAHAEKLENECEKVERGITUTARI").isNull()) << butunFatura;
        beklenen(
            id, {{"CALC_EKVERGITOPTUTAR", 4}, {"MATRAHAEKLENECEKVERGITUTARI", 4}, {"CALC_VERGIMATRAHI", 204}},
            butunFatura ? "whole invoice" : "one line");
    }
}

TEST_F(FonkKontrol, ALineWithoutTaxRowsLosesTheTaxesItHadBefore) {
    Kalem k;
    const int id = addKalem(k);
    // Stale amounts of 9 with no tax row behind them; the invoice rule must reset both to 0,
    // leaving the total at 240.
    exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET MATRAHAEKLENECEKVERGITUTARI=9, CALC_EKVERGITOPTUTAR=9 "
                        "WHERE CARIHAREKETID=:ID"),
         Params{{"ID", id}});
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle_FTR(7), 1);
    beklenen(
        id,
        {{"MATRAHAEKLENECEKVERGITUTARI", 0}, {"CALC_EKVERGITOPTUTAR", 0}, {"CALC_TOPFIYAT_KDVDAHIL", 240}},
        "whole invoice");
}

TEST_F(FonkKontrol, NothingIsStoredRounded) {
    Kalem k;
    k.fiyat = 100;
    k.kdvDahil = true;
    k.kdvOran = 50;
    k.miktar = 1;
    const int id = addKalem(k);
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(id), 1);
    // Exact equality: 100 with 50 % VAT inside is 100 / 1.5, stored with full double precision,
    // not as 66.67.
    EXPECT_EQ(kalem(id, "CALC_BFIYAT_KDVHARIC").toDouble(), 100.0 / 1.5);
    EXPECT_EQ(kalem(id, "CALC_VERGIMATRAHI").toDouble(), 100.0 / 1.5);
    EXPECT_EQ(kalem(id, "CALC_TOPKDVTUTAR_BRUT").toDouble(), (100.0 / 1.5) * 50 / 100);
    EXPECT_NE(kalem(id, "CALC_VERGIMATRAHI").toDouble(), 66.67);
}

// The rule writes several steps in one statement; every amount still has the arithmetic of the
// steps one after another, to the last bit: a price with its VAT in it, five discounts, withholding
// and a tax added to the base, for one line and for the whole invoice.
TEST_F(FonkKontrol, EveryAmountHasTheArithmeticOfTheStepsOneAfterAnother) {
    Kalem k;
    k.fiyat = 123.45;
    k.kdvDahil = true;
    k.kdvOran = 18;
    k.miktar = 3.7;
    k.iskonto = {10, 12.5, 7, 3, 1.25};
    k.tevkifat = true;
    k.pay = 7;
    k.payda = 10;
    const double p = k.fiyat / (1 + k.kdvOran / 100);
    double d = 0;
    for (const double oran : k.iskonto)
        d = d == 0 ? p * oran / 100 : d + (p - d) * oran / 100;
    const double u = p - d;
    // The 10.5 % additional tax on the discounted amount, as added by the tax row below, which
    // goes into the base.
    const double vergi = u * k.miktar * 10.5 / 100;
    const double matrah = u * k.miktar + vergi;
    const double brut = matrah * k.kdvOran / 100;
    const double tevkifat = brut * k.pay / k.payda;
    const double kdv = brut - tevkifat;
    // The total adds the additional taxes not already in the base: their sum minus the part added
    // to the base. Here the single tax is in the base, so the term is vergi − vergi.
    const double toplam = matrah + kdv + (vergi - vergi);
    const std::vector<std::pair<const char*, double>> beklenen = {
        {"CALC_BFIYAT_KDVHARIC", p},
        {"CALC_BFIYAT_KDVDAHIL", p * (1 + k.kdvOran / 100)},
        {"CALC_BRM_ISKTUTAR", d},
        {"CALC_BFIYAT_KDVHARIC_ISKHARIC", u},
        {"MATRAHAEKLENECEKVERGITUTARI", vergi},
        {"CALC_VERGIMATRAHI", matrah},
        {"CALC_TOPKDVTUTAR_BRUT", brut},
        {"CALC_TOPTEVKIFATTUTAR", tevkifat},
        {"KDVTUTAR", kdv},
        {"CALC_ARATOPLAM", p * k.miktar},
        {"CALC_TOPFIYAT_KDVDAHIL", toplam},
        {"CALC_TOPISKONTOTUTAR", d * k.miktar},
        {"BORC", toplam},
        {"TUTAR", toplam},
    };
    for (const bool butunFatura : {false, true}) {
        k.faturaId = butunFatura ? 51 : 50;
        const int id = addKalem(k);
        EkVergi oran;
        oran.oran = 10.5;
        oran.matrahaEkle = true;
        addEkVergi(id, oran, k.faturaId);
        ASSERT_EQ(butunFatura ? fonkKontrol->fnk_StokHarGuncelle_FTR(k.faturaId)
                              : fonkKontrol->fnk_StokHarGuncelle(id),
                  1);
        // EXPECT_EQ, not EXPECT_DOUBLE_EQ: the stored double must match this step-by-step
        // arithmetic exactly.
        for (const auto& [sutun, deger] : beklenen)
            EXPECT_EQ(kalem(id, sutun).toDouble(), deger) << sutun << (butunFatura ? " (whole invoice)" : "");
    }
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
}

// ---- database kinds and failures ---------------------------------------------------------------

// OBJECT_ID of the server, standing in on the test database's own connection: it answers for the
// procedures the test says exist and remembers the names it was asked about.
struct Prosedurler {
    // Procedure names that OBJECT_ID reports as existing.
    QStringList var;
    // Every call recorded as "name|type", in call order.
    QStringList sorulan;
};

// Registers a two-argument SQLite OBJECT_ID function on the Jet engine's raw handle, with p as its
// user data. The Prosedurler must therefore outlive any statement that calls OBJECT_ID.
void objectIdKaydet(Connection& conn, Prosedurler* p) {
    auto* jet = dynamic_cast<platform::db::JetEngine*>(conn.engine());
    ASSERT_NE(jet, nullptr);
    sqlite3_create_function(
        jet->handle(), "OBJECT_ID", 2, SQLITE_UTF8, p,
        [](sqlite3_context* c, int, sqlite3_value** args) {
            auto* p = static_cast<Prosedurler*>(sqlite3_user_data(c));
            const QString ad = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(args[0])));
            p->sorulan << ad + QLatin1Char('|') +
                              QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(args[1])));
            // A non-NULL id for a listed name and NULL otherwise, the only distinction the
            // existence check needs.
            if (p->var.contains(ad))
                sqlite3_result_int(c, 101);
            else
                sqlite3_result_null(c);
        },
        nullptr, nullptr);
}

TEST_F(FonkKontrol, OnSqlServerAnExistingProcedureIsCalledAndAMissingOneLeftToTheStatements) {
    Prosedurler prosedurler;
    objectIdKaydet(conn(), &prosedurler);
    QStringList giden;
    // Records the text of every statement the connection is about to run, in order.
    QObject::connect(&conn(), &Connection::willExecute, [&giden](const QString& sql) { giden << sql; });
    platform::db::Connection* acik = DBConnInfo.AdoConn;
    const QString tur = DBConnInfo.Db_Type;
    // Both connection settings are saved above and put back before the final checks; the database
    // kind now comes from Db_Type.
    DBConnInfo.AdoConn = nullptr; // the stored kind decides, as before a server connection is open
    DBConnInfo.Db_Type = QStringLiteral("msSQL");
    const QString kontrol = QStringLiteral("SELECT OBJECT_ID(:PROSEDUR, 'P') AS PROSEDURID");

    // With both procedures present, each rule sends the existence query and then one EXEC, with
    // the line or invoice id as the named parameter.
    prosedurler.var = QStringList{"qb_1_1_UPD_STOKHAR_ID", "qb_1_1_UPD_FTRSTOKHAR_ID"};
    fonkKontrol->fnk_StokHarGuncelle(42);
    fonkKontrol->fnk_StokHarGuncelle_FTR(7);
    EXPECT_EQ(giden, QStringList({kontrol, "EXEC qb_1_1_UPD_STOKHAR_ID @vCARIHAREKETID=42", kontrol,
                                  "EXEC qb_1_1_UPD_FTRSTOKHAR_ID @vFATURAID=7"}));
    EXPECT_EQ(prosedurler.sorulan, QStringList({"qb_1_1_UPD_STOKHAR_ID|P", "qb_1_1_UPD_FTRSTOKHAR_ID|P"}));

    // Without the procedures the rule's own statements go to the server (this test database, which
    // speaks no T-SQL, refuses the first of them), and no procedure is made or called.
    prosedurler.var.clear();
    // Without the procedures, each rule sends the check and then its first UPDATE. SQLite refuses
    // that UPDATE, so exactly two statements go out per call.
    for (const auto& calistir :
         {std::function<int()>([] { return fonkKontrol->fnk_StokHarGuncelle(42); }),
          std::function<int()>([] { return fonkKontrol->fnk_StokHarGuncelle_FTR(7); })}) {
        giden.clear();
        calistir();
        ASSERT_EQ(giden.size(), 2);
        EXPECT_EQ(giden[0], kontrol);
        EXPECT_TRUE(
            giden[1].startsWith("UPDATE qb_1_1_CARIHAREKET SET CALC_BFIYAT_KDVHARIC=CASE WHEN KDVDAHIL<>0"))
            << giden[1].toStdString();
    }

    giden.clear();
    // On another database kind both rules return 0 and send nothing, and no transaction is left
    // open.
    DBConnInfo.Db_Type = QStringLiteral("Oracle");
    EXPECT_EQ(fonkKontrol->fnk_StokHarGuncelle(42), 0);
    EXPECT_EQ(fonkKontrol->fnk_StokHarGuncelle_FTR(7), 0);
    DBConnInfo.Db_Type = tur;
    DBConnInfo.AdoConn = acik;
    EXPECT_TRUE(giden.isEmpty());
    EXPECT_EQ(conn().transactionDepth(), 0);
}

TEST_F(FonkKontrol, AWholeInvoiceWithoutAnIdRunsNothing) {
    const qint64 once = testenv::statementsRun();
    // An invoice id of 0 or −1 returns 0 without running any statement, as the unchanged statement
    // count shows.
    EXPECT_EQ(fonkKontrol->fnk_StokHarUpd(0), 0);
    EXPECT_EQ(fonkKontrol->fnk_StokHarGuncelle_FTR(-1), 0);
    EXPECT_EQ(testenv::statementsRun(), once);
}

TEST_F(FonkKontrol, AFailingStatementLeavesTheWholeInvoiceAsItWas) {
    Kalem k;
    k.faturaId = 40;
    const int bir = addKalem(k);
    const int iki = addKalem(k);
    EkVergi oran;
    oran.oran = 10;
    oran.matrahaEkle = true;
    const int ev = addEkVergi(iki, oran, 40);
    // The first lambda runs the invoice rule; the second gets the number of the failed step and
    // checks that neither line nor the tax row has any computed column. The return is the number
    // of steps walked.
    const int adim = herAdimdaHata(
        [] { return fonkKontrol->fnk_StokHarGuncelle_FTR(40) == 1; },
        [&](int n) {
            for (const int id : {bir, iki})
                for (const char* sutun : {"CALC_BFIYAT_KDVHARIC", "CALC_VERGIMATRAHI", "KDVTUTAR", "TUTAR"})
                    EXPECT_TRUE(kalem(id, sutun).isNull()) << n << " " << sutun;
            EXPECT_TRUE(ekVergi(ev, "VERGIMATRAHI").isNull()) << n;
        });
    // Five updates, one for each level of what the rule reads (the line with a tax among the rows
    // of the fourth), and the read of the amounts.
    EXPECT_EQ(adim, 6);
    // Once no step fails, the line with the 10 % added tax has base 220 and total 264.
    beklenen(iki, {{"CALC_VERGIMATRAHI", 220}, {"TUTAR", 264}}, "after the walk");
}

TEST_F(FonkKontrol, AFailingStatementLeavesTheLineAndItsTaxesAsTheyWere) {
    const qint64 once = testenv::statementsRun();
    const int ilk = addKalem(Kalem{});
    ASSERT_EQ(fonkKontrol->fnk_StokHarGuncelle(ilk), 1);
    // Five updates, one for each level of what the rule reads, and the read of the amounts, after
    // the insert.
    EXPECT_EQ(testenv::statementsRun() - once, 1 + 6);

    // Fails each of the six rule statements in turn, each on a fresh invoice with a 10 % tax row.
    // The call must return 0 and report one error, and neither the line nor its tax row may keep
    // any written value.
    for (int n = 1; n <= 6; ++n) {
        Kalem k;
        k.faturaId = 100 + n;
        const int id = addKalem(k);
        EkVergi oran;
        oran.oran = 10;
        oran.matrahaEkle = true;
        const int ev = addEkVergi(id, oran, k.faturaId);
        hatalar.clear();
        testenv::failNthStatement(n);
        EXPECT_EQ(fonkKontrol->fnk_StokHarGuncelle(id), 0) << n;
        // Zero turns the injected failure off before the checks read the database.
        testenv::failNthStatement(0);
        EXPECT_EQ(hatalar.size(), 1) << n;
        for (const char* sutun : {"CALC_BFIYAT_KDVHARIC", "CALC_VERGIMATRAHI", "KDVTUTAR", "TUTAR"})
            EXPECT_TRUE(kalem(id, sutun).isNull()) << n << " " << sutun;
        EXPECT_TRUE(ekVergi(ev, "VERGIMATRAHI").isNull()) << n;
        EXPECT_TRUE(ekVergi(ev, "VERGITUTARI").isNull()) << n;
    }
    // Every failure unwound its transaction.
    EXPECT_EQ(conn().transactionDepth(), 0);
}

// A line stored by another writer (or by an older build) with a rate outside its range or an
// amount the program cannot keep is refused by the stored rule: nothing of it is computed, a
// message names the line, and a whole invoice with such a line keeps all its lines as they were.
TEST_F(FonkKontrol, ALineOutsideTheLimitsIsRefusedAndKeepsItsStoredColumns) {
    const QString sinir =
        QStringLiteral("Çok Büyük Tutar Girdiniz.\rTutar En Fazla 9.999.999.999.999,99 Olabilir.");
    const QString iskonto = QStringLiteral("İskonto Oranı Hatalı. İskonto oranı 0 ile 100 arasında olmalı.");
    struct Case {
        const char* ne;
        std::function<void(Kalem&)> ayar;
        QString mesaj;
        std::optional<EkVergi> vergi = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"a 150 % discount",
         [](Kalem& k) {
             k.iskonto = {150, 0, 0, 0, 0};
         },
         iskonto},
        {"a negative discount",
         [](Kalem& k) {
             k.iskonto = {10, -10, 0, 0, 0};
         },
         iskonto},
        {"a VAT rate of 101", [](Kalem& k) { k.kdvOran = 101; },
         QStringLiteral("KDV Oranı Hatalı. KDV oranı 100'den büyük olamaz.")},
        {"a negative VAT rate", [](Kalem& k) { k.kdvOran = -5; },
         QStringLiteral("KDV Oranı Hatalı. KDV oranı sıfırdan küçük olamaz.")},
        {"a price of 1E308", [](Kalem& k) { k.fiyat = 1e308; },
         QStringLiteral("TEMEL B. FİYAT Hatalı.\r") + sinir},
        {"an infinite price", [](Kalem& k) { k.fiyat = std::numeric_limits<double>::infinity(); },
         QStringLiteral("TEMEL B. FİYAT Hatalı.\r") + sinir},
        {"9E12 twice",
         [](Kalem& k) {
             // The price is within the limit, but 9E12 × 2 = 1.8E13 exceeds it as a line amount.
             k.fiyat = 9e12;
             k.kdvOran = 0;
         },
         QStringLiteral("Kalem Tutarı Hatalı.\r") + sinir},
        {"an additional tax beyond the limit", [](Kalem& k) { k.kdvOran = 0; },
         QStringLiteral("Kalem Tutarı Hatalı.\r") + sinir,
         EkVergi{QStringLiteral("tutar"), 0, 0, 2e13, false, false}},
    };
    for (const Case& c : cases) {
        Kalem k;
        k.faturaId = 60;
        c.ayar(k);
        const int id = addKalem(k);
        // The item name is set to the case label so the expected message names the line: the
        // prefix, the name, a carriage return, then the rule's message.
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET STOKADI = :S WHERE CARIHAREKETID = :K"),
             {{"S", QString::fromUtf8(c.ne)}, {"K", id}});
        if (c.vergi)
            addEkVergi(id, *c.vergi, 60);
        // Cleared so messages() holds only what this call shows.
        dialogs.records.clear();
        EXPECT_EQ(fonkKontrol->fnk_StokHarGuncelle(id), 0) << c.ne;
        EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("Fatura Kalemi Hesaplanamadı: ") +
                                                  QString::fromUtf8(c.ne) + QStringLiteral("\r") + c.mesaj})
            << c.ne;
        for (const char* sutun :
             {"CALC_BFIYAT_KDVHARIC", "CALC_VERGIMATRAHI", "KDVTUTAR", "CALC_TOPFIYAT_KDVDAHIL", "TUTAR"})
            EXPECT_TRUE(kalem(id, sutun).isNull()) << c.ne << " " << sutun;

        // The same line in a whole invoice: the good line beside it keeps its columns too.
        Kalem iyi;
        iyi.faturaId = 61;
        const int iyiId = addKalem(iyi);
        // The refused line and its tax rows move to invoice 61 beside a good line. One message is
        // shown, and neither line gets a total.
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET FATURAID = 61 WHERE CARIHAREKETID = :K"),
             {{"K", id}});
        exec(
            QStringLiteral("UPDATE qb_1_1_STKHAR_EKVERGI SET BAGLI_FATURAID = 61 WHERE BAGLI_HAREKETID = :K"),
            {{"K", id}});
        dialogs.records.clear();
        EXPECT_EQ(fonkKontrol->fnk_StokHarGuncelle_FTR(61), 0) << c.ne;
        EXPECT_EQ(dialogs.messages().size(), 1) << c.ne;
        for (const int satir : {id, iyiId})
            EXPECT_TRUE(kalem(satir, "TUTAR").isNull()) << c.ne << " " << satir;
        // All lines of invoice 61 are marked deleted, so the next case's invoice holds only its
        // own two lines.
        exec(QStringLiteral("UPDATE qb_1_1_CARIHAREKET SET SILINDI = True WHERE FATURAID = 61"));
    }
    EXPECT_TRUE(hatalar.isEmpty()) << hatalar.join('\n').toStdString();
    EXPECT_EQ(conn().transactionDepth(), 0);

    // Right at the edge: 4.999.999.999.999,99 twice without VAT is kept.
    Kalem kenar;
    // 4999999999999.99 × 2 = 9999999999999.98 without VAT is just inside the limit, so the rule
    // stores it and returns 1.
    kenar.fiyat = 4999999999999.99;
    kenar.kdvOran = 0;
    const int id = addKalem(kenar);
    EXPECT_EQ(fonkKontrol->fnk_StokHarGuncelle(id), 1);
    EXPECT_DOUBLE_EQ(kalem(id, "TUTAR").toDouble(), 9999999999999.98);
}

} // namespace
