/*
 * Both pointer hooks and calls from code end in Click, which tests that the button is active and
 * interactable before the listeners run. clickOnPress picks the hook that acts.
 */
#include "engine/ui/Button.h"

#include "engine/data/FieldBinder.h"

namespace engine {

void Button::Fields(FieldBinder& b) {
    Widget::Fields(b);
    b.Field("clickOnPress", &Button::clickOnPress);
    b.Property<Button>(
        "onClick",
        [](Button& button, const JsonView& json, const FieldContext& context) {
            EventList calls;
            FieldCodec<EventList>::Read(calls, json, context);
            // The event list is captured by value, because `calls` ends with this reader. Each
            // read adds one more listener.
            button.onClick.AddListener([calls] { calls.Invoke(); });
        },
        FieldBinder::When::AfterTree);
}

void Button::Methods(MethodTable<Button>& t) {
    t.Add("Click", &Button::Click);
}

void Button::OnPointerDown(const PointerEvent&) {
    if (clickOnPress) Click();
}

void Button::OnPointerClick(const PointerEvent&) {
    if (!clickOnPress) Click();
}

void Button::Click() {
    if (IsActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
