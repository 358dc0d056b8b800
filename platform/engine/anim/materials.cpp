/*
 * Looks materials and texture offsets up by string_view; a std::string key is built only when
 * something is stored.
 */
#include "platform/engine/anim/materials.h"

namespace eng {

glm::vec2 SharedMaterial::textureOffset(std::string_view property) const {
    const auto it = offsets_.find(property);
    return it == offsets_.end() ? glm::vec2(0.0f) : it->second;
}

void SharedMaterial::setTextureOffset(std::string_view property, glm::vec2 offset) {
    offsets_.insert_or_assign(std::string(property), offset);
}

// A std::map never moves its entries, so the returned reference holds while later names are added.
SharedMaterial& Materials::get(std::string_view name) {
    auto it = materials_.find(name);
    if (it == materials_.end())
        it = materials_.emplace(std::string(name), SharedMaterial(std::string(name))).first;
    return it->second;
}

const SharedMaterial* Materials::find(std::string_view name) const {
    const auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : &it->second;
}

}  // namespace eng
