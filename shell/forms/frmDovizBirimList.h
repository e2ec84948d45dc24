#pragma once
// The shared currency list: fills the currency combos of the search filters and prepares the
// currency lookups of the entry forms. The form itself is never shown; its one dataset is the list
// behind every lookup it prepared.

#include <QString>
#include <QWidget>

class QComboBox;
class TLookupComboBox;

namespace platform::db {
class Query;
}

class TfrmDovizBirimList : public QWidget {
    Q_OBJECT
public:
    explicit TfrmDovizBirimList(QWidget* parent = nullptr);
    ~TfrmDovizBirimList() override;

    // The active currencies of the company period, the default first in Access (True is -1).
    static QString fnk_ParaBirimListSQL();

    // Fills a currency image combo: "TÜMÜ" ("-") in search mode, the company's default currency,
    // then every listed currency; the first item selected. The result carries nothing.
    bool fnk_ComboBoxLoad(QComboBox* myCombobox, bool AramaIcin);
    // Binds the lookup to the currency list (columns "Kodu" and "Açıklama" when it has none) and
    // reopens the list. The result carries nothing.
    bool fnk_dbLookupLoad(TLookupComboBox* myLookUp);

    platform::db::Query* adoParaBirimList = nullptr;
    // The data source of the lookups: the list dataset itself.
    platform::db::Query* DSParaBirimList() const { return adoParaBirimList; }

private:
    // Reopens the list on the main connection through the query service; false after a failure.
    bool reopenList();
};

inline TfrmDovizBirimList* frmDovizBirimList = nullptr;
