/*
 * Adapts a QComboBox to MukellefCombo: each call goes straight to the combo, and addItem passes
 * description before value to fnk_ImageComboAdd.
 */
#include "einvoice/forms/MukellefComboBox.h"

#include "shell/forms/LookupEditors.h"

#include <QComboBox>

void MukellefComboBox::clear() {
    m_combo->clear();
}

void MukellefComboBox::addItem(const QString& value, const QString& description) {
    fnk_ImageComboAdd(m_combo, description, value);
}

int MukellefComboBox::count() const {
    return m_combo->count();
}

void MukellefComboBox::setItemIndex(int index) {
    m_combo->setCurrentIndex(index);
}
