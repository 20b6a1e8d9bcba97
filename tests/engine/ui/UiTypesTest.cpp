/*
 * Checks that widget fields can be filled from JSON text through their registered types, and that
 * a bad enum value is reported with its place. The types have to be registered under their names
 * before ReadFields looks them up.
 */
#include "UiFixture.h"

#include "engine/core/BehaviourType.h"
#include "engine/data/FieldBinder.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Rect.h"

using namespace engine;

namespace {

using UiTypesTest = UiFixture;

// Reads `text` into `behaviour` as a prefab file would, through the registered type's fields.
void ReadFields(Behaviour& behaviour, const char* typeName, const char* text) {
    // The path only labels the document for error messages; the JSON comes from text.
    auto doc = JsonDocument::Parse(text, "prefabs/ui.json");
    const BehaviourType* type = BehaviourTypes::Find(typeName);
    // ASSERT leaves only this function, so the caller's own checks still run after a failure.
    ASSERT_NE(type, nullptr) << typeName;
    FieldContext context{&behaviour.node(), {}, nullptr};
    FieldBinder::Of(*type).Read(behaviour, doc.Root(), context, typeName, {});
}

TEST_F(UiTypesTest, DesignerFieldsReadFromData) {
    BehaviourTypes::Register<Joystick>("Joystick");
    BehaviourTypes::Register<Rect>("Rect");
    Joystick& stick = Node::Create("Joystick", canvas).Add<Joystick>();
    ReadFields(
        stick, "Joystick",
        R"({"mode": "Fixed", "axes": "Horizontal", "handleRange": 80, "deadZone": 0.1, "color": [1, 0, 0]})");
    EXPECT_EQ(stick.mode, Joystick::Mode::Fixed);
    EXPECT_EQ(stick.axes, Joystick::Axes::Horizontal);
    EXPECT_FLOAT_EQ(stick.handleRange, 80);
    EXPECT_EQ(stick.color, Color::Red());

    ReadFields(
        stick.rect(), "Rect",
        R"({"anchorMin": [1, 0], "anchorMax": [1, 0], "sizeDelta": [50, 50], "anchoredPosition": [-25, 25]})");
    // Both anchors sit in the bottom-right corner, (720, 0), and the offset of (-25, 25) leads to
    // the centre.
    EXPECT_EQ(stick.rect().ScreenRect().Center(), Vec2(720 - 25, 25));

    try {
        ReadFields(stick, "Joystick", R"({"mode": "Sideways"})");
        FAIL() << "a mode that is not listed is a data error";
    } catch (const DataError& e) {
        // The message has to give both the file and the path of the field inside it.
        EXPECT_NE(std::string(e.what()).find("prefabs/ui.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("/mode"), std::string::npos) << e.what();
    }
}

}  // namespace
