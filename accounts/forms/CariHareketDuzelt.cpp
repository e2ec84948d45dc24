/*
 * Reads one account movement by its id and lets carihareket::duzeltKarari decide what editing it
 * means. hareketOku copies the asked-for fields of the row into a map through the data module's
 * shared scratch query. duzelt builds a DuzeltRow from three of those fields and shows the
 * decision's warning and message. When the decision carries a question it asks it and stops there;
 * otherwise it may open the movement entry form on the row.
 */
#include "accounts/forms/CariHareketDuzelt.h"

#include "accounts/CariHareketListe.h"
#include "accounts/forms/FormHelpers.h"
#include "accounts/forms/frmCariHar_EkleDuzelt.h"
#include "data/FonkDB.h"
#include "data/common/zvk_fonk.h"
#include "data/frmData.h"
#include "data/zvk_fonkDB.h"
#include "platform/db/Query.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/forms/frmAnaForm.h"
#include "types/TabloAdi.h"
#include "types/zvk_globals.h"

using platform::db::Query;
using platform::dialogs::DialogType;

namespace hareketduzelt {

using formhelpers::intOf;

bool hareketOku(int cariHareketId, const QStringList& fields, QVariantMap& out) {
    if (FonkDB == nullptr || frmData == nullptr || frmData->adoOBJ == nullptr)
        return false;
    // frmData->adoOBJ is shared with other callers, so it is closed first and pointed at the main
    // connection, dropping whatever an earlier user left open.
    Query* q = frmData->adoOBJ;
    q->close();
    q->setConnection(FonkDB->mainConnection());
    // The caller's field names go into the column list as given: {"A", "B"} gives "SELECT A, B
    // FROM <period table> WHERE CARIHAREKETID = :ID".
    q->setSql(QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
              sirketDonemTablosu("CARIHAREKET") + QStringLiteral(" WHERE CARIHAREKETID = :ID"));
    // Cleared so that no parameter left on the shared query by an earlier use goes along with :ID.
    q->parameters().clear();
    q->parameters().set(QStringLiteral("ID"), cariHareketId);
    // An id that matches no row leaves the query open and `out` untouched, and returns false.
    if (!FonkDB->fnk_tblOPEN(q) || q->isEmpty())
        return false;
    // One entry per requested field; a key already in `out` with the same name is overwritten.
    for (const QString& f : fields)
        out.insert(f, q->value(f));
    // Closed after the copy so the shared query is free for its next user.
    q->close();
    return true;
}

void duzelt(int cariHareketId) {
    QVariantMap row;
    if (!hareketOku(cariHareketId,
                    {QStringLiteral("CARIHAREKETID"), QStringLiteral("BAGLI_CARIHAREKETID"),
                     QStringLiteral("BAGLI_ODENENFATURAID"), QStringLiteral("CIROANAHAREKETID"),
                     QStringLiteral("BAGLI_FATURAID"), QStringLiteral("HAREKETTURKODU"),
                     QStringLiteral("CARIID"), QStringLiteral("URETIMBASLIKID"), QStringLiteral("FATURAID"),
                     QStringLiteral("ISLEMKODU"), QStringLiteral("STOKID"), QStringLiteral("DEPOID")},
                    row))
        return;
    carihareket::DuzeltRow r;
    r.hareketTurKodu = intOf(row.value(QStringLiteral("HAREKETTURKODU")));
    r.bagliCariHareketID = intOf(row.value(QStringLiteral("BAGLI_CARIHAREKETID")));
    r.bagliOdenenFaturaID = intOf(row.value(QStringLiteral("BAGLI_ODENENFATURAID")));
    // The decision rests only on the row's type and its two link ids.
    const carihareket::DuzeltKarar k = carihareket::duzeltKarari(r);
    if (!k.bagliUyari.isEmpty())
        platform::dialogs::showMessage(k.bagliUyari, DialogType::Warning);
    if (!k.mesaj.isEmpty())
        platform::dialogs::showMessage(k.mesaj, DialogType::Information);
    // A question ends the edit whatever the answer; only "Evet" together with perakendeSekme
    // recreates the retail sales tab.
    if (!k.soru.isEmpty()) {
        const bool yes = evetMi(k.soru);
        if (yes && k.perakendeSekme && frmAnaForm != nullptr)
            frmAnaForm->fnk_TabReCreate(QStringLiteral("frmPerkSatis"));
        return;
    }
    // Only this case reaches the movement entry form: shell::appForm provides it, then it edits
    // the row by id, and the filled tfCariHarInfo is not used here.
    if (k.hareketGirisi) {
        shell::appForm(frmCariHar_EkleDuzelt, "frmCariHar_EkleDuzelt");
        tfCariHarInfo out;
        frmCariHar_EkleDuzelt->fnk_CHHAR_DUZELT(cariHareketId, out);
    }
}

} // namespace hareketduzelt
