#pragma once
// What an invoice model must hold before it becomes a file: checks that refuse, with the text the
// user sees (platform::Error), a model whose file would be unsafe to name or that no receiver
// accepts.

#include "einvoice/zvk_types_efatura_ubl.h"

#include <QString>

namespace ubl {

// An ETTN is a UUID: 8-4-4-4-12 hexadecimal digits, nothing around it. It names the file in the
// temporary folder, so anything else ("../../x/abc") could name another file.
bool ettnGecerli(const QString& ettn);

// Refuses, in this order: an ETTN that is no UUID (ETTN + " -ETTN formatı uygun değil!"), an invoice
// without lines and a return invoice ("IADE") without the invoice it returns (its billing
// reference).
void ublKontrol(const ttEFaturaUBLInfo& model);

} // namespace ubl
