#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

namespace fuzz {

// One function per loader, each taking any bytes as the file it loads. The game's own DataError and
// SceneError are correct answers to bad input; a crash, a hang, a sanitizer report or any other
// exception escaping (a Finding among them) is a fault. Built with libFuzzer by scripts/fuzz.sh, and
// replayed over the saved inputs of fuzz/ by an ordinary test in every build.

/// A property a target checks did not hold.
class Finding : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A scene file, loaded as a level would be and played for a few frames.
int Scene(const uint8_t* data, size_t size);
/// A prefab file, instantiated in a running scene and played for a few frames.
int Prefab(const uint8_t* data, size_t size);
/// A settings record and a level list; a list that loads places every stored level on a scene.
int Settings(const uint8_t* data, size_t size);
/// An animation controller and a clip, each played on a node for a few frames.
int Animation(const uint8_t* data, size_t size);
/// The prefs store; the level it holds is played and won, and read back as saved.
int Prefs(const uint8_t* data, size_t size);

struct Target {
    const char* name;  // also its folders: fuzz/corpus/<name>, fuzz/crashes/<name>
    int (*run)(const uint8_t* data, size_t size);
    /// The shipped data it starts from, under data/: files, or folders taken whole. These seeds are read
    /// where they live, so they never drift from the game's data; fuzz/corpus/<name> keeps only seeds
    /// made by hand.
    std::span<const char* const> shipped;
};
std::span<const Target> Targets();

}  // namespace fuzz
