/*
 * Checks whether a tap on a path would reach a button, and queues taps as input events. The bool
 * overload answers from a probe made at once, while the event probes again when it is handled, so
 * the two can differ.
 */
#include "platform/engine/ui/tap.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui/button.h"

namespace eng::ui {

namespace {

TapResult tapNow(Engine& engine, const std::string& path) {
    const TapResult seen = probeTap(engine, path);
    if (seen != TapResult::Clicked) return seen;
    // Not null: the probe has just found this object and its button.
    auto* button = engine.find(path, true)->getComponent<Button>();
    return button->click() ? TapResult::Clicked : TapResult::NotInteractable;
}

}  // namespace

std::string_view toString(TapResult result) {
    switch (result) {
        case TapResult::Clicked: return "clicked";
        case TapResult::NotFound: return "not found";
        case TapResult::Inactive: return "inactive";
        case TapResult::NotInteractable: return "not interactable";
        case TapResult::NoButton: return "no button";
    }
    return "unknown";
}

TapResult probeTap(const Engine& engine, std::string_view path) {
    const GameObject* object = engine.find(path, true);
    if (!object) return TapResult::NotFound;
    const auto* button = object->getComponent<Button>();
    if (!button) return TapResult::NoButton;
    // Tested before clickable(), which is also false for an inactive object and would hide the
    // reason.
    if (!object->activeInHierarchy()) return TapResult::Inactive;
    if (!button->clickable()) return TapResult::NotInteractable;
    return TapResult::Clicked;
}

bool tap(Engine& engine, std::string_view path) {
    tap(engine, path, {});
    return probeTap(engine, path) == TapResult::Clicked;
}

void tap(Engine& engine, std::string_view path, std::function<void(TapResult)> report) {
    // The path is copied because the view may not outlive this call; the engine is held by
    // reference.
    engine.input().post([&engine, p = std::string(path), report = std::move(report)] {
        const TapResult result = tapNow(engine, p);
        if (report) report(result);
    });
}

}  // namespace eng::ui
