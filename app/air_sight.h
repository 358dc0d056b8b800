#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/ref.h"

namespace eng {
class Camera;
class Collider;
class Engine;
class GameObject;
class HeightFieldCollider;
class Renderer;
}  // namespace eng
class RadarDisplayer;

namespace runner {

// What a person flying an air mission knows of the field: the bodies the camera's view shows,
// in the open and big enough to make out, told apart by how they are drawn; the radar's blips
// near enough to read a distance off; and the ground and the sea in the view. Nothing else of
// the world reaches the air pilot.
class AirSight {
public:
    enum class Look { Unknown, Turret, WatchTower, Ship, Tanker, Boss, Aircraft, Area, Pickup };

    struct Contact {
        Look look = Look::Unknown;  // a blip does not say what it is
        // The middle of what is drawn; a blip's is read off the radar, at the aircraft's height.
        glm::vec3 position{0.0f};
        float distance = 0.0f;    // from the eye, or for a blip from the aircraft
        std::uint64_t body = 0;   // the drawn body's object, to keep an eye on it; 0: a blip
        bool seen() const { return body != 0; }
    };

    static constexpr std::size_t kGlances = 1;     // fresh looks a frame, nearest first
    static constexpr std::int64_t kStillSeen = 8;  // frames a look holds good, and more far off
    static constexpr float kFartherHeld = 50.0f;   // metres off for each frame more
    static constexpr float kSmallest = 0.004f;     // radians a body must span to be made out
    static constexpr std::int64_t kRecount = 30;   // frames between counts of what may show
    static constexpr std::int64_t kRadarEvery = 3; // frames between readings of the radar

    explicit AirSight(eng::Engine& engine) : engine_(engine) {}

    // A new mission: nothing seen yet.
    void forget();
    // Looks through the camera at the field and reads the radar; the aircraft is the viewer.
    void look(eng::GameObject& camera, const eng::GameObject& aircraft);
    // Seen first, nearest first; then the radar's blips, nearest first.
    const std::vector<Contact>& contacts() const { return contacts_; }
    const Contact* seenBody(std::uint64_t body) const;
    // Looking at where that body was seen, in the open, and nothing of it is drawn in the
    // view: it is gone from there (shot down, taken, or driven off).
    bool missingFrom(std::uint64_t body, glm::vec3 at) const;
    // The top of the ground or the sea under a point, as a ray straight down would meet it;
    // none off the ground.
    std::optional<float> groundBelow(glm::vec3 at) const;

private:
    struct Candidate {
        eng::Ref<eng::Renderer> body;
        Look look = Look::Unknown;
    };
    struct LookAt {
        std::uint64_t body = 0;
        std::int64_t frame = 0;
        bool seen = false;
        glm::vec3 at{0.0f};  // where it was then: a look holds only for what stays put
    };
    struct InView {
        const Candidate* candidate = nullptr;
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
        float distance = 0.0f;
    };

    void recount();
    bool seenNow(const InView& v, glm::vec3 eye, std::int64_t frame, std::size_t& glances);
    bool inTheOpen(glm::vec3 at) const;
    void readRadar(const eng::GameObject& aircraft);

    eng::Engine& engine_;
    std::vector<Candidate> candidates_;
    std::int64_t recounted_ = -1000;
    std::vector<LookAt> looks_;
    std::vector<InView> inView_;  // kept to spare allocations a frame
    std::vector<Contact> contacts_;
    std::vector<Contact> blips_;  // as the radar last showed them, nearest first
    std::int64_t radarRead_ = -1000;
    eng::Ref<eng::Camera> camera_;
    glm::vec3 eye_{0.0f};
    eng::Ref<RadarDisplayer> radar_;
    eng::Ref<eng::HeightFieldCollider> ground_;
    eng::Ref<eng::Collider> sea_;
    bool groundSought_ = false;
};

}  // namespace runner
