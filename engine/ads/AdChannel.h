#pragma once
// The simulated sources of ads, each with a fill setting of its own.

#include <cstddef>

namespace engine {

/// One source of ads whose fill (ready / loaded or not) is set separately.
enum class AdChannel { Video, PrimaryBanner, PrimaryInterstitial, PrimaryRewarded, Secondary };

/// Number of values of AdChannel (sizes per-channel tables).
inline constexpr std::size_t adChannelCount = 5;

}  // namespace engine
