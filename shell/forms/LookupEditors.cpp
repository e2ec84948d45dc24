/*
 * Holds the item lists of image combos and fills lookup combos from a dataset. An image combo
 * keeps each item's value as its item data, so a value can be read back or turned into a
 * description. A lookup combo gets its properties, usually copied in by a repository item, and
 * applyProperties binds it to the list source's afterOpen signal, so every reopen calls
 * reloadItems. reloadItems keeps the selected key across the refill and selects it again through
 * setKeyValue.
 */
#include "shell/forms/LookupEditors.h"

#include "platform/db/DbError.h"
#include "platform/db/Query.h"

TImageComboProperties::TImageComboProperties(const QString& name, QObject* parent) : QObject(parent) {
    setObjectName(name);
}

// The items are scanned in order and the first with an equal value wins, so later items that share
// that value are never described.
QString TImageComboProperties::descriptionOf(const QVariant& value) const {
    for (const TImageComboItem& item : m_items)
        if (item.value == value)
            return item.description;
    return {};
}

void TImageComboProperties::applyTo(QComboBox* combo) const {
    if (combo == nullptr)
        return;
    // Clearing first makes this a replacement, not an append, when it is applied to the same combo
    // again.
    combo->clear();
    for (const TImageComboItem& item : m_items)
        combo->addItem(item.description, item.value);
}

// Unlike applyTo, there is no null check here: the combo must exist.
void fnk_ImageComboAdd(QComboBox* combo, const QString& description, const QVariant& value) {
    combo->addItem(description, value);
}

QVariant fnk_ImageComboValue(const QComboBox* combo) {
    return combo == nullptr || combo->currentIndex() < 0 ? QVariant() : combo->currentData();
}

TLookupComboBox::TLookupComboBox(QWidget* parent) : QComboBox(parent) {}

void TLookupComboBox::applyProperties() {
    // Dropping the old connection first keeps a repeated call, or a change of list source, from
    // running reloadItems more than once per open.
    disconnect(m_openConnection);
    setEditable(!m_props.fixedList);
    setSizeAdjustPolicy(m_props.dropDownAutoSize ? QComboBox::AdjustToContents
                                                 : QComboBox::AdjustToContentsOnFirstShow);
    if (m_props.listSource)
        m_openConnection = connect(m_props.listSource.data(), &platform::db::Query::afterOpen, this,
                                   &TLookupComboBox::reloadItems);
    reloadItems();
}

void TLookupComboBox::reloadItems() {
    // The key is read before clear(), which also drops the selection.
    const QVariant kept = keyValue();
    clear();
    platform::db::Query* source = m_props.listSource;
    // Without an open source or a key field the combo stays empty and the kept key is not selected
    // again.
    if (source == nullptr || !source->isOpen() || m_props.keyField.isEmpty())
        return;
    const QString shown =
        m_props.listColumns.isEmpty() ? m_props.keyField : m_props.listColumns.first().fieldName;
    // Walks the rows and puts the dataset back on the row it was on.
    const int row = source->recNo();
    try {
        for (source->first(); !source->eof(); source->next()) {
            // The tooltip joins every list column's value with two spaces, e.g. "A01" and "Bank"
            // give "A01  Bank".
            QString tip;
            for (const TLookupListColumn& column : m_props.listColumns)
                tip += (tip.isEmpty() ? QString() : QStringLiteral("  ")) +
                       source->value(column.fieldName).toString();
            addItem(source->value(shown).toString(), source->value(m_props.keyField));
            setItemData(count() - 1, tip, Qt::ToolTipRole);
        }
        // The dataset is put back by stepping from the first row: a row of 3 means three next()
        // calls, fewer if the rows run out.
        source->first();
        for (int i = 0; i < row && !source->eof(); ++i)
            source->next();
    } catch (const platform::db::DbError&) {
        // A list column the dataset lacks: the items added so far stay.
    }
    // When the kept key is no longer listed, setKeyValue leaves nothing selected.
    setKeyValue(kept);
}

QVariant TLookupComboBox::keyValue() const {
    return currentIndex() < 0 ? QVariant() : currentData();
}

void TLookupComboBox::setKeyValue(const QVariant& key) {
    // An invalid or null key clears the selection rather than searching.
    if (!key.isValid() || key.isNull()) {
        setCurrentIndex(-1);
        return;
    }
    int found = -1;
    for (int i = 0; i < count() && found < 0; ++i) {
        const QVariant data = itemData(i);
        // The key matches either an equal variant or the same text in any case, so key 5 matches
        // item data "5" and "abc" matches "ABC". The loop stops at the first match.
        if (data == key || data.toString().compare(key.toString(), Qt::CaseInsensitive) == 0)
            found = i;
    }
    setCurrentIndex(found);
}

TLookupComboRepositoryItem::TLookupComboRepositoryItem(const QString& name, QObject* parent)
    : QObject(parent) {
    setObjectName(name);
}

void TLookupComboRepositoryItem::applyTo(TLookupComboBox* combo) const {
    if (combo == nullptr)
        return;
    // The whole property set is copied, list source pointer included, and applyProperties then
    // rebinds the combo to that source.
    combo->properties() = m_props;
    combo->applyProperties();
}
