// The text of a system error number, as error messages carry it.
#pragma once

#include <string>

namespace diradev {

// strerror's text in English, whatever the user's locale: the messages it
// goes into are English, and a reason in another language in the middle of
// one would read as two messages.
std::string SystemErrorText(int error);

} // namespace diradev
