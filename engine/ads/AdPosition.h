#pragma once
// Where on the screen a banner ad sits.

namespace engine {

/// Anchor of a banner on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

}  // namespace engine
