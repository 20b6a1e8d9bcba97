/*
 * Binds the UI behaviour classes to the names that stand for them in scene and prefab data, once
 * the graphics types are in.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/BehaviourType.h"
#include "engine/render/GraphicsTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventDispatcher.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine {

void RegisterUiTypes() {
    RegisterGraphicsTypes();
    // The string is the key in the data, apart from the C++ name: a class can be renamed freely,
    // but a changed string orphans files that use the old one.
    BehaviourTypes::Register<Canvas>("Canvas");
    BehaviourTypes::Register<Rect>("Rect");
    BehaviourTypes::Register<CanvasGroup>("CanvasGroup");
    BehaviourTypes::Register<Text>("Text");
    BehaviourTypes::Register<Image>("Image");
    BehaviourTypes::Register<Button>("Button");
    BehaviourTypes::Register<Slider>("Slider");
    BehaviourTypes::Register<Joystick>("Joystick");
    BehaviourTypes::Register<EventDispatcher>("EventDispatcher");
}

}  // namespace engine
