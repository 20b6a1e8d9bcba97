#include <gtest/gtest.h>

#include "support/TempDataDirectory.h"

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Audio.h"
#include "engine/core/Prefs.h"

using namespace engine;

namespace {

TEST(Audio, MutingSilencesCuesAndIsKeptInPrefsWhenAsked) {
    App app;
    std::vector<std::string> played;
    Audio::SetPlayer([&played](std::string_view cue) { played.emplace_back(cue); });
    fixture::TempDataDirectory folder("audio", {});
    Prefs::SetDirectory(folder.Path().string());
    Audio::SetMuted(true, false);  // for this run only
    Audio::Play("strike");
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(Prefs::HasKey(Audio::kMutedKey));

    Audio::SetMuted(true, true);
    App next;  // as the next run: everything afresh, the setting read back from the same folder
    Prefs::SetDirectory(folder.Path().string());
    EXPECT_FALSE(Audio::Muted());
    Audio::SetPlayer([&played](std::string_view cue) { played.emplace_back(cue); });
    Audio::LoadSetting();
    EXPECT_TRUE(Audio::Muted());
    Audio::SetMuted(false, true);
    Audio::Play("strike");
    EXPECT_EQ(played, std::vector<std::string>{"strike"});
    EXPECT_EQ(Prefs::GetInt(Audio::kMutedKey, -1), 0);
}

}  // namespace
