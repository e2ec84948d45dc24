#pragma once
// The menu ids whose screens the shell itself holds: the account groups (106), the settings
// form (5001) and the company screen (5004).

namespace shell {

void installMenuEntryPoints();

} // namespace shell
