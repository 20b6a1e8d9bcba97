#pragma once

namespace engine {

/// Registers every behaviour type of the engine under its class name ("Rigidbody", "Animator",
/// "MeshRenderer", ...) with the designer fields and methods its class lists, so that scene and prefab
/// files can name them. Calling it again registers the same types again, which changes nothing.
void RegisterEngineTypes();

}  // namespace engine
