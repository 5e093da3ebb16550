#pragma once

#include "platform/components/exceptions.h"

// A failure of the data-access layer: an unknown alias, a failed login, a missing table or
// field, a refused statement. The message says what failed and what to do.
class EDatabaseError : public Exception
{
public:
    using Exception::Exception;
};
