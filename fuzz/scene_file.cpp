// Fuzz target: the scene file loader. Arbitrary bytes are parsed as a scene document and built
// into the world with the game's real registry, a few objects per slice as a background load
// does. A bad file must be refused with a SceneError; any other exception escaping, a crash or a
// sanitizer report is a bug.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneDocument.h"
#include "engine/scene/SceneError.h"
#include "fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::FuzzServices services(std::filesystem::temp_directory_path());
  static fuzz::FuzzWorld fw(services);
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    auto document = engine::SceneDocument::parseText(text, "fuzz.json");
    engine::SceneBuilder builder(fw.world, *document, "fuzz.json");
    // Slices of 1 to 8 objects, so references resolve across slices as in a background load.
    const std::size_t budget = 1 + size % 8;
    while (!builder.buildSome(budget)) {
      const float p = builder.progress();
      if (p < 0.0f || p > 1.0f) __builtin_trap();
    }
    if (builder.progress() != 1.0f) __builtin_trap();
  } catch (const engine::SceneError&) {
    // Refused with a message: what a bad file must get.
  }
  return 0;
}
