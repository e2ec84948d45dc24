#pragma once
// The import of the cash-book product Ostrika: its cash boxes become cash accounts of the session's
// period, each with its cash movements.

#include "accounts/forms/EskiAktarimForm.h"

class TfrmAktar_Ostrika : public EskiAktarimForm {
    Q_OBJECT
public:
    explicit TfrmAktar_Ostrika(QWidget* parent = nullptr);
};

inline TfrmAktar_Ostrika* frmAktar_Ostrika = nullptr;
