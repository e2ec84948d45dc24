#include "invoices/fonkKontrol.h"

#include "data/ErrorReport.h"
#include "data/FonkDB.h"
#include "data/common/DbKind.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaKalem.h"
#include "platform/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/RecordSet.h"
#include "types/zvk_globals.h"

#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

using platform::db::Params;
using platform::db::Query;
using platform::db::RecordSet;

namespace {

// ---- the screen rule's fields ----------------------------------------------------------------------

double sayiAlani(const Query& q, const char* alan) {
    return fnk_VarToFloatDef(q.value(QLatin1String(alan)), 0.0);
}

bool evetAlani(const Query& q, const char* alan) {
    return q.value(QLatin1String(alan)).toBool(); // null reads as false
}

// ---- the stored rule's statements ------------------------------------------------------------------

QString kalemTablosu() {
    return SirketDonemTablePrefix + QStringLiteral("CARIHAREKET");
}

QString ekVergiTablosu() {
    return SirketDonemTablePrefix + QStringLiteral("STKHAR_EKVERGI");
}

// An input column as the screen reads it: an emptied cell counts 0 instead of making every stored
// amount of the line NULL (and the line vanish from the invoice's sums).
QString girdi(const QString& sutun) {
    return QStringLiteral("ISNULL(") + sutun + QStringLiteral(",0)");
}

const QString kKdvCarpani =
    QStringLiteral("(1+") + girdi(QStringLiteral("KDVORAN")) + QStringLiteral("/100)");

// The price without VAT: the typed price, less its VAT when the price includes it.
QString kdvHaricFiyat() {
    const QString fiyat = girdi(QStringLiteral("BFIYAT"));
    return QStringLiteral("#CASE_WHEN KDVDAHIL<>False #THEN ") + fiyat + QStringLiteral("/") + kKdvCarpani +
           QStringLiteral(" #ELSE ") + fiyat + QStringLiteral(" #END");
}

// d1 + ... + d5 on P = CALC_BFIYAT_KDVHARIC, each rate on what the earlier ones left; every rate
// takes part, whatever its sign.
QString birimIskonto() {
    const QString fiyat = QStringLiteral("CALC_BFIYAT_KDVHARIC");
    QString toplam;
    for (int i = 1; i <= 5; ++i) {
        const QString kalan = toplam.isEmpty() ? fiyat
                                               : QStringLiteral("(") + fiyat + QStringLiteral("-(") + toplam +
                                                     QStringLiteral("))");
        const QString d = QStringLiteral("(") + kalan + QStringLiteral("*") +
                          girdi(QStringLiteral("ISKORAN") + QString::number(i)) + QStringLiteral("/100)");
        toplam = toplam.isEmpty() ? d : toplam + QStringLiteral("+") + d;
    }
    return toplam;
}

// The tax of an additional-tax row by its criterion; Jet compares the text without regard to case.
// Any other criterion has no amount.
QString ekVergiTutari() {
    return QStringLiteral("#CASE_WHEN HESAPLAMAKRITERI=\"oran\" #THEN VERGIMATRAHI*VERGIORAN1/100 "
                          "#ELSE #CASE_WHEN HESAPLAMAKRITERI=\"miktar\" #THEN MATRAHMIKTAR*MATRAHBIRIMTUTAR "
                          "#ELSE #CASE_WHEN HESAPLAMAKRITERI=\"tutar\" #THEN VERGITUTARI "
                          "#ELSE Null #END #END #END");
}

const QString kTevkifatVar =
    QStringLiteral("TEVKIFATKULLAN<>False AND TEVKIFATPAYORAN>0 AND TEVKIFATPAYDAORAN>0");

// The lines the rule works on: the condition after "WHERE SILINDI=False" and its parameters.
struct Secim {
    QString kosul;
    Params params;

    QString where() const { return QStringLiteral(" WHERE SILINDI=False") + kosul; }
};

// Runs the rule's statements one after another through the query services; after a failure (shown
// by the service) nothing more runs, since every later step reads what the earlier ones wrote.
class Adimlar {
public:
    bool yaz(const QString& sql, const Params& params = {}) {
        if (m_tamam)
            m_tamam = FonkDB->fnk_ExecSQLx(sql, params);
        return m_tamam;
    }
    std::optional<RecordSet> oku(const QString& sql, const Params& params = {}) {
        if (!m_tamam)
            return std::nullopt;
        std::optional<RecordSet> rows = FonkDB->fnk_ExecSQLf(sql, params);
        m_tamam = rows.has_value();
        return rows;
    }
    bool tamam() const { return m_tamam; }

private:
    bool m_tamam = true;
};

// First: the prices, the unit discount, the discounted price and the VAT base before the
// additional taxes.
void fiyatAdimlari(Adimlar& a, const Secim& s) {
    const QString tablo = QStringLiteral("UPDATE ") + kalemTablosu() + QStringLiteral(" SET ");
    a.yaz(tablo + QStringLiteral("CALC_BFIYAT_KDVHARIC=") + kdvHaricFiyat() +
              QStringLiteral(", CALC_BFIYAT_KDVDAHIL=(") + kdvHaricFiyat() + QStringLiteral(")*") +
              kKdvCarpani + s.where(),
          s.params);
    a.yaz(tablo + QStringLiteral("CALC_BRM_ISKTUTAR=") + birimIskonto() + s.where(), s.params);
    a.yaz(tablo + QStringLiteral("CALC_BFIYAT_KDVHARIC_ISKHARIC=CALC_BFIYAT_KDVHARIC-CALC_BRM_ISKTUTAR") +
              s.where(),
          s.params);
    a.yaz(tablo + QStringLiteral("CALC_VERGIMATRAHI=CALC_BFIYAT_KDVHARIC_ISKHARIC*") +
              girdi(QStringLiteral("MIKTAR")) +
              QStringLiteral(", MATRAHAEKLENECEKVERGITUTARI=0, CALC_EKVERGITOPTUTAR=0") + s.where(),
          s.params);
}

// The amounts of the live additional-tax rows the condition selects. Both columns take the
// amount computed from the row as it was before the statement.
void ekVergiHesabi(Adimlar& a, const QString& kosul, const Params& params) {
    a.yaz(QStringLiteral("UPDATE ") + ekVergiTablosu() + QStringLiteral(" SET VERGITUTARI=") +
              ekVergiTutari() +
              QStringLiteral(", MATRAHAEKLENECEKVERGITUTARI=#CASE_WHEN MATRAHAEKLE<>False #THEN ") +
              ekVergiTutari() + QStringLiteral(" #ELSE 0 #END WHERE SILINDI=False AND ") + kosul,
          params);
}

// The sums of one line's additional taxes into its own columns, its VAT base growing by the part
// added to the base.
void ekVergiToplami(Adimlar& a, const Secim& s, double vergi, double matrahaEklenecek) {
    Params p = s.params;
    p.set(QStringLiteral("TOPVERGI"), vergi);
    p.set(QStringLiteral("TOPMATRAHAEKLENECEK"), matrahaEklenecek);
    a.yaz(QStringLiteral("UPDATE ") + kalemTablosu() +
              QStringLiteral(
                  " SET CALC_EKVERGITOPTUTAR=:TOPVERGI, MATRAHAEKLENECEKVERGITUTARI=:TOPMATRAHAEKLENECEK, "
                  "CALC_VERGIMATRAHI=CALC_BFIYAT_KDVHARIC_ISKHARIC*") +
              girdi(QStringLiteral("MIKTAR")) + QStringLiteral("+:TOPMATRAHAEKLENECEK") + s.where(),
          p);
}

// Last: VAT on the base with the added taxes, withholding, totals, and the stock and account
// side by direction.
void toplamAdimlari(Adimlar& a, const Secim& s) {
    const QString tablo = QStringLiteral("UPDATE ") + kalemTablosu() + QStringLiteral(" SET ");
    a.yaz(tablo + QStringLiteral("CALC_TOPKDVTUTAR_BRUT=CALC_VERGIMATRAHI*") +
              girdi(QStringLiteral("KDVORAN")) + QStringLiteral("/100") + s.where(),
          s.params);

    const QString tevkifat = QStringLiteral("CALC_TOPKDVTUTAR_BRUT*TEVKIFATPAYORAN/TEVKIFATPAYDAORAN");
    const QString kdv = QStringLiteral("#CASE_WHEN ") + kTevkifatVar +
                        QStringLiteral(" #THEN CALC_TOPKDVTUTAR_BRUT-") + tevkifat +
                        QStringLiteral(" #ELSE CALC_TOPKDVTUTAR_BRUT #END");
    a.yaz(tablo + QStringLiteral("CALC_TOPTEVKIFATTUTAR=#CASE_WHEN ") + kTevkifatVar +
              QStringLiteral(" #THEN ") + tevkifat + QStringLiteral(" #ELSE 0 #END, KDVTUTAR=") + kdv +
              QStringLiteral(", CALC_TOPKDVTUTAR=") + kdv + s.where(),
          s.params);

    const QString miktar = girdi(QStringLiteral("MIKTAR"));
    const QString iskonto = QStringLiteral("CALC_BRM_ISKTUTAR*") + miktar;
    a.yaz(tablo + QStringLiteral("CALC_ARATOPLAM=CALC_BFIYAT_KDVHARIC*") + miktar +
              QStringLiteral(
                  ", CALC_TOPFIYAT_KDVHARIC=CALC_VERGIMATRAHI, CALC_TOPFIYAT_KDVDAHIL=CALC_VERGIMATRAHI+"
                  "CALC_TOPKDVTUTAR+(CALC_EKVERGITOPTUTAR-MATRAHAEKLENECEKVERGITUTARI), "
                  "CALC_TOP_KALEMISK=") +
              iskonto + QStringLiteral(", CALC_TOPISKONTOTUTAR=") + iskonto +
              QStringLiteral(", CALC_TOP_GENELISK=0") + s.where(),
          s.params);

    // 0 goes out (sale), 1 comes in (purchase); any other direction fills neither side.
    const auto yan = [](int islemKodu, const QString& deger) {
        return QStringLiteral("#CASE_WHEN ISLEMKODU=") + QString::number(islemKodu) +
               QStringLiteral(" #THEN ") + deger + QStringLiteral(" #ELSE 0 #END");
    };
    struct Cift {
        const char* cikan;
        const char* giren;
        QString deger;
    };
    const Cift ciftler[] = {
        {"CALC_CIKANSTOKMIK", "CALC_GIRENSTOKMIK", miktar},
        {"CALC_CIKANSTOKTUTAR", "CALC_GIRENSTOKTUTAR", QStringLiteral("CALC_TOPFIYAT_KDVDAHIL")},
        {"CALC_CIKANSTOKTUTAR_KDVSIZ", "CALC_GIRENSTOKTUTAR_KDVSIZ",
         QStringLiteral("CALC_TOPFIYAT_KDVHARIC")},
        {"CALC_CIKAN_KDVTUTAR", "CALC_GIREN_KDVTUTAR", QStringLiteral("CALC_TOPKDVTUTAR")},
        {"CALC_CIKAN_TOPISK", "CALC_GIREN_TOPISK", QStringLiteral("CALC_TOPISKONTOTUTAR")},
        {"BORC", "ALACAK", QStringLiteral("CALC_TOPFIYAT_KDVDAHIL")},
    };
    QStringList atamalar;
    for (const Cift& c : ciftler) {
        atamalar << QLatin1String(c.cikan) + QLatin1Char('=') + yan(0, c.deger);
        atamalar << QLatin1String(c.giren) + QLatin1Char('=') + yan(1, c.deger);
    }
    atamalar << QStringLiteral("TUTAR=CALC_TOPFIYAT_KDVDAHIL");
    a.yaz(tablo + atamalar.join(QStringLiteral(", ")) + s.where(), s.params);
}

QString toplamSecimi(const QString& kosul) {
    return QStringLiteral("SELECT BAGLI_HAREKETID, SUM(VERGITUTARI) AS TOPVERGI, "
                          "SUM(MATRAHAEKLENECEKVERGITUTARI) AS TOPMATRAHAEKLENECEK FROM ") +
           ekVergiTablosu() + QStringLiteral(" WHERE SILINDI=False AND ") + kosul;
}

double toplam(const RecordSet& rows, int row, const char* alan) {
    return fnk_VarToFloatDef(rows.value(row, QLatin1String(alan)), 0.0); // an empty sum counts 0
}

// All the rule's statements or none: a statement that fails stops the rule and the lines keep the
// stored columns they had, rather than a mix of recomputed and stale ones.
int birIslemde(const std::function<void(Adimlar&)>& kural) {
    if (FonkDB == nullptr || FonkDB->mainConnection() == nullptr)
        return 0;
    platform::db::Connection& conn = *FonkDB->mainConnection();
    try {
        conn.beginTransaction();
        Adimlar adimlar;
        kural(adimlar);
        if (adimlar.tamam()) {
            conn.commit();
            return 1;
        }
        conn.rollback(); // the failing statement has been shown
    } catch (const std::exception& e) {
        // Only the transaction's own steps throw here; the statements report through FonkDB.
        if (conn.transactionDepth() > 0) {
            try {
                conn.rollback();
            } catch (const std::exception&) {
            }
        }
        errorreport::show({QStringLiteral("HATA : "), platform::errorText(e)}, QString());
    }
    return 0;
}

// The stored rule on the active database kind: the Access statements, or on SQL Server the
// database's procedure standing for them; any other kind leaves the lines as they are.
int kuralCalistir(const std::function<int()>& accessKurali, const QString& prosedur) {
    switch (dbkind::ofConnection(DBConnInfo)) {
    case dbkind::Kind::Access:
        return accessKurali();
    case dbkind::Kind::MsSql:
        return FonkDB != nullptr &&
                       FonkDB->fnk_ExecSQLx(QStringLiteral("EXEC ") + SirketDonemTablePrefix + prosedur)
                   ? 1
                   : 0;
    case dbkind::Kind::Unknown:
        break;
    }
    return 0;
}

} // namespace

TfonkKontrol::TfonkKontrol(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("fonkKontrol"));
}

TfonkKontrol::~TfonkKontrol() = default;

void TfonkKontrol::fnkStokHar_Calc(Query& fDataSet) const {
    faturakalem::KalemGirdisi g;
    g.BFIYAT = sayiAlani(fDataSet, "BFIYAT");
    g.KDVDAHIL = evetAlani(fDataSet, "KDVDAHIL");
    g.KDVORAN = sayiAlani(fDataSet, "KDVORAN");
    g.MIKTAR = sayiAlani(fDataSet, "MIKTAR");
    g.MATRAHAEKLENECEKVERGITUTARI = sayiAlani(fDataSet, "MATRAHAEKLENECEKVERGITUTARI");
    g.ISKORAN1 = sayiAlani(fDataSet, "ISKORAN1");
    g.ISKORAN2 = sayiAlani(fDataSet, "ISKORAN2");
    g.ISKORAN3 = sayiAlani(fDataSet, "ISKORAN3");
    g.ISKORAN4 = sayiAlani(fDataSet, "ISKORAN4");
    g.ISKORAN5 = sayiAlani(fDataSet, "ISKORAN5");
    g.TEVKIFATKULLAN = evetAlani(fDataSet, "TEVKIFATKULLAN");
    g.TEVKIFATPAYORAN = sayiAlani(fDataSet, "TEVKIFATPAYORAN");
    g.TEVKIFATPAYDAORAN = sayiAlani(fDataSet, "TEVKIFATPAYDAORAN");

    const faturakalem::EkranHesabi h = faturakalem::ekranHesabi(g);
    const std::pair<const char*, double> alanlar[] = {
        {"HSB_BFiyat_KDVHaric", h.HSB_BFiyat_KDVHaric},
        {"HSB_BFiyat_KDVDahil", h.HSB_BFiyat_KDVDahil},
        {"HSB_BFiyat_KDVHaric_IskHaric", h.HSB_BFiyat_KDVHaric_IskHaric},
        {"HSB_VergiMatrahi", h.HSB_VergiMatrahi},
        {"HSB_AraToplam_KDVHaric", h.HSB_AraToplam_KDVHaric},
        {"HSB_AraToplam_KDVDahil", h.HSB_AraToplam_KDVDahil},
        {"HSB_TopFiyat_KDVHaric", h.HSB_TopFiyat_KDVHaric},
        {"HSB_TopFiyat_KDVDahil", h.HSB_TopFiyat_KDVDahil},
        {"HSB_NetTutar", h.HSB_NetTutar},
        {"HSB_KalemIskToplamTutar", h.HSB_KalemIskToplamTutar},
        {"HSB_KDVTutar", h.HSB_KDVTutar},
        {"HSB_KDVTutar_Brut", h.HSB_KDVTutar_Brut},
        {"HSB_TevkifatTutar", h.HSB_TevkifatTutar},
    };
    for (const auto& [alan, deger] : alanlar)
        fDataSet.setValue(QLatin1String(alan), deger);
}

int TfonkKontrol::fnk_StokHarGuncelle(int vCARIHAREKETID) {
    return kuralCalistir([&] { return fnk_StokKalemUpd(vCARIHAREKETID); },
                         QStringLiteral("UPD_STOKHAR_ID @vCARIHAREKETID=") + QString::number(vCARIHAREKETID));
}

int TfonkKontrol::fnk_StokHarGuncelle_FTR(int vFaturaID) {
    // The filter is built from the integer alone.
    const QString filtre =
        QStringLiteral(" AND FATURAID<>0 AND FATURAID=") + QString::number(vFaturaID) + QStringLiteral(" ");
    return kuralCalistir([&] { return fnk_StokHarUpd(filtre); },
                         QStringLiteral("UPD_FTRSTOKHAR_ID @vFATURAID=") + QString::number(vFaturaID));
}

int TfonkKontrol::fnk_StokKalemUpd(int vCariHarId) {
    const Secim kalem{QStringLiteral(" AND CARIHAREKETID=:CARIHAREKETID"),
                      Params{{QStringLiteral("CARIHAREKETID"), vCariHarId}}};
    return birIslemde([&](Adimlar& a) {
        fiyatAdimlari(a, kalem);

        // The line's base, quantity and unit into its additional-tax rows, deleted ones too. No line
        // read counts as zeros and an empty code.
        const std::optional<RecordSet> satir =
            a.oku(QStringLiteral(
                      "SELECT FATURAID, HAREKETTURKODU, CALC_VERGIMATRAHI, MIKTAR, STOKBIRIMKODU FROM ") +
                      kalemTablosu() + kalem.where(),
                  kalem.params);
        const bool var = satir && !satir->isEmpty();
        const auto deger = [&](const char* alan) {
            return var ? satir->value(0, QLatin1String(alan)) : QVariant();
        };
        a.yaz(QStringLiteral("UPDATE ") + ekVergiTablosu() +
                  QStringLiteral(" SET VERGIMATRAHI=:VERGIMATRAHI, MATRAHMIKTAR=:MATRAHMIKTAR, "
                                 "MIKTARBIRIMKODU=:MIKTARBIRIMKODU WHERE BAGLI_FATURAID=:FATURAID AND "
                                 "BAGLI_HAREKETID=:CARIHAREKETID AND HAREKETTURKODU=:HAREKETTURKODU"),
              Params{{QStringLiteral("VERGIMATRAHI"), fnk_VarToFloatDef(deger("CALC_VERGIMATRAHI"), 0.0)},
                     {QStringLiteral("MATRAHMIKTAR"), fnk_VarToFloatDef(deger("MIKTAR"), 0.0)},
                     {QStringLiteral("MIKTARBIRIMKODU"), fnk_VarToStrDef(deger("STOKBIRIMKODU"), QString())},
                     {QStringLiteral("FATURAID"), fnk_VarToIntDef(deger("FATURAID"), 0)},
                     {QStringLiteral("CARIHAREKETID"), vCariHarId},
                     {QStringLiteral("HAREKETTURKODU"), fnk_VarToIntDef(deger("HAREKETTURKODU"), 0)}});

        // The taxes, then their sums into the line.
        ekVergiHesabi(a, QStringLiteral("BAGLI_HAREKETID=:CARIHAREKETID"), kalem.params);
        const std::optional<RecordSet> toplamlar =
            a.oku(toplamSecimi(QStringLiteral("BAGLI_HAREKETID=:CARIHAREKETID GROUP BY BAGLI_HAREKETID")),
                  kalem.params);
        const bool dolu = toplamlar && !toplamlar->isEmpty();
        ekVergiToplami(a, kalem, dolu ? toplam(*toplamlar, 0, "TOPVERGI") : 0.0,
                       dolu ? toplam(*toplamlar, 0, "TOPMATRAHAEKLENECEK") : 0.0);

        toplamAdimlari(a, kalem);
    });
}

int TfonkKontrol::fnk_StokHarUpd(const QString& sqlWhereQuery) {
    const Secim satirlar{sqlWhereQuery, Params()};
    return birIslemde([&](Adimlar& a) {
        fiyatAdimlari(a, satirlar);

        // The invoice is that of the first selected line; every additional-tax row of it,
        // deleted ones too, takes the base, quantity and unit of its own line.
        const std::optional<RecordSet> ilk =
            a.oku(QStringLiteral("SELECT TOP 1 FATURAID FROM ") + kalemTablosu() + satirlar.where() +
                  QStringLiteral(" ORDER BY CARIHAREKETID"));
        const int faturaId =
            ilk && !ilk->isEmpty() ? fnk_VarToIntDef(ilk->value(0, QStringLiteral("FATURAID")), 0) : 0;
        const Params fatura{{QStringLiteral("FATURAID"), faturaId}};
        const QString ev = ekVergiTablosu();
        const QString kl = kalemTablosu();
        a.yaz(QStringLiteral("UPDATE ") + ev + QStringLiteral(" INNER JOIN ") + kl + QStringLiteral(" ON ") +
                  kl + QStringLiteral(".CARIHAREKETID=") + ev + QStringLiteral(".BAGLI_HAREKETID SET ") + ev +
                  QStringLiteral(".VERGIMATRAHI=ISNULL(") + kl + QStringLiteral(".CALC_VERGIMATRAHI,0), ") +
                  ev + QStringLiteral(".MATRAHMIKTAR=ISNULL(") + kl + QStringLiteral(".MIKTAR,0), ") + ev +
                  QStringLiteral(".MIKTARBIRIMKODU=ISNULL(") + kl +
                  QStringLiteral(".STOKBIRIMKODU,\"\") WHERE ") + ev +
                  QStringLiteral(".BAGLI_FATURAID=:FATURAID"),
              fatura);

        // The taxes, then their sums by line; a line is written only when it is one of the selected
        // ones, so a tax row pointing elsewhere cannot change a line of another invoice.
        ekVergiHesabi(a, QStringLiteral("BAGLI_FATURAID=:FATURAID"), fatura);
        const std::optional<RecordSet> toplamlar =
            a.oku(toplamSecimi(QStringLiteral("BAGLI_FATURAID=:FATURAID GROUP BY BAGLI_HAREKETID")), fatura);
        if (toplamlar) {
            for (int i = 0; i < toplamlar->rowCount() && a.tamam(); ++i) {
                const Secim kalem{
                    satirlar.kosul + QStringLiteral(" AND CARIHAREKETID=:CARIHAREKETID"),
                    Params{{QStringLiteral("CARIHAREKETID"),
                            fnk_VarToIntDef(toplamlar->value(i, QStringLiteral("BAGLI_HAREKETID")), 0)}}};
                ekVergiToplami(a, kalem, toplam(*toplamlar, i, "TOPVERGI"),
                               toplam(*toplamlar, i, "TOPMATRAHAEKLENECEK"));
            }
        }

        toplamAdimlari(a, satirlar);
    });
}
