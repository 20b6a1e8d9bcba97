/*
 * Gives each fuzz target a private copy of the game's data and a newly built app to run in. A
 * target writes its input into the sandbox, then hands InFreshApp a body that loads and plays it.
 * A data or scene error ends that body, and its message stays readable through LastRefusal until
 * the next run.
 */
#include "Sandbox.h"

#include <unistd.h>

#include <fstream>

#include "FuzzTargets.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Prefs.h"
#include "engine/data/DataDirectory.h"
#include "engine/data/Json.h"
#include "game/GameTypes.h"

namespace fuzz {

namespace fs = std::filesystem;

Sandbox& Sandbox::Get() {
    static Sandbox sandbox;
    return sandbox;
}

Sandbox::Sandbox()
    : root_(fs::temp_directory_path() / ("skyblade-fuzz-" + std::to_string(::getpid()))),
      data_(root_ / "data"),
      prefs_(root_ / "prefs") {
    // Process ids are reused, so a killed run may have left a folder of this name.
    fs::remove_all(root_);
    engine::SetDataDirectory("");
    fs::create_directories(root_);
    fs::copy(engine::DataDirectory(), data_, fs::copy_options::recursive);
    fs::create_directories(prefs_);
    // Switched over only after the copy: set earlier, DataDirectory() would name the copy as its
    // own source.
    engine::SetDataDirectory(data_.string());
}

Sandbox::~Sandbox() {
    // The error_code form keeps a failed removal from throwing out of the destructor, which would
    // terminate the process.
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

void Sandbox::Write(const std::string& relative, const uint8_t* data, size_t size) const {
    std::ofstream out(data_ / relative, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

namespace {
std::string& Refusal() {
    static std::string refusal;
    return refusal;
}
}  // namespace

int InFreshApp(const std::function<void()>& body) {
    Sandbox& sandbox = Sandbox::Get();
    // Cleared first, so that a body that ends normally does not leave the previous run's message
    // behind.
    Refusal().clear();
    try {
        engine::App app;  // starts the engine's services afresh, as a run of the game does
        engine::Prefs::SetDirectory(sandbox.PrefsFolder().string());
        engine::LogCapture quiet;  // the game's log lines are expected here; keep the fuzzer's output clean
        engine::Log::SetErrorSink([](const std::string&) {});  // its errors too (the log has them)
        game::RegisterGameTypes();
        body();
    } catch (const engine::DataError& e) {
        // Unwinding has already destroyed the app here; the text is copied because `e` ends with
        // the handler.
        Refusal() = e.what();
    } catch (const engine::SceneError& e) {
        Refusal() = e.what();
    }
    return 0;
}

const std::string& LastRefusal() {
    return Refusal();
}

void PlayFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::App::Current().Frame(1.0f / 60.0f);
}

void Expect(bool holds, const std::string& what) {
    if (!holds) throw Finding(what);
}

std::span<const Target> Targets() {
    static const char* const scenes[] = {"scenes"};
    static const char* const prefabs[] = {"prefabs"};
    static const char* const settings[] = {"settings.json", "levels.json"};
    static const char* const animations[] = {"animations"};
    // Static because the returned span only points at the table. The prefs target lists no data
    // files: its input goes to the prefs folder.
    static const Target targets[] = {
        {"scene", &Scene, scenes},
        {"prefab", &Prefab, prefabs},
        {"settings", &Settings, settings},
        {"animation", &Animation, animations},
        {"prefs", &Prefs, {}},
    };
    return targets;
}

}  // namespace fuzz
