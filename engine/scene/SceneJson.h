#pragma once
// The JSON behind a SceneDocument. Included only by the scene loader's own source files, since
// nlohmann-json is slow to compile.

#include <nlohmann/json.hpp>

#include "engine/scene/SceneDocument.h"

namespace engine {

struct SceneDocument::Json {
  nlohmann::json value;
};

}  // namespace engine
