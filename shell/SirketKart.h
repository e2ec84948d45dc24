#pragma once
// The columns of the main table SIRKET that the program reads, in their order: one list, the
// company screen's, of which the login reads a part.

#include "data/zvk_fonkDB.h"

namespace sirketkart {

// The company screen's 44 columns.
const FieldList& kartAlanlari();
// The login's company list (adoSirket): the same without the design TEMPID and the integrator's
// web login (EFTR_LOGINMAIL, EFTR_LOGINPASS, EFTR_LOGINOK).
const FieldList& girisAlanlari();

} // namespace sirketkart
