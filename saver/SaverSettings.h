// The few values of the saver that the environment may set.
#pragma once

#include <string>

namespace diradev {

// The makers' web address: setting DIRADEV_WEB_ADDRESS, with a default.
std::string SaverWebAddress();
// Milliseconds between two figures: 10000; the test-only setting
// DIRADEV_PAGE_INTERVAL_MS (100 to 10000) shortens it.
int SaverPageInterval();

} // namespace diradev
