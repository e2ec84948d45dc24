#pragma once
// The menu ids whose screens the e-invoice forms hold: the integrator's document lists (433
// outgoing, 434 incoming) and the design editor (439).

namespace einvoicemenu {

void installMenuEntryPoints();

} // namespace einvoicemenu
