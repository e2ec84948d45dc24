#pragma once
// The menu ids whose screens the invoice forms hold: "Fatura Oluştur" (431), a new sales invoice,
// and "Fatura Listesi" (432), the sales invoices.

namespace invoicesmenu {

void installMenuEntryPoints();

} // namespace invoicesmenu
