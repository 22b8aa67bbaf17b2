#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/DrawStats.h"
#include "platform/desktop/EmojiTextures.h"
#include "platform/desktop/GlBatch.h"
#include "platform/desktop/GlMeshCache.h"
#include "platform/desktop/GlProgram.h"
#include "platform/render/Mesh.h"

namespace engine {

class Camera;
class World;

// The 3D part of a frame as one camera sees it: the sky, every enabled mesh and skinned mesh
// in its material's colour under one directional light (the object named "Directional
// Light", shining along its forward, else a default from above) that casts shadows from a
// depth map of the ground around the view, line renderers as strips facing the camera, and
// particles as round billboards (or as the emoji their material's texture names).
class SceneDrawer {
public:
    static constexpr const char* kLightName = "Directional Light";

    // Null (after the shader's error line) when its programs fail.
    static std::unique_ptr<SceneDrawer> Create(GlBatch& batch);
    ~SceneDrawer();

    // The camera the game looks through: Camera::main(), else the first enabled camera.
    static Camera* ViewCamera(World& world);
    static Vec3 LightDirection(World& world);

    void Draw(World& world, DrawStats& stats);

private:
    explicit SceneDrawer(GlBatch& batch) : batch_(batch) {}
    struct Solid {
        const GlMesh* mesh;
        Matrix4x4 model;
        Color color;
        float distance;
        int surface = 0;  // 0 plain, 1 paved ground, 2 face plate
    };

    void MakeShadowMap();
    void DrawShadowMap(const Camera& camera, Vec3 light);
    void DrawSky(const Camera* camera);
    void DrawSkyFeatures(const std::string& shader, Color top);
    void CollectMeshes(World& world, Vec3 eye, DrawStats& stats);
    void CollectSkinned(World& world, Vec3 eye, DrawStats& stats);
    void DrawSolids(const Matrix4x4& viewProjection, Vec3 eye, Vec3 light);
    void DrawLines(World& world, const Camera& camera, const Matrix4x4& viewProjection, DrawStats& stats);
    void DrawParticles(World& world, const Camera& camera, const Matrix4x4& viewProjection, DrawStats& stats);

    GlBatch& batch_;
    std::unique_ptr<GlProgram> lit_, depth_;
    GlMeshCache meshes_;
    Mesh baked_;
    std::vector<Solid> opaque_, transparent_;
    std::unique_ptr<EmojiTextures> emojis_;
    unsigned particleTexture_ = 0;
    unsigned shadowTexture_ = 0, shadowFramebuffer_ = 0;
    bool shadows_ = false;
    Matrix4x4 lightViewProjection_ = Matrix4x4::Identity();
    bool warnedNoCamera_ = false;
};

}  // namespace engine
