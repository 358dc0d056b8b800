/*
 * Builds and throws the error for dereferencing an absent reference.
 */
#include "platform/engine/ref.h"

#include <cxxabi.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace eng {

void throwAbsent(const std::type_info& type) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // Copied before the buffer is freed; a failed demangle leaves the raw name.
    const std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    throw std::logic_error("absent reference to " + name + " dereferenced");
}

}  // namespace eng
