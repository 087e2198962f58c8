/*
 * Maps the fill settings to their command-line words and back; matching is exact and
 * case-sensitive, so "Always" or an empty word gives an empty result.
 */
#include "engine/ads/AdFill.h"

namespace engine {

std::optional<AdFill> parseAdFill(std::string_view word) {
  if (word == "always") return AdFill::Always;
  if (word == "never") return AdFill::Never;
  if (word == "flaky") return AdFill::Flaky;
  return std::nullopt;
}

std::string_view toString(AdFill fill) {
  switch (fill) {
    case AdFill::Always:
      return "always";
    case AdFill::Never:
      return "never";
    case AdFill::Flaky:
      return "flaky";
  }
  return "unknown";
}

}  // namespace engine
