#pragma once

#include <GLES2/gl2.h>

#include <string>
#include <unordered_map>

#include "base/Ref.h"
#include "math/Mat4.h"

namespace fenmo2d {

// A linked GLSL ES 1.00 program. Every source gets the built-in uniform
// declarations of Shaders.h prepended, and the standard attributes are bound
// to fixed locations before linking. Uniform setters make the program current.
class GLProgram : public Ref
{
  public:
    // Built-in programs in GLProgramCache.
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP =
        "ShaderPositionTextureColor_noMVP";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST =
        "ShaderPositionTextureColorAlphaTest";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MVP =
        "ShaderPositionTextureColorAlphaTest_NoMVP";
    static constexpr const char* SHADER_NAME_POSITION_COLOR = "ShaderPositionColor";
    static constexpr const char* SHADER_NAME_POSITION_COLOR_NO_MVP = "ShaderPositionColor_noMVP";
    static constexpr const char* SHADER_NAME_POSITION_U_COLOR = "ShaderPositionUColor";
    static constexpr const char* SHADER_NAME_POSITION_TEXTURE_U_COLOR = "ShaderPositionTexture_uColor";

    // Standard attributes and their fixed locations.
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    enum : GLuint
    {
        VERTEX_ATTRIB_POSITION = 0,
        VERTEX_ATTRIB_COLOR = 1,
        VERTEX_ATTRIB_TEX_COORD = 2
    };

    // Built-in uniforms (declared by the prepended header, see Shaders.h).
    static constexpr const char* UNIFORM_NAME_P_MATRIX = "u_PMatrix";
    static constexpr const char* UNIFORM_NAME_MV_MATRIX = "u_MVMatrix";
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_TIME = "u_engineTime";
    static constexpr const char* UNIFORM_NAME_SIN_TIME = "u_engineSinTime";
    static constexpr const char* UNIFORM_NAME_COS_TIME = "u_engineCosTime";
    static constexpr const char* UNIFORM_NAME_SAMPLER0 = "u_texture";
    static constexpr const char* UNIFORM_NAME_SAMPLER1 = "u_texture1";
    // Uniforms of particular built-in programs.
    static constexpr const char* UNIFORM_NAME_ALPHA_TEST_VALUE = "u_alphaValue";
    static constexpr const char* UNIFORM_NAME_COLOR = "u_color";

    enum BuiltinUniform
    {
        UNIFORM_P_MATRIX,
        UNIFORM_MV_MATRIX,
        UNIFORM_MVP_MATRIX,
        UNIFORM_TIME,
        UNIFORM_SIN_TIME,
        UNIFORM_COS_TIME,
        UNIFORM_SAMPLER0,
        UNIFORM_SAMPLER1,
        UNIFORM_MAX
    };

    // An active uniform found after linking.
    struct Uniform
    {
        GLint location = -1;
        GLint size = 0;
        GLenum type = 0;
        std::string name;
    };

    GLProgram() = default;
    ~GLProgram() override;

    // Compiled, linked and with uniforms looked up; null (logged) on failure.
    static GLProgram* createWithByteArrays(const char* vShaderSource, const char* fShaderSource);

    // Compiles both shaders, attaches them and binds the standard attributes.
    // Compile errors are logged with the info log; returns false then.
    bool initWithByteArrays(const char* vShaderSource, const char* fShaderSource);
    void bindAttribLocation(const std::string& name, GLuint index);
    GLint getAttribLocation(const std::string& name) const;
    // Links (again) and reads the active uniforms; logs the info log on failure.
    bool link();
    // Finds the built-in uniform locations and points the samplers at units 0 and 1.
    void updateUniforms();
    void use();
    // Sets P, MV, MVP (P from the director's projection stack) and the time uniforms.
    void setUniformsForBuiltins();
    void setUniformsForBuiltins(const Mat4& modelView);
    // Deletes the GL objects; the program must be initialised again before use.
    void reset();

    GLint getUniformLocation(const std::string& name) const;
    GLint getUniformLocationForName(const char* name) const { return getUniformLocation(name ? name : ""); }
    GLint getBuiltinUniformLocation(BuiltinUniform uniform) const { return _builtin[uniform]; }
    // The active uniform of that name, or null.
    const Uniform* getUniform(const std::string& name) const;
    const std::unordered_map<std::string, Uniform>& getUniforms() const { return _uniforms; }

    void setUniformLocationWith1i(GLint location, GLint i1);
    void setUniformLocationWith2i(GLint location, GLint i1, GLint i2);
    void setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3);
    void setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4);
    // `count` vectors (array elements) of 1 to 4 ints.
    void setUniformLocationWith1iv(GLint location, const GLint* ints, unsigned int count);
    void setUniformLocationWith2iv(GLint location, const GLint* ints, unsigned int count);
    void setUniformLocationWith3iv(GLint location, const GLint* ints, unsigned int count);
    void setUniformLocationWith4iv(GLint location, const GLint* ints, unsigned int count);
    void setUniformLocationWith1f(GLint location, GLfloat f1);
    void setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2);
    void setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3);
    void setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4);
    // `count` vectors (array elements) of 1 to 4 floats.
    void setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int count);
    void setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int count);
    void setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int count);
    void setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int count);
    // `count` column-major matrices, not transposed.
    void setUniformLocationWithMatrix2fv(GLint location, const GLfloat* matrix, unsigned int count);
    void setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrix, unsigned int count);
    void setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix, unsigned int count);

    GLuint getProgram() const { return _program; }
    bool isLinked() const { return _linked; }
    std::string getVertexShaderLog() const;
    std::string getFragmentShaderLog() const;
    std::string getProgramLog() const;

  private:
    bool compileShader(GLuint* shader, GLenum type, const char* source);

    GLuint _program = 0;
    GLuint _vertShader = 0;
    GLuint _fragShader = 0;
    bool _linked = false;
    GLint _builtin[UNIFORM_MAX] = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::unordered_map<std::string, Uniform> _uniforms;
};

} // namespace fenmo2d
