// The engine's own components, described for scene files, copies and the scenario runner.

#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/Light.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/TrailRenderer.h"
#include "engine/nav/PathFollower.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/FilledImage.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIRect.h"

namespace engine {

namespace {
// FilledImage keeps its fill private (it clamps); scene files set it through this stand-in field.
struct FillAccess final : FieldInfo {
  // Declared as a Float scalar, it needs only get and set; the array, reference and remap
  // functions keep the base class's do-nothing versions.
  FillAccess() : FieldInfo("fillAmount", FieldKind::Float) {}
  // The cast is unchecked, so the component passed in must be a FilledImage; that holds as long as
  // this entry sits only in FilledImage's own field list.
  Value get(const Component& c) const override { return Value(static_cast<const FilledImage&>(c).fillAmount()); }
  void set(Component& c, const Value& v) const override {
    // An int is widened, so 1 arrives as 1.0f; a value that is no number throws
    // std::invalid_argument with "fillAmount" in its message. Going through the setter keeps the
    // clamping in force.
    static_cast<FilledImage&>(c).setFillAmount(detail::fromValue<float>(name, v));
  }
};
}  // namespace

// Runs from the Registry constructor, so each registry gets its own set of descriptions. The
// strings are the exact keys that find() and field() match, so changing one breaks whatever looks
// it up by the old text. A field's kind is worked out from the member's type, and an unsupported
// type fails to compile.
void registerEngineTypes(Registry& r) {
  r.add<BoxCollider>("BoxCollider").field("isTrigger", &BoxCollider::isTrigger).field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size);
  // isTrigger is listed again because a description holds only its own fields; nothing is looked
  // up in a base class's entry.
  r.add<SphereCollider>("SphereCollider").field("isTrigger", &SphereCollider::isTrigger)
      .field("center", &SphereCollider::center).field("radius", &SphereCollider::radius);
  // A member left out of these lists cannot be reached by name, but cloning does not depend on
  // them: it uses the class's copy constructor.
  r.add<Rigidbody>("Rigidbody").field("isKinematic", &Rigidbody::isKinematic);

  r.add<AudioSource>("AudioSource").field("clip", &AudioSource::clip).field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake).field("volume", &AudioSource::volume);
  r.add<ParticleSystem>("ParticleSystem").field("style", &ParticleSystem::style).field("color", &ParticleSystem::color)
      .field("loop", &ParticleSystem::loop).field("duration", &ParticleSystem::duration);
  r.add<TrailRenderer>("TrailRenderer").field("emitting", &TrailRenderer::emitting)
      .field("width", &TrailRenderer::width).field("color", &TrailRenderer::color);
  r.add<MeshRenderer>("MeshRenderer").field("mesh", &MeshRenderer::mesh).field("color", &MeshRenderer::color)
      .field("castShadows", &MeshRenderer::castShadows).field("emissive", &MeshRenderer::emissive);
  r.add<Light>("Light").field("kind", &Light::kind).field("color", &Light::color)
      .field("intensity", &Light::intensity).field("range", &Light::range);
  r.add<Animator>("Animator").field("motion", &Animator::motion).field("speed", &Animator::speed)
      .field("amount", &Animator::amount);
  r.add<Camera>("Camera").field("fieldOfView", &Camera::fieldOfView).field("nearPlane", &Camera::nearPlane)
      .field("farPlane", &Camera::farPlane);

  r.add<UIRect>("UIRect")
      .field("center", &UIRect::center)
      .field("size", &UIRect::size)
      .field("landscapeShift", &UIRect::landscapeShift)
      .field("landscapeSize", &UIRect::landscapeSize);
  r.add<Image>("Image").field("color", &Image::color).field("cornerRadius", &Image::cornerRadius)
      .field("icon", &Image::icon).field("iconColor", &Image::iconColor);
  r.add<TextLabel>("TextLabel").field("text", &TextLabel::text).field("fontSize", &TextLabel::fontSize)
      .field("color", &TextLabel::color).field("align", &TextLabel::align).field("bold", &TextLabel::bold);
  {
    r.add<FilledImage>("FilledImage").field("method", &FilledImage::method).field("color", &FilledImage::color)
        .field("backColor", &FilledImage::backColor);
    // field() needs a pointer to an accessible member, so this entry is added by hand. It must
    // follow the add above, since find() returns null before that. The cast is well defined
    // because the registry owns the description as a non-const object.
    const_cast<TypeInfo*>(r.find("FilledImage"))->fields.push_back(std::make_unique<FillAccess>());
  }
  r.add<Button>("Button").field("interactable", &Button::interactable).field("color", &Button::color);

  // Lower orders run earlier, so at -100 this updates ahead of components left at the default 0.
  r.add<PathFollower>("PathFollower").order(-100).field("points", &PathFollower::points)
      .field("speed", &PathFollower::speed).field("startOffset", &PathFollower::startOffset)
      .field("loopMode", &PathFollower::loopMode).field("faceDirection", &PathFollower::faceDirection)
      .method("resume", &PathFollower::resume);
}

}  // namespace engine
