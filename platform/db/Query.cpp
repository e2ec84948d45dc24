#include "platform/db/Query.h"

#include "platform/db/DbError.h"
#include "platform/db/Engine.h"

#include <QDateTime>
#include <QLocale>

namespace platform::db {

namespace {

// --- the single table of a simple SELECT -------------------------------------------------------

struct Token {
    enum Kind { Word, Name, Text, Punct } kind;
    QString text; // a Name without its brackets or quotes
};

QList<Token> tokenize(const QString& sql) {
    QList<Token> tokens;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = sql.indexOf(QLatin1Char(']'), i + 1);
            const qsizetype stop = end < 0 ? n : end;
            tokens.append({Token::Name, sql.mid(i + 1, stop - i - 1)});
            i = stop + 1;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            tokens.append({c == QLatin1Char('\'') ? Token::Text : Token::Name, sql.mid(i + 1, j - i - 1)});
            i = j + 1;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(':') ||
                   c == QLatin1Char('@') || c == QLatin1Char('#')) {
            qsizetype j = i + 1;
            while (j < n &&
                   (sql[j].isLetterOrNumber() || sql[j] == QLatin1Char('_') || sql[j] == QLatin1Char('$')))
                ++j;
            tokens.append({Token::Word, sql.mid(i, j - i)});
            i = j;
        } else {
            tokens.append({Token::Punct, QString(c)});
            ++i;
        }
    }
    return tokens;
}

bool isWord(const Token& t, const char* word) {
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
QString singleTableOf(const QString& sql) {
    const QList<Token> t = tokenize(sql);
    if (t.isEmpty() || !isWord(t[0], "SELECT"))
        return {};
    int depth = 0;
    qsizetype from = -1;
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
    if (from < 0 || from + 1 >= t.size())
        return {};
    qsizetype i = from + 1;
    if (t[i].kind != Token::Word && t[i].kind != Token::Name)
        return {};
    QString table = t[i].text;
    ++i;
    while (i + 1 < t.size() && t[i].kind == Token::Punct && t[i].text == QLatin1String(".") &&
           (t[i + 1].kind == Token::Word || t[i + 1].kind == Token::Name)) { // owner.table
        table += QLatin1Char('.') + t[i + 1].text;
        i += 2;
    }
    if (i < t.size() && isWord(t[i], "AS"))
        ++i;
    if (i < t.size() &&
        (t[i].kind == Token::Name ||
         (t[i].kind == Token::Word &&
          !isAnyWord(t[i], {"WHERE", "ORDER", "LEFT", "RIGHT", "INNER", "OUTER", "CROSS", "FULL", "JOIN"}))))
        ++i; // alias
    if (i < t.size() && !isAnyWord(t[i], {"WHERE", "ORDER"}) &&
        !(t[i].kind == Token::Punct && t[i].text == QLatin1String(";")))
        return {};
    return table;
}

QString quotedTable(const QString& table) {
    QStringList parts = table.split(QLatin1Char('.'));
    for (QString& p : parts)
        p = quoteName(p);
    return parts.join(QLatin1Char('.'));
}

// --- values ------------------------------------------------------------------------------------

bool isNullValue(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) == isNullValue(b);
    if (a.typeId() == QMetaType::QString || b.typeId() == QMetaType::QString)
        return a.typeId() == b.typeId() && a.toString() == b.toString();
    return a == b;
}

bool isNumeric(int type) {
    switch (type) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Case folding for locate: the four Turkish i letters fold together, then Unicode folding.
QString foldForLocate(const QString& text) {
    QString s = text;
    for (QChar& c : s) {
        if (c == QChar(0x0130) || c == QChar(0x0131) || c == QLatin1Char('I'))
            c = QLatin1Char('i');
    }
    return s.toCaseFolded();
}

bool locateMatch(const QVariant& cell, const QVariant& wanted, bool caseInsensitive, bool partialKey) {
    if (isNullValue(wanted))
        return isNullValue(cell);
    if (isNullValue(cell))
        return false;
    if (cell.typeId() == QMetaType::QString) {
        QString have = cell.toString();
        QString want = wanted.toString();
        if (caseInsensitive) {
            have = foldForLocate(have);
            want = foldForLocate(want);
        }
        return partialKey ? have.startsWith(want) : have == want;
    }
    if (isNumeric(cell.typeId())) {
        bool ok = false;
        const double want = wanted.typeId() == QMetaType::QString
                                ? QLocale::c().toDouble(wanted.toString().trimmed(), &ok)
                                : wanted.toDouble(&ok);
        return ok && cell.toDouble() == want;
    }
    if (cell.typeId() == QMetaType::Bool)
        return cell.toBool() == wanted.toBool();
    if (cell.typeId() == QMetaType::QDateTime && wanted.typeId() == QMetaType::QDate)
        return cell.toDateTime() == QDateTime(wanted.toDate(), QTime(0, 0));
    return cell == wanted;
}

} // namespace

// --- lifecycle ---------------------------------------------------------------------------------

Query::Query(QObject* parent) : QObject(parent) {}

Query::~Query() = default;

QString Query::who() const {
    return objectName().isEmpty() ? QStringLiteral("Sorgu") : objectName();
}

void Query::setConnection(Connection* connection) {
    if (connection != m_connection)
        close();
    m_connection = connection;
}

void Query::setSql(const QString& sql) {
    close();
    m_sql = sql;
}

void Query::setUpdateTable(const QString& table, const QString& keyField) {
    m_updateTable = table;
    m_keyField = keyField;
    m_target = WriteTarget{};
}

void Query::open() {
    close();
    if (!m_connection)
        throw DbError(QStringLiteral("%1: sorgunun veritabanı bağlantısı yok.").arg(who()));
    m_data = m_connection->executeQuery(m_sql, m_params); // the connection's events fire
    m_state = State::Browse;
    m_target = WriteTarget{};
    m_row = m_data.rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_data.rows.isEmpty();
    emit afterOpen();
    emit afterScroll();
}

void Query::close() {
    const bool wasOpen = m_state != State::Inactive;
    m_state = State::Inactive;
    m_data = RecordSet{};
    m_row = -1;
    m_bof = m_eof = true;
    m_buffer.clear();
    m_changed.clear();
    m_target = WriteTarget{};
    if (wasOpen)
        emit afterClose();
}

void Query::requery() {
    open();
}

void Query::requireActive() const {
    if (m_state == State::Inactive)
        throw DbError(QStringLiteral("%1: veri kümesi kapalı.").arg(who()));
}

int Query::requireField(const QString& field) const {
    const int index = m_data.fieldIndex(field);
    if (index < 0)
        throw DbError(QStringLiteral("%1: '%2' alanı bulunamadı.").arg(who(), field));
    return index;
}

// --- navigation --------------------------------------------------------------------------------

int Query::recordCount() const {
    return m_data.rows.size();
}

bool Query::eof() const {
    return m_state == State::Inactive || m_eof;
}

bool Query::bof() const {
    return m_state == State::Inactive || m_bof;
}

void Query::checkBrowseMode() {
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (m_changed.contains(true))
        post();
    else
        cancel();
}

void Query::scrolled(int row, bool bof, bool eof) {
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
    if (m_row + 1 < m_data.rows.size())
        scrolled(m_row + 1, false, false);
    else
        m_eof = true;
}

void Query::prior() {
    requireActive();
    checkBrowseMode();
    if (m_row > 0)
        scrolled(m_row - 1, false, false);
    else
        m_bof = true;
}

bool Query::locate(const QString& field, const QVariant& value, bool caseInsensitive, bool partialKey) {
    requireActive();
    checkBrowseMode();
    const int index = requireField(field);
    for (int r = 0; r < m_data.rows.size(); ++r) {
        if (locateMatch(m_data.rows[r].value(index), value, caseInsensitive, partialKey)) {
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
    return m_data.fieldIndex(name) >= 0;
}

QVariant Query::value(const QString& field) const {
    requireActive();
    const int index = requireField(field);
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer.value(index);
    if (m_row < 0 || m_row >= m_data.rows.size())
        return {};
    return m_data.rows[m_row].value(index);
}

QVariant Query::convertForField(int index, const QVariant& value) const {
    if (isNullValue(value))
        return {};
    const QMetaType::Type type = m_data.fields[index].type;
    if (type == QMetaType::UnknownType || value.typeId() == type)
        return value;
    const auto invalid = [&] {
        return DbError(QStringLiteral("%1: '%2' alanı için geçersiz değer: %3")
                           .arg(who(), m_data.fields[index].name, value.toString()));
    };
    if (value.typeId() == QMetaType::QString && type != QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return {}; // an emptied edit box clears a number or date field
        if (type == QMetaType::QDateTime) {
            for (const char* format : {"dd.MM.yyyy HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy",
                                       "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
                const QDateTime dt = QDateTime::fromString(text, QString::fromLatin1(format));
                if (dt.isValid())
                    return dt;
            }
            throw invalid();
        }
        if (type == QMetaType::Double) {
            bool ok = false;
            double d = QLocale::c().toDouble(text, &ok);
            if (!ok)
                d = QLocale(QLocale::Turkish, QLocale::Turkey).toDouble(text, &ok);
            if (!ok)
                throw invalid();
            return d;
        }
    }
    if (type == QMetaType::QDateTime && value.typeId() == QMetaType::QDate)
        return QDateTime(value.toDate(), QTime(0, 0));
    QVariant converted = value;
    if (!converted.convert(QMetaType(type)))
        throw invalid();
    return converted;
}

void Query::setValue(const QString& field, const QVariant& value) {
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("%1: veri kümesi düzenleme ya da ekleme durumunda değil.").arg(who()));
    const int index = requireField(field);
    m_buffer[index] = convertForField(index, value);
    if (m_state == State::Insert)
        m_changed[index] = true;
    else
        m_changed[index] = !sameValue(m_buffer[index], m_data.rows[m_row].value(index));
}

// --- write-back --------------------------------------------------------------------------------

void Query::append() {
    requireActive();
    checkBrowseMode();
    m_rowBeforeInsert = m_row;
    m_buffer = QList<QVariant>(m_data.fields.size());
    m_changed = QList<bool>(m_data.fields.size(), false);
    m_state = State::Insert;
}

void Query::edit() {
    requireActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_data.rows.isEmpty()) { // editing an empty dataset starts a new row, as a dataset does
        append();
        return;
    }
    m_buffer = m_data.rows[m_row];
    m_changed = QList<bool>(m_data.fields.size(), false);
    m_state = State::Edit;
}

void Query::cancel() {
    if (m_state == State::Insert)
        m_row = m_rowBeforeInsert;
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
    m_buffer.clear();
    m_changed.clear();
}

const Query::WriteTarget& Query::writeTarget() {
    if (m_target.resolved)
        return m_target;
    WriteTarget target;
    target.table = m_updateTable.isEmpty() ? singleTableOf(m_sql) : m_updateTable;
    if (target.table.isEmpty())
        throw DbError(
            QStringLiteral("%1: bu sorgunun kayıtları değiştirilemez: güncellenecek tablo belirlenemedi.")
                .arg(who()));
    const QStringList columns = m_connection->columnNames(target.table);
    if (columns.isEmpty())
        throw DbError(QStringLiteral("%1: güncellenecek tablo bulunamadı: %2").arg(who(), target.table));
    for (int i = 0; i < m_data.fields.size(); ++i) {
        for (const QString& column : columns) {
            if (column.compare(m_data.fields[i].name, Qt::CaseInsensitive) == 0) {
                target.writable.append(i);
                target.columns.append(column);
                break;
            }
        }
    }
    const QString identity = m_connection->identityColumn(target.table);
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
    if (target.key.isEmpty() || isNullValue(newKey))
        return;
    if (target.keyIndex >= 0)
        m_buffer[target.keyIndex] = newKey;
    if (target.columns.isEmpty())
        return;
    // Read the row back so that the table's defaults show, typed as the dataset reads them.
    QStringList quoted;
    for (const QString& c : target.columns)
        quoted.append(quoteName(c));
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
        if (!m_changed[index])
            continue; // only what changed is written
        const QString name = QStringLiteral(":p%1").arg(sets.size());
        sets.append(QStringLiteral("%1 = %2").arg(quoteName(target.columns[w]), name));
        params.set(name, m_buffer[index]);
    }
    if (sets.isEmpty())
        return;
    const QVariant key = m_data.rows[m_row].value(target.keyIndex);
    if (isNullValue(key))
        throw DbError(QStringLiteral("%1: kayıt değiştirilemez: anahtar alanı boş.").arg(who()));
    params.set(QStringLiteral("KEY"), key);
    const int affected = m_connection->execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :KEY")
            .arg(quotedTable(target.table), sets.join(QStringLiteral(", ")), quoteName(target.key)),
        params);
    if (affected == 0)
        throw DbError(
            QStringLiteral("%1: güncellenecek kayıt bulunamadı; başka bir kullanıcı tarafından silinmiş "
                           "ya da değiştirilmiş olabilir.")
                .arg(who()));
}

void Query::post() {
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (!m_connection || !m_connection->isOpen())
        throw DbError(QStringLiteral("%1: veritabanı bağlantısı açık değil.").arg(who()));
    const WriteTarget& target = writeTarget();

    // One step: the statement and the read-back commit together or not at all; on failure the
    // buffer stays as the user left it, in Edit or Insert.
    m_connection->beginTransaction();
    try {
        if (m_state == State::Insert)
            postInsert(target);
        else
            postEdit(target);
        m_connection->commit();
    } catch (...) {
        try {
            if (m_connection && m_connection->transactionDepth() > 0)
                m_connection->rollback();
        } catch (const DbError&) {
            // the statement's own error is the one to report
        }
        throw;
    }

    if (m_state == State::Insert) {
        const int at = m_data.rows.size();
        m_data.rows.append(m_buffer);
        m_row = at;
    } else {
        m_data.rows[m_row] = m_buffer;
    }
    m_state = State::Browse;
    m_bof = m_eof = false;
    m_buffer.clear();
    m_changed.clear();
    emit afterPost();
}

void Query::deleteRecord() {
    requireActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    cancel();
    if (m_data.rows.isEmpty())
        throw DbError(QStringLiteral("%1: silinecek kayıt yok.").arg(who()));
    if (!m_connection || !m_connection->isOpen())
        throw DbError(QStringLiteral("%1: veritabanı bağlantısı açık değil.").arg(who()));
    const WriteTarget& target = writeTarget();
    if (target.key.isEmpty() || target.keyIndex < 0)
        throw DbError(QStringLiteral("%1: kayıt silinemez: sorguda tablonun anahtar alanı yok.").arg(who()));
    const QVariant key = m_data.rows[m_row].value(target.keyIndex);
    if (isNullValue(key))
        throw DbError(QStringLiteral("%1: kayıt silinemez: anahtar alanı boş.").arg(who()));
    const int affected = m_connection->execute(QStringLiteral("DELETE FROM %1 WHERE %2 = :KEY")
                                                   .arg(quotedTable(target.table), quoteName(target.key)),
                                               Params{{QStringLiteral("KEY"), key}});
    if (affected == 0)
        throw DbError(
            QStringLiteral("%1: silinecek kayıt bulunamadı; başka bir kullanıcı tarafından silinmiş "
                           "olabilir.")
                .arg(who()));
    m_data.rows.removeAt(m_row);
    const int row = m_data.rows.isEmpty() ? -1 : std::min(m_row, static_cast<int>(m_data.rows.size()) - 1);
    m_row = -2; // force the scroll notice: another row is current now
    emit afterDelete();
    scrolled(row, m_data.rows.isEmpty(), m_data.rows.isEmpty());
}

int Query::fieldCount() const {
    return m_data.fields.size();
}

QMetaType::Type Query::fieldType(int field) const {
    return field >= 0 && field < m_data.fields.size() ? m_data.fields[field].type : QMetaType::UnknownType;
}

QVariant Query::cell(int row, int field) const {
    if (row < 0 || row >= m_data.rows.size())
        return {};
    return m_data.rows[row].value(field);
}

void Query::setRecNo(int row) {
    requireActive();
    checkBrowseMode();
    if (row < 0 || row >= m_data.rows.size())
        return;
    scrolled(row, false, false);
}

} // namespace platform::db
