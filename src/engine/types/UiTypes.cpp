/*
 * Registers the UI behaviours and fills in the entry that Register returns for each. An entry's
 * `fields` is a function that ties designer names to members or setters; registering only stores
 * it, and the binding happens when it is later called with a FieldBinder. Button also gets a
 * method that can be called by name and a click handler built from data.
 */
#include "engine/types/UiTypes.h"

#include "engine/data/FieldBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventDispatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// The fields shared by the widget types. Assigning `fields` sets one function for the whole entry,
// so Text, Image, Button, Slider and Joystick each call this before adding their own, and a field
// added here reaches all of them and plain Widget.
void WidgetFields(FieldBinder& b) {
    b.Field("color", &Widget::color);
    b.Field("raycastTarget", &Widget::raycastTarget);
    b.Field("interactable", &Widget::interactable);
}

}  // namespace

void RegisterUiTypes() {
    BehaviourTypes::Register<Rect>("Rect").fields = [](FieldBinder& b) {
        b.Field("anchorMin", &Rect::anchorMin);
        b.Field("anchorMax", &Rect::anchorMax);
        b.Field("pivot", &Rect::pivot);
        b.Field("sizeDelta", &Rect::sizeDelta);
        // Bound to a setter instead of a member, so a loaded value goes through the same code as
        // one set at run time.
        b.Property("anchoredPosition", &Rect::SetAnchoredPosition);
    };
    BehaviourTypes::Register<Canvas>("Canvas").fields = [](FieldBinder& b) {
        b.Field("sortOrder", &Canvas::sortOrder);
    };
    BehaviourTypes::Register<Widget>("Widget").fields = WidgetFields;
    BehaviourTypes::Register<Text>("Text").fields = [](FieldBinder& b) {
        WidgetFields(b);
        b.Field("text", &Text::text);
        b.Field("fontSize", &Text::fontSize);
        // The list holds names without values, so a change to the enum behind `alignment` has to
        // be carried over here; the same goes for the other name lists below.
        b.Field("alignment", &Text::alignment,
                {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight",
                 "LowerLeft", "LowerCenter", "LowerRight"});
    };
    BehaviourTypes::Register<Image>("Image").fields = [](FieldBinder& b) {
        WidgetFields(b);
        b.Field("sprite", &Image::sprite);
        b.Field("type", &Image::type, {"Simple", "Filled"});
        b.Field("fillMethod", &Image::fillMethod, {"Horizontal", "Vertical", "Radial360"});
        b.Field("fillAmount", &Image::fillAmount);
    };
    // The reference is kept because this entry receives both a method and its fields.
    BehaviourType& button = BehaviourTypes::Register<Button>("Button");
    // The cast is unchecked, so this may only be called with a behaviour that really is a Button.
    button.methods["Click"] = [](Behaviour& b) { static_cast<Button&>(b).Click(); };
    button.fields = [](FieldBinder& b) {
        WidgetFields(b);
        // A designer's click: an event list called on every click, after the listeners added before it.
        b.Property<Button>(
            "onClick",
            [](Button& button, const JsonView& json, const FieldContext& context) {
                EventList calls;
                FieldCodec<EventList>::Read(calls, json, context);
                // The listener holds its own copy of the list, since `calls` is gone once this
                // function returns. It is added and replaces nothing: reading "onClick" twice on
                // one button would make each click invoke both lists.
                button.onClick.AddListener([calls] { calls.Invoke(); });
            },
            FieldBinder::When::AfterTree);
    };
    BehaviourTypes::Register<Slider>("Slider").fields = [](FieldBinder& b) {
        WidgetFields(b);
        b.Field("minValue", &Slider::minValue);
        b.Field("maxValue", &Slider::maxValue);
        b.Field("wholeNumbers", &Slider::wholeNumbers);
        // Set through a method that takes the place of a plain member, as with "anchoredPosition".
        b.Property("value", &Slider::SetValueWithoutNotify);
    };
    BehaviourTypes::Register<CanvasGroup>("CanvasGroup").fields = [](FieldBinder& b) {
        b.Field("alpha", &CanvasGroup::alpha);
        // This is the group's own member, separate from the one WidgetFields binds under the same
        // name, which is why that helper is not called here.
        b.Field("interactable", &CanvasGroup::interactable);
        b.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        b.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    };
    // Assigns no `fields`, so the entry stays as Register returns it.
    BehaviourTypes::Register<EventDispatcher>("EventDispatcher");
    BehaviourTypes::Register<Joystick>("Joystick").fields = [](FieldBinder& b) {
        WidgetFields(b);
        b.Field("mode", &Joystick::mode, {"Fixed", "Floating"});
        b.Field("axes", &Joystick::axes, {"Both", "Horizontal", "Vertical"});
        b.Field("handleRange", &Joystick::handleRange);
        b.Field("deadZone", &Joystick::deadZone);
    };
}

}  // namespace engine
