/*
 * Passes the references held in a button's click bindings through a remap.
 */
#include "engine/ui/Button.h"

#include "engine/core/RefRemap.h"

namespace engine {

void Button::remapRefs(const RefRemap& remap) {
  for (ButtonCall& call : onClick) {
    remap.apply(call.target);
    // Arguments holding neither reference type are skipped.
    if (auto* o = std::get_if<Ref<GameObject>>(&call.argument.data)) remap.apply(*o);
    if (auto* c = std::get_if<Ref<Component>>(&call.argument.data)) remap.apply(*c);
  }
}

}  // namespace engine
