// The pseudo-random numbers of the card and the saver window, seeded once
// when the program starts: from the clock, or from DIRADEV_RANDOM_SEED when
// that is a whole number.
#pragma once

namespace diradev {

// A whole number from 0 to range - 1; raises ERangeError for range < 1.
int CardRandom(int range);

} // namespace diradev
