#include "platform/kits/soldier/soldier_ai.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/engine/anim/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/nav/nav_agent.h"
#include "platform/engine/nav/navigation.h"
#include "platform/engine/physics/physics.h"
#include "platform/engine/random.h"
#include "platform/kits/fps/grenade.h"
#include "platform/kits/soldier/cover_points.h"
#include "platform/kits/soldier/soldier_health.h"

namespace kit {

namespace {

// The way in from far off: from this many attack ranges out, this many degrees off the line.
constexpr float kApproachFrom = 0.8f;
constexpr float kApproachAngle = 60.0f;
// How long a hunt goes on in the open before cover is looked for again.
constexpr float kHuntSeconds = 8.0f;
constexpr glm::vec3 kUp(0.0f, 1.0f, 0.0f);
// Shots go only once the soldier roughly faces the target.
constexpr float kFireCone = 15.0f;
// A long frame fires no more than this many rounds.
constexpr int kMaxShotsPerFrame = 4;
// Share of the target's height where its chest is.
constexpr float kChest = 0.6f;
// The target moved this far since the last destination: walk to where it is now.
constexpr float kRepathDistance = 1.0f;
// Close enough to a walk's end to call it reached.
constexpr float kArrived = 0.4f;
// Cover points tried per search, nearest first: each costs a few rays and a path.
constexpr int kCoverTries = 4;
// A walk to cover is looked along at this spacing; each place seen from the target costs this
// many metres of walking.
constexpr float kExposureStep = 4.0f;
constexpr float kExposurePenalty = 3.0f;
// Game seconds between cover searches that found nothing, so a soldier in the open stays cheap.
constexpr float kCoverRetry = 1.0f;
// Side steps tried to see round a cover's edge.
constexpr std::array<float, 3> kPeekSteps = {1.2f, 2.0f, 2.8f};
// A walk shorter than this is a shuffle, not a move worth recording.
constexpr float kMinMove = 1.0f;
// Unseen this long, the soldier is told where the target is again (the squad's radio).
constexpr float kIntelAfter = 3.0f;

bool within(const eng::GameObject& object, const eng::GameObject& root) {
    return object.transform().isChildOf(root.transform());
}

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

Team teamOf(const eng::GameObject& object) {
    if (const auto* h = object.getComponent<SoldierHealth>()) return h->team;
    if (const auto* d = object.getComponent<Damageable>()) return d->team();
    return Team::Player;
}
}  // namespace

const char* aiStateName(AiState s) {
    switch (s) {
        case AiState::Idle: return "idle";
        case AiState::Chase: return "chase";
        case AiState::TakeCover: return "takeCover";
        case AiState::InCover: return "inCover";
        case AiState::Peek: return "peek";
        case AiState::Attack: return "attack";
        case AiState::Flank: return "flank";
        case AiState::FallBack: return "fallBack";
        case AiState::Dead: return "dead";
    }
    return "?";
}

float SoldierAI::now() const { return engine().time().time(); }

Team SoldierAI::team() const {
    const auto* h = gameObject().getComponent<SoldierHealth>();
    return h ? h->team : Team::Enemy;
}

void SoldierAI::setTarget(eng::Ref<eng::GameObject> target) {
    target_ = std::move(target);
    if (const eng::GameObject* t = target_.get()) {
        aware_ = true;
        lastKnown_ = t->transform().position();
        knownAt_ = now();
    }
}

eng::GameObject* SoldierAI::target() const {
    if (eng::GameObject* chosen = target_.get()) return chosen;
    if (eng::GameObject* p = picked_.get()) return p;
    // Tags are matched among active objects only; the one found stays while it qualifies.
    if (eng::GameObject* p = player_.get(); p && p->tag() == "Player" && p->activeInHierarchy())
        return teamOf(*p) != team() ? p : nullptr;
    player_ = engine().findWithTag("Player");
    eng::GameObject* p = player_.get();
    return p && teamOf(*p) != team() ? p : nullptr;
}

// The nearest enemy standing: the player or a soldier of the other side.
eng::GameObject* SoldierAI::pickTarget() {
    if (target_) return target_.get();
    const Team own = team();
    const glm::vec3 at = transform().position();
    eng::GameObject* best = nullptr;
    float bestDistance = 0.0f;
    const auto consider = [&](eng::GameObject* o) {
        if (!fightable(o)) return;
        const float d = glm::distance(at, o->transform().position());
        // The one fought keeps a small edge, so two at equal range do not swap every look.
        const float score = o == picked_.get() ? d - 3.0f : d;
        if (!best || score < bestDistance) {
            best = o;
            bestDistance = score;
        }
    };
    picked_.reset();
    if (eng::GameObject* p = target()) consider(p);
    for (SoldierAI* other : engine().service<Battle>().soldiers())
        if (other != this && other->team() != own) consider(&other->gameObject());
    if (best) picked_ = eng::Ref<eng::GameObject>(*best);
    return best;
}

// Nothing to fight: gone, hidden, its marker off, or a soldier already down.
bool SoldierAI::fightable(const eng::GameObject* t) const {
    if (!t || !t->activeInHierarchy()) return false;
    if (const auto* marker = targetMarker_.of(*t); marker && !marker->enabled()) return false;
    const auto* h = targetHealth_.of(*t);
    return !h || !h->dead;
}

bool SoldierAI::paused() const { return now() < pausedUntil_; }

void SoldierAI::pause(float seconds) {
    if (state_ == AiState::Dead) return;
    pausedUntil_ = std::max(pausedUntil_, now() + std::max(0.0f, seconds));
    sightedAt_ = std::max(sightedAt_, pausedUntil_);  // the reaction starts over
    halt();
}

void SoldierAI::stop() {
    if (state_ == AiState::Dead) return;
    endMove();
    state_ = AiState::Dead;
    sees_ = false;
    releaseCover();
    halt();
    record_.death = now();
    auto& battle = engine().service<Battle>();
    battle.record(record_);
    battle.leave(*this);
}

eng::NavAgent* SoldierAI::agent() const {
    auto* a = agent_.of(gameObject());
    return a && a->isActiveAndEnabled() ? a : nullptr;
}

void SoldierAI::awake() {
    if (auto* h = gameObject().getComponent<SoldierHealth>())
        h->onHit.connect(*this, [this](SoldierHealth&, const Damage& d, bool) { hitBy(d); });
}

void SoldierAI::onEnable() {
    // Shown again (a respawn): the last sighting is stale.
    sees_ = false;
    repathIn_ = 0.0f;
    thinkIn_ = 0.0f;
    lastPosition_ = transform().position();
    approachDone_ = false;
    approachSpot_.reset();
    // Which side it comes in from, by where it came in (no draw: the soldiers' dice stay theirs).
    const glm::vec3 at = transform().position();
    approachSide_ = std::fmod(std::abs(at.x * 0.37f + at.z * 0.71f), 1.0f) < 0.5f ? -1.0f : 1.0f;
    record_.team = team();
    if (state_ != AiState::Dead) engine().service<Battle>().join(*this);
}

void SoldierAI::onDisable() {
    sees_ = false;
    endMove();
    releaseCover();
    engine().service<Battle>().leave(*this);
}

void SoldierAI::releaseCover() {
    if (cover_ >= 0) engine().service<CoverPoints>().release(cover_, gameObject());
    cover_ = -1;
}

void SoldierAI::halt() {
    if (eng::NavAgent* a = agent()) {
        a->isStopped = true;
        a->updateRotation = false;
    }
}

void SoldierAI::noteShot() {
    if (record_.firstShot < 0.0f) record_.firstShot = now();
}

void SoldierAI::hitBy(const Damage& d) {
    if (state_ == AiState::Dead) return;
    noteShot();
    if (const eng::GameObject* from = d.source.get()) {
        aware_ = true;
        lastKnown_ = from->transform().position();
    } else {
        aware_ = true;
        lastKnown_ = transform().position() - flat(d.direction) * 10.0f;
    }
    knownAt_ = now();
    thinkIn_ = 0.0f;  // look round at once
}

void SoldierAI::update() {
    if (state_ == AiState::Dead) return;
    const float dt = engine().time().deltaTime();
    if (dt <= 0.0f) return;  // frozen world
    if (paused()) {
        halt();
        return;
    }

    // The record: what was walked, and the time engaged.
    const glm::vec3 here = transform().position();
    if (moving_) walked_ += glm::distance(flat(here), flat(lastPosition_));
    lastPosition_ = here;
    if (record_.firstShot >= 0.0f) {
        record_.engaged += dt;
        // At its cover point: crouched behind it or peeking out of it.
        if (state_ == AiState::InCover || state_ == AiState::Peek) record_.engagedInCover += dt;
    }

    thinkIn_ -= dt;
    eng::GameObject* t = nullptr;
    if (thinkIn_ <= 0.0f) {
        // Spread over frames so a wave of soldiers does not think in the same one.
        thinkIn_ = thinkInterval * engine().random().range(0.75f, 1.25f);
        t = pickTarget();
        if (fightable(t)) {
            sense(*t);
            decide(*t);
        }
    } else {
        t = target();
    }
    if (!fightable(t)) {
        if (state_ != AiState::Idle) enter(AiState::Idle);
        sees_ = false;
        aware_ = false;
        releaseCover();
        halt();
        return;
    }
    fight(*t, dt);
}

glm::vec3 SoldierAI::aimPoint(const eng::GameObject& t) const {
    // The chest, from what the target's colliders cover: whatever its origin or size.
    bool any = false;
    eng::Bounds all;
    for (const eng::Ref<eng::Collider>& ref : targetColliders_.of(t)) {
        const eng::Collider* c = ref.get();
        if (!c || !c->isActiveAndEnabled() || c->isTrigger()) continue;
        const eng::Bounds b = c->bounds();
        all.min = any ? glm::min(all.min, b.min) : b.min;
        all.max = any ? glm::max(all.max, b.max) : b.max;
        any = true;
    }
    if (!any) return t.transform().position() + kUp * targetChestHeight;
    const glm::vec3 mid = all.center();
    return {mid.x, glm::mix(all.min.y, all.max.y, kChest), mid.z};
}

bool SoldierAI::lineOfSight(const eng::GameObject& t) const {
    const glm::vec3 eye = transform().position() + kUp * eyeHeight;
    const glm::vec3 chest = aimPoint(t);
    const glm::vec3 to = chest - eye;
    const float length = glm::length(to);
    if (length < 1e-4f) return true;
    auto& physics = engine().service<eng::Physics>();
    const auto hit = physics.raycast(eye, to / length, length, layerMask,
                                     eng::QueryTriggers::Ignore, &transform());
    return !hit || within(*hit->gameObject, t);
}

bool SoldierAI::inView(glm::vec3 point) const {
    const glm::vec3 to = flat(point - transform().position());
    const float length = glm::length(to);
    if (length < 2.0f) return true;  // at arm's length it is felt, not seen
    const float cosine = glm::dot(to / length, flat(transform().forward()));
    return cosine >= std::cos(glm::radians(0.5f * viewAngle));
}

void SoldierAI::sense(const eng::GameObject& t) {
    const glm::vec3 at = t.transform().position();
    const bool sawBefore = sees_;
    sees_ = glm::distance(transform().position(), at) <= sightRange && inView(at) && lineOfSight(t);
    if (sees_) {
        aware_ = true;
        lastKnown_ = at;
        lastSeen_ = now();
        knownAt_ = lastSeen_;
        if (!sawBefore) {
            sightedAt_ = std::max(now(), pausedUntil_);
            eng::Random& r = engine().random();
            aimOffset_ = {r.range(-aimError, aimError), r.range(-aimError, aimError)};
        }
    }

    // Shots of the other side within earshot give the shooter away.
    const Team own = team();
    const glm::vec3 self = transform().position();
    for (const Noise& n : engine().service<Battle>().noises()) {
        if (n.time <= lastHeard_ || n.team == own) continue;
        lastHeard_ = n.time;
        if (glm::distance(n.position, self) > hearingRadius) continue;
        if (!sees_) {
            lastKnown_ = n.position;
            aware_ = true;
            knownAt_ = now();
            // It turns to look.
            const glm::vec3 to = flat(n.position - self);
            if (glm::dot(to, to) > 1e-6f) transform().setRotation(eng::math::lookRotation(to));
        }
    }
    // Unseen for long, the squad tells it where the target is now.
    if (!sees_ && (!aware_ || now() - std::max(lastSeen_, lastHeard_) > kIntelAfter)) {
        if (!aware_) lastKnown_ = at;
    }
}

void SoldierAI::enter(AiState s) {
    if (state_ == s) return;
    state_ = s;
    stateSince_ = now();
    if (auto* animator = gameObject().getComponent<eng::Animator>())
        animator->setBool("Crouch", s == AiState::InCover);
}

void SoldierAI::endMove() {
    if (!moving_) return;
    moving_ = false;
    const float straight = glm::distance(flat(moveFrom_), flat(transform().position()));
    if (walked_ >= kMinMove) record_.moves.push_back({walked_, straight});
}

void SoldierAI::walkTo(glm::vec3 goal, bool faceWay, bool counts) {
    eng::NavAgent* a = agent();
    if (!a) return;
    if (counts && !moving_) {
        moving_ = true;
        moveFrom_ = transform().position();
        walked_ = 0.0f;
    }
    a->isStopped = false;
    a->updateRotation = faceWay;
    a->stoppingDistance = 0.0f;
    a->setDestination(goal);
}

bool SoldierAI::shielded(glm::vec3 point, const eng::GameObject& t) const {
    // Cast from the cover towards the target's eye, so the soldier's own body never counts.
    const glm::vec3 eye = t.transform().position() + kUp * eyeHeight;
    const glm::vec3 chest = point + kUp * crouchedChest;
    const glm::vec3 to = eye - chest;
    const float length = glm::length(to);
    if (length < 1e-3f) return false;
    const auto hit = engine().service<eng::Physics>().raycast(
        chest, to / length, length, layerMask, eng::QueryTriggers::Ignore, &transform());
    return hit && !within(*hit->gameObject, t);
}

// Where the soldier stands to fire over or round the cover: up in place, else a step aside.
// A spot that shows the chest comes first; one that shows only the head still makes the place
// worth holding against a target crouched in its own cover.
std::optional<glm::vec3> SoldierAI::peekFrom(glm::vec3 point, glm::vec3 facing,
                                             const eng::GameObject& t) const {
    auto& physics = engine().service<eng::Physics>();
    auto& nav = engine().service<eng::Navigation>();
    const glm::vec3 side = glm::cross(kUp, facing);
    const auto clear = [&](glm::vec3 spot, glm::vec3 target) {
        const glm::vec3 eye = spot + kUp * eyeHeight;
        const glm::vec3 to = target - eye;
        const float length = glm::length(to);
        if (length < 1e-3f) return true;
        const auto hit = physics.raycast(eye, to / length, length, layerMask,
                                         eng::QueryTriggers::Ignore, &transform());
        return !hit || within(*hit->gameObject, t);
    };
    for (const glm::vec3 target : {aimPoint(t), t.transform().position() + kUp * eyeHeight}) {
        if (clear(point, target)) return point;
        for (float step : kPeekSteps)
            for (float sign : {1.0f, -1.0f}) {
                const glm::vec3 spot = point + side * (step * sign);
                const auto onMesh = nav.samplePosition(spot, 0.5f);
                // Off the walkable ground.
                if (!onMesh || glm::distance(flat(*onMesh), flat(spot)) > 0.2f) continue;
                if (clear(spot, target)) return spot;
            }
    }
    return std::nullopt;
}

bool SoldierAI::seekCover(const eng::GameObject& t, CoverWish wish) {
    auto& covers = engine().service<CoverPoints>();
    if (covers.size() == 0 || !agent()) return false;
    const glm::vec3 self = transform().position();
    const glm::vec3 threat = lastKnown_;
    const float threatDistance = glm::distance(self, threat);
    const glm::vec3 fromThreat = flat(self - threat);

    struct Candidate {
        int index;
        float score;
    };
    std::vector<Candidate> candidates;
    for (int i = 0; i < static_cast<int>(covers.size()); ++i) {
        if (i == cover_ || !covers.free(i)) continue;
        const CoverPoint& p = covers.at(i);
        const float travel = glm::distance(self, p.position);
        if (travel > coverSearchRadius || !covers.facesTowards(i, threat)) continue;
        const float range = glm::distance(p.position, threat);
        float score = travel;
        switch (wish) {
            case CoverWish::Near:
                // Close enough to fight from, not on top of the target.
                if (range > attackRange) score += 2.0f * (range - attackRange);
                if (range < 6.0f) score += 20.0f;
                break;
            case CoverWish::Flank: {
                // Round the target's side: another bearing, no farther off.
                const glm::vec3 bearing = flat(p.position - threat);
                const float turn = glm::dot(glm::normalize(bearing + 1e-6f),
                                            glm::normalize(fromThreat + 1e-6f));
                if (turn > 0.85f || range > threatDistance + 3.0f || range < 5.0f) continue;
                break;
            }
            case CoverWish::Away:
                if (range < threatDistance + 4.0f) continue;
                score = travel - 0.5f * range;
                break;
        }
        candidates.push_back({i, score});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.score < b.score; });

    // Of the first few that shield and can be reached, the one whose way there shows the
    // soldier least to the target: it works round through the streets, not across them.
    auto& nav = engine().service<eng::Navigation>();
    int tried = 0;
    int chosen = -1;
    float best = 0.0f;
    std::optional<glm::vec3> chosenPeek;
    for (const Candidate& c : candidates) {
        if (tried++ == kCoverTries) break;
        const CoverPoint& p = covers.at(c.index);
        if (!shielded(p.position, t)) continue;
        const std::optional<glm::vec3> peek = peekFrom(p.position, p.facing, t);
        if (!peek) continue;
        const eng::NavPath path = nav.findPath(self, p.position);
        if (!path.complete) continue;
        const float cost = c.score + kExposurePenalty * exposure(path, t) +
                           0.25f * (path.length() - glm::distance(self, p.position));
        if (chosen < 0 || cost < best) {
            chosen = c.index;
            best = cost;
            chosenPeek = peek;
        }
    }
    if (chosen >= 0) {
        const CoverPoint& p = covers.at(chosen);
        const std::optional<glm::vec3> peek = chosenPeek;
        const Candidate c{chosen, best};
        releaseCover();
        covers.claim(c.index, gameObject());
        cover_ = c.index;
        coverSpot_ = p.position;
        coverFacing_ = p.facing;
        peekSpot_ = *peek;
        // A walk already under way goes on to the cover: a move runs from one place of rest
        // (where it came in, a cover point, a stand in the open) to the next.
        walkTo(coverSpot_, true, true);
        return true;
    }
    return false;
}

// Points along a walk the target could see the soldier at, a few metres apart.
int SoldierAI::exposure(const eng::NavPath& path, const eng::GameObject& t) const {
    auto& physics = engine().service<eng::Physics>();
    const glm::vec3 eye = t.transform().position() + kUp * eyeHeight;
    int seen = 0;
    float carried = 0.0f;
    for (std::size_t i = 1; i < path.corners.size(); ++i) {
        const glm::vec3 a = path.corners[i - 1], b = path.corners[i];
        const float leg = glm::distance(a, b);
        for (float along = kExposureStep - carried; along < leg; along += kExposureStep) {
            const glm::vec3 chest = a + (b - a) * (along / leg) + kUp * crouchedChest;
            const glm::vec3 to = eye - chest;
            const float length = glm::length(to);
            if (length < 1e-3f) continue;
            const auto hit = physics.raycast(chest, to / length, length, layerMask,
                                             eng::QueryTriggers::Ignore, &transform());
            if (!hit || within(*hit->gameObject, t)) ++seen;
        }
        carried = std::fmod(carried + leg, kExposureStep);
    }
    return seen;
}

void SoldierAI::decide(const eng::GameObject& t) {
    const float time = now();
    const float inState = time - stateSince_;
    const float hidden = lastSeen_ < 0.0f ? 1e9f : time - lastSeen_;
    const glm::vec3 self = transform().position();
    const float lean = std::clamp(aggression, 0.0f, 1.0f);
    eng::NavAgent* a = agent();
    const bool arrived = !a || !a->hasPath() || a->remainingDistance() <= kArrived;

    // Hurt: back to cover farther off, once.
    if (!fellBack_ && aware_ && state_ != AiState::FallBack) {
        const auto* h = gameObject().getComponent<SoldierHealth>();
        if (h && h->maxHitPoints > 0.0f && h->hitPoints <= fallBackHealth * h->maxHitPoints) {
            fellBack_ = true;
            if (seekCover(t, CoverWish::Away)) {
                enter(AiState::FallBack);
                return;
            }
        }
    }

    switch (state_) {
        case AiState::Idle:
        case AiState::Chase:
        case AiState::Attack: {
            if (aware_ && (sees_ || time - knownAt_ < kIntelAfter) && time >= nextCoverSearch_) {
                if (seekCover(t, CoverWish::Near)) {
                    enter(AiState::TakeCover);
                    return;
                }
                nextCoverSearch_ = time + kCoverRetry;
            }
            const float d = glm::distance(self, t.transform().position());
            if (sees_ && d <= attackRange) {
                if (state_ != AiState::Attack) {
                    endMove();
                    enter(AiState::Attack);
                    strafeIn_ = 0.0f;
                }
            } else {
                enter(AiState::Chase);
            }
            return;
        }
        case AiState::TakeCover:
        case AiState::Flank:
        case AiState::FallBack:
            if (arrived) {
                endMove();
                halt();
                coverSince_ = time;
                enter(AiState::InCover);
            } else if (inState > 12.0f) {
                // Stuck on the way: think again from here.
                endMove();
                releaseCover();
                enter(AiState::Chase);
            }
            return;
        case AiState::InCover: {
            // The target moved round: this spot hides nothing now.
            if (sees_ && !shielded(self, t)) {
                if (!seekCover(t, CoverWish::Near)) {
                    releaseCover();
                    enter(AiState::Attack);
                }
                return;
            }
            // Hidden since it got here, or since it last saw the target from here; or seen
            // but never hit from here (a glimpse over the cover that only finds the cover).
            const float flankAfter = 7.0f - 4.0f * lean;
            const float unhurt = time - std::max(lastHit_, coverSince_);
            if (std::min(hidden, time - coverSince_) > flankAfter || unhurt > 2.0f * flankAfter) {
                if (grenades > 0 && grenade && time >= nextGrenade_ &&
                    glm::distance(self, lastKnown_) <= grenadeRange &&
                    glm::distance(self, lastKnown_) >= 6.0f && throwGrenade(lastKnown_))
                    return;
                // Two moves round it that found no shot: go and find it.
                if (fruitlessFlanks_ < 2 && seekCover(t, CoverWish::Flank)) {
                    ++fruitlessFlanks_;
                    enter(AiState::Flank);
                } else {
                    fruitlessFlanks_ = 0;
                    releaseCover();
                    lastKnown_ = t.transform().position();
                    aware_ = true;
                    lastSeen_ = time;  // a fresh start at the hunt
                    nextCoverSearch_ = time + kHuntSeconds;  // out in the open for a while
                    enter(AiState::Chase);
                }
                return;
            }
            const float wait = 2.0f - 1.4f * lean;
            if (inState >= wait) {
                burstLeft_ = std::max(1, burstShots);
                if (peekSpot_ != coverSpot_) walkTo(peekSpot_, false, false);
                enter(AiState::Peek);
            }
            return;
        }
        case AiState::Peek: {
            const bool done = burstLeft_ <= 0 || inState > 4.0f;
            if (done) enter(AiState::InCover);
            return;
        }
        case AiState::Dead: return;
    }
}

// Far off, a soldier does not run straight down the target's line of fire: it comes in from
// one side, to a place at fighting range off its line, and closes from there.
glm::vec3 SoldierAI::approach(glm::vec3 goal) {
    const glm::vec3 self = transform().position();
    const glm::vec3 from = flat(self - goal);
    const float far = glm::length(from);
    if (approachDone_ || far < kApproachFrom * attackRange || far < 1e-3f) {
        approachDone_ = true;
        return goal;
    }
    // Picked again only when the target has moved on from where it was picked for.
    if (!approachSpot_ || glm::distance(flat(goal), flat(approachFor_)) > kRepathDistance) {
        const float turn = glm::radians(kApproachAngle) * approachSide_;
        const glm::vec3 dir = from / far;
        const glm::vec3 side(dir.x * std::cos(turn) - dir.z * std::sin(turn), 0.0f,
                             dir.x * std::sin(turn) + dir.z * std::cos(turn));
        approachSpot_ = engine().service<eng::Navigation>().samplePosition(goal + side * attackRange, 4.0f);
        approachFor_ = goal;
    }
    if (!approachSpot_ || glm::distance(flat(*approachSpot_), flat(self)) < 3.0f) {
        approachDone_ = true;
        return goal;
    }
    return *approachSpot_;
}

void SoldierAI::chase(const eng::GameObject& t) {
    eng::NavAgent* a = agent();
    if (!a) return;
    const glm::vec3 goal = approach(sees_ || !aware_ ? t.transform().position() : lastKnown_);
    if (!moving_) {
        moving_ = true;
        moveFrom_ = transform().position();
        walked_ = 0.0f;
    }
    a->isStopped = false;
    a->updateRotation = true;
    a->stoppingDistance = stoppingDistance;
    repathIn_ -= engine().time().deltaTime();
    if (repathIn_ <= 0.0f || glm::distance(a->destination(), goal) > kRepathDistance) {
        a->setDestination(goal);
        repathIn_ = repathInterval;
    }
    // Reached where the target was last known and nothing there: hunt where it is.
    if (aware_ && !sees_ && glm::distance(transform().position(), lastKnown_) < stoppingDistance + 1.0f)
        lastKnown_ = t.transform().position();
}

// Side to side while exposed, so it is not a standing target.
void SoldierAI::strafe() {
    eng::NavAgent* a = agent();
    if (!a) return;
    strafeIn_ -= engine().time().deltaTime();
    if (strafeIn_ > 0.0f) return;
    eng::Random& r = engine().random();
    strafeIn_ = r.range(0.8f, 1.6f);
    strafeSide_ = -strafeSide_;
    const glm::vec3 side = glm::cross(kUp, flat(transform().forward()));
    const glm::vec3 goal = transform().position() + side * (strafeWidth * strafeSide_);
    a->isStopped = false;
    a->updateRotation = false;
    a->stoppingDistance = 0.0f;
    a->setDestination(goal);
}

void SoldierAI::face(glm::vec3 point, float dt) {
    const glm::vec3 to = flat(point - transform().position());
    if (glm::dot(to, to) < 1e-6f) return;
    const glm::quat want = eng::math::lookRotation(to);
    transform().setRotation(eng::math::rotateTowards(transform().rotation(), want, turnSpeed * dt));
}

void SoldierAI::fight(const eng::GameObject& t, float dt) {
    cooldown_ = std::max(0.0f, cooldown_ - dt);
    switch (state_) {
        case AiState::Chase:
            if (agent()) chase(t);
            else if (aware_) face(lastKnown_, dt);  // cannot walk: at least look
            return;
        case AiState::Attack: strafe(); break;
        case AiState::InCover:
            // Back down from a side step first.
            if (glm::distance(flat(transform().position()), flat(coverSpot_)) > kArrived)
                walkTo(coverSpot_, false, false);
            else
                halt();
            face(aware_ ? lastKnown_ : transform().position() + coverFacing_, dt);
            return;
        case AiState::Peek: break;
        default: return;  // walking
    }
    const glm::vec3 aimAt = sees_ ? t.transform().position() : lastKnown_;
    face(aimAt, dt);
    if (!sees_ || now() - sightedAt_ < reactionTime - 1e-4f || fireRate <= 0.0f) return;
    if (glm::distance(transform().position(), t.transform().position()) > attackRange) return;
    const glm::vec3 to = flat(t.transform().position() - transform().position());
    if (glm::dot(to, to) > 1e-6f &&
        eng::math::angle(transform().rotation(), eng::math::lookRotation(to)) > kFireCone)
        return;

    const float interval = 1.0f / fireRate;
    for (int n = 0; cooldown_ <= 0.0f && n < kMaxShotsPerFrame; ++n) {
        // Sight is looked at a few times a second; each round checks it afresh.
        if (!lineOfSight(t)) {
            sees_ = false;
            return;
        }
        fire(t);
        if (state_ == AiState::Dead || destroyed()) return;  // a hook ended it
        cooldown_ += interval;
        if (burstShots > 0 && --burstLeft_ <= 0) {
            burstLeft_ = burstShots;
            cooldown_ += burstPause;
            // Back down once a peek has had its say.
            if (state_ == AiState::Peek && now() - stateSince_ > 2.0f) burstLeft_ = 0;
            break;
        }
    }
}

bool SoldierAI::throwGrenade(glm::vec3 at) {
    if (!grenade) return false;
    auto& e = engine();
    const glm::vec3 from = transform().position() + kUp * eyeHeight + flat(transform().forward()) * 0.5f;
    // A high lob, so it clears the cover between them.
    const float flight = 1.5f;
    const glm::vec3 g = e.service<eng::Physics>().gravity();
    const glm::vec3 velocity = (at + kUp * 0.2f - from) / flight - 0.5f * g * flight;
    eng::GameObject& object = e.instantiate(*grenade, from);
    auto* bomb = object.getComponent<Grenade>();
    if (!bomb) {
        e.destroy(object);
        return false;
    }
    bomb->fromTeam = team();
    bomb->thrower = eng::Ref<eng::GameObject>(gameObject());
    bomb->damage = grenadeDamage;
    bomb->fuse = flight + 0.5f;
    bomb->launch(from, velocity);
    --grenades;
    nextGrenade_ = now() + 8.0f;
    noteShot();
    onGrenadeThrown.emit(*this, *bomb);
    return true;
}

void SoldierAI::fire(const eng::GameObject& t) {
    const glm::vec3 eye = transform().position() + kUp * eyeHeight;
    glm::vec3 dir = aimPoint(t) - eye;
    if (glm::dot(dir, dir) < 1e-8f) dir = transform().forward();
    dir = glm::normalize(dir);

    // This sighting's aim error, then the spread of the round.
    glm::vec3 right = glm::cross(kUp, dir);
    right = glm::dot(right, right) > 1e-8f ? glm::normalize(right) : transform().right();
    dir = eng::math::angleAxis(-aimOffset_.y, right) * dir;
    dir = eng::math::angleAxis(aimOffset_.x, kUp) * dir;
    eng::Random& r = engine().random();
    const float tilt = 0.5f * spread * std::sqrt(r.value());  // even over the cone's disc
    const float roll = r.range(0.0f, 360.0f);
    const glm::vec3 axis = eng::math::angleAxis(roll, dir) * right;
    dir = glm::normalize(eng::math::angleAxis(tilt, axis) * dir);

    Shot shot;
    shot.origin = eye;
    shot.direction = dir;
    shot.end = eye + dir * shotRange;
    noteShot();
    const Team own = team();
    auto& physics = engine().service<eng::Physics>();
    if (const auto hit = physics.raycast(eye, dir, shotRange, layerMask,
                                         eng::QueryTriggers::Ignore, &transform())) {
        shot.end = hit->point;
        shot.hit = hit->gameObject;
        shot.hitTarget = within(*hit->gameObject, t);
        if (shot.hitTarget) {
            lastHit_ = now();
            fruitlessFlanks_ = 0;
        }
        if (auto* victim = hit->gameObject->getComponentInParent<Damageable>()) {
            Damage dmg;
            dmg.amount = damage;
            dmg.point = hit->point;
            dmg.direction = dir;
            dmg.fromTeam = own;
            dmg.source = eng::Ref<eng::GameObject>(gameObject());
            victim->applyDamage(dmg);
            shot.damaged = true;
        }
    }
    ++shots_;
    engine().service<Battle>().shotFired(eye, own, eng::Ref<eng::GameObject>(gameObject()));
    onShot.emit(*this, shot);
}

}  // namespace kit
