#pragma once

#include "platform/Error.h"

namespace platform::db {

// Every failure of the database layer: open, prepare, execute, post. The text is what a user sees.
class DbError : public platform::Error {
public:
    using platform::Error::Error;
};

} // namespace platform::db
