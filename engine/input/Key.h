#pragma once
// The keys the game and the app speak of. The app maps its window's key codes onto these.

#include <string>

namespace engine {

enum class Key { None, Space, Escape, F, F1, Enter, Left, Right, Up, Down, W, A, S, D };

/// "Space", "Escape", "F", ... ; "None" for Key::None.
const char* keyName(Key key);
/// The key with this name (as keyName gives it); Key::None when unknown.
Key keyFromName(const std::string& name);

}  // namespace engine
