#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

namespace eng {
class Engine;
class GameObject;
}  // namespace eng

namespace runner {

// What a person holding the phone knows of the soldiers: those inside the camera's view and not
// behind anything, and the radar's blips within its range. Nothing else reaches the automatic
// player.
class Sight {
public:
    struct Contact {
        glm::vec3 chest{0.0f};
        float distance = 0.0f;
        bool seen = false;  // in view and in the open; otherwise a radar blip
    };

    static constexpr float kChest = 1.2f;        // a soldier's body stands this high over its marker
    static constexpr float kRange = 150.0f;      // farther off nobody makes a soldier out
    static constexpr std::size_t kGlances = 2;   // fresh looks a frame, nearest first
    static constexpr std::int64_t kStillSeen = 6;  // frames a look holds good (a tenth of a second)

    explicit Sight(eng::Engine& engine) : engine_(engine) {}

    // Looks through the camera; the contacts come nearest first, the seen ones before the rest.
    void look(const eng::GameObject& camera);
    const std::vector<Contact>& contacts() const { return contacts_; }
    const Contact* nearestSeen() const;
    const Contact* nearestBlip() const;

private:
    // The last look at one soldier.
    struct Look {
        const void* marker = nullptr;
        std::int64_t frame = 0;
        bool seen = false;
    };
    bool seenNow(const void* marker, glm::vec3 eye, const Contact& c, std::int64_t frame,
                 std::size_t& glances);

    eng::Engine& engine_;
    std::vector<Look> looks_;
    std::vector<Contact> contacts_;
    std::vector<std::pair<const void*, Contact>> inView_;  // kept to spare allocations a frame
    std::vector<Contact> blips_;
};

}  // namespace runner
