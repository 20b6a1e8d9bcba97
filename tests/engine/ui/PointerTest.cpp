/*
 * These tests script a pointer frame by frame and check what reaches buttons, a slider and a
 * joystick. Each Frame call sets the pointer and runs the app once, in which the current
 * EventDispatcher routes the press to the topmost widget under it; the widgets then report through
 * listeners that the fixtures count or record. A click or drag is therefore a sequence of frames,
 * and the order of the calls is part of each test. Three fixtures extend the common one, each
 * adding its own widget after the shared canvas exists.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"

using namespace engine;

namespace {

// A 200 × 100 button centred at (360, 640), counting its clicks.
struct ClickFixture : UiFixture {
    Button* button = nullptr;
    int clicks = 0;
    void SetUp() override {
        // Comes first, because Make puts the button under the canvas created there.
        UiFixture::SetUp();
        button = &Make<Button>("NextLevelButton", {360, 640}, {200, 100});
        button->onClick.AddListener([this] { ++clicks; });
    }
};

TEST_F(ClickFixture, PressAndReleaseOnTheButtonClickItOnce) {
    Frame(true, {300, 620});
    EXPECT_EQ(clicks, 0) << "a press alone does not click";
    // The finger moves while held but stays on the button, which does not spoil the click.
    Frame(true, {310, 630});
    Frame(false, {320, 640});
    EXPECT_EQ(clicks, 1);
    // The pointer was already up in the frame before, so there is no new release to click on.
    Frame(false, {320, 640});
    EXPECT_EQ(clicks, 1) << "one click per press";
}

TEST_F(ClickFixture, AClickOnPressComesAsThePressLandsAndNotAgainAtTheRelease) {
    button->clickOnPress = true;
    Frame(true, {360, 640});
    EXPECT_EQ(clicks, 1) << "the press alone clicks";
    Frame(false, {360, 640});
    EXPECT_EQ(clicks, 1) << "the release adds nothing";
    Frame(true, {600, 640});
    Frame(false, {360, 640});
    EXPECT_EQ(clicks, 1) << "a press elsewhere, released on it";
}

TEST_F(ClickFixture, NoClickWhenThePressOrTheReleaseIsElsewhere) {
    struct Case {
        const char* name;
        Vec2 press, release;
    };
    // The button covers (260, 590)..(460, 690). The last row presses exactly on its corner and
    // releases one pixel to the right of it.
    const Case cases[] = {
        {"released outside", {360, 640}, {600, 640}},
        {"pressed outside, released on it", {600, 640}, {360, 640}},
        {"edge to outside", {460, 690}, {461, 690}},
    };
    // The counter is not reset between rows, so one unwanted click also fails the rows after it.
    for (const Case& c : cases) {
        Frame(true, c.press);
        Frame(false, c.release);
        EXPECT_EQ(clicks, 0) << c.name;
    }
}

TEST_F(ClickFixture, OnlyInteractableActiveButtonsClick) {
    button->interactable = false;
    Tap({360, 640});
    EXPECT_EQ(clicks, 0);
    button->interactable = true;
    auto& group = canvas->Add<CanvasGroup>();
    group.interactable = false;
    Tap({360, 640});
    EXPECT_EQ(clicks, 0) << "a canvas group above turns input off";
    group.interactable = true;
    // The press lands while the button can still take it; only the hiding before the release
    // prevents the click.
    Frame(true, {360, 640});
    button->node().SetActive(false);
    Frame(false, {360, 640});
    EXPECT_EQ(clicks, 0) << "hidden between press and release";
    button->node().SetActive(true);
    // The counter is a listener too, so from here a tap reaches a button with nobody to tell, and
    // the count stays where it was.
    button->onClick.RemoveAllListeners();
    Tap({360, 640});
    EXPECT_EQ(clicks, 0);
}

TEST_F(ClickFixture, TheTopmostWidgetUnderThePointerTakesThePress) {
    Button& over = Make<Button>("Over", {360, 640}, {50, 50});  // later in the tree: drawn on top
    int overClicks = 0;
    over.onClick.AddListener([&] { ++overClicks; });
    Tap({360, 640});
    EXPECT_EQ(overClicks, 1);
    EXPECT_EQ(clicks, 0);
    // The small button covers x from 335 to 385, so 300 is clear of it but still on the big one,
    // which starts at 260.
    Tap({300, 640});
    EXPECT_EQ(clicks, 1) << "beside the small button the big one is on top";

    // A label on the button passes the press to it; an image on top blocks it unless its group lets
    // the pointer through.
    Make<Text>("Label", {300, 640}, {40, 40}, &button->node()).raycastTarget = true;
    Tap({300, 640});
    EXPECT_EQ(clicks, 2);
    // Made under the canvas and after the button, so it is neither a child that would pass the
    // press up to the button nor beneath it.
    Image& blocker = Make<Image>("Blocker", {300, 640}, {40, 40});
    Tap({300, 640});
    EXPECT_EQ(clicks, 2);
    blocker.node().Add<CanvasGroup>().blocksRaycasts = false;
    Tap({300, 640});
    EXPECT_EQ(clicks, 3);
}

TEST_F(ClickFixture, OnlyTheCurrentDispatcherRoutesAndTheLastEnabledIsCurrent) {
    // Enabled after the fixture's dispatcher and so current, while the first one stays enabled as
    // well.
    auto& second = Node::Create("Second").Add<EventDispatcher>();
    EXPECT_EQ(EventDispatcher::Current(), &second);
    Tap({360, 640});
    EXPECT_EQ(clicks, 1) << "one dispatcher routes each frame, not both";
    // Switching off the current dispatcher hands the role back to the one enabled before it.
    second.node().SetActive(false);
    EXPECT_EQ(EventDispatcher::Current(), dispatcher);
    dispatcher->SetEnabled(false);
    EXPECT_EQ(EventDispatcher::Current(), nullptr);
    Tap({360, 640});
    EXPECT_EQ(clicks, 1) << "without a dispatcher the UI takes no input";
}

// A slider 200 pixels wide from x = 100 to 300, range 0..10.
struct SliderTest : UiFixture {
    Slider* slider = nullptr;
    // Every value the slider has announced, in order, so the tests can check both the values and
    // how often it notified.
    std::vector<float> changes;
    void SetUp() override {
        UiFixture::SetUp();
        slider = &Make<Slider>("EnemyHealthSlider", {200, 100}, {200, 20});
        slider->maxValue = 10;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderTest, ThePointerDragsTheValueAlongTheBar) {
    struct Step {
        bool down;
        float x;
        float value;
    };
    // The value is (x - 100) / 200 * 10, so x = 150 gives 2.5. The steps form one drag and have to
    // run in this order.
    const Step steps[] = {
        {true, 150, 2.5f},  // a quarter of the way
        {true, 250, 7.5f},  // dragged
        {true, 900, 10},    // past the end: clamped
        {true, 100, 0},     // the left end
        {false, 300, 0},    // released: the release point does not move it
    };
    for (const Step& s : steps) {
        Frame(s.down, {s.x, 100});
        EXPECT_FLOAT_EQ(slider->value(), s.value) << "pointer at " << s.x;
    }
    // Five steps but four entries: the release leaves the value at 0, so nothing is announced.
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10, 0}));
}

TEST_F(SliderTest, ValueIsClampedToTheRangeAndRounded) {
    slider->SetValue(4);
    // The stored 4 is now above the limit, and the value read next is already clamped, with no
    // SetValue in between.
    slider->maxValue = 3;  // an enemy with fewer points
    EXPECT_FLOAT_EQ(slider->value(), 3);
    slider->SetValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    slider->maxValue = 4;
    slider->wholeNumbers = true;
    Frame(true, {162, 100});  // 0.31 of the way: 1.24
    EXPECT_FLOAT_EQ(slider->value(), 1);
    // Follows from the rounded value, 1 / 4, and not from the pointer's 0.31.
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
    // The calls above have already notified, so only growth from here counts; 1.2 rounds to 1, the
    // value the slider already has.
    size_t calls = changes.size();
    slider->SetValue(1.2f);
    EXPECT_EQ(changes.size(), calls) << "an unchanged value does not notify";
}

// A floating joystick over the whole screen, handle range 100 pixels, read by a behaviour's Update.
struct JoystickTest : UiFixture {
    Joystick* stick = nullptr;
    // Stands in for game code: it samples the stick during the frame, so a test can compare that
    // with what the stick says afterwards.
    struct Reader : Behaviour {
        Joystick* stick = nullptr;
        Vec2 seen{0};
        void Update() override { seen = stick->Direction(); }
    };
    Reader* reader = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        stick = &Node::Create("Joystick", canvas).Add<Joystick>();
        // Covers the whole screen, so a press anywhere lands on the stick unless another widget
        // lies on top.
        stick->rect().Stretch();
        reader = &Node::Create("Reader").Add<Reader>();
        reader->stick = stick;
    }
};

TEST_F(JoystickTest, DirectionFollowsTheFingerFromWhereItLanded) {
    struct Step {
        bool down;
        Vec2 at;
        Vec2 direction;
    };
    // The rows from landing to lifting are a single touch, and each direction is measured from the
    // landing point (300, 300), not from the row before.
    const Step steps[] = {
        {false, {300, 300}, {0, 0}},       // untouched
        {true, {300, 300}, {0, 0}},        // lands: the centre is here
        {true, {350, 300}, {0.5f, 0}},     // half the range to the right
        {true, {300, 240}, {0, -0.6f}},    // down
        {true, {600, 700}, {0.6f, 0.8f}},  // beyond the range: length 1 along (300, 400)
        {false, {600, 700}, {0, 0}},       // lifted
    };
    for (const Step& s : steps) {
        Frame(s.down, s.at);
        Vec2 d = stick->Direction();
        EXPECT_NEAR(d.x, s.direction.x, 1e-5f) << s.at.x << ", " << s.at.y;
        EXPECT_NEAR(d.y, s.direction.y, 1e-5f) << s.at.x << ", " << s.at.y;
        EXPECT_EQ(reader->seen, d) << "Update reads this frame's direction";
        EXPECT_EQ(stick->IsPressed(), s.down);
    }
}

TEST_F(JoystickTest, DeadZoneAxesAndFixedCentre) {
    stick->deadZone = 0.2f;
    Frame(true, {300, 300});
    // 15 of 100 pixels is a length of 0.15, under the dead zone of 0.2.
    Frame(true, {315, 300});
    EXPECT_EQ(stick->Direction(), Vec2(0)) << "inside the dead zone";
    Frame(true, {330, 300});
    // Past the dead zone the full 30 / 100 is reported; the dead zone is not subtracted from it.
    EXPECT_NEAR(stick->Horizontal(), 0.3f, 1e-5f);
    // Changed while the finger is held and read without another frame, so the axes apply to the
    // touch in progress.
    stick->axes = Joystick::Axes::Vertical;
    EXPECT_EQ(stick->Direction(), Vec2(0)) << "the horizontal part is ignored";
    // Lifts the finger so that the next press begins a new touch under the fixed mode.
    Frame(false, {330, 300});

    stick->axes = Joystick::Axes::Both;
    stick->mode = Joystick::Mode::Fixed;
    Frame(true, {400, 640});  // the centre is the screen's middle, (360, 640)
    // (400 - 360) / 100 on the very first frame; a floating stick would read 0 where the finger
    // lands.
    EXPECT_NEAR(stick->Horizontal(), 0.4f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-5f);
}

TEST_F(JoystickTest, AButtonOverTheStickTakesItsFinger) {
    Button& button = Make<Button>("RestartButton", {600, 1200}, {100, 100});
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Frame(true, {600, 1200});
    // Outside the button, which starts at x = 550, and over the stick. The finger still belongs to
    // the widget that took the press, so the stick stays idle and the release back on the button
    // clicks.
    Frame(true, {500, 1200});
    EXPECT_FALSE(stick->IsPressed());
    EXPECT_EQ(stick->Direction(), Vec2(0));
    Frame(false, {600, 1200});
    EXPECT_EQ(clicks, 1);
    // Hiding the stick while it is held lets go of it.
    Frame(true, {100, 100});
    Frame(true, {150, 100});
    stick->node().SetActive(false);
    // Read with no frame in between: the finger is still down, 50 pixels from where it landed, so
    // hiding alone has to clear the direction.
    EXPECT_EQ(stick->Direction(), Vec2(0));
}

}  // namespace
