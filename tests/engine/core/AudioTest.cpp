#include <gtest/gtest.h>

#include "support/TempDataDirectory.h"

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Audio.h"
#include "engine/core/Prefs.h"

using namespace engine;

namespace {

TEST(Audio, MutingSilencesCuesAndIsKeptInTheSettingsWhenAsked) {
    App app;
    std::vector<std::string> played;
    Audio::SetPlayer([&played](std::string_view cue) { played.emplace_back(cue); });
    fixture::TempDataDirectory folder("audio", {});
    Settings::SetDirectory(folder.Path().string());
    Audio::SetMuted(true, false);  // for this run only
    Audio::Play("strike");
    EXPECT_TRUE(played.empty());
    EXPECT_FALSE(Settings::HasKey(Audio::kMutedKey));

    Audio::SetMuted(true, true);
    App next;  // as the next run: everything afresh, the setting read back from the same folder
    Settings::SetDirectory(folder.Path().string());
    EXPECT_FALSE(Audio::Muted());
    Audio::SetPlayer([&played](std::string_view cue) { played.emplace_back(cue); });
    Audio::LoadSetting();
    EXPECT_TRUE(Audio::Muted());
    Audio::SetMuted(false, true);
    Audio::Play("strike");
    EXPECT_EQ(played, std::vector<std::string>{"strike"});
    EXPECT_EQ(Settings::GetInt(Audio::kMutedKey, -1), 0);
}

// The sound was once kept in the save: the first start takes it over and the save no longer holds it,
// so that a later choice is not overruled by the old one.
TEST(Audio, AChoiceKeptInTheSaveIsTakenOverOnce) {
    App app;
    fixture::TempDataDirectory save("audio-save", {}), settings("audio-settings", {});
    Prefs::SetDirectory(save.Path().string());
    Settings::SetDirectory(settings.Path().string());
    Prefs::SetInt(Audio::kMutedKey, 1);
    Prefs::SetInt("CurrentLevel", 4);
    ASSERT_TRUE(Prefs::Save());

    Audio::LoadSetting();
    EXPECT_TRUE(Audio::Muted());
    Audio::SetMuted(false, true);

    App next;
    Prefs::SetDirectory(save.Path().string());
    Settings::SetDirectory(settings.Path().string());
    Audio::LoadSetting();
    EXPECT_FALSE(Audio::Muted());
    EXPECT_FALSE(Prefs::HasKey(Audio::kMutedKey));
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 4) << "the progress stays";
}

}  // namespace
