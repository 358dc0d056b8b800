#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"

namespace eng {

class SharedMaterial;

// One material slot: named material, its main texture, tint and texture offset.
struct Material {
    Material() = default;
    explicit Material(std::string materialName, std::string mainTexture = {})
        : name(std::move(materialName)), texture(std::move(mainTexture)) {}

    std::string name;
    std::string texture;
    glm::vec4 color{1.0f};
    glm::vec2 textureOffset{0.0f};
};

// Draws its object. The colour and texture offset shorthands are those of the first slot.
class Renderer : public Component {
public:
    Renderer() : materials_(1) {}
    explicit Renderer(std::vector<Material> materials) : materials_(std::move(materials)) {}

    std::vector<Material>& materials() { return materials_; }
    const std::vector<Material>& materials() const { return materials_; }
    void setMaterials(std::vector<Material> materials) { materials_ = std::move(materials); }
    // The first slot, made on demand.
    Material& material();

    glm::vec4 color() const { return materials_.empty() ? glm::vec4(1.0f) : materials_[0].color; }
    void setColor(glm::vec4 color) { material().color = color; }
    glm::vec2 textureOffset() const;
    void setTextureOffset(glm::vec2 offset) { material().textureOffset = offset; }
    // The asset the first slot names, shared with every renderer that names it too.
    SharedMaterial& sharedMaterial();

    // Whether a camera sees it. A change tells every component of the object.
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);

private:
    std::vector<Material> materials_;
    bool visible_ = false;
};

}  // namespace eng
