#include "accounts/forms/frmAktarPendra3.h"

TfrmAktarPendra3::TfrmAktarPendra3(QWidget* parent)
    : EskiAktarimForm({"frmAktarPendra3", QStringLiteral("Pendra3 Verilerini Aktar"),
                       QStringLiteral("Pendra3 Data Dosyası|Pendra3_Data.mdb"),
                       QStringLiteral("Kayıtlar Aktarıldı."), &eskiaktarim::pendra3Aktar},
                      parent) {}
