/*
 * Fills 16 bytes from the kernel's random source and lays them out as a TGUID, with no bits set
 * aside for a version or variant.
 */
#include "platform/Guid.h"

#include "core/Exception.h"
#include "platform/SystemError.h"

#include <cerrno>
#include <cstring>
#include <sys/random.h>

namespace diradev {

TGUID NewGuid() {
    unsigned char bytes[16];
    size_t got = 0;
    // getrandom may give fewer bytes than asked or be interrupted, so the loop runs until all 16
    // are in.
    while (got < sizeof bytes) {
        ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Exception(Format("Cannot generate a GUID: %s", SystemErrorText(errno).c_str()));
        }
        got += static_cast<size_t>(n);
    }
    TGUID g;
    // High byte first: 12 34 56 78 gives 0x12345678.
    g.D1 = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
           uint32_t{bytes[3]};
    g.D2 = static_cast<uint16_t>((bytes[4] << 8) | bytes[5]);
    g.D3 = static_cast<uint16_t>((bytes[6] << 8) | bytes[7]);
    std::memcpy(g.D4, bytes + 8, 8);
    return g;
}

} // namespace diradev
