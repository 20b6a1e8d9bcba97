/*
 * Boots the real game without drawing it and inspects the node tree and shipped prefabs for
 * layout, sound and scene faults. Each test calls Boot itself, because the window size is part of
 * what is tested, then walks components found through the registry or on a freshly instantiated
 * prefab. Text is measured with the game's own font atlas, and cues go through its synthesizer.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

#include "actors/Point.h"
#include "app/GameRunner.h"
#include "engine/audio/SoundCue.h"
#include "engine/core/Node.h"
#include "engine/core/Prefs.h"
#include "engine/core/Registry.h"
#include "engine/core/Screen.h"
#include "engine/data/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/SoundSynth.h"
#include "platform/TextAtlas.h"
#include "screens/UI.h"

namespace {

namespace fs = std::filesystem;

// The shipped game booted into its first level, with a stored-progress folder of its own.
struct ShippedUiTest : ::testing::Test {
    // The process id in the name keeps test programs running at the same time out of each other's
    // progress.
    fs::path prefs = fs::temp_directory_path() / ("skyblade-ui-" + std::to_string(::getpid()));
    std::unique_ptr<app::GameRunner> runner;

    void Boot(int width, int height) {
        // Assignment alone would build the new runner before destroying the old one, so the two
        // would overlap.
        runner.reset();  // one app at a time
        // The callback holds width and height by reference, so it must have run by the time Boot
        // returns.
        runner = std::make_unique<app::GameRunner>([&] {
            engine::Prefs::SetDirectory(prefs.string());
            engine::Screen::SetSize(width, height);
        });
        for (int i = 0; i < 5; ++i) runner->Frame(1.0f / 60);
    }
    void TearDown() override {
        // The runner goes first, so that the game is gone before its progress folder is deleted.
        runner.reset();
        fs::remove_all(prefs);
    }
};

struct ScreenSize {
    const char* name;
    int width, height;
};

TEST_F(ShippedUiTest, EveryScreenFitsPortraitAndLandscapeWindows) {
    std::string error;
    const ScreenSize sizes[] = {
        {"phone portrait", 720, 1280}, {"phone landscape", 1280, 720}, {"a small window", 360, 640},
        {"a tall phone", 1080, 2400},  {"a 4:3 window", 800, 600},
    };
    for (const ScreenSize& size : sizes) {
        Boot(size.width, size.height);
        // Fetched anew for each size, since Boot has replaced the runner and the game in it.
        game::UI* ui = engine::Registry::Get<game::UI>();
        ASSERT_NE(ui, nullptr) << size.name;
        const engine::PixelRect screen{{0, 0}, {size.width, size.height}};
        // Every widget of every screen, shown now or not.
        for (engine::Widget* w : ui->node().GetAllInChildren<engine::Widget>(true)) {
            const engine::PixelRect r = w->rect().ScreenRect();
            const std::string where = std::string(size.name) + ": " + w->node().Name();
            // The rectangle's sides run along the screen's, so two opposite corners inside mean
            // all of it is inside.
            EXPECT_TRUE(screen.Contains(r.min) && screen.Contains(r.max)) << where << " runs off the screen";
            auto* text = dynamic_cast<engine::Text*>(w);
            if (!text || text->text.empty()) continue;
            // Font sizes are in canvas units, so they are scaled to real pixels before baking:
            // size 40 at a canvas scale of 0.5 is measured with 20-pixel glyphs.
            const int pixels = static_cast<int>(std::lround(text->fontSize * w->rect().CanvasScale()));
            auto atlas = render::TextAtlas::Bake(render::TextAtlas::DefaultFont(), pixels, error);
            ASSERT_TRUE(atlas) << error;
            // The whole text is measured as a single line, decoded from UTF-8 first so that a
            // multi-byte character is not measured byte by byte.
            EXPECT_LE(atlas->LineWidth(render::DecodeUtf8(text->text)), r.Size().x)
                << where << " needs to wrap";
        }
    }
}

TEST_F(ShippedUiTest, EverySoundCueInTheDataHasASound) {
    Boot(720, 1280);
    int cues = 0;
    for (const char* prefab : {"Fighter", "Brute", "Sentinel", "UI"}) {
        engine::Node& n = engine::Prefabs::Instantiate(prefab);
        for (engine::SoundCue* cue : n.GetAllInChildren<engine::SoundCue>(true)) {
            EXPECT_FALSE(render::SynthesizeCue(cue->cue, 44100).empty()) << prefab << ": " << cue->cue;
            ++cues;
        }
        engine::Node::DestroyImmediate(n);
    }
    // Without this the test would pass if the prefabs held no cues and the inner loop never ran.
    EXPECT_GT(cues, 0);
}

TEST_F(ShippedUiTest, TheAttackPointsLabelsAndMarkersStandInTheScene) {
    Boot(720, 1280);
    engine::Node& enemy = engine::Prefabs::Instantiate("Brute");
    const std::vector<game::Point*> points = enemy.GetAllInChildren<game::Point>(true);
    ASSERT_FALSE(points.empty());
    for (game::Point* point : points) {
        const std::string name = point->node().Name();
        // These stop the test before the loop below dereferences a missing label or marker.
        ASSERT_TRUE(point->dotText && point->angleText) << name;
        ASSERT_TRUE(point->TargetSprite) << name;
        for (const engine::Node* n :
             {&point->dotText->node(), &point->angleText->node(), point->TargetSprite.Get()}) {
            // Looks at the root canvas above the node, and a node under no canvas fails the check
            // as well.
            const engine::Canvas* canvas = engine::RootCanvasOf(*n);
            EXPECT_TRUE(canvas && canvas->worldSpace) << name << ": " << n->Name() << " on a world canvas";
        }
    }
    engine::Node::DestroyImmediate(enemy);
}

}  // namespace
