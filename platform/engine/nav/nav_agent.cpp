/*
 * Passes the agent's calls on to the navigation service, which holds the crowd and a list of raw
 * pointers to its agents. nav_ is set only between enable and disable; without it the queries fall
 * back to zero or the transform, and setDestination fails.
 */
#include "platform/engine/nav/nav_agent.h"

#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/engine.h"
#include "platform/engine/nav/nav_impl.h"

namespace eng {

NavAgent::~NavAgent() {
    // Disabling clears nav_, so this acts only on an agent destroyed while enabled, whose pointer
    // would otherwise dangle in the list.
    if (nav_) nav_->impl_->detach(*this);
}

void NavAgent::onEnable() {
    nav_ = &engine().service<Navigation>();
    nav_->impl_->attach(*this);
}

void NavAgent::onDisable() {
    if (nav_) nav_->impl_->detach(*this);
    nav_ = nullptr;
}

bool NavAgent::setDestination(glm::vec3 p) { return nav_ && nav_->impl_->plan(*this, p); }

void NavAgent::resetPath() {
    state_ = State::Idle;
    partial_ = false;
    // halt uses the slot unchecked.
    if (nav_ && slot_ >= 0) nav_->impl_->halt(*this);
}

float NavAgent::remainingDistance() const {
    if (!nav_) return 0.0f;
    return nav_->impl_->remaining(*this);
}

glm::vec3 NavAgent::velocity() const {
    const dtCrowdAgent* ag = nav_ ? nav_->impl_->crowdAgent(*this) : nullptr;
    return ag ? glm::make_vec3(ag->vel) : glm::vec3(0.0f);
}

glm::vec3 NavAgent::nextPosition() const {
    const dtCrowdAgent* ag = nav_ ? nav_->impl_->crowdAgent(*this) : nullptr;
    if (!ag) return transform().position();
    return glm::make_vec3(ag->npos) + glm::vec3(0.0f, baseOffset, 0.0f);
}

bool NavAgent::warp(glm::vec3 p) {
    Navigation::Impl& m = *(nav_ ? nav_ : &engine().service<Navigation>())->impl_;
    const auto spot = m.sample(p, m.settings.snapDistance);
    if (!spot) return false;
    state_ = State::Idle;
    partial_ = false;
    if (nav_) {
        // place takes a new slot without freeing the old one, so leave comes first.
        m.leave(*this);
        m.place(*this, *spot);
    }
    // Keeps the next sync from taking this jump for a move by hand.
    placed_ = spot->position;
    owned_ = true;
    transform().setPosition(spot->position + glm::vec3(0.0f, baseOffset, 0.0f));
    return true;
}

}  // namespace eng
