#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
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

    // Whether a camera sees it. A change tells every component of the object. The main camera
    // decides it each frame (eng::Visibility); setting it by hand takes it over from the camera
    // until handed back.
    bool isVisible() const { return visible_; }
    void setVisible(bool visible);
    void handVisibilityToCamera() { byHand_ = false; }
    bool visibilitySetByHand() const { return byHand_; }

    // The box it draws, in its object's frame; without one the camera tests the position alone.
    void setBounds(glm::vec3 centre, glm::vec3 size);
    // The sphere round the drawn box in the world (the position and 0 without a box).
    void worldBounds(glm::vec3& centre, float& radius) const;

protected:
    void awake() override;
    void onDestroy() override;

private:
    friend class Visibility;
    void decideVisible(bool visible);
    void notify(bool visible, bool silent);

    std::vector<Material> materials_;
    bool visible_ = false;
    bool byHand_ = false;
    bool registered_ = false;
    bool hasBounds_ = false;
    glm::vec3 boundsCentre_{0.0f};
    glm::vec3 boundsSize_{0.0f};
};

}  // namespace eng
