#include "platform/mdb/MdbTableSource.h"

#include "platform/Error.h"
#include "platform/db/JetDate.h"

#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QVariant>

#include <clocale>
#include <cstring>
#include <vector>

// glib first: the library's header opens an extern "C" block around its own includes.
#include <glib.h>
#include <mdbtools.h>

namespace platform::mdb {

using platform::tablesource::Table;

struct MdbTableSource::Handle {
    MdbHandle* mdb = nullptr;
    ~Handle() {
        if (mdb != nullptr)
            mdb_close(mdb);
    }
};

namespace {

// libmdb formats the numbers it binds with printf: while it reads, this thread works in the C
// numeric locale (a decimal point whatever the user's settings), and the previous one comes back.
class CNumericLocale {
public:
    CNumericLocale() {
        const locale_t current = uselocale(static_cast<locale_t>(nullptr));
        const locale_t base = duplocale(current);
        if (base == static_cast<locale_t>(nullptr))
            return;
        m_c = newlocale(LC_NUMERIC_MASK, "C", base);
        if (m_c == static_cast<locale_t>(nullptr)) {
            freelocale(base);
            return;
        }
        m_previous = uselocale(m_c);
    }
    ~CNumericLocale() {
        if (m_c == static_cast<locale_t>(nullptr))
            return;
        uselocale(m_previous);
        freelocale(m_c);
    }
    CNumericLocale(const CNumericLocale&) = delete;
    CNumericLocale& operator=(const CNumericLocale&) = delete;

private:
    locale_t m_c = static_cast<locale_t>(nullptr);
    locale_t m_previous = static_cast<locale_t>(nullptr);
};

// Jet 3 keeps text as bytes of the Windows code page it was written in; the older products ran
// on Turkish Windows. The library would take the file header's code page (often 1252), which
// turns ş, ğ, ı, İ into other letters.
void useTurkishForJet3(MdbHandle* mdb) {
    if (!IS_JET3(mdb))
        return;
    const iconv_t in = iconv_open("UTF-8", "CP1254");
    const iconv_t out = iconv_open("CP1254", "UTF-8");
    if (in == reinterpret_cast<iconv_t>(-1) || out == reinterpret_cast<iconv_t>(-1)) {
        if (in != reinterpret_cast<iconv_t>(-1))
            iconv_close(in);
        if (out != reinterpret_cast<iconv_t>(-1))
            iconv_close(out);
        return; // the library's own choice stands
    }
    mdb_iconv_close(mdb);
    mdb->iconv_in = in;
    mdb->iconv_out = out;
}

QString openError(const QString& path) {
    return platform::tablesource::unreadableText(path);
}

class MdbTable : public Table {
public:
    MdbTable(std::shared_ptr<MdbTableSource::Handle> handle, MdbTableDef* table)
        : m_handle(std::move(handle)), m_table(table) {
        MdbHandle* mdb = m_handle->mdb;
        mdb_read_columns(m_table);
        mdb_rewind_table(m_table);
        const unsigned count = m_table->num_cols;
        // Every bound buffer takes what the library writes into it: up to its bind size.
        m_buffers.assign(count, std::vector<char>(mdb->bind_size + 1, '\0'));
        m_lengths.assign(count, 0);
        for (unsigned c = 0; c < count; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, c));
            m_columns << QString::fromUtf8(col->name);
            mdb_bind_column(m_table, static_cast<int>(c + 1), m_buffers[c].data(), &m_lengths[c]);
        }
    }
    ~MdbTable() override { mdb_free_tabledef(m_table); }
    MdbTable(const MdbTable&) = delete;
    MdbTable& operator=(const MdbTable&) = delete;

    QString name() const override { return QString::fromUtf8(m_table->name); }
    QStringList columnNames() const override { return m_columns; }

    bool next() override {
        m_row.clear();
        if (m_done)
            return false;
        {
            const CNumericLocale c;
            if (!mdb_fetch_row(m_table)) {
                m_done = true;
                return false;
            }
        }
        for (unsigned c = 0; c < m_table->num_cols; ++c)
            m_row << cell(static_cast<MdbColumn*>(g_ptr_array_index(m_table->columns, c)), c);
        return true;
    }

    QVariant value(const QString& column) const override {
        const int at = platform::tablesource::indexOf(m_columns, column);
        if (at < 0)
            throw platform::Error(platform::tablesource::noColumnText(name(), column));
        if (m_row.isEmpty())
            throw platform::Error(QStringLiteral("Kaynak tabloda okunacak satır yok: ") + name());
        return m_row.value(at);
    }

private:
    // The fixed-size values straight from the row's bytes; text and the decimal kinds from what the
    // library bound.
    QVariant cell(MdbColumn* col, unsigned c) const {
        MdbHandle* mdb = m_handle->mdb;
        const QByteArray bound(m_buffers[c].data(), m_lengths[c]);
        if (col->col_type == MDB_BOOL)
            return bound == "1" || bound.compare("true", Qt::CaseInsensitive) == 0;
        if (col->cur_value_len == 0)
            return {}; // null (an empty text reads the same)
        const int start = col->cur_value_start;
        switch (col->col_type) {
        case MDB_BYTE:
            return static_cast<qint64>(mdb_get_byte(mdb->pg_buf, start));
        case MDB_INT:
            return static_cast<qint64>(static_cast<qint16>(mdb_get_int16(mdb->pg_buf, start)));
        case MDB_LONGINT:
            return static_cast<qint64>(static_cast<qint32>(mdb_get_int32(mdb->pg_buf, start)));
        case MDB_FLOAT:
            return static_cast<double>(mdb_get_single(mdb->pg_buf, start));
        case MDB_DOUBLE:
            return mdb_get_double(mdb->pg_buf, start);
        case MDB_DATETIME: {
            // The stored day number, not the library's text, which fails outside 1900 to 9999.
            const QDateTime at = platform::db::jet::fromDayNumber(mdb_get_double(mdb->pg_buf, start));
            return at.isValid() ? QVariant(at) : QVariant();
        }
        case MDB_MONEY:
        case MDB_NUMERIC: {
            bool ok = false;
            const double v = QString::fromLatin1(bound).toDouble(&ok);
            return ok ? QVariant(v) : QVariant();
        }
        case MDB_TEXT:
        case MDB_MEMO:
        case MDB_REPID:
            return QString::fromUtf8(bound);
        default:
            return bound;
        }
    }

    std::shared_ptr<MdbTableSource::Handle> m_handle;
    MdbTableDef* m_table;
    QStringList m_columns;
    std::vector<std::vector<char>> m_buffers;
    std::vector<int> m_lengths;
    QVariantList m_row;
    bool m_done = false;
};

} // namespace

MdbTableSource::MdbTableSource(const QString& path) : m_handle(std::make_shared<Handle>()) {
    if (!QFileInfo(path).isFile())
        throw platform::Error(openError(path));
    {
        const CNumericLocale c;
        m_handle->mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    }
    MdbHandle* mdb = m_handle->mdb;
    if (mdb == nullptr)
        throw platform::Error(openError(path));
    useTurkishForJet3(mdb);
    if (mdb_read_catalog(mdb, MDB_TABLE) == nullptr)
        throw platform::Error(openError(path));
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            m_tables << QString::fromUtf8(entry->object_name);
    }
}

MdbTableSource::~MdbTableSource() = default;

bool MdbTableSource::isJet3() const {
    return IS_JET3(m_handle->mdb);
}

QStringList MdbTableSource::tableNames() const {
    return m_tables;
}

std::unique_ptr<Table> MdbTableSource::openTable(const QString& name) {
    const int at = platform::tablesource::indexOf(m_tables, name);
    if (at < 0)
        throw platform::Error(platform::tablesource::noTableText(name));
    QByteArray exact = m_tables[at].toUtf8();
    MdbTableDef* table = nullptr;
    {
        const CNumericLocale c;
        table = mdb_read_table_by_name(m_handle->mdb, exact.data(), MDB_TABLE);
    }
    if (table == nullptr)
        throw platform::Error(platform::tablesource::noTableText(name));
    return std::make_unique<MdbTable>(m_handle, table);
}

} // namespace platform::mdb
