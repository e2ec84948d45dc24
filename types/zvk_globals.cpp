/*
 * Clears each process-wide global: strings are emptied and records are reassigned from {}, so
 * their member defaults return.
 */
#include "types/zvk_globals.h"

void resetGlobals() {
    SirketDonemTablePrefix.clear();
    MainTablePrefix.clear();
    AktifDizin = {};
    ProgramInfo = {};
    DBConnInfo = {};
    UserInfo = {};
    connStrSchemaDb.clear();
    EFtrSessionID.clear();
    EFtrConnInfo = {};
    EIrsConnInfo = {};
    SystemLogInfo = {};
}
