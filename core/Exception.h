// The error types every layer raises. Failures carry a message that the crash
// reporter or a caller can show as it stands.
#pragma once

#include <cstdarg>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace diradev {

class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
    std::string Message() const { return what(); }
};

// Index out of range in a list.
class EListError : public Exception {
    using Exception::Exception;
};
// A text that is not a number, a date or a value of the expected kind.
class EConvertError : public Exception {
    using Exception::Exception;
};
// Integer arithmetic that would leave its range.
class EIntOverflow : public Exception {
    using Exception::Exception;
};
// An array index or narrowing conversion out of range.
class ERangeError : public Exception {
    using Exception::Exception;
};
// A file that cannot be created, opened, read or written.
class EFileError : public Exception {
    using Exception::Exception;
};
// Malformed document or data.
class EParseError : public Exception {
    using Exception::Exception;
};

// printf-style formatting for messages such as "List index out of bounds (%d)".
[[gnu::format(printf, 1, 2)]] inline std::string Format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        out.resize(static_cast<size_t>(n));
        std::vsnprintf(out.data(), out.size() + 1, fmt, ap);
    }
    va_end(ap);
    return out;
}

} // namespace diradev
