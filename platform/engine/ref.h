#pragma once
#include <memory>
#include <typeinfo>

namespace eng {

// Base of everything a reference can point at. Destroy marks it at once; the memory goes at the
// end of the frame, so a Ref reads as absent from the moment of the destroy call.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    bool destroyed() const { return destroyed_; }

protected:
    bool destroyed_ = false;
    friend class Engine;
};

// Throws std::logic_error naming the type: an absent reference was dereferenced.
[[noreturn]] void throwAbsent(const std::type_info& type);

// A weak reference that never dangles: false once its target is destroyed or gone.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T& target)
        : p_(std::static_pointer_cast<T>(static_cast<Object&>(target).shared_from_this())) {}
    Ref(T* target) {
        if (target) *this = Ref(*target);
    }
    template <class U>
    Ref(const Ref<U>& other) : p_(other.weak()) {}

    T* get() const {
        T* t = p_.lock().get();
        return t && !static_cast<const Object*>(t)->destroyed() ? t : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    // Dereferencing an absent reference is a fault, and says of what.
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* t = get();
        if (!t) throwAbsent(typeid(T));
        return *t;
    }
    void reset() { p_.reset(); }

    bool operator==(const Ref& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

    const std::weak_ptr<T>& weak() const { return p_; }

private:
    std::weak_ptr<T> p_;
};

}  // namespace eng
