/*
 * Asks a question with "Evet" and "Hayır" buttons and returns true only when "Evet" is chosen.
 */
#include "accounts/forms/FormHelpers.h"

#include "data/common/zvk_fonk.h"
#include "platform/dialogs/Dialogs.h"

#include <QStringList>

namespace formhelpers {

bool evetMi(const QString& soru) {
    static const QStringList kEvetHayir{QStringLiteral("Evet"), QStringLiteral("Hayır")};
    return fnk_AskDialog(soru, platform::dialogs::DialogType::Confirmation, kEvetHayir) ==
           platform::dialogs::mrYes;
}

} // namespace formhelpers
