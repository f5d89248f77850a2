#pragma once

namespace quorv {

// Pages the Help menu opens in the browser; the window may let the user change them.
inline constexpr const char* kDefaultOnlineHelpAddress = "https://quorvane.org/program/help.html";
inline constexpr const char* kDefaultHomePageAddress = "https://quorvane.org/";

}  // namespace quorv
