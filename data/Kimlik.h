#pragma once
// Identifier texts of records: the unique reference of movement and invoice rows, GUIDs of
// integrator requests and e-invoices, random texts. The clock and the random draws come through
// the program's one seam (platform/clock), so tests fix both.

#include <QString>

// Unix seconds of the local time read as UTC, the millisecond part (no padding), then "-" and four
// random texts of 10 characters joined by "-". The draws come from a generator seeded once by the
// system, so two calls within one clock tick still differ.
QString fnk_UniqueId();

// A new GUID: 36 characters, upper-case hexadecimal in 8-4-4-4-12 groups, no braces.
QString fnk_NewGuidString();

// n characters drawn uniformly from a-z, A-Z and 1234567890; "" for n below 1.
QString fnk_RandomString(int n);
