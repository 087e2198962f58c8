#pragma once
// How the simulated ad networks answer: every ad is there, none is, or a seeded coin decides each time.

#include <optional>
#include <string_view>

namespace engine {

/// Fill of the simulated ads (`--ads always|never|flaky`). Flaky decides each load and, once a
/// frame, the video readiness with a seeded generator, so a run repeats with its seed.
enum class AdFill { Always, Never, Flaky };

/// Parses "always", "never" or "flaky" (the command-line words); empty for anything else.
std::optional<AdFill> parseAdFill(std::string_view word);

/// The command-line word for a fill: "always", "never" or "flaky".
std::string_view toString(AdFill fill);

}  // namespace engine
