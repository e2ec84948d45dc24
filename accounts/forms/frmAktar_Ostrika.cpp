/*
 * Defines the Ostrika import form: its name, caption, a filter for Kasa.data or any .data file,
 * its completion text and the import routine it runs.
 */
#include "accounts/forms/frmAktar_Ostrika.h"

template <> EskiAktarimForm::Tanim TfrmAktar_Ostrika::tanim() {
    return {"frmAktar_Ostrika", QStringLiteral("Ostrika Verilerini Aktar"),
            QStringLiteral("Kasa Data Dosyası|Kasa.data|Data Dosyası|*.data"),
            QStringLiteral("İŞLEM TAMAMLANDI"), &eskiaktarim::ostrikaAktar};
}
