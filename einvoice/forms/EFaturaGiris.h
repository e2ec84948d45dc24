#pragma once
// What the e-invoice subsystem offers the invoice screens through the entry-point table: the send
// dialog's operations, the integrator's HTML view of an invoice and its download dialog.

#include <QString>

namespace efaturagiris {

// Fills the e-invoice slots of shell::entryPoints().
void installEntryPoints();

// "Fatura Önizleme": downloads the HTML view of the invoice (by number and ETTN) into the company's
// incoming (`gelen`) or outgoing folder as ETTN + ".html" and shows it only when this download
// wrote it; otherwise says why. An ETTN that is no UUID names no file.
void faturaHtmlGoster(const QString& evrakNo, const QString& ettn, bool gelen);

} // namespace efaturagiris
