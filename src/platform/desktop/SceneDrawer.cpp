/*
 * Turns a world into one frame of OpenGL calls. Draw picks a camera, paints the sky behind
 * everything, then gathers the renderers into an opaque and a transparent list of Solids. The
 * shadow pass reads the opaque list and leaves its light matrix in a member, which the lit pass
 * then uses. Lines and particles come last, blended over the finished solids and tested against
 * their depth. GL state such as the depth mask, blending and bound textures carries over from one
 * pass to the next, so the order of the passes matters. Create and the destructor also make GL
 * calls, so both need the context to be current.
 */
#include "platform/desktop/SceneDrawer.h"

#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneNode.h"
#include "platform/core/World.h"
#include "platform/desktop/EmojiTextures.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace engine {

namespace {

// The world position goes on to the fragment stage, which needs it to turn normals toward the eye
// and to lay the paving in world space. The shadow lookup point is moved 0.05 units along the
// normal in world space, so the offset does not grow with the model's scale.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vLight;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    // Looked up a little off the surface, so a surface does not shadow itself in stripes.
    vLight = uLightViewProjection * (world + vec4(normalize(vNormal) * 0.05, 0.0));
    gl_Position = uViewProjection * world;
}
)";

// Normals are turned toward the eye, so a mesh wound the other way still reads lit, not black.
// The sun's light is cut where the shadow map holds something nearer the sun (four taps, each
// a hardware 2 x 2 compare, for a soft edge). Two surfaces are painted as well as lit: the
// ground gets paving of tiles that differ a little in shade, with darker joints, so that it
// does not read as one flat colour; the face plate gets its eyes, brows and mouth drawn at
// their rest places on the plate, so that they follow the plate as its shapes pull it.
const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vLight;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec4 uLightColor;
uniform vec4 uAmbient;
uniform vec3 uEye;
uniform int uSurface;
uniform int uShadows;
uniform float uFaceSize;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 fragColor;

float Hash(vec2 p) {
    vec3 q = fract(vec3(p.xyx) * 0.1031);
    q += dot(q, q.yzx + 33.33);
    return fract((q.x + q.y) * q.z);
}

float Lit(float facing) {
    if (uShadows == 0 || facing <= 0.0) return 1.0;
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.004 * (1.0 - facing);  // more where the sun grazes the surface
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}

vec3 Ground(vec3 rgb) {
    vec2 tile = vWorld.xz / 1.5;
    vec2 cell = floor(tile);
    vec2 inTile = fract(tile);
    float shade = 0.9 + 0.16 * Hash(cell);
    float speck = 0.96 + 0.08 * Hash(floor(vWorld.xz * 6.0));
    float joint = min(min(inTile.x, 1.0 - inTile.x), min(inTile.y, 1.0 - inTile.y));
    float seam = smoothstep(0.0, 0.04, joint);
    return rgb * shade * speck * mix(0.72, 1.0, seam);
}

float Ellipse(vec2 p, vec2 c, vec2 r) {
    vec2 d = (p - c) / r;
    return 1.0 - smoothstep(0.8, 1.0, dot(d, d));
}

vec3 Face(vec3 rgb) {
    vec2 p = (vUv - 0.5) * uFaceSize;
    vec2 m = vec2(abs(p.x), p.y);
    float eye = Ellipse(m, vec2(0.04, 0.015), vec2(0.012, 0.014));
    float pupil = Ellipse(m, vec2(0.04, 0.013), vec2(0.006, 0.007));
    float brow = Ellipse(m, vec2(0.04, 0.045), vec2(0.022, 0.005));
    float mouth = Ellipse(p, vec2(0.0, -0.05), vec2(0.036, 0.009));
    rgb = mix(rgb, vec3(0.97), eye);
    rgb = mix(rgb, vec3(0.08), max(pupil, brow * 0.9));
    return mix(rgb, vec3(0.45, 0.08, 0.1), mouth);
}

void main() {
    vec3 n = normalize(vNormal);
    if (dot(n, uEye - vWorld) < 0.0) n = -n;
    float facing = max(dot(n, -uLightDirection), 0.0);
    float diffuse = facing * Lit(facing);
    vec3 albedo = uColor.rgb;
    if (uSurface == 1) albedo = Ground(albedo);
    else if (uSurface == 2) albedo = Face(albedo);
    vec3 rgb = albedo * (uAmbient.rgb + uLightColor.rgb * diffuse);
    fragColor = vec4(rgb, uColor.a);
}
)";

// Reads only location 0, the same position slot as the lit shader, so one GlMesh can be drawn by
// both programs. The model matrix must be the one the lit pass uses, or shadows would part from
// their objects.
const char* kDepthVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * uModel * vec4(aPos, 1.0); }
)";

// Empty on purpose: the rasteriser writes the depth by itself, and the shadow framebuffer has no
// colour to fill.
const char* kDepthFragment = R"(#version 330 core
void main() {}
)";

// Warm white at 0.85, as a sun over the ambient sky light.
constexpr Color kLightColor{0.85f, 0.82f, 0.72f, 1};
constexpr size_t kParticleTextureSide = 32;
// The map spans twice kShadowHalfExtent, so a texel covers 22 / 512, about 0.043 metres. Widening
// the extent without raising this makes shadow edges coarser.
constexpr int kShadowMapSide = 512;
constexpr float kShadowHalfExtent = 11;  // metres of ground around the middle of the view
constexpr float kShadowDepth = 60;       // metres along the sun's rays the map covers
constexpr float kShadowAhead = 8;        // metres ahead of the eye: where the view's middle lies
constexpr float kFacePlateSide = 0.2f;   // metres: the built-in "Face" mesh's plate, its uv 0 to 1

// What the lit shader paints over a surface, from its material's texture or its mesh.
int SurfaceOf(const std::shared_ptr<Material>& material, const std::shared_ptr<Mesh>& mesh) {
    // The mesh name is tested first, so a "Face" mesh stays a face plate even when its material's
    // texture is "Ground". The numbers returned must match the uSurface tests in the lit fragment
    // shader and the surface == 1 test in DrawShadowMap.
    if (mesh && mesh->name == "Face") return 2;
    if (material && material->mainTexture() == "Ground") return 1;
    return 0;
}

// Maps x and y from -halfExtent..halfExtent to -1..1, and z from 0..depth to -1..1, with z growing
// away from the viewer. With a depth of 60, z = 0 gives -1, z = 30 gives 0 and z = 60 gives 1. The
// view matrix given to it must therefore look along +z.
Matrix4x4 Orthographic(float halfExtent, float depth) {
    Matrix4x4 m = Matrix4x4::Identity();
    m(0, 0) = 1 / halfExtent;
    m(1, 1) = 1 / halfExtent;
    m(2, 2) = 2 / depth;
    m(2, 3) = -1;
    return m;
}

// A renderer without a material is drawn white. For lines and particles, white as a tint leaves
// their own colours unchanged.
Color MaterialColor(const std::shared_ptr<Material>& m) { return m ? m->color : Color::white(); }

// Builds a one-channel coverage disc that serves for round particles and for the sky's sun, moon,
// stars and clouds. The caller owns the returned texture name.
unsigned MakeParticleTexture() {
    std::vector<unsigned char> texels(kParticleTextureSide * kParticleTextureSide);
    const float half = static_cast<float>(kParticleTextureSide) * 0.5f;
    for (size_t y = 0; y < kParticleTextureSide; ++y)
        for (size_t x = 0; x < kParticleTextureSide; ++x) {
            // Texel centres are measured from the middle in units of the radius, which keeps the
            // disc symmetric: x = 0 gives -0.97 and x = 31 gives 0.97.
            const float dx = (static_cast<float>(x) + 0.5f - half) / half;
            const float dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float r = std::sqrt(dx * dx + dy * dy);
            // Full inside two thirds of the radius, then falling to zero at the edge: r = 0.5
            // gives 1.5, clamped to 1, while r = 0.9 gives 0.3. The corners, with r above 1, clamp
            // to 0 and so stay clear.
            const float a = std::clamp((1.0f - r) * 3.0f, 0.0f, 1.0f);  // a disc with a soft rim
            texels[y * kParticleTextureSide + x] = static_cast<unsigned char>(a * 255.0f);
        }
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // The rows are tightly packed single bytes. This setting belongs to the context and stays in
    // force for later uploads.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const int side = static_cast<int>(kParticleTextureSide);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side, side, 0, GL_RED, GL_UNSIGNED_BYTE, texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

// The unit sideways direction of a strip at one point, at right angles to both the line and the
// direction to the eye. The line's direction is taken from the previous to the next point, which
// evens out bends; at either end the point itself stands in for the missing neighbour. The points
// must not be empty.
Vec3 SideAt(const std::vector<Vec3>& points, size_t i, Vec3 towardEye) {
    const Vec3 before = points[i > 0 ? i - 1 : i];
    const Vec3 after = points[i + 1 < points.size() ? i + 1 : i];
    Vec3 side = Vec3::Cross(after - before, towardEye).Normalized();
    // The cross product is zero when the neighbours coincide or the line runs straight at the eye.
    // A side level with the ground then keeps the strip from collapsing to no width.
    if (side.SqrMagnitude() == 0) side = Vec3::Cross(Vec3::up(), towardEye).Normalized();
    return side;
}

}  // namespace

// Both programs are built before the drawer exists, so a failure returns null with no textures or
// framebuffer to undo. The batch is kept by reference and must outlive the drawer.
std::unique_ptr<SceneDrawer> SceneDrawer::Create(GlBatch& batch) {
    auto lit = GlProgram::Build("lit", kLitVertex, kLitFragment);
    if (!lit) return nullptr;
    auto depth = GlProgram::Build("shadow depth", kDepthVertex, kDepthFragment);
    if (!depth) return nullptr;
    std::unique_ptr<SceneDrawer> d(new SceneDrawer(batch));
    d->lit_ = std::move(lit);
    d->depth_ = std::move(depth);
    d->particleTexture_ = MakeParticleTexture();
    d->emojis_ = std::make_unique<EmojiTextures>();
    d->MakeShadowMap();
    return d;
}

// GL ignores the name 0 in these calls, so a member that was not filled in does no harm here.
SceneDrawer::~SceneDrawer() {
    glDeleteTextures(1, &particleTexture_);
    glDeleteTextures(1, &shadowTexture_);
    glDeleteFramebuffers(1, &shadowFramebuffer_);
}

// Without a complete depth target the scene is drawn unshadowed.
void SceneDrawer::MakeShadowMap() {
    glGenTextures(1, &shadowTexture_);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSide, kShadowMapSide, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    // With comparison on, linear filtering blends the results of the compares around the lookup
    // point, which softens the shadow's edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The shader's sampler2DShadow needs compare mode; without it the lookup is undefined. LEQUAL
    // gives 1, meaning lit, where the surface is no farther from the sun than the stored depth.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
    // The framebuffer has only a depth attachment. Colour drawing and reading are switched off
    // before the check below, because a missing colour buffer can make some GL versions call it
    // incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    shadows_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDrawBuffer(GL_BACK);
    glReadBuffer(GL_BACK);
    if (!shadows_) Log::Warning("Renderer: the GL cannot render a shadow map; the scene is drawn without shadows");
}

// The sun's view of the ground around the middle of the camera's view, as depth.
void SceneDrawer::DrawShadowMap(const Camera& camera, Vec3 light) {
    // The light matrix then keeps its old value, which does no harm: DrawSolids sends uShadows as
    // 0 and the shader returns full light before using it.
    if (!shadows_) return;
    const Vec3 eye = camera.transform().position();
    Vec3 ahead = camera.transform().forward();
    // Only the heading counts, so tilting the camera does not slide the map toward or away from
    // the eye. A camera looking straight up or down has no heading left, and world forward takes
    // its place.
    ahead.y = 0;
    ahead = ahead.SqrMagnitude() > 1e-6f ? ahead.Normalized() : Vec3::forward();
    const Vec3 middle = eye + ahead * kShadowAhead;
    const Vec3 sun = light.Normalized();
    // Steps back half the depth against the rays, so the middle of the view lies at 30 of the
    // map's 60 metres, with equal room for casters before it and receivers behind it.
    const Vec3 from = middle - sun * (kShadowDepth * 0.5f);
    const Matrix4x4 view = Matrix4x4::TRS(from, Quat::LookRotation(sun), Vec3::one()).Inverse();
    lightViewProjection_ = Orthographic(kShadowHalfExtent, kShadowDepth) * view;

    // The map has its own size, so the window's viewport is saved here and put back at the end;
    // otherwise the rest of the frame would be drawn into a 512 x 512 corner.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    glViewport(0, 0, kShadowMapSide, kShadowMapSide);
    glDepthMask(GL_TRUE);  // the sky leaves it off, and a masked clear clears nothing
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    depth_->Use();
    depth_->Set("uLightViewProjection", lightViewProjection_);
    // Needs the list that CollectMeshes and CollectSkinned have filled for this frame. Transparent
    // solids are not in it, so they cast no shadow, though they can still receive one.
    for (const Solid& s : opaque_) {
        if (s.surface == 1) continue;  // the paved ground only receives: it would fill the whole map
        depth_->Set("uModel", s.model);
        s.mesh->Draw();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

// Camera::main() counts only if it belongs to this world; otherwise the search goes on among the
// world's own cameras. Null when none of them is active and enabled.
Camera* SceneDrawer::ViewCamera(World& world) {
    if (Camera* main = Camera::main(); main && &main->world() == &world) return main;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

// The direction in which the light travels, not the direction toward the sun; the lit shader
// negates it. Only the object's forward is used here: the light's colour is the constant
// kLightColor.
Vec3 SceneDrawer::LightDirection(World& world) {
    if (GameObject* light = world.Find(kLightName)) return light->transform().forward();
    return Quat::Euler(50, -30, 0) * Vec3::forward();
}

// The sky is drawn even without a camera, so the view still gets a background.
void SceneDrawer::Draw(World& world, DrawStats& stats) {
    Camera* camera = ViewCamera(world);
    DrawSky(camera);
    stats.haveCamera = camera != nullptr;
    if (!camera) {
        if (!warnedNoCamera_)
            Log::Warning("Renderer: no enabled camera in the scene; only the sky and the UI are drawn");
        warnedNoCamera_ = true;
        return;
    }
    // Cleared once a camera is back, so losing it again warns again, while a long stretch without
    // one logs a single line.
    warnedNoCamera_ = false;
    const Matrix4x4 viewProjection = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const Vec3 eye = camera->transform().position();
    // The lists are members, so their storage is reused from frame to frame. They hold raw mesh
    // pointers from the previous frame until they are cleared here.
    opaque_.clear();
    transparent_.clear();
    CollectMeshes(world, eye, stats);
    CollectSkinned(world, eye, stats);
    const Vec3 light = LightDirection(world);
    // Must come after collecting, because it draws opaque_, and before DrawSolids, which samples
    // the map and sends the matrix computed here.
    DrawShadowMap(*camera, light);
    DrawSolids(viewProjection, eye, light);
    DrawLines(world, *camera, viewProjection, stats);
    DrawParticles(world, *camera, viewProjection, stats);
    // Comes after the last draw, because the Solids point at meshes held by this cache.
    meshes_.EndFrame();
}

void SceneDrawer::DrawSky(const Camera* camera) {
    const auto sky = RenderSettings::skybox();
    const Color top = sky ? sky->color : camera ? camera->backgroundColor : Color::black();
    // The sky material's colour fills the upper part of the view and pales toward the bottom,
    // as an outdoor sky does toward the horizon.
    const Color low = sky ? Color::Lerp(top, Color::white(), 0.35f) : top;
    constexpr float kSolidFrom = -0.2f;  // NDC height above which the sky is its own colour
    // With neither depth test nor depth writes, the sky covers the whole view yet hides nothing
    // drawn later. The depth mask stays off on return, and later passes turn it on again.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    // The identity matrix makes the corners below plain NDC, so the sky does not move with the
    // camera.
    batch_.Begin(Matrix4x4::Identity());
    batch_.SetTexture(0);
    batch_.Quad({-1, -1, 0}, {1, -1, 0}, {1, kSolidFrom, 0}, {-1, kSolidFrom, 0}, low, low, top, top);
    batch_.Quad({-1, kSolidFrom, 0}, {1, kSolidFrom, 0}, {1, 1, 0}, {-1, 1, 0}, top);
    batch_.Flush();
    if (sky) DrawSkyFeatures(sky->shader, top);
}

// What the sky's shader names shows over its colour, in screen space: a sun, a low evening sun,
// stars and a moon, cloud banks, or candy floss and sweets. Small enough that the sky still
// reads as its own colour.
void SceneDrawer::DrawSkyFeatures(const std::string& shader, Color top) {
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A viewport with no height, as in a minimised window, counts as square and avoids a division
    // by zero.
    const float aspect = viewport[3] > 0 ? static_cast<float>(viewport[2]) / static_cast<float>(viewport[3]) : 1;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch_.SetTexture(particleTexture_);
    auto disc = [&](float x, float y, float radius, Color c, float stretch = 1) {
        // Dividing by the aspect keeps discs round on a wide view. At 1600 x 900 a radius of 0.16
        // gives rx = 0.09, and both come to 72 pixels. A stretch above 1 then widens the disc into
        // a cloud bank.
        const float rx = radius * stretch / aspect, ry = radius;
        batch_.Quad({x - rx, y - ry, 0}, {x + rx, y - ry, 0}, {x + rx, y + ry, 0}, {x - rx, y + ry, 0}, c);
    };
    // A repeatable number from 0 to 0.9999 for an index and a salt. Using no random state keeps
    // stars and clouds in place from frame to frame, and a different salt for each property keeps
    // position and size from moving together. The unsigned products wrap by design.
    auto hash = [](int i, int salt) {
        uint32_t h = static_cast<uint32_t>(i) * 0x9E3779B9u + static_cast<uint32_t>(salt) * 0x85EBCA6Bu;
        h ^= h >> 16;
        h *= 0x7FEB352Du;
        h ^= h >> 15;
        h *= 0x846CA68Bu;
        h ^= h >> 16;
        return static_cast<float>(h % 10000u) / 10000.0f;
    };
    // The wide, faint disc is the glow and goes first, so that the smaller solid one lies on top.
    // A shader name that matches no branch adds nothing to the sky.
    if (shader == "Skybox/Day") {
        disc(0.55f, 0.62f, 0.16f, {1, 0.97f, 0.8f, 0.35f});
        disc(0.55f, 0.62f, 0.08f, {1, 0.96f, 0.7f, 1});
    } else if (shader == "Skybox/Dusk") {
        disc(-0.35f, 0.45f, 0.3f, {1, 0.55f, 0.3f, 0.35f});
        disc(-0.35f, 0.45f, 0.13f, {1, 0.42f, 0.2f, 1});
    } else if (shader == "Skybox/Night") {
        // Heights run from -0.25 to just under 1, which keeps the stars mostly above the pale
        // lower band. The moon is drawn after them and so covers those behind it.
        for (int i = 0; i < 90; ++i) {
            const float size = 0.004f + 0.004f * hash(i, 3);
            disc(hash(i, 1) * 2 - 1, hash(i, 2) * 1.25f - 0.25f, size, {1, 1, 0.9f, 0.6f + 0.4f * hash(i, 4)});
        }
        disc(-0.5f, 0.6f, 0.07f, {0.95f, 0.95f, 0.85f, 1});
    } else if (shader == "Skybox/Overcast") {
        const Color cloud = Color::Lerp(top, Color::white(), 0.5f);
        for (int i = 0; i < 9; ++i)
            disc(hash(i, 5) * 2.4f - 1.2f, 0.05f + 0.45f * hash(i, 6), 0.07f + 0.06f * hash(i, 7),
                 {cloud.r, cloud.g, cloud.b, 0.8f}, 3.5f);
    } else if (shader == "Skybox/Candy") {
        for (int i = 0; i < 7; ++i)
            disc(hash(i, 8) * 2.2f - 1.1f, 0.05f + 0.45f * hash(i, 9), 0.06f + 0.04f * hash(i, 10),
                 {1, 0.93f, 0.97f, 0.85f}, 2.5f);
        const Color sweets[] = {
            {0.95f, 0.3f, 0.45f, 1}, {0.45f, 0.8f, 0.95f, 1}, {1, 0.85f, 0.3f, 1}, {0.6f, 0.9f, 0.5f, 1}};
        // Eight sweets share four colours through i % 4, so sweets 0 and 4 look alike.
        for (int i = 0; i < 8; ++i) disc(hash(i, 11) * 2 - 1, 0.1f + 0.45f * hash(i, 12), 0.015f, sweets[i % 4]);
    }
    // Flushed while blending is still on and the disc texture is still set, since the quads may be
    // waiting in the batch.
    batch_.Flush();
    batch_.SetTexture(0);
    glDisable(GL_BLEND);
}

void SceneDrawer::CollectMeshes(World& world, Vec3 eye, DrawStats& stats) {
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        const MeshFilter* filter = r->filter();
        const GlMesh* mesh = filter ? meshes_.Get(filter->sharedMesh()) : nullptr;
        // Skips a renderer with no filter or no drawable mesh. Past this point the filter is known
        // to be non-null, which the SurfaceOf call below relies on.
        if (!mesh) continue;
        const Color color = MaterialColor(r->sharedMaterial());
        const Vec3 at = r->transform().position();
        // The distance is measured to the object's origin, not to its nearest surface, so sorting
        // large or overlapping objects by it is only approximate. Any alpha below 1 puts the
        // object in the blended list.
        Solid s{mesh, r->transform().localToWorldMatrix(), color, Vec3::Distance(at, eye),
                SurfaceOf(r->sharedMaterial(), filter->sharedMesh())};
        (color.a < 1 ? transparent_ : opaque_).push_back(s);
        ++stats.meshes;
    }
}

void SceneDrawer::CollectSkinned(World& world, Vec3 eye, DrawStats& stats) {
    for (SkinnedMeshRenderer* r : world.FindObjectsOfType<SkinnedMeshRenderer>()) {
        if (!r->isActiveAndEnabled() || !r->sharedMesh()) continue;
        const auto start = std::chrono::steady_clock::now();
        // All skinned renderers share the one baked_ mesh, so each bake has to be uploaded before
        // the next one overwrites it. Only the bake is timed, not the upload.
        r->BakeMesh(baked_);
        stats.bakeSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The GL mesh is kept per renderer, because two characters sharing a mesh can hold
        // different poses and both are drawn later, in DrawSolids.
        GlMesh& mesh = meshes_.Streamed(r);
        mesh.Upload(baked_, true);
        // The bake is in the renderer's frame with scale applied: place it without scale.
        const Vec3 at = r->transform().position();
        const Matrix4x4 model = Matrix4x4::TRS(at, r->transform().rotation(), Vec3::one());
        const Color color = MaterialColor(r->sharedMaterial());
        // The surface kind comes from the shared mesh, whose name identifies the face plate,
        // rather than from the scratch mesh.
        Solid s{&mesh, model, color, Vec3::Distance(at, eye), SurfaceOf(r->sharedMaterial(), r->sharedMesh())};
        (color.a < 1 ? transparent_ : opaque_).push_back(s);
        ++stats.skinnedMeshes;
    }
}

// Draws the opaque solids, then the transparent ones, with one program. Blending is not switched
// off here: the sky pass has already done that.
void SceneDrawer::DrawSolids(const Matrix4x4& viewProjection, Vec3 eye, Vec3 light) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    // Both sides are drawn, which goes with the shader turning each normal toward the eye; culling
    // would remove the faces of meshes wound the other way.
    glDisable(GL_CULL_FACE);
    lit_->Use();
    lit_->Set("uViewProjection", viewProjection);
    lit_->Set("uLightDirection", light.Normalized());
    lit_->Set("uLightColor", kLightColor);
    lit_->Set("uAmbient", RenderSettings::ambientLight());
    lit_->Set("uEye", eye);
    lit_->Set("uLightViewProjection", lightViewProjection_);
    lit_->Set("uShadows", shadows_ ? 1 : 0);
    // This is a texture unit, not a texture name, and must match the GL_TEXTURE1 selected below.
    // Unit 0 is made active again afterwards, because other texture binds act on whichever unit is
    // active.
    lit_->Set("uShadowMap", 1);
    lit_->Set("uShadowTexel", 1.0f / kShadowMapSide);
    lit_->Set("uFaceSize", kFacePlateSide);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_ ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE0);
    auto draw = [&](const Solid& s) {
        lit_->Set("uModel", s.model);
        lit_->Set("uSurface", s.surface);
        lit_->SetNormalMatrix("uNormalMatrix", s.model);
        lit_->Set("uColor", s.color);
        s.mesh->Draw();
    };
    // Nearest first: what stands in front hides the ground behind it before that is shaded.
    std::sort(opaque_.begin(), opaque_.end(), [](const Solid& a, const Solid& b) { return a.distance < b.distance; });
    for (const Solid& s : opaque_) draw(s);
    if (transparent_.empty()) return;
    // Farthest first, because blending needs what lies behind to be in place already. The stable
    // sort keeps solids at equal distance in the same order, so they do not swap and flicker.
    std::stable_sort(transparent_.begin(), transparent_.end(),
                     [](const Solid& a, const Solid& b) { return a.distance > b.distance; });
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent solids are still tested against the opaque depth but write none, so one of them
    // cannot cut out another. The mask goes back on afterwards for the lines.
    glDepthMask(GL_FALSE);
    for (const Solid& s : transparent_) draw(s);
    glDepthMask(GL_TRUE);
}

// Each line becomes a strip of quads, one between each pair of neighbouring points, turned at
// every point to face the camera.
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
        // Repeating the first point closes the loop: four corners become five points and four
        // quads. The vector is a local copy, so the renderer's own points do not change.
        if (line->loop) points.push_back(points.front());
        const Color tint = MaterialColor(line->sharedMaterial());
        // At least 1, since lines with fewer than two points were skipped, so the division below
        // is sound. Width and colour follow the point's index, not the length: five points give t
        // = 0, 0.25, 0.5, 0.75 and 1 however they are spaced.
        const float last = static_cast<float>(points.size() - 1);
        Vec3 prevLeft, prevRight;
        Color prevColor;
        for (size_t i = 0; i < points.size(); ++i) {
            const float t = static_cast<float>(i) / last;
            // An orthographic camera sees every point from the same direction; a perspective one
            // needs the direction from each point to the eye.
            const Vec3 towardEye = camera.orthographic ? -camera.transform().forward() : (eye - points[i]).Normalized();
            const Vec3 side = SideAt(points, i, towardEye) * (line->WidthAt(t) * 0.5f);
            const Color color = line->ColorAt(t) * tint;
            const Vec3 left = points[i] - side, right = points[i] + side;
            // The first point only sets the previous edge. The corners go around the quad, left to
            // right on the old edge and right to left on the new one, so that it does not cross
            // itself.
            if (i > 0) batch_.Quad(prevLeft, prevRight, right, left, prevColor, prevColor, color, color);
            prevLeft = left;
            prevRight = right;
            prevColor = color;
        }
        ++stats.lines;
    }
    batch_.Flush();
}

void SceneDrawer::DrawParticles(World& world, const Camera& camera, const Matrix4x4& viewProjection, DrawStats& stats) {
    // Using the camera's own axes for every particle keeps the squares parallel to the view. A
    // particle's size is its full side: 0.4 reaches 0.2 each way from the centre.
    const Vec3 right = camera.transform().right(), up = camera.transform().up();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Particles are hidden by solids in front of them but write no depth, so the clear corners of
    // one square do not cut holes in those behind it.
    glDepthMask(GL_FALSE);
    batch_.Begin(viewProjection);
    batch_.SetTexture(particleTexture_);
    for (ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>()) {
        if (!system->isActiveAndEnabled()) continue;
        const Color tint = MaterialColor(system->material);
        const std::string texture = system->material ? system->material->mainTexture() : std::string();
        // The name 0 stands for no emoji, either because the texture lacks the prefix or because
        // the lookup gave none; the round disc is used then.
        const unsigned emoji = texture.starts_with(EmojiTextures::kPrefix) ? emojis_->Texture(texture) : 0;
        batch_.SetTexture(emoji ? emoji : particleTexture_, emoji != 0);
        for (const Particle& p : system->particles()) {
            const Vec3 c = system->WorldPosition(p);
            const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            batch_.Quad(c - r - u, c + r - u, c + r + u, c - r + u, p.color * tint);
            ++stats.particles;
        }
    }
    batch_.Flush();
    batch_.SetTexture(0);
    // Depth writes are turned back on for whatever draws next; blending and the depth test stay
    // enabled.
    glDepthMask(GL_TRUE);
}

}  // namespace engine
