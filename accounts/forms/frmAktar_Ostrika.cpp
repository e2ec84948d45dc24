#include "accounts/forms/frmAktar_Ostrika.h"

TfrmAktar_Ostrika::TfrmAktar_Ostrika(QWidget* parent)
    : EskiAktarimForm({"frmAktar_Ostrika", QStringLiteral("Ostrika Verilerini Aktar"),
                       QStringLiteral("Kasa Data Dosyası|Kasa.data|Data Dosyası|*.data"),
                       QStringLiteral("İŞLEM TAMAMLANDI"), &eskiaktarim::ostrikaAktar},
                      parent) {}
