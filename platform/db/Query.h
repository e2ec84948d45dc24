#pragma once
// A dataset on a connection: SQL text with ":NAME" parameters, fields, a current row, locate,
// filter and sort, and append/edit/post/delete written back as parameterised statements.

#include "platform/db/Connection.h"
#include "platform/db/Params.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace platform::db {

class Query : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    // ADO's "Update Criteria": which columns an edit's UPDATE matches besides the key, so that a
    // row changed by another user since it was read is reported instead of overwritten. ADO's
    // values: key only (0), all columns (1), the changed columns (2, the default), the timestamp
    // column (3; a Jet table has none, and ADO then matches all columns, as here).
    enum class UpdateCriteria { Key = 0, AllColumns = 1, ChangedColumns = 2, Timestamp = 3 };

    explicit Query(QObject* parent = nullptr);
    ~Query() override;

    void setConnection(Connection* connection);
    Connection* connection() const { return m_connection; }

    void setSql(const QString& sql); // closes the dataset when it is open
    QString sql() const { return m_sql; }
    Params& parameters() { return m_params; }

    void open(); // throws DbError
    // Opens on rows the program holds (an in-memory table shown in a grid): no statement runs, and
    // with no update table nothing is written back.
    void openRows(RecordSet data);
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    // A row is being typed into: a new one or an edit of a stored one.
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    State state() const { return m_state; }

    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const { return m_row; } // 0-based; -1 when empty
    bool eof() const;
    bool bof() const;
    void first();
    void last();
    void next();
    void prior();

    QStringList fieldNames() const;
    bool hasField(const QString& name) const;
    QVariant value(const QString& field) const; // current row; throws DbError for an unknown field
    int fieldIndex(const QString& name) const;  // -1 when missing; case-insensitive
    void setValue(const QString& field, const QVariant& value); // only in Edit or Insert

    // Moves to the first row whose field equals the value (case-insensitive; partial: prefix match).
    // Text compares fold the Turkish i/İ/ı/I together, so "ışık" finds "IŞIK" and "istanbul" "İSTANBUL";
    // a partial key applies to text fields only (an id 5 never matches 50).
    bool locate(const QString& field, const QVariant& value, bool caseInsensitive = true,
                bool partialKey = false);

    // Write-back: the table and key column are taken from a single-table SELECT unless set here.
    // The deduced key is the table's integer identity column when the dataset has it. Navigation
    // with pending changes posts them first, as a dataset does.
    void setUpdateTable(const QString& table, const QString& keyField);
    QString updateTable() const { return m_updateTable; }
    QString keyField() const { return m_keyField; }
    void setUpdateCriteria(UpdateCriteria criteria) { m_updateCriteria = criteria; }
    UpdateCriteria updateCriteria() const { return m_updateCriteria; }
    // Columns an edit's UPDATE matches as they were read whatever the criteria: a flag another user
    // may set meanwhile (a soft delete) makes the post fail instead of writing over it.
    void setCriteriaFields(const QStringList& fields) { m_criteriaFields = fields; }
    // A new row, not stored until post(). The new-record hook runs first: the values it sets are
    // written at the post but do not count as the user's changes, so moving away from a row
    // nobody typed into gives it up, as a dataset's OnNewRecord defaults do.
    void setOnNewRecord(std::function<void()> hook) { m_onNewRecord = std::move(hook); }
    // Asked when the dataset moves away from a new row the user typed into: false gives the row
    // up as an untouched one is (a row without the value that makes it a record), true posts it.
    void setKeepNewRow(std::function<bool()> keep) { m_keepNewRow = std::move(keep); }
    void append();
    bool modified() const; // Insert or Edit with a change of the user's
    void edit();
    // Runs before every write of post(), with the buffer still editable: the screen's
    // before-post rules. A DbError it throws stops the post and leaves the buffer as it is.
    void setBeforePost(std::function<void()> hook) { m_beforePost = std::move(hook); }
    // Runs inside post()'s transaction once the row is written, its key in the buffer: writes that
    // belong to the row (a line's stored money) commit with it or not at all. A DbError it throws
    // undoes the row too and leaves the buffer as it was before the post.
    void setAfterWrite(std::function<void()> hook) { m_afterWrite = std::move(hook); }
    void post(); // throws DbError; nothing is half-written
    // The refusal of a write whose row is gone: another user deleted it (or changed a column the
    // update matches) since it was read.
    QString rowGoneMessage() const;
    void cancel();
    void deleteRecord();

    void requery();

    // Cells of the stored rows by row and field index, read in place for views over the whole
    // dataset (the grid); out of range gives a null value. The edit buffer is not seen here.
    int fieldCount() const;
    QMetaType::Type fieldType(int field) const;
    // The declared width of a text field (the most characters it stores); 0 for none.
    int fieldWidth(int field) const;
    QVariant cell(int row, int field) const;
    // Makes a row current as navigation does (pending changes are posted first).
    void setRecNo(int row);
    // Sets a stored cell in place, never written back: for the screen's own fields of a list (a
    // tick, a calculated column) that are no column of any table. Throws DbError for an unknown
    // field or a row out of range.
    void setCellValue(int row, const QString& field, const QVariant& value);

    // The dataset's filter text, filtered flag and sort order, set by the grid's filter hand-over.
    // Navigation and recordCount() still see every row; platform::db::DatasetView reads the rows
    // in this filter and order on the client side, never through SQL.
    QString filter() const { return m_filter; }
    void setFilter(const QString& filter) { m_filter = filter; }
    bool filtered() const { return m_filtered; }
    void setFiltered(bool filtered) { m_filtered = filtered; }
    QString sort() const { return m_sort; }
    void setSort(const QString& sort) { m_sort = sort; }
    // Besides the filter text, a filtered dataset keeps only the stored rows this accepts (a
    // dataset's OnFilterRecord): the grid hands over the rows its find panel leaves visible.
    void setFilterRecord(std::function<bool(int row)> accept) { m_filterRecord = std::move(accept); }
    const std::function<bool(int row)>& filterRecord() const { return m_filterRecord; }

    // Calculated fields (a dataset's OnCalcFields): columns after the statement's own, filled row
    // by row by the handler when the dataset opens, again after each post and, for the row being
    // edited or added, after each value set into it; never written back.
    // While the handler runs the dataset stands on that row: value() reads it and setValue() sets
    // its calculated fields (only those). Declared before the dataset opens.
    void addCalculatedField(const QString& name, QMetaType::Type type);
    void setOnCalcFields(std::function<void(Query&)> handler) { m_onCalcFields = std::move(handler); }
    bool isCalculatedField(int field) const { return m_firstCalc >= 0 && field >= m_firstCalc; }

signals:
    void afterOpen();
    void afterScroll();
    void afterPost();
    void afterDelete();
    void afterClose();
    void afterInsert(); // append() started a new row (not yet stored)
    void afterCancel(); // an edit or a new row was given up
    // A value was set into the row being typed into (its calculated fields follow it): by a typed
    // cell, a screen's rule or the writes that belong to the row; a view repaints what changed.
    void valueChanged();

private:
    struct WriteTarget {
        bool resolved = false;
        QString table;
        QString key; // empty: rows can be inserted but not updated or deleted
        bool keyIsIdentity = false;
        int keyIndex = -1;   // field index of the key; -1 when the dataset lacks it
        QList<int> writable; // field indexes that are columns of the table
        QStringList columns; // the table's spelling of those columns, same order
    };

    QString who() const;
    void requireActive() const;
    int requireField(const QString& field) const;
    void checkBrowseMode();
    void openOn(RecordSet data);
    void scrolled(int row, bool bof, bool eof);
    const WriteTarget& writeTarget();
    void postInsert(const WriteTarget& target);
    void postEdit(const WriteTarget& target);
    QVariant convertForField(int index, const QVariant& value) const;
    void addCalculatedColumns();
    void calculateRow(int row, QList<QVariant>& values);

    QPointer<Connection> m_connection;
    QString m_sql;
    Params m_params;
    State m_state = State::Inactive;
    int m_row = -1;
    RecordSet m_data;
    QString m_updateTable;
    QString m_keyField;
    QList<QVariant> m_buffer;
    QList<bool> m_changed;
    bool m_bof = true;
    bool m_eof = true;
    int m_rowBeforeInsert = -1;
    WriteTarget m_target;
    UpdateCriteria m_updateCriteria = UpdateCriteria::ChangedColumns;
    QStringList m_criteriaFields;
    QString m_filter;
    bool m_filtered = false;
    QString m_sort;
    std::function<bool(int)> m_filterRecord;
    std::function<void()> m_beforePost;
    std::function<void()> m_afterWrite;
    std::function<void()> m_onNewRecord;
    std::function<bool()> m_keepNewRow;
    bool m_inNewRecord = false;
    bool m_modified = false;
    QList<FieldDef> m_calcFields;
    std::function<void(Query&)> m_onCalcFields;
    // Field indexes by the spelling callers used, for the fields of this opening (a name the
    // dataset lacks is kept as -1); bounded, as a caller may ask for any number of names.
    static constexpr int kFieldIndexesKept = 512;
    mutable QHash<QString, int> m_fieldIndexes;
    int m_firstCalc = -1;                 // field index of the first calculated field while open
    QList<QVariant>* m_calcRow = nullptr; // the row the handler is filling
    // While the dataset opens: the stored row the handler reads and its calculated values only.
    const RowStore* m_calcSource = nullptr;
    int m_calcSourceRow = -1;
    QList<QVariant>* m_calcValues = nullptr;
};

} // namespace platform::db
