// Compiles only where the project's include path leaves the system's headers
// alone: <error.h> must be the C library's, not model/error.h (which the
// class below would then clash with).
#if __has_include(<error.h>)
#include <error.h>
#endif

namespace tarvel {
class Error {};
}  // namespace tarvel
