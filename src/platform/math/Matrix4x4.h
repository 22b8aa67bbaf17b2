#pragma once
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace engine {

// 4x4 float matrix, column-major: element (row, col) is m[col * 4 + row], so m can go to OpenGL
// as is (glUniformMatrix4fv with transpose = GL_FALSE). Points are columns: M * p.
// A default-made matrix is all zeros; start from Identity().
//
// Camera convention: the world is left-handed (x right, y up, z forward) and a camera looks down
// its own +z. The view matrix is TRS(cameraPosition, cameraRotation, one()).Inverse() — no axis
// flip — and Perspective() maps that view space to OpenGL clip space: x right, y up, view depth
// near → NDC z -1, far → NDC z +1, clip w = view z. Screen-space winding is preserved, so a
// triangle that is clockwise as the camera sees it is clockwise in NDC (the renderer picks
// glFrontFace to match how meshes were authored).
struct Matrix4x4 {
    float m[16] = {};

    static Matrix4x4 Identity();
    // Scale first, then rotation, then translation: the pose of a node relative to its parent.
    static Matrix4x4 TRS(Vec3 position, Quat rotation, Vec3 scale);
    // fovYDegrees is the full vertical field of view; aspect is width / height; 0 < near < far.
    // Returns identity for arguments that cannot make a projection (the renderer checks its
    // camera settings where it knows their source).
    static Matrix4x4 Perspective(float fovYDegrees, float aspect, float near, float far);

    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }

    Matrix4x4 Inverse() const;  // any invertible matrix; a singular one gives all zeros
    Matrix4x4 Transpose() const;
    Vec3 MultiplyPoint(Vec3 p) const;     // full transform with the divide by w
    Vec3 MultiplyPoint3x4(Vec3 p) const;  // affine only (rotation, scale, translation): faster
    Vec3 MultiplyVector(Vec3 v) const;    // direction: ignores translation
    Vec3 GetPosition() const { return {m[12], m[13], m[14]}; }

    static bool ApproxEqual(const Matrix4x4& a, const Matrix4x4& b, float eps = 1e-4f);  // NaN is never equal
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);  // applies b first, then a

}  // namespace engine
