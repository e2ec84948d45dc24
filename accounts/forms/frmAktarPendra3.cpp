/*
 * Defines the Pendra3 import form: its name, caption, a filter for Pendra3_Data.mdb, its
 * completion text and the import routine it runs.
 */
#include "accounts/forms/frmAktarPendra3.h"

template <> EskiAktarimForm::Tanim TfrmAktarPendra3::tanim() {
    return {"frmAktarPendra3", QStringLiteral("Pendra3 Verilerini Aktar"),
            QStringLiteral("Pendra3 Data Dosyası|Pendra3_Data.mdb"), QStringLiteral("Kayıtlar Aktarıldı."),
            &eskiaktarim::pendra3Aktar};
}
