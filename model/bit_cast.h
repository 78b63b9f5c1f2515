// std::bit_cast, where the standard library has it (Emscripten's libc++ of
// Debian 12 does not).
#pragma once

#include <cstring>
#include <type_traits>

namespace tarvel {

template <typename To, typename From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
To BitCast(const From& from) {
#if defined(__has_builtin) && __has_builtin(__builtin_bit_cast)
    return __builtin_bit_cast(To, from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}

}  // namespace tarvel
