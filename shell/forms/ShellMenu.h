#pragma once
// The menu ids whose screens the shell itself holds: the account groups (106), the settings
// form (5001), the company screen (5004) and the users (5005).

namespace shell {

void installMenuEntryPoints();

} // namespace shell
