#pragma once
// A table's full name from its bare one ("CARIHAREKET"), with the session's prefixes
// (types/zvk_globals.h): every statement names its tables through these two.

#include <QAnyStringView>
#include <QString>

// A company-period table (movements, cards, invoices, counters ...): SirketDonemTablePrefix + name.
QString sirketDonemTablosu(QAnyStringView ad);
// A main table (users, companies, periods, mail settings, agenda): MainTablePrefix + name.
QString anaTablo(QAnyStringView ad);
