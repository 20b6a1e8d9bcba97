#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "FuzzTargets.h"
#include "Sandbox.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A target's seeds: the shipped data it names, read in place, and the seeds made by hand.
std::vector<fs::path> Seeds(const fuzz::Target& target) {
    const fs::path data = fs::path(SKYBLADE_FUZZ_DIR).parent_path() / "data";
    std::vector<fs::path> seeds;
    for (const char* shipped : target.shipped) {
        if (fs::is_directory(data / shipped)) {
            for (const fs::path& file : FilesIn(data / shipped)) seeds.push_back(file);
        } else {
            EXPECT_TRUE(fs::is_regular_file(data / shipped)) << "no shipped " << (data / shipped).string();
            seeds.push_back(data / shipped);
        }
    }
    for (const fs::path& file : FilesIn(fs::path(SKYBLADE_FUZZ_DIR) / "corpus" / target.name))
        seeds.push_back(file);
    return seeds;
}

// Every input kept for a target (the seeds and each crash found so far) goes through that target as
// it does under the fuzzer: a fixed crash, hang or finding stays fixed in every build.
class SavedInputs : public ::testing::TestWithParam<fuzz::Target> {};

TEST_P(SavedInputs, EndInTheGamesOwnErrorsOrInNone) {
    const fuzz::Target& target = GetParam();
    std::vector<fs::path> inputs = Seeds(target);
    ASSERT_FALSE(inputs.empty()) << target.name << " has no seeds";
    for (const fs::path& file : FilesIn(fs::path(SKYBLADE_FUZZ_DIR) / "crashes" / target.name))
        inputs.push_back(file);
    for (const fs::path& file : inputs) {
        std::vector<uint8_t> bytes = Bytes(file);
        try {
            target.run(bytes.data(), bytes.size());
        } catch (const std::exception& e) {
            ADD_FAILURE() << file.string() << ": " << e.what();
        }
    }
}

// Inputs like the seeds reach deep: the shipped scenes and prefabs load whole through their targets
// (a target that refused them all would fuzz nothing but the parser).
TEST(FuzzSeeds, ShippedScenesAndPrefabsLoadWholeThroughTheirTargets) {
    const fs::path shipped = fs::path(SKYBLADE_FUZZ_DIR).parent_path() / "data";
    for (auto [folder, run] : {std::pair{"scenes", &fuzz::Scene}, std::pair{"prefabs", &fuzz::Prefab}}) {
        for (const auto& entry : fs::directory_iterator(shipped / folder)) {
            std::vector<uint8_t> bytes = Bytes(entry.path());
            run(bytes.data(), bytes.size());
            EXPECT_EQ(fuzz::LastRefusal(), "") << entry.path().string();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, SavedInputs,
                         ::testing::ValuesIn(fuzz::Targets().begin(), fuzz::Targets().end()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
