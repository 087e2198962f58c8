#pragma once
// The audience gender an ad request may carry for targeting.

namespace engine {

/// Targeting gender of an ad request.
enum class Gender { Unknown, Male, Female };

}  // namespace engine
