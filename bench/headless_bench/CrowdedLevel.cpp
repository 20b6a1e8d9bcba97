// The growth with the enemies: the busiest level crowded up to 16 times over, and its frames timed.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Fight.h"
#include "engine/data/DataDirectory.h"

namespace headless_bench {

namespace {

/// The busiest shipped level (the most enemies; the later one of a tie) with its enemies `times` over:
/// each copy a few metres beside its original, fought after the originals. Written to a data folder of
/// its own whose other entries link to the shipped ones; the engine reads it while this lives.
class CrowdedData {
  public:
    CrowdedData(int times, int& level) {
        const std::string shipped = engine::DataDirectory();
        const std::vector<std::string> scenes = ShippedLevels();
        std::vector<nlohmann::json> docs;
        size_t busiest = 0, most = 0;
        for (size_t i = 0; i < scenes.size(); ++i) {
            docs.push_back(nlohmann::json::parse(std::ifstream(shipped + "/scenes/" + scenes[i] + ".json")));
            if (size_t n = Enemies(docs[i]).size(); n >= most) most = n, busiest = i;
        }
        level = static_cast<int>(busiest);
        std::string pattern = (std::filesystem::temp_directory_path() / "skyblade-crowd-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) return;
        dir_ = pattern;
        for (const auto& entry : std::filesystem::directory_iterator(shipped))
            if (entry.path().filename() != "scenes")
                std::filesystem::create_symlink(entry.path(), dir_ / entry.path().filename());
        std::filesystem::create_directory(dir_ / "scenes");
        for (const auto& entry : std::filesystem::directory_iterator(shipped + "/scenes"))
            if (entry.path().stem() != scenes[busiest])
                std::filesystem::create_symlink(entry.path(), dir_ / "scenes" / entry.path().filename());
        nlohmann::json& doc = docs[busiest];
        const std::vector<nlohmann::json> originals = Enemies(doc);
        nlohmann::json* order = nullptr;
        for (auto& node : doc["nodes"])
            for (auto& b : node.value("behaviours", nlohmann::json::array()))
                if (b.value("type", "") == "Game") order = &node;
        nlohmann::json& game = *order;
        for (auto& b : game["behaviours"])
            if (b.value("type", "") == "Game")
                for (int copy = 1; copy < times; ++copy)
                    for (const nlohmann::json& original : originals) {
                        nlohmann::json enemy = original;
                        enemy["name"] = original["name"].get<std::string>() + "x" + std::to_string(copy);
                        enemy["position"][0] = original["position"][0].get<float>() +
                                               static_cast<float>((copy % 2 ? 1 : -1) * (copy + 1) / 2 * 15);
                        doc["nodes"].push_back(enemy);
                        b["SceneData"]["Enemies"].push_back(enemy["name"]);
                    }
        std::ofstream(dir_ / "scenes" / (scenes[busiest] + ".json")) << doc.dump(1);
        enemies_ = static_cast<int>(originals.size()) * times;
        engine::SetDataDirectory(dir_.string());
    }
    ~CrowdedData() {
        engine::SetDataDirectory("");
        std::error_code ignored;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
    }
    int EnemyCount() const { return enemies_; }

  private:
    /// The level's enemies: the nodes its Game names as the ones to fight.
    static std::vector<nlohmann::json> Enemies(const nlohmann::json& doc) {
        std::vector<std::string> names;
        for (const auto& node : doc["nodes"])
            for (const auto& b : node.value("behaviours", nlohmann::json::array()))
                if (b.value("type", "") == "Game")
                    for (const auto& name : b["SceneData"]["Enemies"])
                        names.push_back(name.get<std::string>());
        std::vector<nlohmann::json> found;
        for (const std::string& name : names)
            for (const auto& node : doc["nodes"])
                if (node.value("name", "") == name) found.push_back(node);
        return found;
    }
    std::filesystem::path dir_;
    int enemies_ = 0;
};

}  // namespace

// Growth with the enemies: the whole frame (bot included) of the busiest level with 1, 2, 4, 8 and 16
// times its enemies; the counters add the parts of those frames.
void BM_EnemyGrowth(benchmark::State& state) {
    int level = 0;
    CrowdedData data(static_cast<int>(state.range(0)), level);
    SteadyFight fight(level);
    FrameParts(state, fight, true);
    state.counters["enemies"] = data.EnemyCount();
    state.SetLabel(ShippedLevels()[static_cast<size_t>(level)]);
}

}  // namespace headless_bench
