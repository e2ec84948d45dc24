#pragma once
// The import of the cash-book product Ostrika: its cash boxes become cash accounts of the session's
// period, each with its cash movements.

#include "accounts/forms/EskiAktarimForm.h"

using TfrmAktar_Ostrika = EskiUrunAktarimi<EskiUrun::Ostrika>;
template <> EskiAktarimForm::Tanim TfrmAktar_Ostrika::tanim();

inline TfrmAktar_Ostrika* frmAktar_Ostrika = nullptr;
