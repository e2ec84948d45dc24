/*
 * Query holds a result set read through a Connection (or handed in ready-made), a current row with
 * bof/eof flags, and an edit buffer used while in the Edit or Insert state. open() or openRows()
 * fills the rows and appends calculated columns, which a handler fills for each row by reading
 * through value() and writing through setValue(). Changes are written back to one table, taken
 * from setUpdateTable() or found in a simple single-table SELECT, with a key field; post() runs
 * the write in a transaction and restores the buffer if it fails. Each move first posts or cancels
 * a pending edit, so the calls run as open, then edit/append and setValue, then post or cancel.
 */
#include "platform/db/Query.h"

#include "platform/db/CellValue.h"
#include "platform/db/DbError.h"
#include "platform/db/Engine.h"
#include "platform/db/JetLexer.h"

#include "platform/locale/TurkishNumber.h"

#include <QDateTime>
#include <QScopeGuard>

#include <cmath>

namespace platform::db {

namespace {

// --- the single table of a simple SELECT -------------------------------------------------------

struct Token {
    // Word is a plain word, Name a bracketed name, Text a string literal's value, and Punct
    // everything else, kept as the scanner spelled it.
    enum Kind { Word, Name, Text, Punct } kind;
    QString text; // a Name without its brackets
};

// The engine's own scanner, read coarsely: words, [names], texts and the rest.
QList<Token> coarseTokens(const QString& sql, jet::Dialect dialect) {
    QList<Token> tokens;
    jet::TokenList scanned;
    // A statement the scanner cannot read gives no tokens at all, so singleTableOf finds no table
    // rather than throwing here.
    try {
        scanned = jet::tokenize(sql, dialect);
    } catch (const DbError&) {
        return tokens; // the engine reports the fault when the statement runs
    }
    tokens.reserve(scanned.size());
    for (const jet::Token& t : scanned) {
        switch (t.kind) {
        case jet::Token::Word:
            tokens.append({Token::Word, t.text});
            break;
        case jet::Token::Bracketed: {
            // Drops the first and last characters, the brackets. In T-SQL a doubled "]]" inside
            // stands for one "]", so "[a]]b]" gives the name "a]b".
            QString name = t.text.mid(1, t.text.size() - 2);
            if (dialect == jet::Dialect::TSql)
                name.replace(QLatin1String("]]"), QLatin1String("]"));
            tokens.append({Token::Name, name});
            break;
        }
        case jet::Token::String:
        case jet::Token::DoubleString:
            // A literal keeps only its unquoted value and the Text kind, so a literal such as
            // 'FROM' is never taken for a keyword.
            tokens.append({Token::Text, jet::stringValue(t)});
            break;
        default:
            tokens.append({Token::Punct, t.text});
            break;
        }
    }
    return tokens;
}

bool isWord(const Token& t, const char* word) {
    // Only Word tokens match, without regard to case, so a bracketed [FROM] is a Name and is never
    // treated as a keyword.
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool isAnyWord(const Token& t, std::initializer_list<const char*> words) {
    for (const char* w : words) {
        if (isWord(t, w))
            return true;
    }
    return false;
}

// "SELECT ... FROM T [AS a] [WHERE ...] [ORDER BY ...]" gives T; joins, several tables, grouping,
// DISTINCT and unions give nothing: such rows cannot be written back.
QString singleTableOf(const QString& sql, jet::Dialect dialect) {
    const QList<Token> t = coarseTokens(sql, dialect);
    if (t.isEmpty() || !isWord(t[0], "SELECT"))
        return {};
    // depth counts open parentheses, so the FROM, GROUP or UNION of a subquery is ignored; only
    // top-level words decide.
    int depth = 0;
    qsizetype from = -1;
    // The scan runs over the whole statement even after FROM is found, so a GROUP or UNION
    // anywhere at top level still rejects it. Only the first top-level FROM is kept.
    for (qsizetype i = 1; i < t.size(); ++i) {
        if (t[i].kind == Token::Punct && t[i].text == QLatin1String("("))
            ++depth;
        else if (t[i].kind == Token::Punct && t[i].text == QLatin1String(")"))
            --depth;
        else if (depth == 0 &&
                 isAnyWord(t[i], {"DISTINCT", "UNION", "INTERSECT", "EXCEPT", "GROUP", "HAVING", "INTO"}))
            return {};
        else if (depth == 0 && isWord(t[i], "FROM") && from < 0)
            from = i;
    }
    // A statement that ends at FROM names no table.
    if (from < 0 || from + 1 >= t.size())
        return {};
    qsizetype i = from + 1;
    if (t[i].kind != Token::Word && t[i].kind != Token::Name)
        return {};
    QString table = t[i].text;
    ++i;
    // Owner prefixes are joined with dots: "FROM dbo.[Order Lines] o WHERE ..." gives "dbo.Order
    // Lines", then "o" is skipped as the alias and WHERE is accepted.
    while (i + 1 < t.size() && t[i].kind == Token::Punct && t[i].text == QLatin1String(".") &&
           (t[i + 1].kind == Token::Word || t[i + 1].kind == Token::Name)) { // owner.table
        table += QLatin1Char('.') + t[i + 1].text;
        i += 2;
    }
    if (i < t.size() && isWord(t[i], "AS"))
        ++i;
    // An alias is a bracketed name, or a word that is not a clause or join keyword, so in "FROM T
    // LEFT JOIN U" the scan stops at LEFT.
    if (i < t.size() &&
        (t[i].kind == Token::Name ||
         (t[i].kind == Token::Word &&
          !isAnyWord(t[i], {"WHERE", "ORDER", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "FULL", "JOIN"}))))
        ++i; // alias
    // After the table and alias only WHERE, ORDER, ";" or the end may follow. A comma (a second
    // table) or a join word returns nothing.
    if (i < t.size() && !isAnyWord(t[i], {"WHERE", "ORDER"}) &&
        !(t[i].kind == Token::Punct && t[i].text == QLatin1String(";")))
        return {};
    return table;
}

// Each dotted part is quoted on its own, so "dbo.Order Lines" becomes two quoted names joined by a
// dot.
QString quotedTable(const QString& table) {
    QStringList parts = table.split(QLatin1Char('.'));
    for (QString& p : parts)
        p = quoteName(p);
    return parts.join(QLatin1Char('.'));
}

// --- values ------------------------------------------------------------------------------------

bool sameValue(const QVariant& a, const QVariant& b) {
    // A null equals only another null.
    if (isNullCell(a) || isNullCell(b))
        return isNullCell(a) == isNullCell(b);
    // When either side is a string, both must be strings with the same text. This keeps QVariant's
    // converting comparison from calling the text "5" equal to the number 5.
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.typeId() == b.typeId() && a.toString() == b.toString();
    return a == b;
}

// Case folding for locate: the four Turkish i letters fold together, then Unicode folding.
QString foldForLocate(const QString& text) {
    QString s = text;
    for (QChar& c : s) {
        // I, İ (U+0130) and ı (U+0131) become i before Unicode folding. So "IŞIK" and "ışık" both
        // fold to "işik".
        if (c == QChar(0x0130) || c == QChar(0x0131) || c == QLatin1Char('I'))
            c = QLatin1Char('i');
    }
    return s.toCaseFolded();
}

bool locateMatch(const QVariant& cell, const QVariant& wanted, bool caseInsensitive, bool partialKey) {
    // Looking for null finds only null cells, and a null cell matches no other value.
    if (isNullCell(wanted))
        return isNullCell(cell);
    if (isNullCell(cell))
        return false;
    if (cell.typeId() == QMetaType::QString) {
        QString have = cell.toString();
        QString want = wanted.toString();
        if (caseInsensitive) {
            have = foldForLocate(have);
            want = foldForLocate(want);
        }
        // With partialKey the cell only has to start with the wanted text, after folding when the
        // search ignores case.
        return partialKey ? have.startsWith(want) : have == want;
    }
    if (isNumericType(cell.typeId())) {
        bool ok = false;
        double want = 0;
        // Text is read in the program's number format, so "1.500" finds a cell holding 1500. Text
        // that does not parse matches no row.
        if (wanted.typeId() == QMetaType::QString)
            ok = platform::locale::parseTurkishNumber(wanted.toString(), want);
        else
            want = wanted.toDouble(&ok);
        return ok && cell.toDouble() == want;
    }
    if (cell.typeId() == QMetaType::Bool)
        return cell.toBool() == wanted.toBool();
    // A date matches a date-time cell only when the cell's time is midnight.
    if (cell.typeId() == QMetaType::QDateTime && wanted.typeId() == QMetaType::QDate)
        return cell.toDateTime() == QDateTime(wanted.toDate(), QTime(0, 0));
    return cell == wanted;
}

} // namespace

// --- lifecycle ---------------------------------------------------------------------------------

Query::Query(QObject* parent) : QObject(parent) {}

Query::~Query() = default;

QString Query::who() const {
    // The object name labels every error message; an unnamed query uses a fixed default label.
    return objectName().isEmpty() ? QStringLiteral("Sorgu") : objectName();
}

void Query::setConnection(Connection* connection) {
    // Only a different connection closes the dataset; setting the same one keeps it open.
    if (connection != m_connection)
        close();
    m_connection = connection;
}

void Query::setSql(const QString& sql) {
    // Setting the statement always closes the dataset, even when the text is the same.
    close();
    m_sql = sql;
}

void Query::setUpdateTable(const QString& table, const QString& keyField) {
    m_updateTable = table;
    m_keyField = keyField;
    // Clears the resolved target, so the next write resolves it again with the new table and key.
    m_target = WriteTarget{};
}

void Query::open() {
    close();
    if (!m_connection)
        throw DbError(QStringLiteral("%1: sorgunun veritabanı bağlantısı yok.").arg(who()));
    // The statement runs with the query's current parameters. close() has already run, so a
    // failure leaves the dataset Inactive.
    openOn(m_connection->executeQuery(m_sql, m_params)); // the connection's events fire
}

void Query::openRows(RecordSet data) {
    // Opens on rows that were already read, without running a statement.
    close();
    openOn(std::move(data));
}

void Query::openOn(RecordSet data) {
    m_data = std::move(data);
    m_fieldIndexes.clear();
    // The state is still Inactive here (both callers close first), so a throwing calculation
    // handler leaves a closed, empty dataset.
    try {
        addCalculatedColumns();
    } catch (...) {
        m_data = RecordSet{}; // a failed calculation leaves the dataset closed
        m_fieldIndexes.clear();
        m_firstCalc = -1;
        throw;
    }
    m_state = State::Browse;
    m_target = WriteTarget{};
    // An opened dataset stands on its first row with bof set; eof is set only when there are no
    // rows.
    m_row = m_data.rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_data.rows.isEmpty();
    // afterOpen fires before afterScroll, so listeners see the new fields before the first row.
    emit afterOpen();
    emit afterScroll();
}

void Query::close() {
    const bool wasOpen = m_state != State::Inactive;
    m_state = State::Inactive;
    m_data = RecordSet{};
    m_fieldIndexes.clear();
    m_firstCalc = -1;
    m_row = -1;
    m_bof = m_eof = true;
    m_buffer.clear();
    m_changed.clear();
    m_target = WriteTarget{};
    // afterClose fires only when something was open, so closing a closed query is silent.
    if (wasOpen)
        emit afterClose();
}

void Query::requery() {
    // Runs the same statement and parameters again; the position returns to the first row.
    open();
}

void Query::requireActive() const {
    if (m_state == State::Inactive)
        throw DbError(QStringLiteral("%1: veri kümesi kapalı.").arg(who()));
}

int Query::requireField(const QString& field) const {
    const int index = fieldIndex(field);
    if (index < 0)
        throw DbError(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(who(), field));
    return index;
}

// --- navigation --------------------------------------------------------------------------------

int Query::recordCount() const {
    return m_data.rows.size();
}

bool Query::eof() const {
    // A closed dataset counts as both eof and bof, so a loop that runs while !eof() ends at once.
    return m_state == State::Inactive || m_eof;
}

bool Query::bof() const {
    return m_state == State::Inactive || m_bof;
}

void Query::checkBrowseMode() {
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    // A modified pending row is posted. A new row is dropped instead when a keep-new-row callback
    // is set and returns false. An unmodified row is cancelled.
    if (modified() && !(m_state == State::Insert && m_keepNewRow && !m_keepNewRow()))
        post();
    else
        cancel();
}

void Query::scrolled(int row, bool bof, bool eof) {
    // afterScroll fires only when the row index changes; the bof and eof flags are updated either
    // way.
    const bool moved = row != m_row;
    m_row = row;
    m_bof = bof;
    m_eof = eof;
    if (moved)
        emit afterScroll();
}

void Query::first() {
    requireActive();
    checkBrowseMode();
    scrolled(m_data.rows.isEmpty() ? -1 : 0, true, m_data.rows.isEmpty());
}

void Query::last() {
    requireActive();
    checkBrowseMode();
    scrolled(m_data.rows.size() - 1, m_data.rows.isEmpty(), true);
}

void Query::next() {
    requireActive();
    checkBrowseMode();
    // At the last row next() sets eof without moving or signalling: with 3 rows at row 2, the row
    // stays 2 and eof becomes true.
    if (m_row + 1 < m_data.rows.size())
        scrolled(m_row + 1, false, false);
    else
        m_eof = true;
}

void Query::prior() {
    requireActive();
    checkBrowseMode();
    // At the first row prior() sets bof and stays where it is.
    if (m_row > 0)
        scrolled(m_row - 1, false, false);
    else
        m_bof = true;
}

bool Query::locate(const QString& field, const QVariant& value, bool caseInsensitive, bool partialKey) {
    requireActive();
    checkBrowseMode();
    const int index = requireField(field);
    // The search always starts at the first row, not the current one, and the first match wins.
    // When nothing matches the position stays, although a pending edit has already been posted or
    // cancelled.
    for (int r = 0; r < m_data.rows.size(); ++r) {
        if (locateMatch(m_data.rows.value(r, index), value, caseInsensitive, partialKey)) {
            scrolled(r, false, false);
            return true;
        }
    }
    return false;
}

// --- fields ------------------------------------------------------------------------------------

QStringList Query::fieldNames() const {
    QStringList names;
    for (const FieldDef& f : m_data.fields)
        names.append(f.name);
    return names;
}

bool Query::hasField(const QString& name) const {
    return fieldIndex(name) >= 0;
}

QVariant Query::value(const QString& field) const {
    // m_calcValues is set only while addCalculatedColumns runs the handler: stored columns are
    // read in place from the source row, and calculated ones from the list being filled.
    if (m_calcValues != nullptr) {
        const int index = requireField(field);
        return index < m_firstCalc ? m_calcSource->value(m_calcSourceRow, index)
                                   : m_calcValues->value(index - m_firstCalc);
    }
    // m_calcRow is set only during calculateRow; then the whole row, stored and calculated fields
    // alike, is the list being calculated.
    if (m_calcRow != nullptr)
        return m_calcRow->value(requireField(field));
    requireActive();
    const int index = requireField(field);
    // While editing or inserting, the typed values are read back before they are posted.
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(index);
    return m_data.rows.value(m_row, index);
}

// Rules and the grid read fields by name many times a row: each name the code asks for is
// searched once per opening, then found by its exact spelling.
int Query::fieldIndex(const QString& name) const {
    // The cache is keyed by exact spelling, so "ID" and "id" are two entries that resolve to the
    // same index. Misses (-1) are cached too, and once kFieldIndexesKept names are held, later
    // names are looked up each time.
    if (const auto it = m_fieldIndexes.constFind(name); it != m_fieldIndexes.cend())
        return it.value();
    const int index = m_data.fieldIndex(name);
    if (m_fieldIndexes.size() < kFieldIndexesKept)
        m_fieldIndexes.insert(name, index);
    return index;
}

QVariant Query::convertForField(int index, const QVariant& value) const {
    // Any null input becomes an invalid QVariant, the dataset's null.
    if (isNullCell(value))
        return {};
    const QMetaType::Type type = m_data.fields[index].type;
    // A field of unknown type, or a value already of the field's type, is kept unchanged.
    if (type == QMetaType::UnknownType || value.typeId() == type)
        return value;
    const auto invalid = [&] {
        return DbError(QStringLiteral("%1: '%2' alanı için geçersiz değer: %3")
                           .arg(who(), m_data.fields[index].name, value.toString()));
    };
    if (value.typeId() == QMetaType::QString && type != QMetaType::QString) {
        // Text meant for a number or date field is trimmed first.
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {}; // an emptied edit box clears a number or date field
        if (type == QMetaType::QDateTime) {
            // Formats are tried in order, day-first dotted forms before the ISO forms; the first
            // one that parses wins.
            for (const char* format : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy",
                                       "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
                const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
                if (dt.isValid())
                    return dt;
            }
            throw invalid();
        }
        if (isNumericType(type)) {
            // The program's own number format only: "1,500" is one and a half, "1.500" fifteen hundred.
            double d = 0;
            if (!platform::locale::parseTurkishNumber(text, d))
                throw DbError(QStringLiteral("%1: '%2' alanı için geçersiz sayı: \"%3\". Sayıyı 1.234,56 "
                                             "biçiminde yazın.")
                                  .arg(who(), m_data.fields[index].name, text));
            // Floating fields keep the parsed fraction: "1,5" stores 1.5.
            if (type == QMetaType::Double || type == QMetaType::Float)
                return d;
            // Integer fields refuse a fraction ("2,5") or a size beyond about the 64-bit range,
            // while "1.500" becomes 1500.
            if (d != std::trunc(d) || std::abs(d) > 9.2e18)
                throw DbError(QStringLiteral("%1: '%2' alanına tam sayı girilmeli: \"%3\".")
                                  .arg(who(), m_data.fields[index].name, text));
            QVariant whole(static_cast<qint64>(d));
            if (!whole.convert(QMetaType(type)))
                throw invalid();
            return whole;
        }
    }
    // A plain date given for a date-time field is taken at midnight.
    if (type == QMetaType::QDateTime && value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    QVariant converted = value;
    // All other pairs go through QVariant conversion; a conversion that fails throws with the
    // field's name and the value.
    if (!converted.convert(QMetaType(type)))
        throw invalid();
    return converted;
}

void Query::setValue(const QString& field, const QVariant& value) {
    // While the calculation handler runs, only calculated fields may be set. Values are converted
    // to the field type and go into the row being calculated, not the edit buffer.
    if (m_calcRow != nullptr || m_calcValues != nullptr) {
        const int index = requireField(field);
        if (!isCalculatedField(index))
            throw DbError(QStringLiteral("%1: '%2' hesaplanan bir alan değil; hesaplama sırasında "
                                         "değiştirilemez.")
                              .arg(who(), field));
        if (m_calcValues != nullptr)
            (*m_calcValues)[index - m_firstCalc] = convertForField(index, value);
        else
            (*m_calcRow)[index] = convertForField(index, value);
        return;
    }
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("%1: veri kümesi düzenleme ya da ekleme durumunda değil.").arg(who()));
    const int index = requireField(field);
    m_buffer[index] = convertForField(index, value);
    // Values set by the new-record handler do not mark the row modified, so a new row holding only
    // defaults is cancelled rather than posted when the dataset moves. They are still marked
    // changed, so a post writes them.
    if (!m_inNewRecord)
        m_modified = true;
    // In Insert every assigned field is written. In Edit a field is changed only while it differs
    // from the row as read: read 5, set 6, set 5 again, and it is no longer changed.
    if (m_state == State::Insert)
        m_changed[index] = true;
    else
        m_changed[index] = !sameValue(m_buffer[index], m_data.rows.value(m_row, index));
    // The calculated fields follow what is typed, before it is stored.
    if (m_firstCalc >= 0 && m_onCalcFields && !isCalculatedField(index))
        calculateRow(m_state == State::Insert ? static_cast<int>(m_data.rows.size()) : m_row, m_buffer);
    emit valueChanged();
}

// Writes straight into the stored rows, without conversion, change marks or any statement, so the
// database never sees the value.
void Query::setCellValue(int row, const QString& field, const QVariant& value) {
    requireActive();
    const int index = requireField(field);
    if (row < 0 || row >= m_data.rows.size())
        throw DbError(QStringLiteral("%1: %2. kayıt yok.").arg(who()).arg(row + 1));
    QList<QVariant> values = m_data.rows[row].toList();
    values[index] = value;
    m_data.rows.replace(row, values);
    // During an edit of the same row the buffer takes the value too; otherwise post() would
    // replace the row with the older buffer.
    if (m_state == State::Edit && row == m_row)
        m_buffer[index] = value;
}

// --- write-back --------------------------------------------------------------------------------

void Query::append() {
    requireActive();
    checkBrowseMode();
    // Remembers the row that cancel() returns to. The current row does not move while inserting.
    m_rowBeforeInsert = m_row;
    // The new row starts with every field null and nothing marked changed.
    m_buffer = QList<QVariant>(m_data.fields.size());
    m_changed = QList<bool>(m_data.fields.size(), false);
    m_state = State::Insert;
    m_modified = false;
    // If the new-record handler throws, the insert is cancelled and the exception passes on to the
    // caller.
    if (m_onNewRecord) {
        m_inNewRecord = true;
        try {
            m_onNewRecord();
        } catch (...) {
            m_inNewRecord = false;
            cancel();
            throw;
        }
        m_inNewRecord = false;
    }
    emit afterInsert();
}

bool Query::modified() const {
    // A new row counts as modified only through setValue calls made outside the new-record
    // handler; an edited row counts while any field differs from the row as read.
    if (m_state == State::Insert)
        return m_modified;
    return m_state == State::Edit && m_changed.contains(true);
}

void Query::edit() {
    requireActive();
    // Calling edit() during a pending edit or insert does nothing.
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_data.rows.isEmpty()) { // editing an empty dataset starts a new row, as a dataset does
        append();
        return;
    }
    // The buffer starts as a copy of the current row.
    m_buffer = m_data.rows[m_row].toList();
    m_changed = QList<bool>(m_data.fields.size(), false);
    m_state = State::Edit;
}

void Query::cancel() {
    // In Browse this only clears the buffers, with no signal. A cancelled insert puts back the row
    // that was current before it.
    const bool pending = m_state == State::Edit || m_state == State::Insert;
    if (m_state == State::Insert)
        m_row = m_rowBeforeInsert;
    if (pending)
        m_state = State::Browse;
    m_buffer.clear();
    m_changed.clear();
    if (pending)
        emit afterCancel();
}

const Query::WriteTarget& Query::writeTarget() {
    // The target is resolved once and cached until the statement is reopened, closed or
    // setUpdateTable() is called.
    if (m_target.resolved)
        return m_target;
    WriteTarget target;
    const jet::Dialect dialect =
        m_connection->engineKind() == EngineKind::SqlServer ? jet::Dialect::TSql : jet::Dialect::Jet;
    // An explicit update table wins over the one found in the statement.
    target.table = m_updateTable.isEmpty() ? singleTableOf(m_sql, dialect) : m_updateTable;
    if (target.table.isEmpty())
        throw DbError(
            QStringLiteral("%1: bu sorgunun kayıtları değiştirilemez: güncellenecek tablo belirlenemedi.")
                .arg(who()));
    const QStringList columns = m_connection->columnNames(target.table);
    // The connection lists no columns for a table it cannot find.
    if (columns.isEmpty())
        throw DbError(QStringLiteral("%1: güncellenecek tablo bulunamadı: %2").arg(who(), target.table));
    // A writable field is a stored field whose name matches a table column without regard to case;
    // writable[w] and columns[w] stay paired, and columns keeps the table's spelling.
    for (int i = 0; i < m_data.fields.size(); ++i) {
        if (isCalculatedField(i))
            continue;
        for (const QString& column : columns) {
            if (column.compare(m_data.fields[i].name, Qt::CaseInsensitive) == 0) {
                target.writable.append(i);
                target.columns.append(column);
                break;
            }
        }
    }
    const QString identity = m_connection->identityColumn(target.table);
    // Without an explicit key, the table's identity column becomes the key only when the query has
    // a field of that name ending in "ID": identity "OrderID" with query field "orderid" is
    // chosen, an identity named "Code" never is.
    if (!m_keyField.isEmpty()) {
        target.key = m_keyField;
    } else if (!identity.isEmpty()) {
        for (const FieldDef& f : m_data.fields) {
            if (f.name.endsWith(QLatin1String("ID"), Qt::CaseInsensitive) &&
                f.name.compare(identity, Qt::CaseInsensitive) == 0) {
                target.key = identity;
                break;
            }
        }
    }
    target.keyIsIdentity = !target.key.isEmpty() && target.key.compare(identity, Qt::CaseInsensitive) == 0;
    // keyIndex is -1 when an explicit key field is not among the query's fields; edits and deletes
    // then refuse to run.
    target.keyIndex = target.key.isEmpty() ? -1 : m_data.fieldIndex(target.key);
    target.resolved = true;
    m_target = target;
    return m_target;
}

void Query::postInsert(const WriteTarget& target) {
    QStringList columns;
    QStringList names;
    Params params;
    for (int w = 0; w < target.writable.size(); ++w) {
        const int index = target.writable[w];
        // Placeholders are numbered by how many were added, so with fields 0 and 2 assigned the
        // names are :p0 and :p1.
        if (!m_changed[index])
            continue; // unassigned fields take the table's defaults
        const QString name = QStringLiteral(":p%1").arg(names.size());
        columns.append(target.columns[w]);
        names.append(name);
        params.set(name, m_buffer[index]);
    }
    Engine* engine = m_connection->engine();
    const QString identityKey = target.keyIsIdentity ? target.key : QString();
    const QString sql = engine->insertStatement(quotedTable(target.table), columns, names, identityKey);

    QVariant newKey;
    // An engine that returns the new key gets the INSERT run as a query, and the key is the first
    // cell of the first row. Otherwise the key comes from the connection's last insert id, or, for
    // a non-identity key, from the value typed into the buffer.
    if (!identityKey.isEmpty() && engine->insertReturnsKey()) {
        const RecordSet rs = m_connection->executeQuery(sql, params);
        newKey = rs.rows.value(0).value(0);
    } else {
        m_connection->execute(sql, params);
        if (!identityKey.isEmpty())
            newKey = m_connection->lastInsertId();
        else if (target.keyIndex >= 0)
            newKey = m_buffer[target.keyIndex];
    }
    // Without a key nothing can be read back; the row is kept as typed.
    if (target.key.isEmpty() || isNullCell(newKey))
        return;
    if (target.keyIndex >= 0)
        m_buffer[target.keyIndex] = newKey;
    if (target.columns.isEmpty())
        return;
    // Read the row back so that the table's defaults show, typed as the dataset reads them.
    QStringList quoted;
    for (const QString& c : target.columns)
        quoted.append(quoteName(c));
    // The read-back selects the writable columns in target.columns order, so cell w belongs to
    // field writable[w]. Unless exactly one row comes back, the buffer keeps what was typed.
    const RecordSet fresh = m_connection->executeQuery(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :KEY")
            .arg(quoted.join(QStringLiteral(", ")), quotedTable(target.table), quoteName(target.key)),
        Params{{QStringLiteral("KEY"), newKey}});
    if (fresh.rows.size() != 1)
        return;
    for (int w = 0; w < target.writable.size(); ++w)
        m_buffer[target.writable[w]] = fresh.rows[0].value(w);
}

void Query::postEdit(const WriteTarget& target) {
    if (target.key.isEmpty() || target.keyIndex < 0)
        throw DbError(
            QStringLiteral("%1: kayıt değiştirilemez: sorguda tablonun anahtar alanı yok.").arg(who()));
    QStringList sets;
    Params params;
    for (int w = 0; w < target.writable.size(); ++w) {
        const int index = target.writable[w];
        // When nothing changed no statement runs, and post() still stores the buffer and returns
        // to Browse.
        if (!m_changed[index])
            continue; // only what changed is written
        const QString name = QStringLiteral(":p%1").arg(sets.size());
        sets.append(QStringLiteral("%1 = %2").arg(quoteName(target.columns[w]), name));
        params.set(name, m_buffer[index]);
    }
    if (sets.isEmpty())
        return;
    // The key is taken from the row as read, not from the buffer, so an edited key field still
    // finds the row by its old value.
    const QVariant key = m_data.rows.value(m_row, target.keyIndex);
    if (isNullCell(key))
        throw DbError(QStringLiteral("%1: kayıt değiştirilemez: anahtar alanı boş.").arg(who()));
    params.set(QStringLiteral("KEY"), key);

    // The row is found by its key and, per the update criteria, by the values it had when it was
    // read (as stored: a date by its day number), so nobody's change in between is overwritten.
    QStringList where{QStringLiteral("%1 = :KEY").arg(quoteName(target.key))};
    for (int w = 0; w < target.writable.size(); ++w) {
        const int index = target.writable[w];
        // AllColumns and Timestamp check every writable column, and ChangedColumns checks only
        // changed ones. Columns named in m_criteriaFields are checked in any mode; the key is
        // skipped because it is already in the WHERE.
        const bool matched = m_updateCriteria == UpdateCriteria::AllColumns ||
                             m_updateCriteria == UpdateCriteria::Timestamp ||
                             (m_updateCriteria == UpdateCriteria::ChangedColumns && m_changed[index]) ||
                             m_criteriaFields.contains(target.columns[w], Qt::CaseInsensitive);
        if (!matched || index == target.keyIndex)
            continue;
        const QVariant original = m_data.rows.storedValue(m_row, index);
        // A null original is matched with IS NULL, since "= NULL" matches no row.
        if (isNullCell(original)) {
            where.append(QStringLiteral("%1 IS NULL").arg(quoteName(target.columns[w])));
            continue;
        }
        // Numbering follows the WHERE size, so a null column leaves a gap (a null column then a
        // non-null one gives :o1); the names stay unique and apart from :p and KEY.
        const QString name = QStringLiteral(":o%1").arg(where.size() - 1);
        where.append(QStringLiteral("%1 = %2").arg(quoteName(target.columns[w]), name));
        params.set(name, original);
    }
    const int affected =
        m_connection->execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                  .arg(quotedTable(target.table), sets.join(QStringLiteral(", ")),
                                       where.join(QStringLiteral(" AND "))),
                              params);
    // No affected row means the key is gone or a checked value changed since it was read; throwing
    // lets post() roll back and keep the buffer.
    if (affected == 0)
        throw DbError(rowGoneMessage());
}

QString Query::rowGoneMessage() const {
    return QStringLiteral("%1: güncellenecek kayıt bulunamadı; başka bir kullanıcı tarafından silinmiş "
                          "ya da değiştirilmiş olabilir. Kaydı yeniden okuyup değişikliği tekrarlayın.")
        .arg(who());
}

void Query::post() {
    // Outside Edit and Insert, post() returns silently.
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (!m_connection || !m_connection->isOpen())
        throw DbError(QStringLiteral("%1: veritabanı bağlantısı açık değil.").arg(who()));
    // The before-post callback can throw to stop the post before any statement runs; the target is
    // resolved before the transaction starts.
    if (m_beforePost)
        m_beforePost();
    const WriteTarget& target = writeTarget();

    // One step: the statement, the read-back and the writes that belong to the row commit
    // together or not at all; on failure the buffer stays as the user left it, in Edit or Insert.
    const QList<QVariant> before = m_buffer;
    const QList<bool> changedBefore = m_changed;
    const bool modifiedBefore = m_modified;
    m_connection->beginTransaction();
    try {
        if (m_state == State::Insert)
            postInsert(target);
        else
            postEdit(target);
        // The after-write callback runs inside the same transaction, so its writes commit or roll
        // back with the row.
        if (m_afterWrite)
            m_afterWrite();
        m_connection->commit();
    } catch (...) {
        // No key of an undone insert, nothing read back for it or set by the writes after it.
        m_buffer = before;
        m_changed = changedBefore;
        m_modified = modifiedBefore;
        try {
            // Rolls back only while a transaction is open; an error from the rollback itself is
            // dropped so the original exception is rethrown.
            if (m_connection && m_connection->transactionDepth() > 0)
                m_connection->rollback();
        } catch (const DbError&) {
            // the statement's own error is the one to report
        }
        throw;
    }

    // Calculated fields are recomputed from the final buffer, which now holds any key and
    // read-back defaults, before the row is stored.
    if (m_firstCalc >= 0 && m_onCalcFields) {
        const int row = m_state == State::Insert ? m_data.rows.size() : m_row;
        calculateRow(row, m_buffer);
    }
    if (m_state == State::Insert) {
        // A new row goes to the end whatever the sort order and becomes current; m_row is set
        // directly, so no afterScroll fires.
        const int at = m_data.rows.size();
        m_data.rows.append(m_buffer);
        m_row = at;
    } else {
        m_data.rows.replace(m_row, m_buffer);
    }
    m_state = State::Browse;
    m_bof = m_eof = false;
    m_buffer.clear();
    m_changed.clear();
    emit afterPost();
}

void Query::deleteRecord() {
    requireActive();
    // Deleting during an insert only drops the new row; a pending edit is discarded, not posted,
    // before the delete.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_data.rows.isEmpty())
        throw DbError(QStringLiteral("%1: silinecek kayıt yok.").arg(who()));
    if (!m_connection || !m_connection->isOpen())
        throw DbError(QStringLiteral("%1: veritabanı bağlantısı açık değil.").arg(who()));
    // The before-post callback also runs before a delete and can stop it by throwing.
    if (m_beforePost)
        m_beforePost();
    const WriteTarget& target = writeTarget();
    if (target.key.isEmpty() || target.keyIndex < 0)
        throw DbError(QStringLiteral("%1: kayıt silinemez: sorguda tablonun anahtar alanı yok.").arg(who()));
    const QVariant key = m_data.rows.value(m_row, target.keyIndex);
    if (isNullCell(key))
        throw DbError(QStringLiteral("%1: kayıt silinemez: anahtar alanı boş.").arg(who()));
    // The row is deleted by its key alone; the update criteria are not applied here.
    const int affected = m_connection->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :KEY")
                                                   .arg(quotedTable(target.table), quoteName(target.key)),
                                               Params{{QStringLiteral("KEY"), key}});
    if (affected == 0)
        throw DbError(
            QStringLiteral("%1: silinecek kayıt bulunamadı; başka bir kullanıcı tarafından silinmiş "
                           "olabilir.")
                .arg(who()));
    // The next row takes the deleted one's place, or the last row when the deleted one was last:
    // with 3 rows, deleting index 2 leaves row 1 current, and deleting the only row leaves -1 with
    // bof and eof set.
    m_data.rows.removeAt(m_row);
    const int row = m_data.rows.isEmpty() ? -1 : std::min(m_row, static_cast<int>(m_data.rows.size()) - 1);
    // Makes scrolled() see a move even when the index stays the same.
    m_row = -2; // force the scroll notice: another row is current now
    // afterDelete fires before afterScroll.
    emit afterDelete();
    scrolled(row, m_data.rows.isEmpty(), m_data.rows.isEmpty());
}

int Query::fieldCount() const {
    return m_data.fields.size();
}

QMetaType::Type Query::fieldType(int field) const {
    // Indexes outside the fields give UnknownType here and width 0 in fieldWidth().
    return field >= 0 && field < m_data.fields.size() ? m_data.fields[field].type : QMetaType::UnknownType;
}

int Query::fieldWidth(int field) const {
    return field >= 0 && field < m_data.fields.size() ? m_data.fields[field].width : 0;
}

QVariant Query::cell(int row, int field) const {
    // Reads the stored rows only; a value in the edit buffer is not seen here.
    return m_data.rows.value(row, field); // null outside the rows or fields
}

void Query::addCalculatedField(const QString& name, QMetaType::Type type) {
    // A calculated field takes effect at the next opening, when addCalculatedColumns runs.
    m_calcFields.append(FieldDef{name, type});
}

// The statement's rows with the calculated columns after their own, each row filled by the handler.
void Query::addCalculatedColumns() {
    m_firstCalc = -1;
    if (m_calcFields.isEmpty())
        return;
    // The calculated fields follow the statement's own fields, so calculated index i maps to
    // calc[i - m_firstCalc].
    m_firstCalc = m_data.fields.size();
    const int total = m_firstCalc + m_calcFields.size();
    const int count = m_data.rows.size();
    QList<FieldDef> fields = m_data.fields;
    fields.append(m_calcFields);
    // The statement's rows are moved out and rebuilt with the extra columns; the field-name cache
    // is cleared because the field list changed.
    RowStore source = std::move(m_data.rows);
    m_data.fields = fields;
    m_fieldIndexes.clear();
    m_data.rows = RowStore{};
    m_data.rows.setColumnCount(total);
    // The stored cells are copied as they are; the handler reads them in place and fills only the
    // calculated values.
    QList<QVariant> calc(m_calcFields.size());
    // The guard clears the pointers into the local source and calc lists and restores the current
    // row, even when the handler throws.
    const auto restore = qScopeGuard([this, savedRow = m_row] {
        m_calcSource = nullptr;
        m_calcValues = nullptr;
        m_calcSourceRow = -1;
        m_row = savedRow;
    });
    for (int r = 0; r < count; ++r) {
        calc.fill(QVariant());
        if (m_onCalcFields) {
            m_calcSource = &source;
            m_calcSourceRow = r;
            m_calcValues = &calc;
            m_row = r;
            // The handler sees this row as current: value() reads the source row, and setValue()
            // fills calc.
            m_onCalcFields(*this);
            m_calcSource = nullptr;
            m_calcValues = nullptr;
        }
        // Calc is reset to nulls for each row, so a field the handler does not set stays null.
        m_data.rows.appendCellsOf(source, r);
        for (const QVariant& v : calc)
            m_data.rows.appendVariant(v);
    }
}

// Calculates one row held in values, the edit buffer: the handler reads and writes it through
// m_calcRow, and the guard restores the current row afterwards.
void Query::calculateRow(int row, QList<QVariant>& values) {
    if (!m_onCalcFields)
        return;
    const auto restore = qScopeGuard([this, savedRow = m_row] {
        m_calcRow = nullptr;
        m_row = savedRow;
    });
    m_row = row;
    m_calcRow = &values;
    m_onCalcFields(*this);
}

void Query::setRecNo(int row) {
    requireActive();
    checkBrowseMode();
    // Row numbers count from zero. An index outside the rows is ignored silently, although a
    // pending edit has already been posted or cancelled.
    if (row < 0 || row >= m_data.rows.size())
        return;
    scrolled(row, false, false);
}

} // namespace platform::db
