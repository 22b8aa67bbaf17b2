#include "platform/desktop/SceneDrawer.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    gl_Position = uViewProjection * world;
}
)";

// Normals are turned toward the eye, so a mesh wound the other way still reads lit, not black.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec3 rgb = uColor.rgb * (uAmbient.rgb + uLightColor.rgb * diffuse);
    fragColor = vec4(rgb, uColor.a);
}
)";

// Warm white at 0.85, as a sun over the ambient sky light.
constexpr Color kLightColor{0.85f, 0.82f, 0.72f, 1};
constexpr size_t kParticleTextureSide = 32;

Color MaterialColor(const std::shared_ptr<Material>& m) { return m ? m->color : Color::white(); }

unsigned MakeParticleTexture() {
    std::vector<unsigned char> texels(kParticleTextureSide * kParticleTextureSide);
    const float half = static_cast<float>(kParticleTextureSide) * 0.5f;
    for (size_t y = 0; y < kParticleTextureSide; ++y)
        for (size_t x = 0; x < kParticleTextureSide; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp((1.0f - r) * 3.0f, 0.0f, 1.0f);  // a disc with a soft rim
            texels[y * kParticleTextureSide + x] = static_cast<unsigned char>(a * 255.0f);
        }
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int side = static_cast<int>(kParticleTextureSide);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

Vec3 SideAt(const std::vector<Vec3>& points, size_t i, Vec3 towardEye) {
    const Vec3 before = points[i > 0 ? i - 1 : i];
    const Vec3 after = points[i + 1 < points.size() ? i + 1 : i];
    Vec3 side = Vec3::Cross(after - before, towardEye).Normalized();
    if (side.SqrMagnitude() == 0) side = Vec3::Cross(Vec3::up(), towardEye).Normalized();
    return side;
}

}  // namespace

std::unique_ptr<SceneDrawer> SceneDrawer::Create(GlBatch& batch) {
    auto lit = GlProgram::Build("lit", kLitVertex, kLitFragment);
    if (!lit) return nullptr;
    std::unique_ptr<SceneDrawer> d(new SceneDrawer(batch));
    d->lit_ = std::move(lit);
    d->particleTexture_ = MakeParticleTexture();
    return d;
}

SceneDrawer::~SceneDrawer() { glDeleteTextures(1, &particleTexture_); }

Camera* SceneDrawer::ViewCamera(World& world) {
    if (Camera* main = Camera::main(); main && &main->world() == &world) return main;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

Vec3 SceneDrawer::LightDirection(World& world) {
    if (GameObject* light = world.Find(kLightName)) return light->transform().forward();
    return Quat::Euler(50, -30, 0) * Vec3::forward();
}

void SceneDrawer::Draw(World& world, DrawStats& stats) {
    Camera* camera = ViewCamera(world);
    DrawSky(camera);
    stats.haveCamera = camera != nullptr;
    if (!camera) {
        if (!warnedNoCamera_) Log::Warning("Renderer: no enabled camera in the scene; only the sky and the UI are drawn");
        warnedNoCamera_ = true;
        return;
    }
    warnedNoCamera_ = false;
    const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const Vec3 eye = camera->transform().position();
    opaque_.clear();
    transparent_.clear();
    CollectMeshes(world, eye, stats);
    CollectSkinned(world, eye, stats);
    DrawSolids(viewProjection, eye, LightDirection(world));
    DrawLines(world, *camera, viewProjection, stats);
    DrawParticles(world, *camera, viewProjection, stats);
    meshes_.EndFrame();
}

void SceneDrawer::DrawSky(const Camera* camera) {
    const auto sky = RenderSettings::skybox();
    const Color top = sky ? sky->color : camera ? camera->backgroundColor : Color::black();
    // The sky material's colour fills the upper part of the view and pales toward the bottom,
    // as an outdoor sky does toward the horizon.
    const Color low = sky ? Color::Lerp(top, Color::white(), 0.35f) : top;
    constexpr float kSolidFrom = -0.2f;  // NDC height above which the sky is its own colour
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    batch_.Begin(Matrix4x4::Identity());
    batch_.SetTexture(0);
    batch_.Quad({-1, -1, 0}, {1, -1, 0}, {1, kSolidFrom, 0}, {-1, kSolidFrom, 0}, low, low, top, top);
    batch_.Quad({-1, kSolidFrom, 0}, {1, kSolidFrom, 0}, {1, 1, 0}, {-1, 1, 0}, top);
    batch_.Flush();
}

void SceneDrawer::CollectMeshes(World& world, Vec3 eye, DrawStats& stats) {
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const MeshFilter* filter = r->filter();
        const GlMesh* mesh = filter ? meshes_.Get(filter->sharedMesh()) : nullptr;
        if (!mesh) continue;
        const Color color = MaterialColor(r->sharedMaterial());
        const Vec3 at = r->transform().position();
        Solid s{mesh, r->transform().localToWorldMatrix(), color, Vec3::Distance(at, eye)};
        (color.a < 1 ? transparent_ : opaque_).push_back(s);
        ++stats.meshes;
    }
}

void SceneDrawer::CollectSkinned(World& world, Vec3 eye, DrawStats& stats) {
    for (SkinnedMeshRenderer* r : world.FindObjectsOfType<SkinnedMeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->sharedMesh()) continue;
        const auto start = std::chrono::steady_clock::now();
        r->BakeMesh(baked_);
        stats.bakeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        GlMesh& mesh = meshes_.Streamed(r);
        mesh.Upload(baked_, true);
        // The bake is in the renderer's frame with scale applied: place it without scale.
        const Vec3 at = r->transform().position();
        const Matrix4x4 model = Matrix4x4::TRS(at, r->transform().rotation(), Vec3::one());
        const Color color = MaterialColor(r->sharedMaterial());
        Solid s{&mesh, model, color, Vec3::Distance(at, eye)};
        (color.a < 1 ? transparent_ : opaque_).push_back(s);
        ++stats.skinnedMeshes;
    }
}

void SceneDrawer::DrawSolids(const Matrix4x4& viewProjection, Vec3 eye, Vec3 light) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    lit_->Use();
    lit_->Set("uViewProjection", viewProjection);
    lit_->Set("uLightDirection", light.Normalized());
    lit_->Set("uLightColor", kLightColor);
    lit_->Set("uAmbient", RenderSettings::ambientLight());
    lit_->Set("uEye", eye);
    auto draw = [&](const Solid& s) {
        lit_->Set("uModel", s.model);
        lit_->SetNormalMatrix("uNormalMatrix", s.model);
        lit_->Set("uColor", s.color);
        s.mesh->Draw();
    };
    for (const Solid& s : opaque_) draw(s);
    if (transparent_.empty()) return;
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Solid& a, const Solid& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Solid& s : transparent_) draw(s);
    glDepthMask(GL_TRUE);
}

void SceneDrawer::DrawLines(World& world, const Camera& camera, const Matrix4x4& viewProjection, DrawStats& stats) {
    const Vec3 eye = camera.transform().position();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch_.Begin(viewProjection);
    batch_.SetTexture(0);
    for (LineRenderer* line : world.FindObjectsOfType<LineRenderer>()) {
        if (!line->isActiveAndEnabled()) continue;
        std::vector<Vec3> points = line->WorldPositions();
        if (points.size() < 2) continue;
        if (line->loop) points.push_back(points.front());
        const Color tint = MaterialColor(line->sharedMaterial());
        const float last = static_cast<float>(points.size() - 1);
        Vec3 prevLeft, prevRight;
        Color prevColor;
        for (size_t i = 0; i < points.size(); ++i) {
            const float t = static_cast<float>(i) / last;
            const Vec3 towardEye = camera.orthographic ? -camera.transform().forward() : (eye - points[i]).Normalized();
            const Vec3 side = SideAt(points, i, towardEye) * (line->WidthAt(t) * 0.5f);
            const Color color = line->ColorAt(t) * tint;
            const Vec3 left = points[i] - side, right = points[i] + side;
            if (i > 0) batch_.Quad(prevLeft, prevRight, right, left, prevColor, prevColor, color, color);
            prevLeft = left;
            prevRight = right;
            prevColor = color;
        }
        ++stats.lines;
    }
    batch_.Flush();
}

void SceneDrawer::DrawParticles(World& world, const Camera& camera, const Matrix4x4& viewProjection,
                                DrawStats& stats) {
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    batch_.Begin(viewProjection);
    batch_.SetTexture(particleTexture_);
    for (ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>()) {
        if (!system->isActiveAndEnabled()) continue;
        const Color tint = MaterialColor(system->material);
        for (const Particle& p : system->particles()) {
            const Vec3 c = system->WorldPosition(p);
            const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            batch_.Quad(c - r - u, c + r - u, c + r + u, c - r + u, p.color * tint);
            ++stats.particles;
        }
    }
    batch_.Flush();
    batch_.SetTexture(0);
    glDepthMask(GL_TRUE);
}

}  // namespace engine
