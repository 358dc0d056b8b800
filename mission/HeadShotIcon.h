/*
 * Every icon comes from a template through show and is destroyed after kShowSeconds; awake makes
 * the latest instance reachable through the static reference.
 */
#pragma once
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/template.h"

// Shows the head-shot icon and, in a match, an occasional medal.
class HeadShotIcon : public eng::Component {
public:
    static constexpr float kShowSeconds = 3.0f;

    eng::Template headshotUi;
    std::vector<eng::Template> medals;
    static inline eng::Ref<HeadShotIcon> instance;

    void InstantiateHS();
    void randomTDMHeadshotMedals();

    // Empties the shared reference until the next awake.
    static void reset() { instance.reset(); }

protected:
    void awake() override;

private:
    void show(const eng::Template& t);
};
