// String lists as plain vectors, for comparing a list with what it should hold.
#pragma once

#include "foundation/StringList.h"

#include <string>
#include <vector>

namespace diradev::test {

// The list's items in order.
std::vector<std::string> Entries(IStringList& list);

// A new list of the items in order.
RefPtr<IStringList> ListOf(const std::vector<std::string>& items);

} // namespace diradev::test
