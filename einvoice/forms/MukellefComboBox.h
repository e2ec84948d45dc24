#pragma once
// The taxpayer lookup's image combo box on a real combo: the value of an item is its user data,
// the description its text.

#include "einvoice/MukellefCombo.h"

class QComboBox;

class MukellefComboBox : public MukellefCombo {
public:
    explicit MukellefComboBox(QComboBox* combo) : m_combo(combo) {}
    void clear() override;
    void addItem(const QString& value, const QString& description) override;
    int count() const override;
    void setItemIndex(int index) override;

private:
    QComboBox* m_combo;
};
