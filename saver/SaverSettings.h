// The few values of the saver that its command line or the environment set.
#pragma once

#include <string>

namespace diradev {

// The makers' web address: setting DIRADEV_WEB_ADDRESS, with a default.
std::string SaverWebAddress();
// Milliseconds between two figures: --page-seconds when given, else 10000;
// the test-only setting DIRADEV_PAGE_INTERVAL_MS (100 to 10000) shortens the
// default.
int SaverPageInterval();
// From --page-seconds; 0 forgets it.
void SetSaverPageSeconds(int seconds);
// --wide: the wide arrangement of the card instead of the saver's own.
bool SaverWideLayout();
void SetSaverWideLayout(bool wide);

} // namespace diradev
