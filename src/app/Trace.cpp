/*
 * Turns the current scene, game state and component values into text lines that can be compared
 * between runs. TraceLine and StateLine both look the level up afresh through PlayedLevel::Find
 * and fall back to the scene name without one. TraceLine also folds the whole world into one
 * number with WorldHash, which feeds ids, type names and written-out values through Mix.
 */
#include "app/Trace.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

#include "actors/Player.h"
#include "app/PlayedLevel.h"
#include "ecs/World.h"
#include "engine/core/App.h"
#include "engine/core/Format.h"
#include "engine/data/RecordTypes.h"
#include "records/GameState.h"
#include "records/PlayerComponents.h"
#include "records/RuntimeData.h"

namespace app {

namespace {

// FNV-1a, 64 bits: simple, and the same everywhere.
void Mix(uint64_t& hash, std::string_view bytes) {
    // Bytes are read as unsigned, so one above 127 is not sign-extended into the upper bits where
    // plain char is signed.
    for (unsigned char c : bytes) {
        // The order matters: XOR first and then multiply is FNV-1a, and swapping the two gives
        // different hashes.
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
}

const char* StateName(game::GameState state) {
    static const char* kNames[] = {"None", "Before", "PreStart", "Playing", "Win", "Lose"};
    const int i = static_cast<int>(state);
    // A value outside the table gives "?" instead of reading past it: 3 gives "Playing", 6 gives
    // "?". A new state needs both a name here and a higher bound.
    return i >= 0 && i < 6 ? kNames[i] : "?";
}

}  // namespace

uint64_t WorldHash(ecs::World& world) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (uint32_t id = 0; id < world.IdCount(); ++id) {
        const ecs::Entity entity = world.EntityAt(id);
        if (entity.IsEmpty()) continue;
        // The id goes into the hash too, so the same components sitting on another entity change
        // the result, and so does an entity without components.
        Mix(hash, std::to_string(id));
        engine::RecordTypes::VisitComponents(world, entity,
                                             [&](const engine::RecordType& type, const void* value) {
                                                 Mix(hash, type.name);
                                                 Mix(hash, type.Write(value).dump());
                                             });
    }
    return hash;
}

std::string TraceLine(long frames) {
    const std::string scene = engine::App::Current().Scenes().ActiveScene().Name();
    const std::optional<PlayedLevel> level = PlayedLevel::Find();
    game::Player* fighter = level ? level->Fighter() : nullptr;
    if (!level || !fighter) return "frame " + std::to_string(frames) + ": " + scene;
    // The game's own number format: a position that rounds to zero reads "0.00", not "-0.00".
    const engine::Vec3 p = fighter->node().Position();
    // Sixteen hex digits and the closing zero; %016llx pads a small hash with leading zeros to
    // keep the width.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(WorldHash(*level->world)));
    std::string line = "frame " + std::to_string(frames) + ": " + scene + " " +
                       StateName(level->runtime->GameState) + ", fighter (" + engine::FormatFixed(p.x, 2) +
                       ", " + engine::FormatFixed(p.y, 2) + ", " + engine::FormatFixed(p.z, 2) + "), world " +
                       hash;
    const ecs::Entity entity = level->FighterEntity();
    // Has is asked first because AddOrGet would add a missing component, and tracing must not
    // change the world it reports on.
    if (level->world->Has<game::PolarCoordinates>(entity)) {
        const auto& orbit = level->world->AddOrGet<game::PolarCoordinates>(entity);
        line += ", orbit angle " + engine::FormatFixed(orbit.Angle, 1) + ", height " +
                engine::FormatFixed(orbit.Y, 2);
    }
    return line;
}

std::string StateLine(long frames) {
    const std::string scene = engine::App::Current().Scenes().ActiveScene().Name();
    const std::optional<PlayedLevel> level = PlayedLevel::Find();
    const std::string line = "state at frame " + std::to_string(frames) + ": " + scene;
    // Unlike TraceLine, this needs no fighter: a level whose fighter is gone still shows its
    // state.
    return level ? line + " " + StateName(level->runtime->GameState) : line;
}

}  // namespace app
