// New globally unique identifiers.
#pragma once

#include "core/Interface.h"

namespace diradev {

// A GUID of 128 random bits from the system's random source; its text form is
// TGUID::ToString (38 characters, braced, upper-case). Raises an error if the
// system cannot supply random bytes.
TGUID NewGuid();

} // namespace diradev
