#pragma once
// The import of the previous edition Pendra3: its account cards become cards of the session's
// period, each with its movements.

#include "accounts/forms/EskiAktarimForm.h"

using TfrmAktarPendra3 = EskiUrunAktarimi<EskiUrun::Pendra3>;
template <> EskiAktarimForm::Tanim TfrmAktarPendra3::tanim();

inline TfrmAktarPendra3* frmAktarPendra3 = nullptr;
