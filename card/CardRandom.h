// The pseudo-random numbers of the card and the saver window, seeded once
// from the clock when the program starts.
#pragma once

namespace diradev {

// A whole number from 0 to range - 1; raises ERangeError for range < 1.
int CardRandom(int range);

} // namespace diradev
