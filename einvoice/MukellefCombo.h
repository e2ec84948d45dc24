#pragma once
// What the taxpayer lookup fills: an image combo box's items (a value and a description each) and
// its selection. The forms give a real combo box behind it (einvoice/forms/MukellefComboBox.h).

#include <QString>

class MukellefCombo {
public:
    virtual ~MukellefCombo() = default;
    virtual void clear() = 0;
    virtual void addItem(const QString& value, const QString& description) = 0;
    virtual int count() const = 0;
    virtual void setItemIndex(int index) = 0;
};
