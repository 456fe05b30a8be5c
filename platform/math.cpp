/*
 * Converts rotations between quaternions, Euler angles and matrices, blends and compares them, and
 * builds, multiplies and inverts 4x4 transforms. Matrices are stored by column, element (row, col)
 * at m[col * 4 + row], with the translation in 12 to 14. Rotation inputs to EulerAngles and TRS
 * are normalised first, so they need not arrive at unit length.
 */
#include "platform/math.h"

namespace platform {

// The angles, in degrees, compose as z first, then x, then y. Only the matrix elements needed to
// read them back are computed.
Vec3 Quat::EulerAngles() const {
  Quat qf = Normalized();
  // Doubles here: asin near the poles loses a few hundredths of a degree in floats.
  struct D {
    double x, y, z, w;
  } q{qf.x, qf.y, qf.z, qf.w};
  double m02 = 2 * (q.x * q.z + q.y * q.w);
  double m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
  double m10 = 2 * (q.x * q.y + q.z * q.w);
  double m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
  double m12 = 2 * (q.y * q.z - q.x * q.w);
  double m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
  double m20 = 2 * (q.x * q.z - q.y * q.w);
  double ex, ey, ez;
  // Rounding can push the sine just past 1, where asin would return NaN.
  double s = std::clamp(-m12, -1.0, 1.0);
  ex = std::asin(s);
  if (std::fabs(s) < 0.9999999) {
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // At the pole y and z turn about the same axis, so z is set to 0 and y takes the combined
    // turn: x 90, y 30, z 10 comes back as 90, 20, 0.
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  auto wrap = [](double rad) {
    double d = std::fmod(rad * 180.0 / 3.14159265358979323846, 360.0);
    if (d < 0) d += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which becomes 0 here.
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
  // Each branch solves for a component that is large enough to divide by. A half turn about y has
  // diagonal -1, 1, -1 and trace -1, so the m11 branch runs with s = 4 and gives y = 1, w = 0.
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
  // Nearly equal rotations would divide by a sine close to 0, so they blend linearly and the final
  // normalise restores unit length.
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
  // The dot product is the cosine of half the angle, hence the doubling: 0.7071 gives 45, then 90
  // degrees.
  float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

}  // namespace platform

namespace platform {

Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
  const Quat q = r.Normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Mat4 o;
  // Scaling whole columns makes scale apply before rotation.
  o.m[0] = (1 - 2 * (yy + zz)) * s.x;
  o.m[1] = 2 * (xy + wz) * s.x;
  o.m[2] = 2 * (xz - wy) * s.x;
  o.m[4] = 2 * (xy - wz) * s.y;
  o.m[5] = (1 - 2 * (xx + zz)) * s.y;
  o.m[6] = 2 * (yz + wx) * s.y;
  o.m[8] = 2 * (xz + wy) * s.z;
  o.m[9] = 2 * (yz - wx) * s.z;
  o.m[10] = (1 - 2 * (xx + yy)) * s.z;
  o.m[12] = t.x;
  o.m[13] = t.y;
  o.m[14] = t.z;
  return o;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  return r;
}

// Inverts the 3x3 part by cofactors and assumes an affine matrix, since the bottom row is never
// read. When the determinant is too small, as with a uniform scale of 0.00005, it returns false
// and leaves out untouched.
bool Mat4::Inverse(Mat4* out) const {
  const float a = m[0], b = m[4], c = m[8];
  const float d = m[1], e = m[5], f = m[9];
  const float g = m[2], h = m[6], i = m[10];
  const float A = e * i - f * h, B = f * g - d * i, C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  if (std::fabs(det) < 1e-12f) return false;
  const float k = 1.0f / det;
  Mat4 r;
  r.m[0] = A * k;
  r.m[1] = B * k;
  r.m[2] = C * k;
  r.m[4] = (c * h - b * i) * k;
  r.m[5] = (a * i - c * g) * k;
  r.m[6] = (b * g - a * h) * k;
  r.m[8] = (b * f - c * e) * k;
  r.m[9] = (c * d - a * f) * k;
  r.m[10] = (a * e - b * d) * k;
  // The inverse must bring the old translation back to the origin: scale 2 with offset 10 gives
  // scale 0.5 and offset -5.
  const Vec3 t = r.MultiplyVector(Translation());
  r.m[12] = -t.x;
  r.m[13] = -t.y;
  r.m[14] = -t.z;
  *out = r;
  return true;
}

}  // namespace platform
