#pragma once
// The editors of a form's edit repository and the combo boxes they prepare. An image combo is a
// QComboBox whose items carry their value as item data; a lookup combo lists the rows of a dataset
// by a key field and follows that dataset: each time it is (re)opened, the lookup shows the rows as
// last loaded.

#include <QComboBox>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

namespace platform::db {
class Query;
}

// Description and value of one image-combo item.
struct TImageComboItem {
    QString description;
    QVariant value;
};

// Image-combo items of a repository editor (grid columns and combos take them over).
class TImageComboProperties : public QObject {
    Q_OBJECT
public:
    explicit TImageComboProperties(const QString& name, QObject* parent = nullptr);

    void clear() { m_items.clear(); }
    void add(const QString& description, const QVariant& value) { m_items.append({description, value}); }
    const QList<TImageComboItem>& items() const { return m_items; }
    // The description of the item with that value; "" when there is none.
    QString descriptionOf(const QVariant& value) const;
    // Replaces the combo's items by these.
    void applyTo(QComboBox* combo) const;

private:
    QList<TImageComboItem> m_items;
};

// Fills an image combo one item at a time.
void fnk_ImageComboAdd(QComboBox* combo, const QString& description, const QVariant& value);
// The selected item's value; an invalid QVariant when nothing is selected.
QVariant fnk_ImageComboValue(const QComboBox* combo);

struct TLookupListColumn {
    QString caption;
    QString fieldName;
    int width = 0;
    bool fixed = false;
};

// What a lookup lists and how it posts.
struct TLookupProperties {
    QPointer<platform::db::Query> listSource;
    QString keyField;
    QList<TLookupListColumn> listColumns;
    bool gridMode = false;
    bool immediatePost = false;
    bool fixedList = false; // drop-down list only: no text of its own
    bool dropDownAutoSize = false;
};

// A lookup combo: one item per row of the list source, text = the first list column's value (the
// key when there are no columns), item data = the key value.
class TLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TLookupComboBox(QWidget* parent = nullptr);

    TLookupProperties& properties() { return m_props; }
    const TLookupProperties& properties() const { return m_props; }
    // Binds to the properties' list source and refills from its rows now and after every open.
    void applyProperties();
    void reloadItems();

    QVariant keyValue() const;
    // Selects the row with that key (texts compared case-insensitively); none when it is not listed.
    void setKeyValue(const QVariant& key);

private:
    TLookupProperties m_props;
    QMetaObject::Connection m_openConnection;
};

// A repository lookup editor: the properties a lookup column or combo takes over.
class TLookupComboRepositoryItem : public QObject {
    Q_OBJECT
public:
    explicit TLookupComboRepositoryItem(const QString& name, QObject* parent = nullptr);
    TLookupProperties& properties() { return m_props; }
    const TLookupProperties& properties() const { return m_props; }
    // Copies the properties into the combo and binds it.
    void applyTo(TLookupComboBox* combo) const;

private:
    TLookupProperties m_props;
};
