/*
 * Owns a depth-only framebuffer with its texture and computes the light's matrix for it. The fit
 * turns the camera's view and the sun's direction into a world-to-map matrix; beginPass directs
 * depth drawing into the texture, and bindTexture then offers the result to shaders. The fit
 * touches no GL state, while the other two leave their bindings in place for the caller to change.
 */
#include "app/render/ShadowMap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace app {

ShadowMap::ShadowMap(int size) : size_(size) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup compares a reference depth with the stored one and yields 1 where the reference is
  // less or equal, that is, where nothing nearer the sun was drawn.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  // With no colour attachment, colour drawing and reading are turned off; both settings belong to
  // the framebuffer bound above.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (status != GL_FRAMEBUFFER_COMPLETE) throw std::runtime_error("the shadow map's framebuffer is incomplete");
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

SunView ShadowMap::fit(const CameraView& camera, float aspect, const glm::vec3& sunDirection, float distance) const {
  // The slice of the view frustum from the near plane to `distance`, bounded by a sphere whose
  // size does not change as the camera turns (so shadows do not swim).
  const float farEnd = std::min(distance, camera.farPlane);
  const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f), tanX = tanY * aspect;
  const float diagonal = std::sqrt(1.0f + tanX * tanX + tanY * tanY);
  // Equal distance to the camera and to the slice's far corners gives this depth, capped at
  // farEnd. With a 60 degree field of view, aspect 1 and farEnd 60, diagonal squared is 1.667, so
  // the centre lies 50 ahead and the radius is 50 too.
  const float centreDepth = std::min(farEnd, 0.5f * farEnd * diagonal * diagonal);
  const float radius = std::max(1.0f, std::sqrt(std::pow(farEnd - centreDepth, 2.0f) +
                                                std::pow(farEnd * tanX, 2.0f) + std::pow(farEnd * tanY, 2.0f)));
  glm::vec3 centre = camera.position + camera.forward * centreDepth;

  const glm::vec3 dir = glm::normalize(sunDirection);
  // lookAtLH needs an up vector that is not parallel to the view direction, so a nearly vertical
  // sun switches to the z axis.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The eye stands two radii towards the sun, which puts the centre in the middle of the
  // projection's depth range of 0 to 4 radii.
  glm::mat4 view = glm::lookAtLH(centre - dir * radius * 2.0f, centre, up);
  // Snap the centre to whole texels of the map.
  const float texel = 2.0f * radius / static_cast<float>(size_);
  glm::vec4 c = view * glm::vec4(centre, 1.0f);
  const glm::vec2 snapped = glm::floor(glm::vec2(c) / texel) * texel;
  view = glm::translate(glm::mat4(1.0f), glm::vec3(snapped - glm::vec2(c), 0.0f)) * view;
  // Casters up to a radius behind the slice (tall buildings, the sun low) still throw shadows.
  const glm::mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, radius * 4.0f);
  return {projection * view, texel};
}

void ShadowMap::beginPass() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::bindTexture(int unit) const {
  glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace app
