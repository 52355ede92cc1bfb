#pragma once
// Math vocabulary of the engine, on GLM. The world is Y-up with forward +Z and X to the right
// (left-handed, as the renderer's view flips Z); angles in the API are degrees unless named Rad.
// Euler angles apply Z, then X, then Y (roll, pitch, yaw), as the content is authored.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;  // w, x, y, z
using Matrix4 = glm::mat4;

// Linear RGBA, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    float& operator[](int i) { return (&r)[i]; }
    float operator[](int i) const { return (&r)[i]; }
    bool operator==(const Color&) const = default;
    Vector4 ToVec4() const { return {r, g, b, a}; }
    static Color FromVec4(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
    // "#RRGGBB" or "#RRGGBBAA" (the # is optional); false when the text is not a colour.
    static bool TryParseHtml(const char* text, Color& out);
    static Color Lerp(const Color& a, const Color& b, float t);
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
};

inline Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
inline Color operator*(const Color& a, float s) { return {a.r * s, a.g * s, a.b * s, a.a * s}; }
inline Color operator+(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }

namespace Mathf {
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.17549435e-38f;
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }  // halves to even
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}
}  // namespace Mathf

namespace Vec3 {
inline constexpr Vector3 Zero{0, 0, 0};
inline constexpr Vector3 One{1, 1, 1};
inline constexpr Vector3 Up{0, 1, 0};
inline constexpr Vector3 Down{0, -1, 0};
inline constexpr Vector3 Forward{0, 0, 1};
inline constexpr Vector3 Back{0, 0, -1};
inline constexpr Vector3 Right{1, 0, 0};
inline constexpr Vector3 Left{-1, 0, 0};
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
inline float Magnitude(const Vector3& v) { return glm::length(v); }
inline Vector3 Normalized(const Vector3& v) {
    float m = glm::length(v);
    return m > 1e-5f ? v / m : Vector3(0);
}
inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
inline Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
    Vector3 d = target - cur;
    float m = glm::length(d);
    if (m <= maxDelta || m == 0.0f) return target;
    return cur + d / m * maxDelta;
}
inline Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
    float m = glm::length(v);
    return m > maxLength && m > 0 ? v * (maxLength / m) : v;
}
}  // namespace Vec3

namespace Quat {
inline Quaternion Identity() { return {1, 0, 0, 0}; }
// Degrees; applied Z, then X, then Y.
Quaternion Euler(float x, float y, float z);
inline Quaternion Euler(const Vector3& e) { return Euler(e.x, e.y, e.z); }
// Degrees in 0..360, the inverse of Euler.
Vector3 ToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// A rotation whose forward (+Z) looks along `forward` with `up` as close to up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up);
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear interpolation along the shorter way, `t` clamped to 0..1: cheaper than
// Slerp and, for the small steps of a camera blend, indistinguishable from it.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// The plain 4D dot product: 1 for equal unit quaternions (q and -q, one rotation, give -1).
inline float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);  // degrees
}  // namespace Quat

}  // namespace Engine
