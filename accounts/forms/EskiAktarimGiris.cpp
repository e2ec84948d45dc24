#include "accounts/forms/EskiAktarimGiris.h"

#include "accounts/forms/frmAktarPendra3.h"
#include "accounts/forms/frmAktar_Ostrika.h"
#include "platform/dialogs/widgets/WidgetDialogs.h"
#include "shell/EntryPoints.h"

namespace eskiaktarimgiris {
namespace {

// The import form behind `global`, made with `owner` as owner the first time, shown modally.
template <typename Form> void aktarimAc(Form*& global, QWidget* owner) {
    if (global == nullptr) {
        global = new Form(owner);
        QObject::connect(global, &QObject::destroyed, [&global] { global = nullptr; });
    }
    platform::dialogs::execModal(global);
}

} // namespace

void installEntryPoints() {
    shell::EntryPoints& ep = shell::entryPoints();
    ep.aktarOstrikaAc = [](QWidget* owner) { aktarimAc(frmAktar_Ostrika, owner); };
    ep.aktarPendra3Ac = [](QWidget* owner) { aktarimAc(frmAktarPendra3, owner); };
}

} // namespace eskiaktarimgiris
