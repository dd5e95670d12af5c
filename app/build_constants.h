// The values a build supplies (CMake cache variables VN_TITLE, VN_AD_UNIT_ID, VN_STORE_LINK, passed
// as compile definitions of vn_app) as typed constants, so that no other code spells the macros.
#pragma once

#include <string_view>

namespace vn::build {

inline constexpr std::string_view kTitle = VN_TITLE;
// Sent to the host's open-link call to ask for an interstitial advert.
inline constexpr std::string_view kAdUnitId = VN_AD_UNIT_ID;
inline constexpr std::string_view kStoreLink = VN_STORE_LINK;

}  // namespace vn::build
