#include "invoices/fonkKontrol.h"

#include "data/ErrorReport.h"
#include "data/FonkDB.h"
#include "data/Transaction.h"
#include "data/common/DbKind.h"
#include "data/zvk_fonkDB.h"
#include "invoices/FaturaBaslik.h"
#include "invoices/FaturaKalem.h"
#include "invoices/FaturaKalemKural.h"
#include "platform/Error.h"
#include "platform/clock/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/RecordSet.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/AyarStore.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

using platform::db::Params;
using platform::db::Query;
using platform::db::RecordSet;

namespace {

// ---- the stored rule's statements ------------------------------------------------------------------

QString kalemTablosu() {
    return sirketDonemTablosu("CARIHAREKET");
}

QString ekVergiTablosu() {
    return sirketDonemTablosu("STKHAR_EKVERGI");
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

// d1 + ... + d5 on the price without VAT `fiyat` (a column, or its expression in parentheses), each
// rate on what the earlier ones left; every rate takes part, whatever its sign.
QString birimIskonto(const QString& fiyat) {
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
    // A line the rule must not store: nothing more runs, and the reason is shown.
    void reddet(const QString& neden) {
        m_tamam = false;
        m_red = neden;
    }
    const QString& red() const { return m_red; }

private:
    bool m_tamam = true;
    QString m_red;
};

// The columns the rule writes, money and quantities alike.
const char* const kYazilanSutunlar[] = {
    "CALC_BFIYAT_KDVHARIC",
    "CALC_BFIYAT_KDVDAHIL",
    "CALC_BRM_ISKTUTAR",
    "CALC_BFIYAT_KDVHARIC_ISKHARIC",
    "CALC_VERGIMATRAHI",
    "CALC_EKVERGITOPTUTAR",
    "MATRAHAEKLENECEKVERGITUTARI",
    "CALC_TOPKDVTUTAR_BRUT",
    "CALC_TOPTEVKIFATTUTAR",
    "KDVTUTAR",
    "CALC_TOPKDVTUTAR",
    "CALC_ARATOPLAM",
    "CALC_TOPFIYAT_KDVHARIC",
    "CALC_TOPFIYAT_KDVDAHIL",
    "CALC_TOP_KALEMISK",
    "CALC_TOPISKONTOTUTAR",
    "CALC_TOP_GENELISK",
    "CALC_CIKANSTOKMIK",
    "CALC_GIRENSTOKMIK",
    "CALC_CIKANSTOKTUTAR",
    "CALC_GIRENSTOKTUTAR",
    "CALC_CIKANSTOKTUTAR_KDVSIZ",
    "CALC_GIRENSTOKTUTAR_KDVSIZ",
    "CALC_CIKAN_KDVTUTAR",
    "CALC_GIREN_KDVTUTAR",
    "CALC_CIKAN_TOPISK",
    "CALC_GIREN_TOPISK",
    "BORC",
    "ALACAK",
    "TUTAR",
};

QStringList yazilanSutunListesi() {
    QStringList sutunlar;
    for (const char* sutun : kYazilanSutunlar)
        sutunlar << QLatin1String(sutun);
    return sutunlar;
}

// Last, in the rule's transaction: every selected row as the rule left it, its rates in range and
// its inputs and written amounts within the amount limit. A row stored by another writer with a
// 150 % discount or a price of 1E308 is refused rather than kept with a negative or unstorable
// total: the run is undone and the line keeps the columns it had. The rows read, for a caller that
// shows the money as stored.
std::optional<RecordSet> tutarKontrolu(Adimlar& a, const Secim& s) {
    QStringList sutunlar{QStringLiteral("STOKADI"),         QStringLiteral("BFIYAT"),
                         QStringLiteral("KDVDAHIL"),        QStringLiteral("KDVORAN"),
                         QStringLiteral("MIKTAR"),          QStringLiteral("TEVKIFATKULLAN"),
                         QStringLiteral("TEVKIFATPAYORAN"), QStringLiteral("TEVKIFATPAYDAORAN")};
    for (int i = 1; i <= 5; ++i)
        sutunlar << QStringLiteral("ISKORAN%1").arg(i);
    sutunlar << yazilanSutunListesi();
    const std::optional<RecordSet> satirlar =
        a.oku(QStringLiteral("SELECT ") + sutunlar.join(QLatin1Char(',')) + QStringLiteral(" FROM ") +
                  kalemTablosu() + s.where(),
              s.params);
    if (!satirlar)
        return std::nullopt;
    // Each column looked up once: the rule's invoice has hundreds of rows.
    const std::vector<faturakalem::KalemGirdisi> girdiler = faturakalemkural::girdiler(*satirlar);
    std::vector<int> yazilan;
    for (const char* sutun : kYazilanSutunlar)
        yazilan.push_back(satirlar->fieldIndex(QLatin1String(sutun)));
    for (int i = 0; i < satirlar->rowCount(); ++i) {
        QString hata = faturakalemkural::kalemTutarHatasi(girdiler[static_cast<std::size_t>(i)]);
        for (const int sutun : yazilan) {
            if (!hata.isEmpty())
                break;
            hata = faturakalemkural::tutarHatasi(QStringLiteral("Kalem Tutarı"),
                                                 fnk_VarToFloatDef(satirlar->value(i, sutun), 0.0));
        }
        if (hata.isEmpty())
            continue;
        const QString stok = fnk_VarToStrDef(satirlar->value(i, QStringLiteral("STOKADI")), QString());
        a.reddet(QStringLiteral("Fatura Kalemi Hesaplanamadı") +
                 (stok.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + stok) + QStringLiteral("\r") +
                 hata);
        return std::nullopt;
    }
    return satirlar;
}

// The rule runs one statement per level of what it reads: the line's inputs, then the line's base
// into its tax rows, their amounts, their sums into the line, and the line's totals. A statement
// writes several steps at once with each column read by a later step written out as its own
// expression, so every amount has the arithmetic of the steps one after another.

// First, from the inputs alone: the prices, the unit discount, the discounted price and the VAT
// base before the additional taxes.
void fiyatAdimi(Adimlar& a, const Secim& s) {
    const QString fiyat = QStringLiteral("(") + kdvHaricFiyat() + QStringLiteral(")");
    const QString iskonto = birimIskonto(fiyat);
    const QString iskontolu = fiyat + QStringLiteral("-(") + iskonto + QStringLiteral(")");
    a.yaz(QStringLiteral("UPDATE ") + kalemTablosu() + QStringLiteral(" SET CALC_BFIYAT_KDVHARIC=") +
              kdvHaricFiyat() + QStringLiteral(", CALC_BFIYAT_KDVDAHIL=") + fiyat + QStringLiteral("*") +
              kKdvCarpani + QStringLiteral(", CALC_BRM_ISKTUTAR=") + iskonto +
              QStringLiteral(", CALC_BFIYAT_KDVHARIC_ISKHARIC=") + iskontolu +
              QStringLiteral(", CALC_VERGIMATRAHI=(") + iskontolu + QStringLiteral(")*") +
              girdi(QStringLiteral("MIKTAR")) +
              QStringLiteral(", MATRAHAEKLENECEKVERGITUTARI=0, CALC_EKVERGITOPTUTAR=0") + s.where(),
          s.params);
}

// The line's base, quantity and unit into its additional-tax rows, deleted ones too, read from the
// line by the statement itself. No live line counts as zeros and an empty code.
void ekVergiTabani(Adimlar& a, const Secim& kalem) {
    const auto satirdan = [](const QString& sutun, const QString& bos) {
        return QStringLiteral("ISNULL((SELECT tblKALEM.") + sutun + QStringLiteral(" FROM ") +
               kalemTablosu() +
               QStringLiteral(" AS tblKALEM WHERE tblKALEM.SILINDI=False AND "
                              "tblKALEM.CARIHAREKETID=:CARIHAREKETID),") +
               bos + QLatin1Char(')');
    };
    a.yaz(QStringLiteral("UPDATE ") + ekVergiTablosu() + QStringLiteral(" SET VERGIMATRAHI=") +
              satirdan(QStringLiteral("CALC_VERGIMATRAHI"), QStringLiteral("0")) +
              QStringLiteral(", MATRAHMIKTAR=") + satirdan(QStringLiteral("MIKTAR"), QStringLiteral("0")) +
              QStringLiteral(", MIKTARBIRIMKODU=") +
              satirdan(QStringLiteral("STOKBIRIMKODU"), QStringLiteral("\"\"")) +
              QStringLiteral(" WHERE BAGLI_FATURAID=") +
              satirdan(QStringLiteral("FATURAID"), QStringLiteral("0")) +
              QStringLiteral(" AND BAGLI_HAREKETID=:CARIHAREKETID AND HAREKETTURKODU=") +
              satirdan(QStringLiteral("HAREKETTURKODU"), QStringLiteral("0")),
          kalem.params);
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

// The sums of the live additional-tax rows (tblEV) that `kosul` selects for a line into the line's
// own columns (an empty sum counts 0), its VAT base growing by the part added to the base.
void ekVergiToplami(Adimlar& a, const Secim& s, const QString& kosul) {
    const auto toplam = [&](const char* sutun) {
        return QStringLiteral("ISNULL((SELECT SUM(tblEV.") + QLatin1String(sutun) +
               QStringLiteral(") FROM ") + ekVergiTablosu() +
               QStringLiteral(" AS tblEV WHERE tblEV.SILINDI=False AND ") + kosul + QStringLiteral("),0)");
    };
    const QString eklenecek = toplam("MATRAHAEKLENECEKVERGITUTARI");
    a.yaz(QStringLiteral("UPDATE ") + kalemTablosu() + QStringLiteral(" SET CALC_EKVERGITOPTUTAR=") +
              toplam("VERGITUTARI") + QStringLiteral(", MATRAHAEKLENECEKVERGITUTARI=") + eklenecek +
              QStringLiteral(", CALC_VERGIMATRAHI=CALC_BFIYAT_KDVHARIC_ISKHARIC*") +
              girdi(QStringLiteral("MIKTAR")) + QStringLiteral("+") + eklenecek + s.where(),
          s.params);
}

// Last: VAT on the base with the added taxes, withholding, totals, and the stock and account
// side by direction.
void toplamAdimi(Adimlar& a, const Secim& s) {
    const QString brut =
        QStringLiteral("(CALC_VERGIMATRAHI*") + girdi(QStringLiteral("KDVORAN")) + QStringLiteral("/100)");
    const QString tevkifat = brut + QStringLiteral("*TEVKIFATPAYORAN/TEVKIFATPAYDAORAN");
    const QString kdv = QStringLiteral("#CASE_WHEN ") + kTevkifatVar + QStringLiteral(" #THEN ") + brut +
                        QStringLiteral("-") + tevkifat + QStringLiteral(" #ELSE ") + brut +
                        QStringLiteral(" #END");
    const QString kdvDahil = QStringLiteral("(CALC_VERGIMATRAHI+(") + kdv +
                             QStringLiteral(")+(CALC_EKVERGITOPTUTAR-MATRAHAEKLENECEKVERGITUTARI))");
    const QString miktar = girdi(QStringLiteral("MIKTAR"));
    const QString iskonto = QStringLiteral("CALC_BRM_ISKTUTAR*") + miktar;
    QStringList atamalar{
        QStringLiteral("CALC_TOPKDVTUTAR_BRUT=") + brut,
        QStringLiteral("CALC_TOPTEVKIFATTUTAR=#CASE_WHEN ") + kTevkifatVar + QStringLiteral(" #THEN ") +
            tevkifat + QStringLiteral(" #ELSE 0 #END"),
        QStringLiteral("KDVTUTAR=") + kdv,
        QStringLiteral("CALC_TOPKDVTUTAR=") + kdv,
        QStringLiteral("CALC_ARATOPLAM=CALC_BFIYAT_KDVHARIC*") + miktar,
        QStringLiteral("CALC_TOPFIYAT_KDVHARIC=CALC_VERGIMATRAHI"),
        QStringLiteral("CALC_TOPFIYAT_KDVDAHIL=") + kdvDahil,
        QStringLiteral("CALC_TOP_KALEMISK=") + iskonto,
        QStringLiteral("CALC_TOPISKONTOTUTAR=") + iskonto,
        QStringLiteral("CALC_TOP_GENELISK=0"),
    };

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
        {"CALC_CIKANSTOKTUTAR", "CALC_GIRENSTOKTUTAR", kdvDahil},
        {"CALC_CIKANSTOKTUTAR_KDVSIZ", "CALC_GIRENSTOKTUTAR_KDVSIZ", QStringLiteral("CALC_VERGIMATRAHI")},
        {"CALC_CIKAN_KDVTUTAR", "CALC_GIREN_KDVTUTAR", QStringLiteral("(") + kdv + QStringLiteral(")")},
        {"CALC_CIKAN_TOPISK", "CALC_GIREN_TOPISK", iskonto},
        {"BORC", "ALACAK", kdvDahil},
    };
    for (const Cift& c : ciftler) {
        atamalar << QLatin1String(c.cikan) + QLatin1Char('=') + yan(0, c.deger);
        atamalar << QLatin1String(c.giren) + QLatin1Char('=') + yan(1, c.deger);
    }
    atamalar << QStringLiteral("TUTAR=") + kdvDahil;
    a.yaz(QStringLiteral("UPDATE ") + kalemTablosu() + QStringLiteral(" SET ") +
              atamalar.join(QStringLiteral(", ")) + s.where(),
          s.params);
}

// All the rule's statements or none: a statement that fails stops the rule and the lines keep the
// stored columns they had, rather than a mix of recomputed and stale ones.
int birIslemde(const std::function<void(Adimlar&)>& kural) {
    QString red;
    const transaction::YazmaSonucu sonuc = transaction::birIslemde([&] {
        Adimlar adimlar;
        kural(adimlar);
        red = adimlar.red();
        return adimlar.tamam(); // a failing statement has been shown
    });
    if (!red.isEmpty())
        platform::dialogs::showMessage(red, platform::dialogs::DialogType::Warning);
    else if (!sonuc.mesaj.isEmpty())
        errorreport::show({sonuc.mesaj}, QString()); // "HATA : " and the reason
    return sonuc.ok ? 1 : 0;
}

// Whether the SQL Server database has the procedure; nothing when the check failed (shown).
std::optional<bool> prosedurVar(const QString& ad) {
    const std::optional<RecordSet> rows =
        FonkDB->fnk_ExecSQLf(QStringLiteral("SELECT OBJECT_ID(:PROSEDUR, \"P\") AS PROSEDURID"),
                             Params{{QStringLiteral("PROSEDUR"), ad}});
    if (!rows)
        return std::nullopt;
    return !rows->isEmpty() && !rows->value(0, QStringLiteral("PROSEDURID")).isNull();
}

// The stored rule on the active database kind: the statements of this module, or on SQL Server
// the database's procedure standing for them when the database has it (this program never
// creates one) and otherwise the same statements, which are written for both engines. Any other
// kind leaves the lines as they are. The id is the program's own integer.
int kuralCalistir(const std::function<int()>& kural, const QString& prosedur, const QString& parametre,
                  int id) {
    switch (dbkind::ofConnection(DBConnInfo)) {
    case dbkind::Kind::Access:
        return kural();
    case dbkind::Kind::MsSql: {
        if (FonkDB == nullptr)
            return 0;
        const QString ad = sirketDonemTablosu(prosedur);
        const std::optional<bool> var = prosedurVar(ad);
        if (!var)
            return 0;
        if (!*var)
            return kural();
        return FonkDB->fnk_ExecSQLx(QStringLiteral("EXEC ") + ad + QLatin1Char(' ') + parametre +
                                    QLatin1Char('=') + QString::number(id))
                   ? 1
                   : 0;
    }
    case dbkind::Kind::Unknown:
        break;
    }
    return 0;
}

} // namespace

std::span<const char* const> TfonkKontrol::yazilanSutunlar() {
    return kYazilanSutunlar;
}

TfonkKontrol::TfonkKontrol(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("fonkKontrol"));
}

TfonkKontrol::~TfonkKontrol() = default;

void TfonkKontrol::fnkStokHar_Calc(Query& fDataSet) const {
    const faturakalem::EkranHesabi h = faturakalem::ekranHesabi(faturakalemkural::girdi(fDataSet));
    for (const faturakalem::EkranAlani& a : faturakalem::kEkranAlanlari)
        fDataSet.setValue(QLatin1String(a.ad), h.*a.deger);
}

int TfonkKontrol::fnk_StokHarGuncelle(int vCARIHAREKETID) {
    return kuralCalistir([&] { return fnk_StokKalemUpd(vCARIHAREKETID); }, QStringLiteral("UPD_STOKHAR_ID"),
                         QStringLiteral("@vCARIHAREKETID"), vCARIHAREKETID);
}

int TfonkKontrol::fnk_StokHarGuncelle_FTR(int vFaturaID) {
    return kuralCalistir([&] { return fnk_StokHarUpd(vFaturaID); }, QStringLiteral("UPD_FTRSTOKHAR_ID"),
                         QStringLiteral("@vFATURAID"), vFaturaID);
}

int TfonkKontrol::fnk_StokKalemUpd(int vCariHarId) {
    return kalemKurali(vCariHarId, nullptr);
}

int TfonkKontrol::kalemKurali(int vCariHarId, RecordSet* para) {
    const Secim kalem{QStringLiteral(" AND CARIHAREKETID=:CARIHAREKETID"),
                      Params{{QStringLiteral("CARIHAREKETID"), vCariHarId}}};
    return birIslemde([&](Adimlar& a) {
        fiyatAdimi(a, kalem);
        ekVergiTabani(a, kalem);
        ekVergiHesabi(a, QStringLiteral("BAGLI_HAREKETID=:CARIHAREKETID"), kalem.params);
        ekVergiToplami(a, kalem, QStringLiteral("tblEV.BAGLI_HAREKETID=:CARIHAREKETID"));
        toplamAdimi(a, kalem);
        std::optional<RecordSet> satir = tutarKontrolu(a, kalem);
        if (para != nullptr && satir)
            *para = std::move(*satir);
    });
}

int TfonkKontrol::fnk_StokHarUpd(int vFaturaID) {
    if (vFaturaID <= 0)
        return 0; // no invoice: nothing to select, and tax rows without one are no one's
    const Secim satirlar{QStringLiteral(" AND FATURAID<>0 AND FATURAID=:FATURAID"),
                         Params{{QStringLiteral("FATURAID"), vFaturaID}}};
    return birIslemde([&](Adimlar& a) {
        fiyatAdimi(a, satirlar);

        // Every additional-tax row of the invoice, deleted ones too, takes the base, quantity and
        // unit of its own line (whichever line that is; a row without one is left alone). Written
        // with correlated reads, which both engines take, rather than Jet's UPDATE ... INNER JOIN.
        const Params& fatura = satirlar.params;
        const QString ev = ekVergiTablosu();
        const auto kalemden = [&](const QString& sutun, const QString& bos) {
            return QStringLiteral("(SELECT ISNULL(tblKALEM.") + sutun + QLatin1Char(',') + bos +
                   QStringLiteral(") FROM ") + kalemTablosu() +
                   QStringLiteral(" AS tblKALEM WHERE tblKALEM.CARIHAREKETID=") + ev +
                   QStringLiteral(".BAGLI_HAREKETID)");
        };
        a.yaz(QStringLiteral("UPDATE ") + ev + QStringLiteral(" SET VERGIMATRAHI=") +
                  kalemden(QStringLiteral("CALC_VERGIMATRAHI"), QStringLiteral("0")) +
                  QStringLiteral(", MATRAHMIKTAR=") +
                  kalemden(QStringLiteral("MIKTAR"), QStringLiteral("0")) +
                  QStringLiteral(", MIKTARBIRIMKODU=") +
                  kalemden(QStringLiteral("STOKBIRIMKODU"), QStringLiteral("\"\"")) +
                  QStringLiteral(
                      " WHERE BAGLI_FATURAID=:FATURAID AND EXISTS (SELECT tblKALEM.CARIHAREKETID FROM ") +
                  kalemTablosu() + QStringLiteral(" AS tblKALEM WHERE tblKALEM.CARIHAREKETID=") + ev +
                  QStringLiteral(".BAGLI_HAREKETID)"),
              fatura);

        // The taxes, then their sums by line into the lines that have live tax rows of this
        // invoice; a line is written only when it is one of the selected ones, so a tax row
        // pointing elsewhere cannot change a line of another invoice, and a line without rows
        // keeps the zeros of the first step.
        ekVergiHesabi(a, QStringLiteral("BAGLI_FATURAID=:FATURAID"), fatura);
        const Secim vergili{satirlar.kosul +
                                QStringLiteral(" AND CARIHAREKETID IN (SELECT tblEV.BAGLI_HAREKETID "
                                               "FROM ") +
                                ev +
                                QStringLiteral(" AS tblEV WHERE tblEV.SILINDI=False AND "
                                               "tblEV.BAGLI_FATURAID=:FATURAID)"),
                            fatura};
        ekVergiToplami(a, vergili,
                       QStringLiteral("tblEV.BAGLI_FATURAID=:FATURAID AND tblEV.BAGLI_HAREKETID=") +
                           kalemTablosu() + QStringLiteral(".CARIHAREKETID"));

        toplamAdimi(a, satirlar);
        tutarKontrolu(a, satirlar);
    });
}

// ---- a line's money as it is written ----------------------------------------------------------------

namespace {

// The money columns the stored rule writes that the table leaves NULL until it runs (all it writes but
// the tax base addition and the two sides, which have defaults); any of them NULL on a live row means
// the row never got (all of) its money.
bool kuralinParaSutunu(const char* sutun) {
    for (const char* varsayilanli : {"MATRAHAEKLENECEKVERGITUTARI", "BORC", "ALACAK"})
        if (qstrcmp(sutun, varsayilanli) == 0)
            return false;
    return true;
}

bool kuralVar() {
    return dbkind::ofConnection(DBConnInfo) != dbkind::Kind::Unknown;
}

} // namespace

TfonkKontrol::KalemParasi TfonkKontrol::kalemParasiniYaz(int faturaId, int cariHareketId,
                                                         std::optional<RecordSet>* para) {
    const std::optional<bool> canli = faturabaslik::faturaCanli(faturaId);
    if (!canli)
        return KalemParasi::Hata;
    if (!*canli)
        return KalemParasi::FaturaSilinmis;
    if (para != nullptr)
        para->reset();
    if (kuralVar()) {
        // The rule's own statements end by reading the line as they left it: that read is the
        // money, and the line is not read again.
        RecordSet okunan;
        const int sonuc = kuralCalistir(
            [&] {
                const int r = kalemKurali(cariHareketId, para != nullptr ? &okunan : nullptr);
                if (r == 1 && para != nullptr)
                    *para = std::move(okunan);
                return r;
            },
            QStringLiteral("UPD_STOKHAR_ID"), QStringLiteral("@vCARIHAREKETID"), cariHareketId);
        if (sonuc != 1)
            return KalemParasi::Hata;
    }
    if (para == nullptr || para->has_value())
        return KalemParasi::Yazildi;
    // The database's procedure, or no rule on this kind of database: the line as it is stored.
    *para = FonkDB->fnk_ExecSQLf(QStringLiteral("SELECT ") + yazilanSutunListesi().join(QLatin1Char(',')) +
                                     QStringLiteral(" FROM ") + kalemTablosu() +
                                     QStringLiteral(" WHERE CARIHAREKETID=:CARIHAREKETID"),
                                 Params{{QStringLiteral("CARIHAREKETID"), cariHareketId}});
    return para->has_value() ? KalemParasi::Yazildi : KalemParasi::Hata;
}

bool TfonkKontrol::kalemParalariniOnar(int faturaId) {
    if (faturaId <= 0 || !kuralVar())
        return true;
    if (FonkDB == nullptr)
        return false;
    QStringList bos;
    for (const char* sutun : kYazilanSutunlar)
        if (kuralinParaSutunu(sutun))
            bos << QLatin1String(sutun) + QStringLiteral(" IS NULL");
    const std::optional<RecordSet> eksik = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT CARIHAREKETID FROM ") + kalemTablosu() +
            QStringLiteral(" WHERE SILINDI=False AND FATURAID<>0 AND FATURAID=:FATURAID AND (") +
            bos.join(QStringLiteral(" OR ")) + QStringLiteral(") ORDER BY CARIHAREKETID"),
        Params{{QStringLiteral("FATURAID"), faturaId}});
    if (!eksik)
        return false;
    for (int i = 0; i < eksik->rowCount(); ++i)
        if (fnk_StokHarGuncelle(fnk_VarToIntDef(eksik->value(i, QStringLiteral("CARIHAREKETID")), 0)) != 1)
            return false;
    return true;
}

// ---- adding a line by barcode ------------------------------------------------------------------------

namespace {

// A column name of the stock card, checked against the table before it enters a statement.
bool stokAlaniVar(const QString& alan) {
    static const QRegularExpression kAd(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!kAd.match(alan).hasMatch() || FonkDB == nullptr || FonkDB->mainConnection() == nullptr)
        return false;
    try {
        const QStringList sutunlar = FonkDB->mainConnection()->columnNames(sirketDonemTablosu("StokKart"));
        return sutunlar.contains(alan, Qt::CaseInsensitive);
    } catch (const std::exception&) {
        return false;
    }
}

// The header values a barcode line takes.
struct FaturaBasligi {
    int faturaId = 0;
    QString durum; // EFTR_DURUM_YAP
    QVariant refNo, tarih, cariId, unvan, islemKodu, evrakNo, paraBirimi, depoId, depoAdi;
};

FaturaBasligi basligiOku(const Query& baslik) {
    FaturaBasligi b;
    b.faturaId = fnk_VarToIntDef(baslik.value(QStringLiteral("FATURAID")), 0);
    b.durum = fnk_VarToStrDef(baslik.value(QStringLiteral("EFTR_DURUM_YAP")), QString());
    b.refNo = baslik.value(QStringLiteral("REF_NO"));
    const QVariant tarih = baslik.value(QStringLiteral("TARIH"));
    b.tarih = tarih.isNull() ? QVariant() : QVariant(QDateTime(tarih.toDateTime().date(), QTime(0, 0)));
    b.cariId = baslik.value(QStringLiteral("CARIID"));
    b.unvan = baslik.value(QStringLiteral("UNVAN"));
    b.islemKodu = baslik.value(QStringLiteral("ISLEMKODU"));
    b.evrakNo = baslik.value(QStringLiteral("EVRAKNO"));
    b.paraBirimi = baslik.value(QStringLiteral("PARABIRIMID"));
    b.depoId = baslik.value(QStringLiteral("DEPOID"));
    b.depoAdi = baslik.value(QStringLiteral("DEPOADI"));
    return b;
}

bool ekle(const QString& tablo, const Params& degerler) {
    return FonkDB->fnk_ExecSQLx(insertSQL(tablo, degerler), degerler);
}

void uyar(const QString& metin) {
    platform::dialogs::showMessage(metin, platform::dialogs::DialogType::Warning);
}

void hataGoster(const QString& metin) {
    errorreport::show({QStringLiteral("HATA : "), metin}, QString());
}

// A line needs a saved invoice, whatever the kind of document, and a sent e-invoice is read-only.
bool faturaKalemAlir(const FaturaBasligi& baslik, const QString& faturaTuru) {
    if (baslik.faturaId <= 0) {
        if (faturaTuru == QLatin1String("FATURA"))
            uyar(QStringLiteral("Fatura Bulunamadı. Henüz kaydedilmemiş olabilir"));
        return false;
    }
    if (faturabaslik::gonderilmisEFatura(baslik.durum)) {
        uyar(faturabaslik::gonderilmisFaturayaKalemEklenmez());
        return false;
    }
    return true;
}

// The first live, current card whose column matches the searched text: a text column also by the
// leading digits of a scale barcode, a number column only by a number. Empty when there is none
// (said so) or the statement failed (reported).
std::optional<RecordSet> stokKartiniBul(QMetaType::Type alanTuru, const QString& alanAdi,
                                        const QString& aranan) {
    const QString alan = QLatin1Char('[') + alanAdi + QLatin1Char(']');
    Params arama;
    QString kosul;
    if (alanTuru == QMetaType::QString) {
        kosul = QStringLiteral("(") + alan +
                QStringLiteral("=:ARANAN OR (BARKODTURID=1 AND BARKODUZUNLUK IS NOT "
                               "NULL AND BARKODUZUNLUK>2 AND LEFT(") +
                alan + QStringLiteral(",BARKODUZUNLUK)=LEFT(:ARANAN,BARKODUZUNLUK)))");
        arama.set(QStringLiteral("ARANAN"), aranan);
    } else {
        bool sayiMi = false;
        const qlonglong deger = aranan.trimmed().toLongLong(&sayiMi);
        if (!sayiMi) {
            uyar(QStringLiteral("Stok Bulunamadı"));
            return std::nullopt;
        }
        kosul = alan + QStringLiteral("=:ARANAN");
        arama.set(QStringLiteral("ARANAN"), deger);
    }
    std::optional<RecordSet> kart = FonkDB->fnk_ExecSQLf(
        QStringLiteral(
            "SELECT TOP 1 STOKID, STOKKODUTXT, BARKOD, STOKADI, STOKBIRIM, STOKBIRIMKODU, BARKODTURID, "
            "STOKTURKODU, ALISFIYAT1, SATISFIYAT1, PERK_SATISFIYAT, KDVORAN, BARKODMIKTARBOLEN, "
            "PARABIRIMID, KDVDAHILALISFIYAT, KDVDAHILSATISFIYAT, KDVDAHILPERKSATISFIYAT FROM ") +
            sirketDonemTablosu("StokKart") + QStringLiteral(" WHERE SILINDI=False AND ESKISTOK=False AND ") +
            kosul + QStringLiteral(" ORDER BY STOKID"),
        arama);
    if (kart && kart->isEmpty()) {
        uyar(QStringLiteral("Stok Bulunamadı"));
        return std::nullopt;
    }
    return kart;
}

// The line a scan writes and its quantities in the base and the second unit.
struct KalemMiktari {
    int kalemId = 0;
    double miktar = 0.0;
    double miktar2 = 0.0;
};

// The invoice's first line of the same card that no delivery note brought, which a merging scan adds
// to; `m` keeps the new line's quantities when there is none. False when the statement failed, or
// the second unit cannot follow (`red` says why).
bool birlesecekKalem(const Params& fatura, KalemMiktari& m, QString& red) {
    const std::optional<RecordSet> hedef = FonkDB->fnk_ExecSQLf(
        QStringLiteral("SELECT TOP 1 CARIHAREKETID, MIKTAR, STOKBIRIM2_KATSAYIISLEMKODU, STOKBIRIM2_KATSAYI "
                       "FROM ") +
            kalemTablosu() +
            QStringLiteral(" WHERE SILINDI=False AND FATURAID=:FATURAID AND STOKID<>0 AND STOKID=:STOKID AND "
                           "ISNULL(IRSALIYEID,0)=0 ORDER BY CARIHAREKETID"),
        fatura);
    if (!hedef)
        return false;
    if (hedef->isEmpty())
        return true;
    m.kalemId = fnk_VarToIntDef(hedef->value(0, QStringLiteral("CARIHAREKETID")), 0);
    m.miktar = fnk_VarToFloatDef(hedef->value(0, QStringLiteral("MIKTAR")), 0.0) + m.miktar;
    // The second unit follows the base quantity through the line's own factor.
    const faturakalemkural::Cevrim c = faturakalemkural::temeldenIkinciBirime(
        {m.miktar, 0.0},
        fnk_VarToStrDef(hedef->value(0, QStringLiteral("STOKBIRIM2_KATSAYIISLEMKODU")), QString()),
        fnk_VarToFloatDef(hedef->value(0, QStringLiteral("STOKBIRIM2_KATSAYI")), 0.0));
    if (!c.ok()) {
        red = c.hata;
        return false;
    }
    m.miktar2 = c.deger.miktar;
    return true;
}

// A new line of the card with the invoice's header values, the purchase or the sales price by the
// invoice's direction; its identity, 0 when it could not be written.
int yeniKalem(const FaturaBasligi& baslik, const RecordSet& kart, double miktar) {
    const auto k = [&kart](const char* sutun) { return kart.value(0, QLatin1String(sutun)); };
    const bool alis = fnk_VarToIntDef(baslik.islemKodu, 0) != 0;
    const QVariant fiyat = k(alis ? "ALISFIYAT1" : "SATISFIYAT1");
    const QVariant kdvDahil = k(alis ? "KDVDAHILALISFIYAT" : "KDVDAHILSATISFIYAT");
    const Params satir{
        {QStringLiteral("REF_NO"), baslik.refNo},
        {QStringLiteral("FATURAID"), baslik.faturaId},
        {QStringLiteral("TARIH"), baslik.tarih},
        {QStringLiteral("CARIID"), baslik.cariId},
        {QStringLiteral("UNVAN"), baslik.unvan},
        {QStringLiteral("ISLEMKODU"), baslik.islemKodu},
        {QStringLiteral("EVRAKNO"), baslik.evrakNo},
        // The currency and depot of the invoice as a new line of the grid takes them, so the line
        // counts in its invoice's currency group before the header copy reaches it.
        {QStringLiteral("PARABIRIMID"), baslik.paraBirimi},
        {QStringLiteral("DEPOID"), baslik.depoId},
        {QStringLiteral("DEPOADI"), baslik.depoAdi},
        {QStringLiteral("SAAT"), platform::clock::now()},
        {QStringLiteral("HAREKETTURKODU"), 3},
        {QStringLiteral("STOKID"), fnk_VarToIntDef(k("STOKID"), 0)},
        {QStringLiteral("STOKKODUTXT"), k("STOKKODUTXT")},
        {QStringLiteral("BARKOD"), k("BARKOD")},
        {QStringLiteral("STOKADI"), k("STOKADI")},
        {QStringLiteral("STOKBIRIM"), k("STOKBIRIM")},
        {QStringLiteral("STOKBIRIMKODU"), k("STOKBIRIMKODU")},
        {QStringLiteral("STOKBIRIM2"), k("STOKBIRIM")},
        {QStringLiteral("STOKBIRIMKODU2"), k("STOKBIRIMKODU")},
        {QStringLiteral("STOKBIRIM2_KATSAYIISLEMKODU"), QString::fromLatin1(faturakalemkural::kCarpan)},
        {QStringLiteral("STOKBIRIM2_KATSAYI"), 1.0},
        {QStringLiteral("KDVORAN"), k("KDVORAN")},
        {QStringLiteral("KDVDAHIL"), kdvDahil.toBool()},
        {QStringLiteral("MIKTAR"), miktar},
        {QStringLiteral("MIKTAR2"), miktar},
        {QStringLiteral("BFIYAT"), fiyat},
        {QStringLiteral("BFIYAT2"), fiyat},
    };
    if (!ekle(kalemTablosu(), satir))
        return 0;
    // Read on the same connection straight after the insert and inside its transaction, so no other
    // insert can come between: the identity is this row's without any wait.
    return FonkDB->fnk_sqlKimlik();
}

bool kalemMiktariniYaz(const Params& fatura, const KalemMiktari& m) {
    Params miktarlar = fatura;
    miktarlar.set(QStringLiteral("MIKTAR"), m.miktar);
    miktarlar.set(QStringLiteral("MIKTAR2"), m.miktar2);
    miktarlar.set(QStringLiteral("CARIHAREKETID"), m.kalemId);
    return FonkDB->fnk_ExecSQLx(QStringLiteral("UPDATE ") + kalemTablosu() +
                                    QStringLiteral(" SET MIKTAR=:MIKTAR, MIKTAR2=:MIKTAR2 WHERE "
                                                   "CARIHAREKETID=:CARIHAREKETID AND STOKID=:STOKID AND "
                                                   "FATURAID=:FATURAID AND SILINDI=False"),
                                miktarlar);
}

} // namespace

int TfonkKontrol::fnk_KalemEkle(const Query& vAdoFatura, QMetaType::Type vFieldType,
                                const QString& vFieldName, const QString& vArananKelime,
                                const QString& xFaturaTuru, const QString& vEklemeTuru) {
    if (FonkDB == nullptr)
        return 0;
    FaturaBasligi baslik;
    try {
        baslik = basligiOku(vAdoFatura);
    } catch (const std::exception& e) {
        hataGoster(platform::errorText(e));
        return 0;
    }
    // 1. A saved invoice that takes lines.
    if (!faturaKalemAlir(baslik, xFaturaTuru))
        return 0;
    // 2. Nothing to search by, or no column of the card to search in.
    if (vFieldName.isEmpty() || vArananKelime.isEmpty())
        return 0;
    if (!stokAlaniVar(vFieldName)) {
        hataGoster(QStringLiteral("Stok kartında ") + vFieldName + QStringLiteral(" alanı yok."));
        return 0;
    }
    // 3. The card.
    const std::optional<RecordSet> kart = stokKartiniBul(vFieldType, vFieldName, vArananKelime);
    if (!kart)
        return 0;
    const auto k = [&kart](const char* sutun) { return kart->value(0, QLatin1String(sutun)); };
    const int stokId = fnk_VarToIntDef(k("STOKID"), 0);

    // 4. The quantity of one scan.
    const double miktar = faturakalemkural::eklenecekMiktar(faturakalemkural::teraziMiktari(
        vArananKelime, fnk_VarToStrDef(k("BARKOD"), QString()), fnk_VarToIntDef(k("BARKODTURID"), 0),
        fnk_VarToFloatDef(k("BARKODMIKTARBOLEN"), 0.0)));
    const bool birlestir =
        vEklemeTuru == QLatin1String("UPDATE") && shell::ayarStore().faturaKalemStokBirlestir();

    // 5 to 9 as one transaction: the line, its quantity and its stored columns, or nothing.
    int kalemId = 0;
    QString red;
    const Params fatura{{QStringLiteral("FATURAID"), baslik.faturaId}, {QStringLiteral("STOKID"), stokId}};
    const transaction::YazmaSonucu sonuc = transaction::birIslemde([&] {
        KalemMiktari m{kalemId, miktar, miktar};
        if (birlestir && !birlesecekKalem(fatura, m, red))
            return false;
        if (m.kalemId == 0 && (m.kalemId = yeniKalem(baslik, *kart, miktar)) <= 0)
            return false;
        kalemId = m.kalemId;
        if (!kalemMiktariniYaz(fatura, m))
            return false;
        switch (kalemParasiniYaz(baslik.faturaId, kalemId)) {
        case KalemParasi::Yazildi:
            return true;
        case KalemParasi::FaturaSilinmis:
            red = vAdoFatura.rowGoneMessage();
            return false;
        case KalemParasi::Hata:
            break;
        }
        return false;
    });
    if (sonuc.ok)
        return kalemId;
    if (!red.isEmpty())
        uyar(red);
    else if (!sonuc.mesaj.isEmpty())
        errorreport::show({sonuc.mesaj}, QString()); // "HATA : " and the reason
    return 0;
}
