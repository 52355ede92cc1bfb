/*
 * Parses and blends colours and builds, reads and interpolates rotations. Public angles are in
 * degrees and are converted to radians around the trigonometric calls. Euler and ToEuler must
 * agree on one axis order, and RotateTowards is built from Angle and Slerp.
 */
#include "engine/core/Math.h"

#include <cstring>

namespace Engine {

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool Color::TryParseHtml(const char* text, Color& out) {
    if (!text) return false;
    if (*text == '#') ++text;
    size_t n = std::strlen(text);
    if (n != 6 && n != 8) return false;
    // Alpha starts at 1, so six digits give an opaque colour: "#FF8000" becomes about (1, 0.502,
    // 0, 1). On failure out is left untouched.
    float ch[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(text[i * 2]), lo = HexDigit(text[i * 2 + 1]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace Quat {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, Vec3::Normalized(axis));
}

Quaternion Euler(float x, float y, float z) {
    // The rightmost factor acts first: roll about Z, then pitch about X, then yaw about Y.
    return AngleAxis(y, Vec3::Up) * AngleAxis(x, Vec3::Right) * AngleAxis(z, Vec3::Forward);
}

// Maps an angle into [0, 360), so -30 becomes 330. Values within 0.0001 of a full turn snap to 0,
// which hides rounding noise around zero.
static float Wrap360(float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 360.0f - 1e-4f) deg = 0.0f;
    return deg;
}

Vector3 ToEuler(const Quaternion& qIn) {
    Quaternion q = glm::normalize(qIn);
    // R = Ry * Rx * Rz; the matrix element m[2][1] (row 1, column 2 in row-major) = -sin(x).
    glm::mat3 m = glm::mat3_cast(q);
    float sx = -m[2][1];
    // Rounding can push the sine just past 1, where asin returns NaN.
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::fabs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole remaining turn on Y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
    Vector3 f = Vec3::Normalized(forwardIn);
    if (glm::length(f) < 1e-6f) return Identity();
    Vector3 r = glm::cross(upIn, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vec3::Forward, f);  // looking straight up or down
    // Reached when forward lies along Z and up gives no sideways direction either.
    if (glm::length(r) < 1e-6f) r = Vec3::Right;
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping the sign takes the shorter way round.
    const Quaternion to = glm::dot(a, b) < 0.0f ? -b : b;
    Quaternion q(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t, a.z + (to.z - a.z) * t);
    const float len = glm::length(q);
    return len > 1e-12f ? q / len : to;
}

float Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    d = std::min(d, 1.0f);
    // The dot product is the cosine of half the angle, hence the doubling: 0.7071 gives 45, so 90
    // degrees.
    return 2.0f * std::acos(d) * Mathf::Rad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float angle = Angle(from, to);
    // Also keeps the division below away from zero. With 90 degrees to go and a limit of 30, the
    // step is a third of the way.
    if (angle <= 1e-4f) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

}  // namespace Quat
}  // namespace Engine
