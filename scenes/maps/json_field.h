/*
 * Reads a map's JSON through typed, checked accessors, so a bad value stops the load with a
 * message that says where it sits. parseDocument turns the text into a JSON tree, and a Field
 * wraps one value of it. Stepping into a key or an array entry gives a new Field with a longer
 * path. The conversions build on one another: vectors and sizes go through numbers, numbers
 * through reals, and reals through real, where the range check sits. Fields borrow both the tree
 * and the file name, so these must outlive them.
 */
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "scenes/maps/map_file.h"

namespace scenes::mapjson {

// Coordinates and sizes of a map lie within this many metres of its origin.
inline constexpr double kLargest = 5000.0;

// A field of a map file being read, with its path for the messages: every read checks its
// type and range and throws MapError naming the file and the field.
class Field {
public:
    // Only the path is owned. The value and the file name are kept as references, so passing a
    // temporary for either would leave the Field dangling.
    Field(const nlohmann::json& value, std::string path, const std::string& file)
        : value_(value), path_(std::move(path)), file_(file) {}

    [[noreturn]] void fail(const std::string& what) const {
        throw MapError(file_ + ": " + (path_.empty() ? "" : path_ + ": ") + what);
    }

    // A key holding null counts as present, so a typed read of it fails instead of taking the
    // default.
    bool has(const char* key) const { return value_.is_object() && value_.contains(key); }
    Field operator[](const char* key) const {
        if (!value_.is_object()) fail("must be an object");
        const auto it = value_.find(key);
        // The missing child has no value, so this Field borrows the parent's just to put the
        // child's path in the message.
        if (it == value_.end()) Field(value_, child(key), file_).fail("missing");
        return Field(*it, child(key), file_);
    }
    std::optional<Field> optional(const char* key) const {
        if (!has(key)) return std::nullopt;
        return (*this)[key];
    }

    std::vector<Field> items() const {
        if (!value_.is_array()) fail("must be an array");
        std::vector<Field> out;
        for (std::size_t i = 0; i < value_.size(); ++i)
            out.emplace_back(value_[i], path_ + "[" + std::to_string(i) + "]", file_);
        return out;
    }
    // The entries of an optional array; none when it is absent.
    std::vector<Field> itemsIf(const char* key) const {
        // Only absence gives an empty list; a present key that is no array still throws.
        return has(key) ? (*this)[key].items() : std::vector<Field>{};
    }

    double real() const {
        if (!value_.is_number()) fail("must be a number");
        const double v = value_.get<double>();
        // NaN compares false with everything, so the finite test is needed beside the range test.
        if (!std::isfinite(v) || std::abs(v) > kLargest)
            fail("must lie within -" + std::to_string(static_cast<int>(kLargest)) + ".." +
                 std::to_string(static_cast<int>(kLargest)));
        return v;
    }
    float number() const { return static_cast<float>(real()); }
    float positive() const {
        const float v = number();
        // Tested after narrowing: 1e-50 is above 0 as a double but becomes 0 as a float, and is
        // refused.
        if (!(v > 0.0f)) fail("must be above 0");
        return v;
    }
    int integer(std::int64_t lo, std::int64_t hi) const {
        // A number written as 3.0 is a float to the parser and fails here.
        if (!value_.is_number_integer()) fail("must be a whole number");
        const auto v = value_.get<std::int64_t>();
        if (v < lo || v > hi) fail("must lie within " + std::to_string(lo) + ".." + std::to_string(hi));
        return static_cast<int>(v);
    }
    std::string text() const {
        if (!value_.is_string()) fail("must be text");
        return value_.get<std::string>();
    }
    std::vector<double> reals(std::size_t n) const {
        if (!value_.is_array() || value_.size() != n)
            fail("must be an array of " + std::to_string(n) + " numbers");
        std::vector<double> out;
        // Going through a Field per entry makes the message point at the entry, such as size[2].
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(Field(value_[i], path_ + "[" + std::to_string(i) + "]", file_).real());
        return out;
    }
    template <std::size_t N>
    std::array<float, N> numbers() const {
        const auto r = reals(N);
        std::array<float, N> out{};
        for (std::size_t i = 0; i < N; ++i) out[i] = static_cast<float>(r[i]);
        return out;
    }
    // A size: every entry above 0.
    template <std::size_t N>
    std::array<float, N> sizes() const {
        const auto a = numbers<N>();
        for (float v : a)
            if (!(v > 0.0f)) fail("every entry must be above 0");
        return a;
    }
    glm::vec3 vec3() const {
        const auto a = numbers<3>();
        return {a[0], a[1], a[2]};
    }
    glm::vec2 vec2() const {
        const auto a = numbers<2>();
        return {a[0], a[1]};
    }

private:
    // The root's path is empty, so its children are named "bounds", not ".bounds".
    std::string child(const char* key) const { return path_.empty() ? key : path_ + "." + key; }

    const nlohmann::json& value_;
    std::string path_;
    const std::string& file_;
};

// The file's text as JSON, or MapError saying why not.
inline nlohmann::json parseDocument(std::string_view text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        throw MapError(file + ": not JSON: " + e.what());
    }
}

}  // namespace scenes::mapjson
