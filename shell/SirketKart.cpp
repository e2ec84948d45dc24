/*
 * Defines, once per process, the ordered column list of the company table used by the company
 * screen, and derives from it the login's shorter list. Both lists are function-local statics
 * built on the first call and returned by reference. The login list is made by filtering the
 * screen list, so its order always follows that one.
 */
#include "shell/SirketKart.h"

namespace sirketkart {

const FieldList& kartAlanlari() {
    // Built on the first call only; the language makes that first initialisation thread-safe. The
    // order of the names here is the order of the resulting list, 44 columns in all.
    static const FieldList fields = fieldList({"SIRKETID",
                                               "SIRKETADI",
                                               "SILINDI",
                                               "VARSAYILAN",
                                               "ADRES1",
                                               "ILCE1",
                                               "SEHIR1",
                                               "VERGIDAIRESI",
                                               "VERGINO",
                                               "TEL1",
                                               "TEL2",
                                               "TEL3",
                                               "TEL4",
                                               "RESIMURL1",
                                               "E_FATURA",
                                               "E_FATURA_USERNAME",
                                               "E_FATURA_SIFRE",
                                               "E_FATURA_IDENTIFIER_PK",
                                               "E_FATURA_IDENTIFIER_GB",
                                               "TCKIMLIK",
                                               "MERSISNO",
                                               "HIZMETNO",
                                               "TICSICILNO",
                                               "MAILADRESI",
                                               "WEBSITESI",
                                               "EFATURA_KONNEKTORID",
                                               "EFATURA_KONNEKTORADI",
                                               "EFATURA_TESTORTAMIAKTIF",
                                               "EFATURA_TASARIMFILE1",
                                               "TEMPID",
                                               "ADISOYADI",
                                               "EFTR_DEFWSDL",
                                               "EFTR_DEFURL",
                                               "EFTR_USEWDSL",
                                               "EIRS_DEFWSDL",
                                               "EIRS_DEFURL",
                                               "EIRS_USEWDSL",
                                               "EFATURA_GIB_MUKELLEFTURU",
                                               "PARABIRIMID",
                                               "PARABIRIM_HANEADI",
                                               "PARABIRIM_HANEONDALIKADI",
                                               "EFTR_LOGINMAIL",
                                               "EFTR_LOGINPASS",
                                               "EFTR_LOGINOK"});
    // Callers get a reference to the same static list every time, so it must never be modified
    // through it.
    return fields;
}

const FieldList& girisAlanlari() {
    // Initialised by a lambda invoked at once. Because the lambda calls kartAlanlari, the screen
    // list always exists before this one is built.
    static const FieldList fields = [] {
        FieldList list;
        for (const FieldDesc& f : kartAlanlari()) {
            // Drops TEMPID and every name beginning with EFTR_LOGIN, with case-sensitive
            // comparisons. Of the 44 names, TEMPID, EFTR_LOGINMAIL, EFTR_LOGINPASS and
            // EFTR_LOGINOK go, leaving 40. EFTR_DEFWSDL and the other EFTR_ names stay.
            if (f.name != QLatin1String("TEMPID") && !f.name.startsWith(QLatin1String("EFTR_LOGIN")))
                list.append(f);
        }
        // The kept entries stay in the screen list's relative order.
        return list;
    }();
    return fields;
}

} // namespace sirketkart
