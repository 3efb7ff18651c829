// The state of a window as forms and the configuration store keep it; one
// declaration shared by both layers.
#pragma once

#include <cstdint>

namespace diradev {

enum TWindowState : uint8_t { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };

} // namespace diradev
