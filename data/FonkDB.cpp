/*
 * Runs the program's statements on one main connection, translating a neutral SQL dialect into the
 * SQL Server or Access form just before each run. Data flows from the translator into a query or
 * command and then to the connection. A caught failure goes to errorreport::show, with the
 * translated text as the note. A query opened here keeps its source text and translation as
 * dynamic properties, so a reopen translates the source again and never the translation. Recent
 * translations are cached per thread. The second part advances yearly document counters inside a
 * transaction, maps movement codes to display texts and writes an amount in Turkish words.
 */
#include "data/FonkDB.h"

#include "data/ErrorReport.h"
#include "data/common/DbKind.h"
#include "data/common/WaitCursor.h"
#include "platform/clock/Clock.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/locale/FormatFloat.h"
#include "platform/locale/Locale.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QHash>

#include <array>
#include <cmath>
#include <exception>

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Params;
using platform::db::Query;
using platform::db::RecordSet;

namespace {

// One text substitution of the translator; cs lets a step ignore letter case, and the default is
// an exact-case match.
struct Replacement {
    QString find;
    QString replaceBy;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;
};

// Order matters: the placeholders go before the bare words they contain ("#False" before "False"),
// and the quoted interval letters before the quotes themselves.
const std::array<Replacement, 16>& msSqlSteps() {
    // Worked example: "#CASE_WHEN x=1 #THEN 2 #ELSE 0 #END" becomes "CASE WHEN x=1 THEN 2 ELSE 0
    // END". If "False" ran before "#False", the text "#False" would become "#0" instead of "0".
    static const std::array<Replacement, 16> steps = {{
        {QStringLiteral("#False"), QStringLiteral("0")},
        {QStringLiteral("#True"), QStringLiteral("1")},
        {QStringLiteral("#CASE_WHEN"), QStringLiteral("CASE WHEN")},
        {QStringLiteral("#THEN"), QStringLiteral("THEN")},
        {QStringLiteral("#ELSE"), QStringLiteral("ELSE")},
        {QStringLiteral("#END"), QStringLiteral("END")},
        {QStringLiteral("SIKKULLANILAN ASC"), QStringLiteral("SIKKULLANILAN DESC"), Qt::CaseInsensitive},
        {QStringLiteral("#CStr("), QStringLiteral("CONVERT(VARCHAR(250),")},
        {QStringLiteral("#FLOAT"), QStringLiteral("(0.1-0.1)")},
        {QStringLiteral("DateDiff(\"d\","), QStringLiteral("DateDiff(day,")},
        {QStringLiteral("DateAdd(\"d\","), QStringLiteral("DateAdd(day,")},
        {QStringLiteral("DATEPART(\"m\","), QStringLiteral("DATEPART(month,")},
        {QStringLiteral("DATEPART(\"yyyy\","), QStringLiteral("DATEPART(year,")},
        {QStringLiteral("False"), QStringLiteral("0")},
        {QStringLiteral("True"), QStringLiteral("1")},
        {QStringLiteral("\""), QStringLiteral("'")},
    }};
    return steps;
}

// The same example for Access becomes "IIF ( x=1  ,  2  ,  0 )": each placeholder turns into a
// piece of an IIF call. The later bare "CASE WHEN " steps handle statements written in the SQL
// Server form.
const std::array<Replacement, 17>& accessSteps() {
    static const std::array<Replacement, 17> steps = {{
        {QStringLiteral("#False"), QStringLiteral("False")},
        {QStringLiteral("#True"), QStringLiteral("True")},
        {QStringLiteral("#CASE_WHEN"), QStringLiteral("IIF (")},
        {QStringLiteral("#THEN"), QStringLiteral(" , ")},
        {QStringLiteral("#ELSE"), QStringLiteral(" , ")},
        {QStringLiteral("#END"), QStringLiteral(")")},
        {QStringLiteral("#FLOAT"), QStringLiteral("(0.1-0.1)")},
        {QStringLiteral("#CStr("), QStringLiteral("CStr(")},
        {QStringLiteral("GETDATE()"), QStringLiteral("NOW()")},
        {QStringLiteral("\""), QStringLiteral("'")},
        {QStringLiteral("ISNULL"), QStringLiteral("Nz")},
        {QStringLiteral("CASE WHEN "), QStringLiteral("IIF (")},
        {QStringLiteral(" THEN "), QStringLiteral(" , ")},
        {QStringLiteral(" ELSE "), QStringLiteral(" , ")},
        {QStringLiteral("0 END"), QStringLiteral("0.0)")},
        {QStringLiteral("'or'"), QString()},
        {QStringLiteral("'OR'"), QString()},
    }};
    return steps;
}

// Steps run in array order, each one over the whole result of the one before, so every step sees
// the output of the earlier steps.
template <std::size_t N> QString applySteps(const QString& text, const std::array<Replacement, N>& steps) {
    QString result = text;
    for (const Replacement& step : steps)
        result.replace(step.find, step.replaceBy, step.cs);
    return result;
}

// The third line of the error lines of fnk_ExecSQLx, fnk_ExecSQLf and fnk_OtoKodVer.
const QString kSeparatorLine = QStringLiteral("------ o ------");

// The translator is not idempotent ("'o'or'r'" loses more on a second pass), so a query keeps the
// text it was given beside the translation it runs; a reload runs that translation again.
const char* const kSourceSqlProperty = "pendraSourceSql";
// Both names are dynamic Qt properties stored on the query object itself, so the pair travels with
// the query and no side table is needed.
const char* const kTranslatedSqlProperty = "pendraTranslatedSql";

// The properties are written together with the text, so sqlPairOf can later tell whether the query
// still runs this translation.
void setTranslatedSql(Query* query, const QString& source, const QString& translated) {
    query->setSql(translated);
    query->setProperty(kSourceSqlProperty, source);
    query->setProperty(kTranslatedSqlProperty, translated);
}

struct SqlPair {
    QString source;
    QString translated;
};

// The query's text and its translation: the kept pair while the query still holds that
// translation, otherwise (a new text set since) the new text, translated now.
SqlPair sqlPairOf(const Query* query) {
    // Example: after fnk_tblOPEN the query's text equals the kept translation, so a reopen reuses
    // the kept source. If a caller has called setSql with a new text, the comparison fails and
    // that new text counts as the source.
    const QString current = query->sql();
    const QVariant source = query->property(kSourceSqlProperty);
    if (source.isValid() && query->property(kTranslatedSqlProperty).toString() == current)
        return {source.toString(), current};
    return {current, TFonkDB::fnk_SQL_Suz(current)};
}

} // namespace

// The three objects are parented to this module, so Qt deletes them with it and the defaulted
// destructor needs no code. The connection is only pointed to, and nothing here deletes it.
TFonkDB::TFonkDB(Connection* mainConnection, QObject* parent)
    : QObject(parent), m_connection(mainConnection) {
    setObjectName(QStringLiteral("FonkDB"));

    adoOBJ = new Query(this);
    adoOBJ->setObjectName(QStringLiteral("adoOBJ"));
    adoOBJ->setConnection(m_connection);

    adoSQLUpdate = new Query(this);
    adoSQLUpdate->setObjectName(QStringLiteral("adoSQLUpdate"));
    adoSQLUpdate->setConnection(m_connection);

    ExecCMD = new platform::db::Command(this);
    ExecCMD->setObjectName(QStringLiteral("ExecCMD"));
    ExecCMD->setConnection(m_connection);
}

TFonkDB::~TFonkDB() = default;

QString TFonkDB::fnk_SQL_Suz(const QString& Metin) {
    // Reads the kind from the global DBConnInfo on each call, so a change of connection takes
    // effect on the next statement.
    return fnk_SQL_Suz(Metin, dbkind::text(dbkind::ofConnection(DBConnInfo)));
}

QString TFonkDB::fnk_SQL_Suz(const QString& Metin, const QString& dbType) {
    const dbkind::Kind kind = dbkind::fromText(dbType);
    if (kind != dbkind::Kind::MsSql && kind != dbkind::Kind::Access)
        return Metin;
    // The rules run the same long statements again and again (a statement of the invoice lines'
    // stored rule is some thousand characters, and each step is a pass over all of it): the
    // translations of the texts seen last are kept, per thread and per kind, up to a bound in
    // characters, past which they are dropped and kept anew.
    struct Ceviriler {
        QHash<QString, QString> metinler;
        qsizetype karakter = 0;
    };
    // The bound is 1,048,576 characters per kind. A single text is cached only if it and its
    // translation together stay at or under a sixteenth of that, 65,536 characters.
    constexpr qsizetype kEnFazlaKarakter = 1 << 20;
    // Being thread_local, each thread has its own two caches: index 0 holds SQL Server
    // translations and index 1 holds Access translations. No lock is needed.
    thread_local Ceviriler ceviriler[2];
    Ceviriler& c = ceviriler[kind == dbkind::Kind::MsSql ? 0 : 1];
    const auto bulunan = c.metinler.constFind(Metin);
    if (bulunan != c.metinler.constEnd())
        return bulunan.value();
    const QString ceviri =
        kind == dbkind::Kind::MsSql ? applySteps(Metin, msSqlSteps()) : applySteps(Metin, accessSteps());
    // Example: a 1,000-character text with a 980-character translation adds 1,980 to the running
    // count.
    const qsizetype boyut = Metin.size() + ceviri.size();
    if (boyut > kEnFazlaKarakter / 16)
        return ceviri; // a text this long is no statement a rule repeats
    // Nothing is evicted one entry at a time: once the next insert would pass the bound, the whole
    // table for that kind is emptied.
    if (c.karakter + boyut > kEnFazlaKarakter) {
        c.metinler.clear();
        c.karakter = 0;
    }
    c.metinler.insert(Metin, ceviri);
    c.karakter += boyut;
    return ceviri;
}

bool TFonkDB::fnk_tblOPEN(Query* AdoAdi) {
    // The translation is taken before the try, so the error note below shows exactly the text that
    // was run.
    const auto [source, translated] = sqlPairOf(AdoAdi);
    try {
        // setSql closes an open dataset; the parameters stay as the caller set them.
        setTranslatedSql(AdoAdi, source, translated);
        AdoAdi->open();
        return true;
    } catch (const std::exception& e) {
        // The lines are the prefix, the error text and the query's object name; the statement goes
        // only into the note.
        errorreport::show({QStringLiteral("HATA : "), platform::errorText(e),
                           QStringLiteral("Ado: ") + AdoAdi->objectName()},
                          QStringLiteral("Query Str : ") + translated);
        return false;
    }
}

void TFonkDB::fnk_ReLoad_id(Query* AdoAdi, const QString& IDFieldAdi, const QVariant& IDNo) {
    if (!AdoAdi->isOpen())
        return;
    // The wait cursor is an RAII guard, so the cursor comes back even when open or locate throws.
    const WaitCursor cursor;
    const auto [source, translated] = sqlPairOf(AdoAdi);
    // No try here, so an open failure reaches the caller instead of the error dialog.
    setTranslatedSql(AdoAdi, source, translated);
    AdoAdi->open();
    AdoAdi->locate(IDFieldAdi, IDNo, true, true);
}

bool TFonkDB::fnk_ExecSQLx(const QString& sqlQuery) {
    return fnk_ExecSQLx(sqlQuery, Params());
}

bool TFonkDB::fnk_ExecSQLx(const QString& sqlQuery, const Params& params) {
    const QString translated = fnk_SQL_Suz(sqlQuery);
    try {
        Connection* connection = requireConnection();
        // The statement and parameters are stored on adoSQLUpdate but run through the connection
        // directly. The query object is never opened; it only keeps the last statement run.
        adoSQLUpdate->setSql(translated);
        adoSQLUpdate->parameters() = params;
        connection->execute(adoSQLUpdate->sql(), adoSQLUpdate->parameters());
        return true;
    } catch (const std::exception& e) {
        errorreport::show({QStringLiteral("HATA ExecSQLx : "), platform::errorText(e), kSeparatorLine},
                          QStringLiteral("sqlQuery : ") + translated);
        return false;
    }
}

std::optional<RecordSet> TFonkDB::fnk_ExecSQLf(const QString& sqlQuery) {
    return fnk_ExecSQLf(sqlQuery, Params());
}

std::optional<RecordSet> TFonkDB::fnk_ExecSQLf(const QString& sqlQuery, const Params& params) {
    const QString translated = fnk_SQL_Suz(sqlQuery);
    try {
        requireConnection();
        // The command runs the translated text. Its parameters are replaced wholesale, so none are
        // left over from an earlier call.
        ExecCMD->setCommandText(translated);
        ExecCMD->parameters() = params;
        return ExecCMD->executeQuery();
    } catch (const std::exception& e) {
        errorreport::show({QStringLiteral("HATA fnk_ExecSQLf: "), platform::errorText(e), kSeparatorLine},
                          QStringLiteral("sqlQuery : ") + translated);
        return std::nullopt;
    }
}

void TFonkDB::fnk_rsDataSQL(Query* query, const QString& sqlQuery) {
    const QString translated = fnk_SQL_Suz(sqlQuery);
    // Binding here lets a query from anywhere run on the main connection. The untranslated
    // sqlQuery is kept as the source for later reloads.
    query->setConnection(m_connection);
    setTranslatedSql(query, sqlQuery, translated);
    query->open();
}

int TFonkDB::fnk_sqlKimlik() {
    try {
        // Goes through fnk_ExecSQLf, so a failure has already been shown there and arrives here as
        // an empty optional. No rows, or a value that does not convert to int, also gives 0.
        const std::optional<RecordSet> rs = fnk_ExecSQLf(QStringLiteral("SELECT @@IDENTITY as KIMLIK"));
        if (!rs || rs->isEmpty())
            return 0;
        const QVariant value = rs->value(0, QStringLiteral("KIMLIK"));
        bool ok = false;
        const int id = value.toInt(&ok);
        return ok ? id : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// Example with "TUTAR": SQL Server gets " CASE WHEN sum(TUTAR) IS NOT NULL THEN sum(TUTAR) ELSE 0
// END ". Access gets " IIF( sum(TUTAR) IS NOT NULL , sum(TUTAR) , 0.0 ) ". Other kinds get the
// bare column text.
QString TFonkDB::fnk_Sum_SQL(const QString& SumField) {
    const dbkind::Kind kind = dbkind::ofConnection(DBConnInfo);
    if (kind == dbkind::Kind::MsSql)
        return QStringLiteral(" CASE WHEN sum(") + SumField + QStringLiteral(") IS NOT NULL THEN sum(") +
               SumField + QStringLiteral(") ELSE 0 END ");
    if (kind == dbkind::Kind::Access)
        return QStringLiteral(" IIF( sum(") + SumField + QStringLiteral(") IS NOT NULL , sum(") + SumField +
               QStringLiteral(") , 0.0 ) ");
    return SumField;
}

QString TFonkDB::fnk_SQLDateToStr(bool vTimeDahil, const QDateTime& vDateTime) {
    const QString dateTimeText = vDateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString dateText = vDateTime.toString(QStringLiteral("yyyy-MM-dd"));
    const dbkind::Kind kind = dbkind::ofConnection(DBConnInfo);
    if (kind == dbkind::Kind::MsSql) {
        // The forms a DATETIME reads the same whatever the login's language and date order.
        const QString neutral = vDateTime.toString(vTimeDahil ? QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")
                                                              : QStringLiteral("yyyyMMdd"));
        return QLatin1Char('\'') + neutral + QLatin1Char('\'');
    }
    // Access takes a date-only literal between "#" signs. With the time it takes CDate over a
    // quoted "yyyy-MM-dd HH:mm:ss" text.
    if (kind == dbkind::Kind::Access) {
        if (vTimeDahil)
            return QStringLiteral("CDate('") + dateTimeText + QStringLiteral("')");
        return QLatin1Char('#') + dateText + QLatin1Char('#');
    }
    return {};
}

void TFonkDB::fnkCari_TO_tfCariInfo(Query* query, tfCariInfo& info) {
    // A closed or empty query leaves every field of info as the caller had it.
    if (!query->isOpen() || query->isEmpty())
        return;
    const auto text = [query](const char* field) {
        return query->value(QString::fromLatin1(field)).toString();
    };
    info.ck_CariID = query->value(QStringLiteral("CARIID")).toInt();
    info.ck_Unvan = text("UNVAN");
    info.ck_CariKodu = text("CHKODUTXT");
    info.ck_Adres = text("ADRES1");
    info.ck_Sehir = text("SEHIR1");
    info.ck_Ilce = text("ILCE1");
    info.ck_VergiNo = text("VERGINO");
    info.ck_VergiD = text("VERGIDAIRESI");
}

std::unique_ptr<Query> TFonkDB::fnk_AdoCreate(const QString& sqlQuery) {
    // The query has no Qt parent: the unique_ptr is its only owner, so on a failed open returning
    // nullptr deletes it. With an empty text the query comes back bound but unopened.
    auto query = std::make_unique<Query>();
    query->setConnection(m_connection);
    if (!sqlQuery.isEmpty()) {
        query->setSql(sqlQuery);
        if (!fnk_tblOPEN(query.get()))
            return nullptr;
    }
    return query;
}

Query* TFonkDB::fnk_QuerySelf(const QString& sqlQuery) {
    // Created lazily and parented to this module. Every caller shares this one query, so a call
    // with a text replaces the text of any earlier user.
    if (!m_querySelf) {
        m_querySelf = new Query(this);
        m_querySelf->setObjectName(QStringLiteral("QuerySelf"));
        m_querySelf->setConnection(m_connection);
    }
    if (!sqlQuery.isEmpty()) {
        m_querySelf->setSql(sqlQuery);
        // On failure the query is still kept for the next call; only this call returns nullptr.
        if (!fnk_tblOPEN(m_querySelf))
            return nullptr;
    }
    return m_querySelf;
}

void TFonkDB::fnk_AdoCopy(Query* source, Query* target) {
    // Closing first lets the connection and text be changed. The text is copied as the source
    // holds it and is not translated again here.
    target->close();
    target->setConnection(source->connection());
    target->setSql(source->sql());
    target->parameters() = source->parameters();
    target->open();
}

namespace {

// Only plain data fields qualify. Identity and read-only fields are left to the target, and the
// field kinds other than Data are skipped.
bool copyable(const FieldDesc& field) {
    return field.kind == FieldKind::Data && !field.autoIncrement && !field.readOnly;
}

} // namespace

void TFonkDB::fnk_TabloAktar(const Query* source, Query* target, const FieldList& fields) {
    for (const FieldDesc& field : fields) {
        if (!copyable(field))
            continue;
        try {
            target->setValue(field.name, source->value(field.name));
        } catch (const std::exception&) {
            // A column the source lacks or the target refuses keeps the target's value.
        }
        // Runs once per copyable field, whether or not the set succeeded.
        QCoreApplication::processEvents();
    }
}

void TFonkDB::fnk_TabloAktarDS(const RecordSet& source, int row, Query* target, const FieldList& fields) {
    for (const FieldDesc& field : fields) {
        if (!copyable(field))
            continue;
        // A row outside the record set or a field the set lacks skips the assignment, so the
        // target keeps its value.
        if (row >= 0 && row < source.rows.size() && source.fieldIndex(field.name) >= 0) {
            try {
                target->setValue(field.name, source.value(row, field.name));
            } catch (const std::exception&) {
                // As above: the target keeps its value.
            }
        }
        QCoreApplication::processEvents();
    }
}

// The private gate of the execution services: with no connection it throws DbError, and the
// caller's catch turns that into the error dialog.
Connection* TFonkDB::requireConnection() const {
    if (!m_connection)
        throw DbError(QStringLiteral("Ana veritabanı bağlantısı kurulmamış."));
    return m_connection;
}

// --- document counters, movement texts and the amount in words ----------------------------------

namespace {

// Index 0 of each table is empty, so a zero digit adds no word.
const char* const kOnes[10] = {"", "BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"};
const char* const kTens[10] = {"",     "ON",     "YİRMİ",  "OTUZ",   "KIRK",
                               "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"};
// Six groups of three digits, from the highest group down, cover the 18-digit padding in
// fnk_TutarYaziIle. The last group has no name.
const char* const kGroups[6] = {"KATRİLYON", "TRİLYON", "MİLYAR", "MİLYON", "BİN", ""};

QString word(const char* text) {
    return QString::fromUtf8(text);
}

struct MovementText {
    int movementType;
    // Entries are searched in order and the first match wins, so the specific payment codes of
    // type 0 are listed before any catch-all.
    int paymentCode; // -1: any payment code
    const char* debitSide;
    const char* creditSide;
};

const std::array<MovementText, 12> kMovementTexts = {{
    {0, 0, "BORÇ", "ALACAK"},
    {0, 1, "TEDİYE (K)", "TAHSİLAT (K)"},
    {0, 2, "TEDİYE (B)", "TAHSİLAT (B)"},
    {0, 3, "POS-İADE (KK)", "TAHSİLAT (KK)"},
    {0, 10, "VİRMAN (BORC)", "VİRMAN (ALACAK)"},
    {1, -1, "MAL SATIŞ", "MAL ALIŞ"},
    {2, -1, "SATIŞ FATURASI", "ALIŞ FATURASI"},
    {3, -1, "SATIŞ FAT. (K)", "ALIŞ FAT. (K)"},
    {4, -1, "BORÇ SENEDİ", "ALACAK SENEDİ"},
    {5, -1, "VERİLEN ÇEKLER(B)", "ALINAN ÇEKLER(A)"},
    {9, -1, "ÜRETİM ÇIKIŞ", "ÜRETİM GİRİŞ"},
    {50, -1, "ÖDEME", "TAHAKKUK"},
}};

} // namespace

QString TFonkDB::fnk_OtoKodVer(const QString& kod_adi, bool Kaydet) {
    Q_UNUSED(Kaydet)
    if (!m_connection || !m_connection->isOpen())
        return {};
    // The table name comes from the session helper, while the counter name and year are bound
    // values.
    const QString table = sirketDonemTablosu("Kodlar");
    const QString where = QStringLiteral(" WHERE KODADI = :KODADI AND YIL = :YIL");
    // The name and the year travel as parameters: a counter name is the program's word, but
    // nothing read from a table or a setting is ever pasted into a statement.
    const Params key{{QStringLiteral("KODADI"), kod_adi},
                     {QStringLiteral("YIL"), QString::number(platform::clock::now().date().year())}};
    const QString update = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET SAYI = SAYI + 1") + where;
    const QString insert = QStringLiteral("INSERT INTO ") + table +
                           QStringLiteral(" (KODADI, SAYI, METIN, KODHANESIUZUNLUK, YIL) "
                                          "VALUES (:KODADI, 1, \"\", 6, :YIL)");
    // For a kind that is neither SQL Server nor Access, ok stays true and no step runs, so only
    // the read-back below takes place.
    const bool msSql = DBConnInfo.Db_Type == QLatin1String("msSQL");

    // One transaction around the step and the read-back: on Jet it takes the write lock first
    // (BEGIN IMMEDIATE), on SQL Server the batch runs serializable with the row locked, so a second
    // workstation waits instead of reading the same number.
    try {
        m_connection->beginTransaction();
    } catch (const std::exception& e) {
        errorreport::show({QStringLiteral("HATA fnk_OtoKodVer : "), platform::errorText(e), kSeparatorLine},
                          table);
        return {};
    }
    bool ok = true;
    if (msSql) {
        // One batch: the existence check holds an update lock until the transaction ends, then
        // either increments or inserts. The double quotes of the insert become single quotes
        // through the translator, like any statement run here.
        ok = fnk_ExecSQLx(QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE\r\n"
                                         "IF (EXISTS (SELECT KodlarID FROM ") +
                              table + QStringLiteral(" WITH (UPDLOCK, HOLDLOCK)") + where +
                              QStringLiteral("))\r\n ") + update + QStringLiteral("\r\nELSE\r\n ") + insert,
                          key);
    } else if (DBConnInfo.Db_Type == QLatin1String("Access")) {
        const std::optional<RecordSet> found =
            fnk_ExecSQLf(QStringLiteral("SELECT KodlarID FROM ") + table + where, key);
        // A failed lookup leaves found empty and skips the write, so ok becomes false.
        ok = found && fnk_ExecSQLx(found->isEmpty() ? insert : update, key);
    }
    std::optional<RecordSet> row;
    if (ok)
        row =
            fnk_ExecSQLf(QStringLiteral("SELECT KodlarID, KODADI, METIN, SAYI, KODHANESIUZUNLUK, YIL FROM ") +
                             table + where,
                         key);
    try {
        // The transaction is committed whenever the read-back ran, even if it found no row; that
        // case returns "" below after the commit.
        if (row)
            m_connection->commit();
        else
            m_connection->rollback();
    } catch (const std::exception& e) {
        try {
            // The rollback is attempted only if the transaction is still open at the connection.
            if (m_connection->transactionDepth() > 0)
                m_connection->rollback();
        } catch (const std::exception&) {
            // The connection has ended the transaction itself.
        }
        errorreport::show({QStringLiteral("HATA fnk_OtoKodVer : "), platform::errorText(e), kSeparatorLine},
                          table);
        return {};
    }
    if (msSql) // the level stays with the session: later statements read committed again
        fnk_ExecSQLx(QStringLiteral("SET TRANSACTION ISOLATION LEVEL READ COMMITTED"));
    if (!row || row->isEmpty())
        return {};
    // Example: SAYI 7, KODHANESIUZUNLUK 6 and METIN "F" give "F000007".
    const qint64 number = row->value(0, QStringLiteral("SAYI")).toLongLong();
    const int digits = fnk_VarToIntDef(row->value(0, QStringLiteral("KODHANESIUZUNLUK")), 0);
    return fnk_VarToStrDef(row->value(0, QStringLiteral("METIN")), QString()) +
           fnk_OneSifirKoy(number, digits);
}

QString TFonkDB::fnk_OneSifirKoy(qint64 SayiINT, int HaneSayisi) {
    const QString digits = QString::number(SayiINT);
    // Never truncates: 1234567 with 6 digits stays "1234567", and a count of 0 or less leaves the
    // digits as they are.
    return digits.size() >= HaneSayisi ? digits : digits.rightJustified(HaneSayisi, QLatin1Char('0'));
}

QString TFonkDB::fnk_IslemKoduText(int vIslemKodu, int vOdemeKodu, int vHareketTurKodu) {
    // Only 0, the debit side, and 1, the credit side, are known. Example: codes (1, 2, 0) match
    // the type-0, payment-2 entry and give "TAHSİLAT (B)".
    if (vIslemKodu != 0 && vIslemKodu != 1)
        return {};
    for (const MovementText& entry : kMovementTexts) {
        if (entry.movementType != vHareketTurKodu ||
            (entry.paymentCode >= 0 && entry.paymentCode != vOdemeKodu))
            continue;
        return word(vIslemKodu == 0 ? entry.debitSide : entry.creditSide);
    }
    return {};
}

void TFonkDB::fnk_AciklamaOlustur(int type, const Query* query, QString& text, int row) {
    if (type != 1)
        return;
    // A negative row reads the current row by name. Otherwise the field's index is looked up and
    // the stored cell of that row is read.
    const auto fieldText = [query, row](const char* field) {
        const QString name = QString::fromLatin1(field);
        if (row < 0)
            return fnk_VarToStrDef(query->value(name), QString());
        const int at = query->fieldIndex(name);
        // A missing field: the current-row read throws the data layer's own error for it.
        return fnk_VarToStrDef(at < 0 ? query->value(name) : query->cell(row, at), QString());
    };
    text = fieldText("JNSTK_STOKADI") + QStringLiteral("- ") + fieldText("MIKTAR") + QLatin1Char(' ') +
           fieldText("STOKBIRIM");
}

QString TFonkDB::fnk_TutarYaziIle(double Tutar, const QString& TLTxt, const QString& KurusTxt,
                                  int iDonusTuru) {
    // Out-of-range modes, NaN and infinities return "" before any formatting.
    if (iDonusTuru < 0 || iDonusTuru > 2 || !std::isfinite(Tutar))
        return {};
    const double amount = std::fabs(Tutar);
    if (amount >= 1e18)
        return {};
    // Rounded to two decimals in the process's number format, as the amount is printed.
    const QChar separator = platform::locale::formatSettings().decimalSeparator;
    QString s = platform::locale::formatFloat(QStringLiteral("#############.##"), amount);
    // The pattern drops trailing decimals, so a whole amount has no separator; "15" becomes "15"
    // plus the separator plus "00".
    if (!s.contains(separator))
        s += separator + QStringLiteral("00");
    const qsizetype at = s.indexOf(separator);
    QString lira = s.left(at);
    QString kurus = s.mid(at + 1, 2);
    if (lira.size() > 18) // rounding up to 10^18
        return {};
    // Padding to 18 digits lines the text up with the six groups. An empty integer part, as in a
    // kurus-only amount, pads to all zeros.
    lira = lira.rightJustified(18, QLatin1Char('0'));
    // A single decimal digit is a tenth: "5" becomes "50", so the kurus words are "ELLİ".
    kurus = kurus.leftJustified(2, QLatin1Char('0'));

    QString liraWords;
    for (int g = 0; g < 6; ++g) {
        const int h = lira[g * 3].digitValue();
        const int t = lira[g * 3 + 1].digitValue();
        const int o = lira[g * 3 + 2].digitValue();
        QString group;
        // A hundreds digit of 1 is written "YÜZ" without "BİR"; higher digits take their word
        // first, as in "İKİYÜZ".
        if (h == 1)
            group += QStringLiteral("YÜZ");
        else if (h > 1)
            group += word(kOnes[h]) + QStringLiteral("YÜZ");
        if (t > 0)
            group += word(kTens[t]);
        if (o > 0)
            group += word(kOnes[o]);
        if (!group.isEmpty())
            group += word(kGroups[g]);
        // One thousand is said without "BİR". Example: 1234 gives the group "BİRBİN", which
        // becomes "BİN", and the last group is "İKİYÜZOTUZDÖRT"; together they read
        // "BİNİKİYÜZOTUZDÖRT".
        if (g == 4 && group == QStringLiteral("BİRBİN"))
            group = QStringLiteral("BİN");
        liraWords += group;
    }
    QString kurusWords;
    if (kurus[0].digitValue() > 0)
        kurusWords += word(kTens[kurus[0].digitValue()]);
    if (kurus[1].digitValue() > 0)
        kurusWords += word(kOnes[kurus[1].digitValue()]);

    // A zero lira part leaves only a blank before TLTxt.
    const QString liraPart = liraWords + QLatin1Char(' ') + TLTxt;
    const QString kurusPart = kurusWords + QLatin1Char(' ') + KurusTxt;
    switch (iDonusTuru) {
    case 0:
        // Example: 1234.5 in mode 0 gives "BİNİKİYÜZOTUZDÖRT " + TLTxt + "-ELLİ " + KurusTxt. With
        // zero kurus only the lira part is returned.
        return kurusWords.isEmpty() ? liraPart : liraPart + QLatin1Char('-') + kurusPart;
    case 1:
        return liraPart;
    default:
        return kurusPart;
    }
}
