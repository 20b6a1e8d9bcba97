#pragma once

namespace engine {

/// Registers the render and camera behaviours under their names for scene and prefab files: Camera,
/// MeshRenderer, SkinnedMeshRenderer, LineRenderer, ParticleEffect, VirtualCamera, CameraBrain.
/// Calling it again is harmless.
void RegisterGraphicsTypes();

}  // namespace engine
