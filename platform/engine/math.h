#pragma once
#include <limits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Game-side maths on glm. Axes: +X right, +Y up, +Z forward (left-handed); angles in degrees.
// Note glm::quat stores and constructs as (w, x, y, z).
namespace eng::math {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Euler angles (pitch about X, yaw about Y, roll about Z) applied roll, then pitch, then yaw:
// q = yaw * pitch * roll. Read back with each angle in [0, 360).
Vec3 eulerDegrees(Quat q);
Quat fromEulerDegrees(Vec3 degrees);

// Rotation taking +Z to forward with +Y as near up as it can; identity for a zero forward.
// When forward is parallel to up, the shortest turn from +Z is used instead.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));
// Degrees between two rotations, 0..180.
float angle(Quat a, Quat b);
// Turns at most maxDegrees towards `to`, never past it; maxDegrees <= 0 stays put.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);
// Shortest-path spherical interpolation, t clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);
// Identity for a zero axis.
Quat angleAxis(float degrees, Vec3 axis);
// Degrees from `from` to `to`, in (-180, 180], positive when turning about +axis.
float signedAngle(Vec3 from, Vec3 to, Vec3 axis);

// Steps at most maxDelta towards target and stops on it; a negative step moves away.
float moveTowards(float current, float target, float maxDelta);
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDelta);
// Critically damped follow that reaches target in about smoothTime and never passes it.
// velocity is the caller's state between calls; a dt <= 0 changes nothing.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = kInfinity);
Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = kInfinity);

// Shortest difference target - current in degrees, in (-180, 180].
float deltaAngle(float current, float target);
// Interpolates along the shortest way round; t clamped to 0..1.
float lerpAngle(float a, float b, float t);
float clamp01(float value);
// Where value sits between a and b, clamped to 0..1; 0 when a == b.
float inverseLerp(float a, float b, float value);
// t wrapped into [0, length]; 0 for a length <= 0.
float repeat(float t, float length);
// t bounced between 0 and length.
float pingPong(float t, float length);

// Keyframed curve: cubic Hermite between keys, held at the end values outside them.
class Curve {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTangent = 0.0f;   // slope arriving at the key
        float outTangent = 0.0f;  // slope leaving the key
    };

    Curve() = default;
    explicit Curve(std::vector<Key> keys);

    static Curve linear(float t0, float v0, float t1, float v1);
    // Flat tangents at both ends: slow out, slow in.
    static Curve easeInOut(float t0, float v0, float t1, float v1);
    static Curve constant(float value);

    // Keeps keys ordered by time; a key at an existing time lands after it (a step).
    void addKey(Key key);
    const std::vector<Key>& keys() const { return keys_; }
    // 0 with no keys.
    float evaluate(float t) const;

private:
    std::vector<Key> keys_;
};

// 2D Perlin noise in [0, 1]; 0.5 on whole-number points. Same input, same output.
float perlin(float x, float y);

}  // namespace eng::math
