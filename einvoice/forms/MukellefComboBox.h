#pragma once
// The taxpayer lookup's items on a real image combo box (a QComboBox whose items carry their value
// as item data): the send dialog's alias box passes one of these to fnk_MukellefInfoCB.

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
