#pragma once
#include <cstddef>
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
    static constexpr std::size_t kGlances = 3;   // soldiers in view looked at each frame, nearest first

    explicit Sight(eng::Engine& engine) : engine_(engine) {}

    // Looks through the camera; the contacts come nearest first, the seen ones before the rest.
    void look(const eng::GameObject& camera);
    const std::vector<Contact>& contacts() const { return contacts_; }
    const Contact* nearestSeen() const;
    const Contact* nearestBlip() const;

private:
    eng::Engine& engine_;
    std::vector<Contact> contacts_;
    std::vector<Contact> inView_;  // kept to spare allocations a frame
};

}  // namespace runner
