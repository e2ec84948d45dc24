#pragma once
// The menu ids whose screens the shell itself holds: the account groups (106) and the settings
// form (5001).

namespace shell {

void installMenuEntryPoints();

} // namespace shell
