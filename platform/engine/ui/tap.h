#pragma once
#include <functional>
#include <string_view>

namespace eng {
class Engine;
}

namespace eng::ui {

enum class TapResult { Clicked, NotFound, Inactive, NotInteractable, NoButton };

std::string_view toString(TapResult result);

// What a tap on the object at that path would do now. A button that is disabled reads as not
// interactable.
TapResult probeTap(const Engine& engine, std::string_view path);

// Taps the button at a path the way a finger does: the tap is an input event, so the click
// lands in the update phase of the next frame, judged by the state at that moment. Returns
// whether the tap would click as things stand now.
bool tap(Engine& engine, std::string_view path);
// The same, and tells what happened once the event has been handled.
void tap(Engine& engine, std::string_view path, std::function<void(TapResult)> report);

}  // namespace eng::ui
