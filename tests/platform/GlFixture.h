/*
 * Gives a rendering test its window, renderer, framebuffer, app and camera, and compares drawn
 * pixels with expected colours. SetUp builds them for the API the test is run with, Render steps
 * and draws one frame and copies it to memory, and At reads from that copy, so it needs a Render
 * first. A fixture that extends SetUp must return when IsSkipped is true, because after a skip the
 * app and the camera are still null.
 */
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/ui/UiModule.h"
#include "platform/Framebuffer.h"
#include "platform/GlRenderer.h"
#include "platform/Screenshot.h"
#include "platform/Window.h"

enum class Api { Core, Gles };

// GoogleTest appends this to the test's name, so each value needs its own text of letters, digits
// or underscores.
inline std::string ApiName(const ::testing::TestParamInfo<Api>& info) {
    return info.param == Api::Core ? "Core" : "Gles";
}

// A 160 × 120 offscreen framebuffer on SDL's offscreen driver with an OpenGL 3.3 core or a GLES 3.0
// context, an app, and a main camera at (0, 0, -3) looking along +z at the origin. Without a context
// the test is skipped, not failed.
struct GlFixture : ::testing::TestWithParam<Api> {
    static constexpr int kWidth = 160, kHeight = 120;
    static constexpr engine::Color kBackground{0.1f, 0.2f, 0.3f, 1};

    std::unique_ptr<render::Window> window;
    std::unique_ptr<render::GlRenderer> renderer;
    std::unique_ptr<render::Framebuffer> target;
    std::unique_ptr<engine::App> app;
    // Not owned: it points into the app's scene and dangles once the app is reset.
    engine::Camera* camera = nullptr;

    void SetUp() override {
        // SDL reads this hint when its video part starts, so it has to be set before the window
        // opens.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        std::string error;
        window = render::Window::Open({.width = kWidth,
                                       .height = kHeight,
                                       .hidden = true,
                                       .vsync = false,
                                       .allowOffscreen = true,
                                       .gles = GetParam() == Api::Gles},
                                      error);
        // Leaves SetUp at once. TearDown still runs, and resetting the empty pointers does
        // nothing.
        if (!window) GTEST_SKIP() << "no GL context here: " << error;
        renderer = std::make_unique<render::GlRenderer>();
        target = std::make_unique<render::Framebuffer>(kWidth, kHeight);
        app = std::make_unique<engine::App>();
        engine::Screen::SetSize(kWidth, kHeight);
        engine::Node& n = engine::Node::Create("Main Camera");
        n.SetTag("MainCamera");
        n.SetPosition({0, 0, -3});
        camera = &n.Add<engine::Camera>();
        camera->backgroundColor = kBackground;
    }
    void TearDown() override {
        // The reverse of the building order: whatever holds GL objects goes while the window's
        // context still exists.
        app.reset();
        target.reset();
        renderer.reset();
        window.reset();
    }

    /// Steps one frame and draws it into the framebuffer.
    void Render() {
        app->Frame(1.0f / 60);
        // Bound before drawing and still bound for the read-back, which takes its pixels from the
        // current framebuffer.
        target->Bind();
        renderer->Draw(app->Get<engine::Graphics>(), app->Get<engine::UiModule>());
        pixels = render::ReadPixels(kWidth, kHeight);
    }
    /// Pixel (x, y) from the bottom-left as a colour in [0, 1].
    engine::Color At(int x, int y) const {
        // Rows of 160 pixels with 4 bytes each: (80, 60) starts at (60 × 160 + 80) × 4 = 38720.
        // Nothing checks the range.
        const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f, pixels[i + 3] / 255.0f};
    }
    std::vector<unsigned char> pixels;
};

/// Same colour within `tolerance` per channel (alpha not compared).
inline ::testing::AssertionResult Near(engine::Color actual, engine::Color expected,
                                       float tolerance = 0.02f) {
    // At the default 0.02 a channel may be off by 5 of its 255 steps (0.0196), but not by 6.
    auto off = [&](float a, float e) { return std::abs(a - e) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected (" << expected.r
               << ", " << expected.g << ", " << expected.b << ")";
    return ::testing::AssertionSuccess();
}
