/*
 * Builds, combines, inverts and applies 4x4 transforms. Code here reaches elements mostly through
 * the (row, column) operator, so storage order stays out of the formulas. TRS and Perspective
 * produce matrices, operator* chains them, and the Multiply functions apply them to points or
 * directions. Failure shows only in the returned value: identity from Perspective, all zeros from
 * Inverse.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::Identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vec3 position, Quat rotation, Vec3 scale) {
    // Each column is where a local axis lands: the axis is rotated, then stretched by its own
    // scale factor. That equals scaling in local space before rotating.
    Vec3 cols[3] = {rotation * Vec3::right() * scale.x, rotation * Vec3::up() * scale.y,
                    rotation * Vec3::forward() * scale.z};
    Matrix4x4 r;
    for (int c = 0; c < 3; ++c) {
        r(0, c) = cols[c].x;
        r(1, c) = cols[c].y;
        r(2, c) = cols[c].z;
    }
    r(0, 3) = position.x;
    r(1, 3) = position.y;
    r(2, 3) = position.z;
    r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float near, float far) {
    float tanHalf = std::tan(fovYDegrees * 0.5f * Mathf::Deg2Rad);
    // The negated comparisons also reject NaN. The tangent test catches a zero field of view, and
    // angles such as 200 degrees, whose half-angle tangent is negative.
    if (!(aspect > 0.0f) || !(near > 0.0f) || !(far > near) || !(tanHalf > 0.0f)) return Identity();
    float f = 1.0f / tanHalf;
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    // With near 1 and far 3 these two entries are 2 and -3: depth 1 gives (2 - 3) / 1 = -1 and
    // depth 3 gives (6 - 3) / 3 = 1. The divisor is the depth itself, put into w by the 1 in row
    // 3.
    r(2, 2) = (far + near) / (far - near);
    r(2, 3) = -2.0f * far * near / (far - near);
    r(3, 2) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan with partial pivoting in double: TRS matrices with small scales stay exact
    // enough that M * M.Inverse() reads as identity at float precision.
    double a[4][8];
    // The left half starts as this matrix and the right half as identity. Every row operation
    // covers all eight columns, so once the left half is identity the right half is the inverse.
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = (*this)(r, c);
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        }
        // The threshold is absolute and does not scale with the matrix: if the best remaining
        // pivot is below 1e-12, the matrix counts as singular.
        if (std::fabs(a[pivot][col]) < 1e-12) return Matrix4x4{};
        if (pivot != col) std::swap(a[pivot], a[col]);
        // Taken before the loop, which overwrites the pivot with 1 on the way; k below is copied
        // for the same reason.
        double inv = 1.0 / a[col][col];
        for (int c = 0; c < 8; ++c) a[col][c] *= inv;
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0.0) continue;
            double k = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= k * a[col][c];
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) out(r, c) = static_cast<float>(a[r][c + 4]);
    }
    return out;
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 t;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) t(c, r) = (*this)(r, c);
    }
    return t;
}

Vec3 Matrix4x4::MultiplyPoint(Vec3 p) const {
    const Matrix4x4& a = *this;
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    Vec3 q = MultiplyPoint3x4(p);
    // A zero w has no finite point to divide to, so the undivided result is returned. For a TRS
    // matrix w is 1 and the divide changes nothing.
    return w != 0.0f ? q / w : q;
}

Vec3 Matrix4x4::MultiplyPoint3x4(Vec3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out column 3, as if w were 0. Scale still applies, so a unit direction may come back with
// another length.
Vec3 Matrix4x4::MultiplyVector(Vec3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

bool Matrix4x4::ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps) {
    for (int i = 0; i < 16; ++i) {
        // Written as "not within" so a NaN never counts as equal.
        if (!(std::fabs(a.m[i] - b.m[i]) <= eps)) return false;
    }
    return true;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    // Filled separately from both operands, so assigning the product back to a or b is fine.
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
            r(row, col) = s;
        }
    }
    return r;
}

}  // namespace engine
