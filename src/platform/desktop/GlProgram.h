#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vec3.h"

namespace engine {

// A linked GLSL program. Uniform setters take names; a name the program does not use is
// ignored (the GL does the same), so optional inputs need no checks at the call site.
class GlProgram {
public:
    // Null, after one error line with the compiler's log, when either stage or the link fails.
    static std::unique_ptr<GlProgram> Build(std::string_view name, const char* vertexSource,
                                            const char* fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    void Use() const;
    void Set(const char* uniform, const Matrix4x4& m) const;
    void SetNormalMatrix(const char* uniform, const Matrix4x4& model) const;  // inverse transpose of the 3×3
    void Set(const char* uniform, Vec3 v) const;
    void Set(const char* uniform, Color c) const;
    void Set(const char* uniform, int i) const;
    void Set(const char* uniform, float f) const;

private:
    explicit GlProgram(unsigned id) : id_(id) {}
    int Location(const char* uniform) const;

    unsigned id_;
};

}  // namespace engine
