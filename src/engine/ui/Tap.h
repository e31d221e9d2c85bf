#pragma once
// What a tap released on an interface object does, for the pointer and for scripted clicks alike:
// the object's Button when it has one (clicked only while interactable; a Toggle beside it is then
// never reached), else its Toggle (likewise). A missing or inactive object takes nothing.
namespace engine {

class GameObject;

// True when a Button or Toggle was clicked.
bool Tap(GameObject* target);

}  // namespace engine
