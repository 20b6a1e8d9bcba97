#pragma once

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventDispatcher.h"
#include "engine/ui/Rect.h"

// A 720 × 1280 screen with one canvas and a current event dispatcher; the pointer is scripted and each
// frame lasts 0.1 s.
struct UiFixture : ::testing::Test {
    engine::App app;
    engine::Node* canvas = nullptr;
    engine::EventDispatcher* dispatcher = nullptr;

    void SetUp() override {
        canvas = &engine::Node::Create("Canvas");
        canvas->Add<engine::Canvas>();
        dispatcher = &engine::Node::Create("EventSystem").Add<engine::EventDispatcher>();
    }

    // A widget of type W on a new node under `parent` (the canvas by default), `size` pixels centred at
    // `at` on the screen.
    template <class W>
    W& Make(const char* name, engine::Vec2 at, engine::Vec2 size, engine::Node* parent = nullptr) {
        engine::Node& n = engine::Node::Create(name, parent ? parent : canvas);
        W& w = n.Add<W>();
        engine::Rect& r = w.rect();
        r.anchorMin = r.anchorMax = r.pivot = engine::Vec2(0.5f);
        r.sizeDelta = size;
        // A parent without a Rect lays its children out over the whole screen.
        engine::Rect* parentRect = n.Parent()->Get<engine::Rect>();
        engine::Vec2 parentCentre =
            parentRect ? parentRect->ScreenRect().Center()
                       : engine::Vec2(engine::Screen::Width(), engine::Screen::Height()) * 0.5f;
        r.SetAnchoredPosition(at - parentCentre);
        return w;
    }

    void Frame(bool down, engine::Vec2 at) {
        engine::Input::SetPointer(down, at);
        app.Frame(0.1f);
    }
    void Tap(engine::Vec2 at) {
        Frame(true, at);
        Frame(false, at);
    }
};
