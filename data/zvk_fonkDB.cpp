/*
 * Builds SQL text pieces and converts variant values for the screens. fieldList turns column names
 * into FieldDesc entries, and fnk_SQLFieldList turns those into a bracketed SELECT list.
 * fnk_SQLJoinFieldList looks an alias up in a fixed table, built once on first use, and writes
 * that alias's columns. insertSQL writes an INSERT whose values all go as named parameters. The
 * fnk_VarTo*Def functions read a QVariant with the locale's number and date formats and fall back
 * to the caller's default on a null or unreadable value.
 */
#include "data/zvk_fonkDB.h"

#include "platform/db/Params.h"
#include "platform/locale/Locale.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <cmath>
#include <limits>

namespace {

// One joined column: the column as stored and the name it is selected as.
struct JoinColumn {
    const char* column;
    const char* outputName;
};

struct JoinList {
    const char* alias;        // the alias callers pass (compared exactly)
    const char* writtenAlias; // the table alias written in front of each column
    QList<JoinColumn> columns;
};

// Output names that are not simply a prefix plus the column carry their own text.
const QList<JoinList>& joinLists() {
    // Built once, on the first call, and only read afterwards; each of the nine aliases appears
    // once, so a lookup can match at most one entry.
    static const QList<JoinList> lists = {
        {"tblSTOK",
         "tblStok",
         {{"STOKADI", "JNStk_STOKADI"},
          {"StokID", "JNStk_StokID"},
          {"StokKoduTXT", "JNStk_StokKoduTXT"},
          {"Barkod", "JNStk_Barkod"},
          {"StokBirim", "JNStk_STOKBIRIM"},
          {"StokBirimKodu", "JNStk_StokBirimKodu"},
          {"Aciklama", "JNStk_Aciklama"},
          {"OzelKod1", "JNStk_OzelKod1"},
          {"OzelKod2", "JNStk_OzelKod2"},
          {"OzelKod3", "JNStk_OzelKod3"},
          {"EkAlan1", "JNStk_EkAlan1"},
          {"EkAlan2", "JNStk_EkAlan2"},
          {"EkAlan3", "JNStk_EkAlan3"},
          {"EkAlan4", "JNStk_EkAlan4"},
          {"EkAlan5", "JNStk_EkAlan5"}}},
        {"tblSTOKHar",
         "tblSTOKHar",
         {{"STOKADI", "tblSTOKHar_STOKADI"},
          {"MIKTAR", "tblSTOKHar_MIKTAR"},
          {"BFIYAT", "tblSTOKHar_BFIYAT"},
          {"STOKBIRIM", "tblSTOKHar_STOKBIRIM"},
          {"STOKBIRIMKODU", "tblSTOKHar_STOKBIRIMKODU"},
          {"KDVDAHIL", "tblSTOKHar_KDVDAHIL"},
          {"KDVORAN", "tblSTOKHar_KDVORAN"},
          {"KDVTUTAR", "tblSTOKHar_KDVTUTAR"},
          {"IskOran1", "tblSTOKHar_IskOran1"},
          {"IskOran2", "tblSTOKHar_IskOran2"},
          {"IskOran3", "tblSTOKHar_IskOran3"},
          {"IskOran4", "tblSTOKHar_IskOran4"},
          {"IskOran5", "tblSTOKHar_IskOran5"},
          {"VERGIKODU", "tblSTOKHar_VERGIKODU"}}},
        {"tblKASABANKA",
         "tblKasaBanka",
         {{"KasaBankaAdi", "JNKB_KasaBankaAdi"}, {"KasaKoduTXT", "JNKB_KasaKoduTXT"}}},
        {"tblDEPO", "tblDEPO", {{"DEPOADI", "JNDP_DEPOADI"}}},
        {"tblCARI",
         "tblCari",
         {{"Unvan", "JNCr_Unvan"},
          {"Grup_id1", "JNCr_Grup_id1"},
          {"CariID", "JNCr_CariID"},
          {"ChKoduTXT", "JNCr_ChKoduTXT"},
          {"Adres1", "JNCr_Adres1"},
          {"Sehir1", "JNCr_Sehir1"},
          {"Ilce1", "JNCr_Ilce1"},
          {"Tel1", "JNCr_Tel1"},
          {"Tel2", "JNCr_Tel2"},
          {"Tel3", "JNCr_Tel3"},
          {"Tel4", "JNCr_Tel4"},
          {"VergiDairesi", "JNCr_VergiDairesi"},
          {"VergiNo", "JNCr_VergiNo"},
          {"TCKimlik", "JNCr_TCKimlik"},
          {"EPosta", "JNCr_EPosta"},
          {"OzelKod1", "JNCr_OzelKod1"},
          {"OzelKod2", "JNCr_OzelKod2"},
          {"OzelKod3", "JNCr_OzelKod3"},
          {"EkAciklama", "JNCr_EkAciklama"}}},
        {"tblFATBASLIK",
         "tblFATBASLIK",
         {{"ISLEMKODU", "tblFATBASLIK_ISLEMKODU"},
          {"EVRAKNO", "tblFATBASLIK_EVRAKNO"},
          {"TARIH", "tblFATBASLIK_TARIH"},
          {"UNVAN", "tblFATBASLIK_UNVAN"},
          {"ADRES1", "tblFATBASLIK_ADRES1"},
          {"SEHIR1", "tblFATBASLIK_SEHIR1"},
          {"ILCE1", "tblFATBASLIK_ILCE1"},
          {"VERGINO", "tblFATBASLIK_VERGINO"},
          {"VERGIDAIRESI", "tblFATBASLIK_VERGIDAIRESI"},
          {"SILINDI", "tblFATBASLIK_SILINDI"}}},
        {"tblURETIMBASLIK",
         "tblURETIMBASLIK",
         {{"TARIH", "tblURETIMBASLIK_TARIH"},
          {"ACIKLAMA", "tblURETIMBASLIK_ACIKLAMA"},
          {"EVRAKNO", "tblURETIMBASLIK_EVRAKNO"},
          {"BAGLI_RECETEID", "tblURETIMBASLIK_BAGLI_RECETEID"}}},
        {"tblSIPBASLIK",
         "tblSIPBASLIK",
         {{"ISLEMKODU", "JNSIPB_ISLEMKODU"},
          {"EVRAKNO", "JNSIPB_SIPARISNO"},
          {"TARIH", "JNSIPB_SIPTARIH"},
          {"UNVAN", "JNSIPB_SIPUNVAN"},
          {"ADRES1", "JNSIPB_SIPADRES1"},
          {"SEHIR1", "JNSIPB_SIPSEHIR"},
          {"ILCE1", "JNSIPB_SIPILCE"},
          {"VERGINO", "JNSIPB_SIPVERGINO"},
          {"VERGIDAIRESI", "JNSIPB_SIPVERGID"},
          {"SILINDI", "JNSIPB_SIPSILINDI"}}},
        {"tblPERSONEL",
         "tblPersonel",
         {{"Unvan", "JNPrs_PersAdi"}, {"CariID", "JNPrs_PersID"}, {"TCKimlik", "JNPrs_TCKimlik"}}},
    };
    return lists;
}

// An invalid (empty) variant and a null one both count as null, so every converter below returns
// its default for either.
bool isNull(const QVariant& value) {
    return !value.isValid() || value.isNull();
}

} // namespace

// Each removal works on the result of the previous one, and the words are matched only in upper
// case, so "select" stays; because quotes go first, "SEL'ECT" becomes "SELECT" and is then removed
// entirely.
QString fnk_SQLSanitize(const QString& text) {
    QString result = text;
    result.remove(QLatin1Char('"'));
    result.remove(QLatin1Char('*'));
    result.remove(QLatin1Char('\''));
    result.remove(QStringLiteral("SELECT"), Qt::CaseSensitive);
    result.remove(QStringLiteral("UPDATE"), Qt::CaseSensitive);
    result.remove(QStringLiteral("DELETE"), Qt::CaseSensitive);
    return result;
}

FieldList fieldList(const QStringList& names, const QString& key) {
    FieldList list;
    list.reserve(names.size());
    for (const QString& name : names)
        list.append(FieldDesc{name, 0, FieldKind::Data, !key.isEmpty() && name == key});
    return list;
}

FieldList fieldList(std::initializer_list<const char*> names, const char* key) {
    QStringList list;
    list.reserve(qsizetype(names.size()));
    for (const char* name : names)
        list.append(QString::fromLatin1(name));
    // A null key becomes an empty string, so the list then has no identity column.
    return fieldList(list, key == nullptr ? QString() : QString::fromLatin1(key));
}

QString fnk_SQLFieldList(const FieldList& fields, const QString& alias) {
    QString result;
    int listed = 0;
    for (const FieldDesc& field : fields) {
        // Skipped fields are not counted, so the breaks fall after every seventh listed field, not
        // every seventh declared one.
        if (field.tag == 1 || field.kind != FieldKind::Data)
            continue;
        // The separator goes in front of each entry after the first, so a skipped last field
        // leaves no trailing ",".
        if (listed > 0) {
            result += QLatin1Char(',');
            // listed counts the entries already written, so at 7 the eighth entry is preceded by
            // ",\r\n". Example with eight fields A to H and no alias:
            // "[A],[B],[C],[D],[E],[F],[G],\r\n[H]".
            if (listed % 7 == 0)
                result += QStringLiteral("\r\n");
        }
        // Names are trimmed and upper-cased before bracketing; the alias is written exactly as
        // given.
        const QString name = field.name.trimmed().toUpper();
        if (alias.isEmpty())
            result += QLatin1Char('[') + name + QLatin1Char(']');
        else
            result += alias + QStringLiteral(".[") + name + QLatin1Char(']');
        ++listed;
    }
    // The break follows every seventh entry, the last one included.
    if (listed > 0 && listed % 7 == 0)
        result += QStringLiteral("\r\n");
    return result;
}

QString fnk_SQLJoinFieldList(const QString& alias) {
    for (const JoinList& list : joinLists()) {
        // The match is exact and case-sensitive: "tblStok" finds nothing and yields an empty
        // string.
        if (alias != QLatin1String(list.alias))
            continue;
        // The text starts with a bare CR, and toUpper below upper-cases everything, the "as"
        // keyword and output names included. Example for tblDEPO: "\rTBLDEPO.[DEPOADI] AS
        // JNDP_DEPOADI".
        QString result = QStringLiteral("\r");
        bool first = true;
        for (const JoinColumn& column : list.columns) {
            if (!first)
                result += QLatin1Char(',');
            first = false;
            result += QLatin1String(list.writtenAlias) + QStringLiteral(".[") + QLatin1String(column.column) +
                      QStringLiteral("] as ") + QLatin1String(column.outputName);
        }
        return result.toUpper();
    }
    return {};
}

QString fnk_SQLBoolText(bool value) {
    return value ? QStringLiteral("#True") : QStringLiteral("#False");
}

QString fnk_SQLFloatText(double value) {
    // Only commas are replaced: when floatToStr writes "1,5", the literal is "1.5".
    return platform::locale::floatToStr(value).replace(QLatin1Char(','), QLatin1Char('.'));
}

QString insertSQL(const QString& table, const platform::db::Params& values) {
    QStringList columns;
    QStringList names;
    // Columns and placeholders come from the same pass over items(), so the nth column always
    // pairs with the nth ":name". The values themselves are never written into the text.
    for (const auto& [name, value] : values.items()) {
        columns << name;
        names << QLatin1Char(':') + name;
    }
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
           QStringLiteral(") VALUES (") + names.join(QLatin1Char(',')) + QLatin1Char(')');
}

double fnk_VarToFloatDef(const QVariant& value, double defaultValue) {
    if (isNull(value))
        return defaultValue;
    // Strings are trimmed and parsed with the locale's number format. Any other type uses
    // QVariant's own conversion, and a failed conversion gives the default.
    if (value.typeId() == QMetaType::QString) {
        double parsed = 0.0;
        return platform::locale::tryStrToFloat(value.toString().trimmed(), parsed) ? parsed : defaultValue;
    }
    bool ok = false;
    const double converted = value.toDouble(&ok);
    return ok ? converted : defaultValue;
}

int fnk_VarToIntDef(const QVariant& value, int defaultValue) {
    if (isNull(value))
        return defaultValue;
    double number = 0.0;
    bool ok = false;
    switch (value.typeId()) {
    case QMetaType::Bool:
        // A Yes/No value reads as -1 / 0, as the Jet columns hold it.
        return value.toBool() ? -1 : 0;
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        // Whole numbers are tried first, so "42" returns 42 exactly. Text such as "2,5" goes on to
        // the locale float parse and then to rounding.
        const int asInt = text.toInt(&ok);
        if (ok)
            return asInt;
        ok = platform::locale::tryStrToFloat(text, number);
        break;
    }
    default:
        number = value.toDouble(&ok);
        break;
    }
    // NaN and infinities from either path give the default.
    if (!ok || !std::isfinite(number))
        return defaultValue;
    // Round half to even, as a variant's float-to-integer conversion does.
    const double rounded = std::nearbyint(number);
    // Example: 2.5 gives 2 and 3.5 gives 4 under the default rounding mode. A value beyond int's
    // range, such as 3e10, gives the default.
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(rounded);
}

QString fnk_VarToStrDef(const QVariant& value, const QString& defaultValue) {
    if (isNull(value))
        return defaultValue;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::locale::floatToStr(value.toDouble());
    case QMetaType::Bool:
        // Booleans read as "True" or "False" here, unlike the -1 or 0 of fnk_VarToIntDef.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return platform::locale::dateToStr(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        QString text = platform::locale::dateToStr(dt.date());
        // A time of exactly midnight is dropped, so a date stored as a date-time reads as the date
        // alone. Otherwise the seconds are written but the milliseconds are not.
        if (dt.time().msecsSinceStartOfDay() != 0)
            text += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
        return text;
    }
    default:
        return value.toString();
    }
}
