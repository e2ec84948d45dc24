/*
 * Joins the session's table prefixes from the globals to a bare table name, read afresh at each
 * call.
 */
#include "types/TabloAdi.h"

#include "types/zvk_globals.h"

QString sirketDonemTablosu(QAnyStringView ad) {
    return SirketDonemTablePrefix + ad.toString();
}

QString anaTablo(QAnyStringView ad) {
    return MainTablePrefix + ad.toString();
}
