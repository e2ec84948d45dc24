#pragma once
// The import of the previous edition Pendra3: its account cards become cards of the session's
// period, each with its movements.

#include "accounts/forms/EskiAktarimForm.h"

class TfrmAktarPendra3 : public EskiAktarimForm {
    Q_OBJECT
public:
    explicit TfrmAktarPendra3(QWidget* parent = nullptr);
};

inline TfrmAktarPendra3* frmAktarPendra3 = nullptr;
