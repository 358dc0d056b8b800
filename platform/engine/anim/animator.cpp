/*
 * Reads look a parameter up by name and fall back to its type's zero, so asking never adds an
 * entry.
 */
#include "platform/engine/anim/animator.h"

namespace eng {

namespace {
template <class Map>
auto read(const Map& map, std::string_view name) {
    const auto it = map.find(name);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}
}  // namespace

bool Animator::getBool(std::string_view name) const { return read(bools_, name); }
int Animator::getInteger(std::string_view name) const { return read(ints_, name); }
float Animator::getFloat(std::string_view name) const { return read(floats_, name); }

void Animator::resetTrigger(std::string_view name) {
    // Found first, then erased by iterator: std::set accepts a string_view in erase only from
    // C++23.
    if (const auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

}  // namespace eng
