#pragma once
// Process-wide state of the main data module, in declaration order. Everything starts empty and
// lives until the program ends.

#include "types/zvk_types.h"
#include "types/zvk_types_efatura.h"

inline QString SirketDonemTablePrefix;
inline QString MainTablePrefix;
inline tfAktifDizin AktifDizin;
inline tfProgramInfo ProgramInfo;
inline tfDBConnInfo DBConnInfo;
inline tfUserInfo UserInfo;
inline QString connStrSchemaDb;
inline QString EFtrSessionID;
inline TEFtrConnInfo EFtrConnInfo;
inline TEIrsConnInfo EIrsConnInfo;
inline tfSystemLog SystemLogInfo;

// Puts every global back to its start value; tests call it between cases.
void resetGlobals();
