#pragma once
// The menu ids whose screens the account forms hold: the statement (102), a new card (104), the
// debit/credit entry (105) and the cash and bank payment entry (202, 252).

namespace accountsmenu {

void installMenuEntryPoints();

} // namespace accountsmenu
