#pragma once

#include <GLES2/gl2.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "math/Mat4.h"

namespace fenmo2d {

class GLProgram;

// A program plus uniform values by name, applied before each draw with it.
// Values are kept whether or not the program has the uniform, so they can be
// read back. Textures set by name take units 1, 2, ... in order of first use
// (unit 0 belongs to the command's own texture).
class GLProgramState : public Ref
{
  public:
    // One value of any supported uniform type.
    struct UniformValue
    {
        enum class Type
        {
            FLOAT,
            INT,
            VEC2,
            VEC3,
            VEC4,
            MAT4,
            FLOATV,
            TEXTURE
        };
        Type type = Type::FLOAT;
        std::vector<float> floats;
        int intValue = 0;
        GLuint texture = 0;
        GLuint unit = 0;
        bool operator==(const UniformValue& o) const
        {
            return type == o.type && floats == o.floats && intValue == o.intValue && texture == o.texture &&
                   unit == o.unit;
        }
    };

    // A new state of its own.
    static GLProgramState* create(GLProgram* program);
    // The state shared by every user of this program (created on first request).
    static GLProgramState* getOrCreateWithGLProgram(GLProgram* program);
    // The shared state of a program from GLProgramCache; null (logged) when the name is unknown.
    static GLProgramState* getOrCreateWithGLProgramName(const std::string& name);

    ~GLProgramState() override;

    GLProgram* getGLProgram() const { return _program; }
    // Retains the new program.
    void setGLProgram(GLProgram* program);

    void setUniformFloat(const std::string& name, float value);
    void setUniformInt(const std::string& name, int value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec3(const std::string& name, const Vec3& value);
    void setUniformVec4(const std::string& name, const Vec4& value);
    void setUniformMat4(const std::string& name, const Mat4& value);
    // An array of `count` floats (uniform float name[count]).
    void setUniformFloatv(const std::string& name, size_t count, const float* values);
    void setUniformTexture(const std::string& name, GLuint textureName);

    // Makes the program current, sets its built-ins for `modelView`, then the uniforms.
    void apply(const Mat4& modelView);
    // Sets the stored uniforms and binds the textures (the program must be current).
    void applyUniforms();

    // Read-back; the default when the uniform was not set or has another type.
    bool hasUniform(const std::string& name) const { return _values.count(name) != 0; }
    const UniformValue* getUniformValue(const std::string& name) const;
    float getUniformFloat(const std::string& name, float fallback = 0.f) const;
    int getUniformInt(const std::string& name, int fallback = 0) const;
    Vec2 getUniformVec2(const std::string& name) const;
    Vec3 getUniformVec3(const std::string& name) const;
    Vec4 getUniformVec4(const std::string& name) const;
    Mat4 getUniformMat4(const std::string& name) const;
    GLuint getUniformTexture(const std::string& name) const;
    // The texture unit a texture uniform was given; 0 when none.
    GLuint getUniformTextureUnit(const std::string& name) const;
    size_t getUniformCount() const { return _values.size(); }

    // Same program and same uniform values.
    bool sameUniforms(const GLProgramState& other) const;

    // Drops the shared states of getOrCreateWithGLProgram (on program cache teardown).
    static void purgeSharedStates();

  private:
    GLProgramState() = default;
    void setValue(const std::string& name, UniformValue value);
    // Cached per program; a missing uniform is logged once.
    GLint locationOf(const std::string& name);

    GLProgram* _program = nullptr;
    std::map<std::string, UniformValue> _values;
    GLuint _nextTextureUnit = 1;
    std::unordered_map<std::string, GLint> _locations;
    GLuint _locationsProgram = 0;
};

} // namespace fenmo2d
