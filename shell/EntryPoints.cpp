#include "shell/EntryPoints.h"

namespace shell {

EntryPoints& entryPoints() {
    static EntryPoints table;
    return table;
}

void resetEntryPoints() {
    entryPoints() = EntryPoints{};
}

} // namespace shell
