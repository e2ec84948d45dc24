#pragma once
// A start-up step that cannot go on: the text is shown to the user and the program ends.

#include "platform/Error.h"

namespace shell {

class StartupError : public platform::Error {
public:
    using platform::Error::Error;
};

} // namespace shell
