// tarvel-report's exit statuses, which a batch's run gives as well.
#pragma once

namespace tarvel {

inline constexpr int kExitOk = 0;
inline constexpr int kExitError = 1;  // an error was reported: by the OK action or a rule run
inline constexpr int kExitUsage = 2;  // a bad call

}  // namespace tarvel
