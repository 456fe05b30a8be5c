/*
 * Converts rotations between quaternions, Euler angles and look directions, and blends and
 * compares them. Slerp and Angle read a dot product as a cosine, so they need unit quaternions.
 * EulerAngles normalises its own input, and LookRotation and Slerp normalise their results.
 */
#include "platform/math.h"

namespace platform {

Vec3 Quat::EulerAngles() const {
  Quat qf = Normalized();
  // Doubles here: asin near the poles loses a few hundredths of a degree in floats.
  struct D {
    double x, y, z, w;
  } q{qf.x, qf.y, qf.z, qf.w};
  // Rotation matrix entries by row and column; in z, x, y order m12 is -sin(x), so x comes from it
  // alone.
  double m02 = 2 * (q.x * q.z + q.y * q.w);
  double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  double m10 = 2 * (q.x * q.y + q.z * q.w);
  double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  double m12 = 2 * (q.y * q.z - q.x * q.w);
  double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  double m20 = 2 * (q.x * q.z - q.y * q.w);
  double ex, ey, ez;
  double s = std::clamp(-m12, -1.0, 1.0);
  ex = std::asin(s);
  if (std::fabs(s) < 0.9999999) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // At x = 90 or -90 the y and z turns share one axis, so z becomes 0 and y takes both:
    // Euler(90, 30, 10) reads back as (90, 20, 0).
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  auto wrap = [](double rad) {
    double d = std::fmod(rad * 180.0 / 3.14159265358979323846, 360.0);
    if (d < 0) d += 360.0;
    if (d >= 360.0) d -= 360.0;
    return static_cast<float>(d);
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-12f) return Identity();
  Vec3 r = Cross(up, f);
  if (r.SqrMagnitude() < 1e-12f) {
    // Looking straight along `up`: any right axis will do, keep it stable.
    r = Cross(Vec3::Forward(), f);
    if (r.SqrMagnitude() < 1e-12f) r = Vec3::Right();
  }
  r = r.Normalized();
  Vec3 u = Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component that is well away from zero. A half turn about y
  // has trace -1 and m11 = 1, giving s = 4 and y = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  t = mathf::Clamp01(t);
  float cosom = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // q and -q are the same rotation; flipping one takes the shorter arc.
  if (cosom < 0) {
    cosom = -cosom;
    b = {-b.x, -b.y, -b.z, -b.w};
  }
  float k0, k1;
  // Nearly equal rotations would divide by a sine close to 0, so blend linearly.
  if (cosom > 0.9995f) {
    k0 = 1 - t;
    k1 = t;
  } else {
    float omega = std::acos(cosom);
    float sinom = std::sin(omega);
    k0 = std::sin((1 - t) * omega) / sinom;
    k1 = std::sin(t * omega) / sinom;
  }
  return Quat{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}
      .Normalized();
}

float Quat::Angle(Quat a, Quat b) {
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  // Rounding can push d past 1, where acos gives NaN.
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

}  // namespace platform
