#pragma once

#include "platform/Error.h"

namespace platform::report {

// A template, dataset, field or expression fault; the text is what the user sees.
class ReportError : public platform::Error {
public:
    using platform::Error::Error;
};

} // namespace platform::report
