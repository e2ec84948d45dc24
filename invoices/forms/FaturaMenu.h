#pragma once
// The menu ids whose screens the invoice forms hold: "Fatura Oluştur" (431), a new sales invoice.

namespace faturamenu {

void installMenuEntryPoints();

} // namespace faturamenu
