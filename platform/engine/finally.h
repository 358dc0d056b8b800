#pragma once

namespace eng {

// Runs body when the scope ends, even by an exception.
template <class F>
struct Finally {
    F body;
    ~Finally() { body(); }
};
template <class F>
Finally(F) -> Finally<F>;

}  // namespace eng
