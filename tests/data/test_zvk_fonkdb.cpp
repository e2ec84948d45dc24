// SQL text helpers: sanitising, column lists, joined-column lists, literals and value conversions.

#include "data/zvk_fonkDB.h"
#include "platform/locale/Locale.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// ---------------------------------------------------------------- sanitize

TEST(SQLSanitize, RemovesQuotesAsterisksAndUpperCaseStatementWords) {
    struct Case {
        QString input;
        QString expected;
    };
    // Single quotes, double quotes and asterisks go first, then the upper-case words SELECT,
    // UPDATE and DELETE. Lower- and mixed-case words stay, and an empty string stays empty.
    const QList<Case> cases = {
        {QStringLiteral("admin"), QStringLiteral("admin")},
        {QStringLiteral("a'b\"c*d"), QStringLiteral("abcd")},
        {QStringLiteral("' OR 1=1 --"), QStringLiteral(" OR 1=1 --")},
        {QStringLiteral("xSELECTyUPDATEzDELETE"), QStringLiteral("xyz")},
        {QStringLiteral("select update delete"), QStringLiteral("select update delete")},
        {QStringLiteral("Select"), QStringLiteral("Select")},
        // Characters go before words, so a word split by a quote is still removed.
        {QStringLiteral("SEL'ECT 1"), QStringLiteral(" 1")},
        {QStringLiteral("Şifre*İçin"), QStringLiteral("Şifreİçin")},
        {QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fnk_SQLSanitize(c.input), c.expected) << c.input.toStdString();
}

// ---------------------------------------------------------------- field list

FieldList dataFields(const QStringList& names) {
    // Gives plain data fields with no identity, for tests that only care about names and order.
    return fieldList(names);
}

TEST(FieldListOfNames, KeepsTheOrderAndMarksOnlyTheKeyAsIdentity) {
    struct Case {
        const char* what;
        FieldList fields;
        QString identity; // "" when none is
    };
    // In every case fieldList keeps the given order and makes each field a writable Data field
    // with tag 0. It sets autoIncrement only on the field whose name equals the key exactly, so an
    // unlisted key or one in another case marks none.
    const QList<Case> cases = {
        {"latin names, key in the middle", fieldList({"A", "ID", "B"}, "ID"), QStringLiteral("ID")},
        {"strings", fieldList(QStringList{"A", "ID", "B"}, QStringLiteral("ID")), QStringLiteral("ID")},
        {"no key", fieldList({"A", "ID", "B"}), QString()},
        {"a key that is not listed", fieldList({"A", "ID", "B"}, "XID"), QString()},
        // The match is exact: a column that only differs in case is not the identity.
        {"key in another case", fieldList(QStringList{"A", "id", "B"}, QStringLiteral("ID")), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.fields.size(), 3);
        QStringList names;
        for (const FieldDesc& f : c.fields) {
            names << f.name;
            EXPECT_EQ(f.kind, FieldKind::Data);
            EXPECT_EQ(f.tag, 0);
            EXPECT_FALSE(f.readOnly);
            EXPECT_EQ(f.autoIncrement, !c.identity.isEmpty() && f.name == c.identity) << f.name.toStdString();
        }
        // The names are upper-cased before comparing because one case lists "id" in lower case.
        EXPECT_EQ(names.join(QLatin1Char(' ')).toUpper(), QStringLiteral("A ID B")); // in the order given
    }
    // Without an alias each name is only bracketed, and the identity column is listed like any
    // other.
    EXPECT_EQ(fnk_SQLFieldList(fieldList({"B", "A", "C"}, "A")), QStringLiteral("[B],[A],[C]"));
}

TEST(SQLFieldList, NineFieldsBreakOnceAfterTheSeventh) {
    // A CR LF follows the comma after the seventh listed field, so nine fields break once, between
    // G and H.
    const FieldList fields = dataFields({"A", "B", "C", "D", "E", "F", "G", "H", "I"});
    EXPECT_EQ(fnk_SQLFieldList(fields), QStringLiteral("[A],[B],[C],[D],[E],[F],[G],\r\n[H],[I]"));
}

TEST(SQLFieldList, AliasKeepsItsCaseAndNamesAreTrimmedAndUpperCased) {
    // Names are trimmed and upper-cased inside the brackets, while the alias before the point
    // keeps its own case.
    const FieldList fields = dataFields({" kullaniciID", "KullaniciAdi ", "sifre"});
    EXPECT_EQ(fnk_SQLFieldList(fields, QStringLiteral("tblMAIN")),
              QStringLiteral("tblMAIN.[KULLANICIID],tblMAIN.[KULLANICIADI],tblMAIN.[SIFRE]"));
}

TEST(SQLFieldList, SkippedFieldsLeaveNoTrailingCommaAndDoNotCount) {
    FieldList fields = dataFields({"A", "B"});
    // A calculated field at the end is left out without leaving a comma behind.
    fields.append(FieldDesc{"CALC", 0, FieldKind::Calculated});
    EXPECT_EQ(fnk_SQLFieldList(fields), QStringLiteral("[A],[B]"));

    // Tagged, calculated and lookup fields in between do not move the break.
    FieldList mixed;
    for (const char* name : {"A", "B", "C"})
        mixed.append(FieldDesc{name});
    // A field with tag 1 and a lookup field are skipped and not counted, so the break still comes
    // after the seventh listed field, G. The trailing calculated field leaves nothing after H.
    mixed.append(FieldDesc{"HIDDEN", 1});
    mixed.append(FieldDesc{"LOOK", 0, FieldKind::Lookup});
    for (const char* name : {"D", "E", "F", "G", "H"})
        mixed.append(FieldDesc{name});
    mixed.append(FieldDesc{"LAST", 0, FieldKind::Calculated});
    EXPECT_EQ(fnk_SQLFieldList(mixed, QStringLiteral("t")),
              QStringLiteral("t.[A],t.[B],t.[C],t.[D],t.[E],t.[F],t.[G],\r\nt.[H]"));
}

TEST(SQLFieldList, OtherTagsAreListed) {
    // Only tag 1 is skipped: tags 2 and -1 are listed like tag 0.
    FieldList fields = {FieldDesc{"A", 2}, FieldDesc{"B", -1}, FieldDesc{"C", 1}};
    EXPECT_EQ(fnk_SQLFieldList(fields), QStringLiteral("[A],[B]"));
}

TEST(SQLFieldList, BreakFollowsEverySeventhEntry) {
    // With exactly seven fields the break still follows G, with no comma before it. Fifteen fields
    // break after F7 and F14 but not after F15, and an empty list gives an empty string.
    EXPECT_EQ(fnk_SQLFieldList(dataFields({"A", "B", "C", "D", "E", "F", "G"})),
              QStringLiteral("[A],[B],[C],[D],[E],[F],[G]\r\n"));
    QStringList fifteen;
    for (int i = 1; i <= 15; ++i)
        fifteen << QStringLiteral("F%1").arg(i);
    const QString list = fnk_SQLFieldList(dataFields(fifteen));
    EXPECT_EQ(list.count(QStringLiteral("\r\n")), 2);
    EXPECT_TRUE(list.contains(QStringLiteral("[F7],\r\n[F8]")));
    EXPECT_TRUE(list.contains(QStringLiteral("[F14],\r\n[F15]")));
    EXPECT_TRUE(list.endsWith(QStringLiteral("[F15]")));
    EXPECT_EQ(fnk_SQLFieldList({}), QString());
}

// ---------------------------------------------------------------- joined columns

QString joined(const QStringList& entries) {
    // Builds the expected text: a leading carriage return, then the entries joined by commas with
    // no trailing comma.
    return QStringLiteral("\r") + entries.join(QLatin1Char(','));
}

TEST(SQLJoinFieldList, AllNineAliasesGiveTheirExactLists) {
    struct Case {
        QString alias;
        QString expected;
    };
    // Each known alias gives a fixed list in the form TABLE.[COLUMN] AS PREFIX_COLUMN, with the
    // table upper-cased. Some aliases use a short prefix such as JNSTK_ and others the table name,
    // and some rename columns, such as EVRAKNO becoming JNSIPB_SIPARISNO.
    const QList<Case> cases = {
        {QStringLiteral("tblSTOK"),
         joined({"TBLSTOK.[STOKADI] AS JNSTK_STOKADI", "TBLSTOK.[STOKID] AS JNSTK_STOKID",
                 "TBLSTOK.[STOKKODUTXT] AS JNSTK_STOKKODUTXT", "TBLSTOK.[BARKOD] AS JNSTK_BARKOD",
                 "TBLSTOK.[STOKBIRIM] AS JNSTK_STOKBIRIM", "TBLSTOK.[STOKBIRIMKODU] AS JNSTK_STOKBIRIMKODU",
                 "TBLSTOK.[ACIKLAMA] AS JNSTK_ACIKLAMA", "TBLSTOK.[OZELKOD1] AS JNSTK_OZELKOD1",
                 "TBLSTOK.[OZELKOD2] AS JNSTK_OZELKOD2", "TBLSTOK.[OZELKOD3] AS JNSTK_OZELKOD3",
                 "TBLSTOK.[EKALAN1] AS JNSTK_EKALAN1", "TBLSTOK.[EKALAN2] AS JNSTK_EKALAN2",
                 "TBLSTOK.[EKALAN3] AS JNSTK_EKALAN3", "TBLSTOK.[EKALAN4] AS JNSTK_EKALAN4",
                 "TBLSTOK.[EKALAN5] AS JNSTK_EKALAN5"})},
        {QStringLiteral("tblSTOKHar"),
         joined(
             {"TBLSTOKHAR.[STOKADI] AS TBLSTOKHAR_STOKADI", "TBLSTOKHAR.[MIKTAR] AS TBLSTOKHAR_MIKTAR",
              "TBLSTOKHAR.[BFIYAT] AS TBLSTOKHAR_BFIYAT", "TBLSTOKHAR.[STOKBIRIM] AS TBLSTOKHAR_STOKBIRIM",
              "TBLSTOKHAR.[STOKBIRIMKODU] AS TBLSTOKHAR_STOKBIRIMKODU",
              "TBLSTOKHAR.[KDVDAHIL] AS TBLSTOKHAR_KDVDAHIL", "TBLSTOKHAR.[KDVORAN] AS TBLSTOKHAR_KDVORAN",
              "TBLSTOKHAR.[KDVTUTAR] AS TBLSTOKHAR_KDVTUTAR", "TBLSTOKHAR.[ISKORAN1] AS TBLSTOKHAR_ISKORAN1",
              "TBLSTOKHAR.[ISKORAN2] AS TBLSTOKHAR_ISKORAN2", "TBLSTOKHAR.[ISKORAN3] AS TBLSTOKHAR_ISKORAN3",
              "TBLSTOKHAR.[ISKORAN4] AS TBLSTOKHAR_ISKORAN4", "TBLSTOKHAR.[ISKORAN5] AS TBLSTOKHAR_ISKORAN5",
              "TBLSTOKHAR.[VERGIKODU] AS TBLSTOKHAR_VERGIKODU"})},
        {QStringLiteral("tblKASABANKA"), joined({"TBLKASABANKA.[KASABANKAADI] AS JNKB_KASABANKAADI",
                                                 "TBLKASABANKA.[KASAKODUTXT] AS JNKB_KASAKODUTXT"})},
        {QStringLiteral("tblDEPO"), joined({"TBLDEPO.[DEPOADI] AS JNDP_DEPOADI"})},
        {QStringLiteral("tblCARI"),
         joined({"TBLCARI.[UNVAN] AS JNCR_UNVAN", "TBLCARI.[GRUP_ID1] AS JNCR_GRUP_ID1",
                 "TBLCARI.[CARIID] AS JNCR_CARIID", "TBLCARI.[CHKODUTXT] AS JNCR_CHKODUTXT",
                 "TBLCARI.[ADRES1] AS JNCR_ADRES1", "TBLCARI.[SEHIR1] AS JNCR_SEHIR1",
                 "TBLCARI.[ILCE1] AS JNCR_ILCE1", "TBLCARI.[TEL1] AS JNCR_TEL1",
                 "TBLCARI.[TEL2] AS JNCR_TEL2", "TBLCARI.[TEL3] AS JNCR_TEL3", "TBLCARI.[TEL4] AS JNCR_TEL4",
                 "TBLCARI.[VERGIDAIRESI] AS JNCR_VERGIDAIRESI", "TBLCARI.[VERGINO] AS JNCR_VERGINO",
                 "TBLCARI.[TCKIMLIK] AS JNCR_TCKIMLIK", "TBLCARI.[EPOSTA] AS JNCR_EPOSTA",
                 "TBLCARI.[OZELKOD1] AS JNCR_OZELKOD1", "TBLCARI.[OZELKOD2] AS JNCR_OZELKOD2",
                 "TBLCARI.[OZELKOD3] AS JNCR_OZELKOD3", "TBLCARI.[EKACIKLAMA] AS JNCR_EKACIKLAMA"})},
        {QStringLiteral("tblFATBASLIK"),
         joined({"TBLFATBASLIK.[ISLEMKODU] AS TBLFATBASLIK_ISLEMKODU",
                 "TBLFATBASLIK.[EVRAKNO] AS TBLFATBASLIK_EVRAKNO",
                 "TBLFATBASLIK.[TARIH] AS TBLFATBASLIK_TARIH", "TBLFATBASLIK.[UNVAN] AS TBLFATBASLIK_UNVAN",
                 "TBLFATBASLIK.[ADRES1] AS TBLFATBASLIK_ADRES1",
                 "TBLFATBASLIK.[SEHIR1] AS TBLFATBASLIK_SEHIR1", "TBLFATBASLIK.[ILCE1] AS TBLFATBASLIK_ILCE1",
                 "TBLFATBASLIK.[VERGINO] AS TBLFATBASLIK_VERGINO",
                 "TBLFATBASLIK.[VERGIDAIRESI] AS TBLFATBASLIK_VERGIDAIRESI",
                 "TBLFATBASLIK.[SILINDI] AS TBLFATBASLIK_SILINDI"})},
        {QStringLiteral("tblURETIMBASLIK"),
         joined({"TBLURETIMBASLIK.[TARIH] AS TBLURETIMBASLIK_TARIH",
                 "TBLURETIMBASLIK.[ACIKLAMA] AS TBLURETIMBASLIK_ACIKLAMA",
                 "TBLURETIMBASLIK.[EVRAKNO] AS TBLURETIMBASLIK_EVRAKNO",
                 "TBLURETIMBASLIK.[BAGLI_RECETEID] AS TBLURETIMBASLIK_BAGLI_RECETEID"})},
        {QStringLiteral("tblSIPBASLIK"),
         joined({"TBLSIPBASLIK.[ISLEMKODU] AS JNSIPB_ISLEMKODU", "TBLSIPBASLIK.[EVRAKNO] AS JNSIPB_SIPARISNO",
                 "TBLSIPBASLIK.[TARIH] AS JNSIPB_SIPTARIH", "TBLSIPBASLIK.[UNVAN] AS JNSIPB_SIPUNVAN",
                 "TBLSIPBASLIK.[ADRES1] AS JNSIPB_SIPADRES1", "TBLSIPBASLIK.[SEHIR1] AS JNSIPB_SIPSEHIR",
                 "TBLSIPBASLIK.[ILCE1] AS JNSIPB_SIPILCE", "TBLSIPBASLIK.[VERGINO] AS JNSIPB_SIPVERGINO",
                 "TBLSIPBASLIK.[VERGIDAIRESI] AS JNSIPB_SIPVERGID",
                 "TBLSIPBASLIK.[SILINDI] AS JNSIPB_SIPSILINDI"})},
        {QStringLiteral("tblPERSONEL"),
         joined({"TBLPERSONEL.[UNVAN] AS JNPRS_PERSADI", "TBLPERSONEL.[CARIID] AS JNPRS_PERSID",
                 "TBLPERSONEL.[TCKIMLIK] AS JNPRS_TCKIMLIK"})},
    };
    // Besides the exact text, every list is all upper case, has one carriage return (at its start)
    // and ends without a comma.
    for (const Case& c : cases) {
        const QString list = fnk_SQLJoinFieldList(c.alias);
        EXPECT_EQ(list, c.expected) << c.alias.toStdString();
        EXPECT_EQ(list, list.toUpper()) << c.alias.toStdString();
        EXPECT_EQ(list.count(QLatin1Char('\r')), 1) << c.alias.toStdString();
        EXPECT_FALSE(list.endsWith(QLatin1Char(','))) << c.alias.toStdString();
    }
}

TEST(SQLJoinFieldList, AliasMatchesExactly) {
    // The alias must match exactly: another case, a trailing space, an empty alias or an unknown
    // table gives an empty string.
    for (const char* alias : {"tblstok", "TBLSTOK", "tblCari", "tblSTOK ", "", "tblKASA"})
        EXPECT_EQ(fnk_SQLJoinFieldList(QString::fromLatin1(alias)), QString()) << alias;
}

// ---------------------------------------------------------------- literals

class Literals : public ::testing::Test {
protected:
    void SetUp() override {
        // A comma decimal separator and dotted dates are set so that tests can tell which
        // conversions follow the process format; TearDown resets them so later tests do not
        // inherit them.
        platform::locale::FormatSettings& fs = platform::locale::formatSettings();
        fs.decimalSeparator = QLatin1Char(',');
        fs.thousandSeparator = QLatin1Char('.');
        fs.shortDateFormat = QStringLiteral("dd.MM.yyyy");
        fs.dateSeparator = QLatin1Char('.');
    }
    void TearDown() override { platform::locale::resetFormatSettings(); }
};

TEST_F(Literals, BoolTextIsThePlaceholder) {
    // Booleans are written as the texts #True and #False rather than as SQL values.
    EXPECT_EQ(fnk_SQLBoolText(true), QStringLiteral("#True"));
    EXPECT_EQ(fnk_SQLBoolText(false), QStringLiteral("#False"));
}

TEST_F(Literals, FloatTextUsesAPointWhateverTheDecimalSeparator) {
    // The point stays even though SetUp made the comma the decimal separator. Whole numbers have
    // no fraction, so 18 gives "18", and 1234567.125 keeps all its digits without an exponent.
    EXPECT_EQ(fnk_SQLFloatText(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(fnk_SQLFloatText(-0.25), QStringLiteral("-0.25"));
    EXPECT_EQ(fnk_SQLFloatText(18), QStringLiteral("18"));
    EXPECT_EQ(fnk_SQLFloatText(1234567.125), QStringLiteral("1234567.125"));
    EXPECT_FALSE(fnk_SQLFloatText(0.1).contains(QLatin1Char(',')));
}

TEST_F(Literals, VarToFloatDef) {
    // A null variant, or a typed one holding no value, gives the default. Strings are parsed with
    // the process decimal comma, so "12,5" gives 12.5, and text that is not a number gives the
    // default.
    EXPECT_DOUBLE_EQ(fnk_VarToFloatDef(QVariant(), 7.5), 7.5);
    EXPECT_DOUBLE_EQ(fnk_VarToFloatDef(QVariant(QMetaType(QMetaType::Double)), 7.5), 7.5);
    EXPECT_DOUBLE_EQ(fnk_VarToFloatDef(QVariant(12.25), 0), 12.25);
    EXPECT_DOUBLE_EQ(fnk_VarToFloatDef(QVariant(3), 0), 3.0);
    EXPECT_DOUBLE_EQ(fnk_VarToFloatDef(QVariant(QStringLiteral("12,5")), 0), 12.5);
    EXPECT_DOUBLE_EQ(fnk_VarToFloatDef(QVariant(QStringLiteral("abc")), -1), -1);
}

TEST_F(Literals, VarToIntDef) {
    // Integers of both widths pass through and strings are trimmed. Doubles round half to even, so
    // 2.5 gives 2, 3.5 gives 4 and -2.7 gives -3, and true gives -1. Values outside the int range,
    // such as 1e12, and NaN give the default.
    EXPECT_EQ(fnk_VarToIntDef(QVariant(), 9), 9);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(QMetaType(QMetaType::Int)), 9), 9);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(42), 0), 42);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(qint64(42)), 0), 42);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(QStringLiteral(" 17 ")), 0), 17);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(2.5), 0), 2);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(3.5), 0), 4);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(-2.7), 0), -3);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(true), 0), -1);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(QStringLiteral("x1")), 5), 5);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(1e12), 5), 5);
    EXPECT_EQ(fnk_VarToIntDef(QVariant(std::numeric_limits<double>::quiet_NaN()), 5), 5);
}

TEST_F(Literals, VarToStrDef) {
    // A null variant or a typed null string gives the default, but an empty string counts as a
    // value and returns empty. Numbers follow the process format, so 1.5 becomes "1,5", and false
    // becomes "False". Date-times add hh:mm:ss unless the time is midnight, when only the date is
    // written.
    EXPECT_EQ(fnk_VarToStrDef(QVariant(), QStringLiteral("yok")), QStringLiteral("yok"));
    EXPECT_EQ(fnk_VarToStrDef(QVariant(QMetaType(QMetaType::QString)), QStringLiteral("yok")),
              QStringLiteral("yok"));
    EXPECT_EQ(fnk_VarToStrDef(QVariant(QStringLiteral("")), QStringLiteral("yok")), QString());
    EXPECT_EQ(fnk_VarToStrDef(QVariant(QStringLiteral("ÇAĞRI")), QString()), QStringLiteral("ÇAĞRI"));
    EXPECT_EQ(fnk_VarToStrDef(QVariant(12), QString()), QStringLiteral("12"));
    EXPECT_EQ(fnk_VarToStrDef(QVariant(1.5), QString()), QStringLiteral("1,5"));
    EXPECT_EQ(fnk_VarToStrDef(QVariant(false), QString()), QStringLiteral("False"));
    EXPECT_EQ(fnk_VarToStrDef(QVariant(QDate(2024, 3, 5)), QString()), QStringLiteral("05.03.2024"));
    EXPECT_EQ(fnk_VarToStrDef(QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0))), QString()),
              QStringLiteral("05.03.2024 14:30:00"));
    EXPECT_EQ(fnk_VarToStrDef(QVariant(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), QString()),
              QStringLiteral("05.03.2024"));
}

} // namespace
