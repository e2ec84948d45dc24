#pragma once
// The genuine Access data files of the older products (Jet 3 and Jet 4), read with mdbtools'
// libmdb behind the table-source interface. Read only; the file's database password is not
// needed to read it.

#include "platform/tablesource/TableSource.h"

#include <memory>

namespace platform::mdb {

class MdbTableSource : public platform::tablesource::TableSource {
public:
    // Throws platform::Error when the file cannot be opened as an Access data file.
    explicit MdbTableSource(const QString& path);
    ~MdbTableSource() override;

    // True for a Jet 3 file (Access 97), whose text is kept in the Windows code page: read as
    // Turkish (1254). Jet 4 text is Unicode.
    bool isJet3() const;

    QStringList tableNames() const override;
    // The table stays readable after the source is gone (it shares the open file).
    std::unique_ptr<platform::tablesource::Table> openTable(const QString& name) override;

    struct Handle;

private:
    std::shared_ptr<Handle> m_handle;
    QStringList m_tables;
};

} // namespace platform::mdb
