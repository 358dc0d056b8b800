#pragma once
#include <functional>
#include <string>

namespace eng {

class Engine;
class GameObject;

// A named factory that builds a fresh object tree on each instantiation.
struct Template {
    std::string name;
    std::function<GameObject&(Engine&)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

}  // namespace eng
