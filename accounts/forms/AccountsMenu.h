#pragma once
// The menu ids whose screens the account forms hold: the statement (102), a new card (104), the
// debit/credit entry (105), the Excel import (113), the monthly report (114), the cash and bank
// payment entry (202, 252), books (203, 253) and movement screens (204, 254), and the transfers
// between cash and bank accounts (205, 206, 255, 256).

namespace accountsmenu {

void installMenuEntryPoints();

} // namespace accountsmenu
