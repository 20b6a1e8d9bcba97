/*
 * Converts between world space and screen pixels from the node's pose, the field of view and the
 * current Screen size. ScreenToWorldPoint undoes WorldToScreenPoint directly from the frustum's
 * proportions, without inverting a matrix, and ScreenPointToRay builds on it. An enabled camera is
 * listed in Graphics, which is where Main looks for it.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include "engine/data/FieldBinder.h"

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"

namespace engine {

Camera* Camera::Main() {
    App* app = App::TryCurrent();
    Graphics* graphics = app ? app->Find<Graphics>() : nullptr;
    return graphics ? graphics->MainCamera() : nullptr;
}

Mat4 Camera::ViewMatrix() const {
    // The inverse of the node's rotation and position; scale does not change what a camera sees.
    Mat4 rotation = glm::mat4_cast(glm::conjugate(node().Rotation()));
    // glm::translate multiplies on the right, so a point is first moved by minus the position and
    // then rotated. The conjugate above equals the inverse only for a unit quaternion.
    return glm::translate(rotation, -node().Position());
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Screen::Aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec4 view = ViewMatrix() * Vec4(world, 1);
    Vec4 clip = ProjectionMatrix() * view;
    // A point level with the camera has w = 0; the tiny divisor avoids dividing by zero.
    float w = clip.w != 0 ? clip.w : 1e-20f;
    Vec2 ndc(clip.x / w, clip.y / w);
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(Screen::Width()),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(Screen::Height()), view.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    // Through the pixel at view depth z: x and y scale with depth by the half-extents of the frustum.
    float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
    float ndcX = screen.x / static_cast<float>(Screen::Width()) * 2 - 1;
    float ndcY = screen.y / static_cast<float>(Screen::Height()) * 2 - 1;
    // At 60 degrees tanHalf is about 0.577, so a pixel on the top edge (ndcY = 1) at depth 10 lies
    // about 5.77 units above the view axis.
    Vec3 local(ndcX * tanHalf * Screen::Aspect() * screen.z, ndcY * tanHalf * screen.z, screen.z);
    return node().Position() + node().Rotation() * local;
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    Vec3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // The camera's position and the near point lie on one line through the pixel, so their
    // difference gives the direction. This needs a near plane other than 0, or there is no length
    // to normalise.
    Vec3 direction = glm::normalize(nearPoint - node().Position());
    return {nearPoint, direction};
}

void Camera::OnEnable() {
    graphics_.Join(*this);
}

void Camera::OnDisable() {
    graphics_.Leave(*this);
}

void Camera::Fields(FieldBinder& b) {
    b.Field("fieldOfView", &Camera::fieldOfView);
    b.Field("nearClipPlane", &Camera::nearClipPlane);
    b.Field("farClipPlane", &Camera::farClipPlane);
    b.Field("backgroundColor", &Camera::backgroundColor);
    b.Field("depth", &Camera::depth);
}

}  // namespace engine
