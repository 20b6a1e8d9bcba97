#include <unistd.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "GlFixture.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

using engine::Color;
using engine::Vec3;

namespace {

// The address sanitizer holds freed memory back on purpose, so the process grows under it whatever
// the renderer does.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreedMemoryIsHeld = true;
#else
constexpr bool kFreedMemoryIsHeld = false;
#endif

// The process's resident memory now, in bytes.
long ResidentBytes() {
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// What a level frame holds, drawn the way the game draws it at the phone's size: boxes, a skinned body
// whose bone swings, labels, into a framebuffer of its own that is never read back or swapped.
struct FrameMemoryTest : GlFixture {
    engine::Node* bone = nullptr;
    engine::Node* canvas = nullptr;

    void SetUp() override {
        GlFixture::SetUp();
        if (IsSkipped()) return;
        engine::Screen::SetSize(720, 1280);
        target = std::make_unique<render::Framebuffer>(720, 1280);
        auto stone = std::make_shared<engine::Material>("Standard", Color{0.6f, 0.6f, 0.6f, 1});
        for (int i = 0; i < 8; ++i) {
            engine::Node& n = engine::Node::Create("Box");
            n.SetPosition({static_cast<float>(i % 4) - 1.5f, static_cast<float>(i / 4) - 0.5f, 1});
            auto& r = n.Add<engine::MeshRenderer>();
            r.mesh = std::make_shared<engine::Mesh>(engine::Mesh::Box(Vec3(0.4f)));
            r.SetSharedMaterial(stone);
        }
        bone = &engine::Node::Create("Bone");
        engine::Node& body = engine::Node::Create("Body");
        auto& skinned = body.Add<engine::SkinnedMeshRenderer>();
        skinned.BindToBones(std::make_shared<engine::Mesh>(engine::Mesh::Box(Vec3(0.5f, 1, 0.5f))),
                            {engine::Ref<engine::Node>(*bone)});
        skinned.SetSharedMaterial(stone);
        canvas = &engine::Node::Create("Canvas");
        canvas->Add<engine::Canvas>();
    }
    engine::Text& Label(int fontSize) {
        engine::Node& n = engine::Node::Create("Label", canvas);
        n.Add<engine::Rect>().sizeDelta = {600, 300};
        auto& text = n.Add<engine::Text>();
        text.text = "combo X2";
        text.fontSize = fontSize;
        return text;
    }
    // Without a read-back, which would wait for the driver and hide what it holds on to.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i, ++frame) {
            bone->SetRotation(glm::angleAxis(std::sin(static_cast<float>(frame) * 0.1f), Vec3(0, 0, 1)));
            app->Frame(1.0f / 60);
            target->Bind();
            renderer->Draw(app->Get<engine::Graphics>(), app->Get<engine::UiModule>());
        }
    }
    int frame = 0;
};

TEST_P(FrameMemoryTest, FramesAfterFramesKeepTheProcessTheSameSize) {
    if (kFreedMemoryIsHeld) GTEST_SKIP() << "the sanitizer keeps freed memory";
    Label(64);
    Label(32);
    Play(60);  // the driver's and the fonts' first allocations
    const long before = ResidentBytes();
    Play(400);
    const long grown = ResidentBytes() - before;
    // A few megabytes come and go with the driver's threads; a frame's leak would show as hundreds.
    EXPECT_LT(grown, 8l << 20) << "grew by " << grown / 1024 << " KiB over 400 frames";
}

TEST_P(FrameMemoryTest, FontsOfSizesNoLongerDrawnAreLetGo) {
    // A combo counter grows with every strike; each size it had is baked once and never drawn again.
    engine::Text& counter = Label(20);
    for (int strike = 0; strike < 30; ++strike) {
        counter.fontSize = 20 + 4 * strike;
        Play(1);
    }
    EXPECT_LE(renderer->CachedFonts(), 10u) << "a handful kept for reuse, not every size drawn";
}

TEST_P(FrameMemoryTest, FontsDrawnEveryFrameStayHoweverManyThereAre) {
    for (int size = 10; size < 34; size += 2) Label(size);
    Play(3);
    EXPECT_EQ(renderer->CachedFonts(), 12u) << "each size baked once, not again every frame";
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Apis, FrameMemoryTest, ::testing::Values(Api::Core), ApiName);
