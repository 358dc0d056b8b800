#pragma once
#include <map>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "platform/engine/service.h"

namespace eng {

class Engine;

// A material as the shared asset behind every renderer slot of that name: a change to it shows
// on all of them at once. Texture offsets are kept per texture property ("_MainTex", ...).
class SharedMaterial {
public:
    explicit SharedMaterial(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // (0, 0) for a property never set.
    glm::vec2 textureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, glm::vec2 offset);

private:
    std::string name_;
    std::map<std::string, glm::vec2, std::less<>> offsets_;
};

// The run's materials by name, made on first use and kept across loads, as assets are.
class Materials : public Service {
public:
    explicit Materials(Engine&) {}

    SharedMaterial& get(std::string_view name);
    const SharedMaterial* find(std::string_view name) const;

private:
    std::map<std::string, SharedMaterial, std::less<>> materials_;
};

}  // namespace eng
