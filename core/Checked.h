// Guarded integer arithmetic: an overflow or an index out of range raises an
// error instead of wrapping.
#pragma once

#include "core/Exception.h"

#include <cstdint>
#include <limits>
#include <type_traits>

namespace diradev {

template <class T> T CheckedAdd(T a, T b) {
    T r;
    if (__builtin_add_overflow(a, b, &r))
        throw EIntOverflow("Integer overflow");
    return r;
}

template <class T> T CheckedSub(T a, T b) {
    T r;
    if (__builtin_sub_overflow(a, b, &r))
        throw EIntOverflow("Integer overflow");
    return r;
}

template <class T> T CheckedMul(T a, T b) {
    T r;
    if (__builtin_mul_overflow(a, b, &r))
        throw EIntOverflow("Integer overflow");
    return r;
}

// Narrowing conversion that fails instead of truncating.
template <class To, class From> To CheckedCast(From v) {
    static_assert(std::is_integral_v<To> && std::is_integral_v<From>);
    To r;
    if (__builtin_add_overflow(v, From{0}, &r))
        throw ERangeError("Range check error");
    return r;
}

// Index into a container of `count` elements.
template <class I, class N> size_t CheckedIndex(I index, N count) {
    if constexpr (std::is_signed_v<I>) {
        if (index < 0)
            throw ERangeError("Range check error");
    }
    if (static_cast<std::make_unsigned_t<I>>(index) >= static_cast<size_t>(count))
        throw ERangeError("Range check error");
    return static_cast<size_t>(index);
}

} // namespace diradev
