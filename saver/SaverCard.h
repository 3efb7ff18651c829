// The stat card as the saver window makes it.
#pragma once

#include "card/Forward.h"

namespace diradev {

// A new stat card form without owner, made after the master list is read.
TformFigureStats* NewStatCard();

} // namespace diradev
