/*
 * Looks up error text through a "C" locale made once, with plain strerror if that fails.
 */
#include "platform/SystemError.h"

#include <clocale>
#include <cstring>
#include <locale.h>

namespace diradev {

std::string SystemErrorText(int error) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c ? strerror_l(error, c) : std::strerror(error);
}

} // namespace diradev
