/*
 * Builds a GL program from two shader sources and feeds its uniforms. The order is
 * initWithByteArrays(), link(), updateUniforms(), which createWithByteArrays() runs in one go;
 * attribute bindings must be made before the link. Each source gets a shared header inserted
 * before it is compiled. Linking fills a table of active uniforms, and updateUniforms() caches the
 * locations of the built-in ones, which setUniformsForBuiltins() then uploads for a draw. A
 * uniform the shader lacks has location -1 and is skipped, and reset() returns the object to its
 * empty state.
 */
#include "renderer/GLProgram.h"

#include <cmath>
#include <vector>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/GLStateCache.h"
#include "renderer/Shaders.h"

namespace fenmo2d {

namespace {

// updateUniforms() stores the location of entry i in _builtin[i], which is later read by UNIFORM_*
// constant, so this order must match those constants.
const char* const BUILTIN_NAMES[GLProgram::UNIFORM_MAX] = {
    GLProgram::UNIFORM_NAME_P_MATRIX, GLProgram::UNIFORM_NAME_MV_MATRIX, GLProgram::UNIFORM_NAME_MVP_MATRIX,
    GLProgram::UNIFORM_NAME_TIME,     GLProgram::UNIFORM_NAME_SIN_TIME,  GLProgram::UNIFORM_NAME_COS_TIME,
    GLProgram::UNIFORM_NAME_SAMPLER0, GLProgram::UNIFORM_NAME_SAMPLER1,
};

// Blanks are allowed before and after the '#', so "  # version 100" matches "version". The
// directive is compared as a prefix of what follows.
bool startsWithDirective(const std::string& line, const char* directive)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#') return false;
    i = line.find_first_not_of(" \t", i + 1);
    return i != std::string::npos &&
           line.compare(i, std::char_traits<char>::length(directive), directive) == 0;
}

// The built-in header goes after any #version/#extension lines (they must come
// first), followed by #line so compile errors keep the source's line numbers.
std::string withHeader(const char* source, const char* header)
{
    std::string src(source);
    size_t insertAt = 0;
    int linesBefore = 0;
    size_t pos = 0;
    int lineNo = 0;
    while (pos < src.size()) {
        size_t end = src.find('\n', pos);
        size_t next = end == std::string::npos ? src.size() : end + 1;
        ++lineNo;
        std::string line = src.substr(pos, next - pos);
        if (startsWithDirective(line, "version") || startsWithDirective(line, "extension")) {
            insertAt = next;
            linesBefore = lineNo;
        }
        pos = next;
    }
    std::string out = src.substr(0, insertAt);
    // A directive on an unterminated last line would otherwise run into the header's first line.
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += header;
    out += "\n#line " + std::to_string(linesBefore + 1) + "\n";
    out += src.substr(insertAt);
    return out;
}

// Programs and shaders have separate query functions in GL, hence the flag. Object 0 or an empty
// log gives "".
std::string shaderLog(GLuint object, bool isProgram)
{
    if (!object) return "";
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    if (length <= 0) return "";
    // The spare zero byte keeps the text terminated whatever the driver writes within length.
    std::vector<char> buf(static_cast<size_t>(length) + 1, '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, buf.data());
    else
        glGetShaderInfoLog(object, length, nullptr, buf.data());
    return buf.data();
}

} // namespace

GLProgram::~GLProgram()
{
    reset();
}

// Returns an autoreleased program, so a caller that wants to keep it must retain it. On failure
// the result is null, and the delete frees whatever GL objects were already made, through the
// destructor's reset().
GLProgram* GLProgram::createWithByteArrays(const char* vShaderSource, const char* fShaderSource)
{
    auto* program = new (std::nothrow) GLProgram();
    if (program && program->initWithByteArrays(vShaderSource, fShaderSource) && program->link()) {
        // Must follow link(), since locations read as -1 until the program is linked.
        program->updateUniforms();
        program->autorelease();
        return program;
    }
    delete program;
    return nullptr;
}

bool GLProgram::initWithByteArrays(const char* vShaderSource, const char* fShaderSource)
{
    // Drops any earlier program first, so the same object can be initialised again.
    reset();
    if (!vShaderSource || !fShaderSource) {
        logWarning("GLProgram: missing shader source");
        return false;
    }
    _program = glCreateProgram();
    if (!_program) {
        logWarning("GLProgram: glCreateProgram failed (no GL context?)");
        return false;
    }
    if (!compileShader(&_vertShader, GL_VERTEX_SHADER, vShaderSource)) {
        // The log has to be fetched before reset(), which deletes the shader and zeroes its name.
        logWarning("GLProgram: vertex shader failed to compile:\n%s", getVertexShaderLog().c_str());
        reset();
        return false;
    }
    if (!compileShader(&_fragShader, GL_FRAGMENT_SHADER, fShaderSource)) {
        logWarning("GLProgram: fragment shader failed to compile:\n%s", getFragmentShaderLog().c_str());
        reset();
        return false;
    }
    glAttachShader(_program, _vertShader);
    glAttachShader(_program, _fragShader);
    // GL applies attribute bindings only at the next link, so they are set here, ahead of link().
    // A caller can add its own with bindAttribLocation() between the two calls.
    bindAttribLocation(ATTRIBUTE_NAME_POSITION, VERTEX_ATTRIB_POSITION);
    bindAttribLocation(ATTRIBUTE_NAME_COLOR, VERTEX_ATTRIB_COLOR);
    bindAttribLocation(ATTRIBUTE_NAME_TEX_COORD, VERTEX_ATTRIB_TEX_COORD);
    return true;
}

// On failure the shader name stays in *shader so that the caller can still read its log; the
// caller's reset() then deletes it.
bool GLProgram::compileShader(GLuint* shader, GLenum type, const char* source)
{
    std::string full =
        withHeader(source, type == GL_VERTEX_SHADER ? shaders::VERTEX_HEADER : shaders::FRAGMENT_HEADER);
    *shader = glCreateShader(type);
    // The pointer borrows from full, which has to live until glShaderSource has copied the text.
    const char* text = full.c_str();
    glShaderSource(*shader, 1, &text, nullptr);
    glCompileShader(*shader);
    GLint status = GL_FALSE;
    glGetShaderiv(*shader, GL_COMPILE_STATUS, &status);
    return status == GL_TRUE;
}

void GLProgram::bindAttribLocation(const std::string& name, GLuint index)
{
    if (_program) glBindAttribLocation(_program, index, name.c_str());
}

GLint GLProgram::getAttribLocation(const std::string& name) const
{
    // -1 is also what GL answers for a name that is not an active attribute.
    return _program ? glGetAttribLocation(_program, name.c_str()) : -1;
}

bool GLProgram::link()
{
    // Cleared up front, so a failed link leaves no uniforms from an earlier one and the setters do
    // nothing. The _builtin locations are not touched here; updateUniforms() has to be called
    // after each successful link.
    _linked = false;
    _uniforms.clear();
    if (!_program || !_vertShader || !_fragShader) {
        logWarning("GLProgram: link without compiled shaders");
        return false;
    }
    glLinkProgram(_program);
    GLint status = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &status);
    if (status != GL_TRUE) {
        logWarning("GLProgram: link failed:\n%s", getProgramLog().c_str());
        return false;
    }
    _linked = true;

    GLint count = 0, maxLen = 0;
    glGetProgramiv(_program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLen);
    // GL's maximum length includes the terminator; the lower bound of 1 covers a program without
    // active uniforms.
    std::vector<char> nameBuf(static_cast<size_t>(std::max(maxLen, 1)) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        Uniform u;
        GLsizei len = 0;
        glGetActiveUniform(_program, static_cast<GLuint>(i), static_cast<GLsizei>(nameBuf.size()), &len,
                           &u.size, &u.type, nameBuf.data());
        u.name.assign(nameBuf.data(), static_cast<size_t>(len));
        // Arrays are reported as "name[0]"; keep them under the plain name.
        if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "[0]") == 0)
            u.name.resize(u.name.size() - 3);
        // The index i only enumerates uniforms and is not a location, so the location is asked for
        // by name. Setters need this value.
        u.location = glGetUniformLocation(_program, u.name.c_str());
        _uniforms[u.name] = u;
    }
    return true;
}

// Without a successful link every lookup gives -1, so all cached locations are cleared and no GL
// state is changed.
void GLProgram::updateUniforms()
{
    for (int i = 0; i < UNIFORM_MAX; ++i)
        _builtin[i] = getUniformLocation(BUILTIN_NAMES[i]);
    if (!_linked) return;
    use();
    // Ties the two samplers to texture units 0 and 1. Uniform values belong to the program and
    // survive switching to another, so once per link is enough.
    if (_builtin[UNIFORM_SAMPLER0] != -1) glUniform1i(_builtin[UNIFORM_SAMPLER0], 0);
    if (_builtin[UNIFORM_SAMPLER1] != -1) glUniform1i(_builtin[UNIFORM_SAMPLER1], 1);
}

void GLProgram::use()
{
    if (_program) GLStateCache::useProgram(_program);
}

void GLProgram::setUniformsForBuiltins()
{
    // Uses the top of the director's modelview stack; callers with their own transform use the
    // overload below.
    setUniformsForBuiltins(Director::getInstance()->getMatrix(MatrixStackType::MATRIX_STACK_MODELVIEW));
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView)
{
    if (!_linked) return;
    use();
    auto* director = Director::getInstance();
    const Mat4& proj = director->getMatrix(MatrixStackType::MATRIX_STACK_PROJECTION);
    // The matrices are sent untransposed, as OpenGL ES 2 requires, so Mat4::m must be in
    // column-major order.
    if (_builtin[UNIFORM_P_MATRIX] != -1) glUniformMatrix4fv(_builtin[UNIFORM_P_MATRIX], 1, GL_FALSE, proj.m);
    if (_builtin[UNIFORM_MV_MATRIX] != -1)
        glUniformMatrix4fv(_builtin[UNIFORM_MV_MATRIX], 1, GL_FALSE, modelView.m);
    // The product is computed only for shaders that use it.
    if (_builtin[UNIFORM_MVP_MATRIX] != -1) {
        Mat4 mvp = proj * modelView;
        glUniformMatrix4fv(_builtin[UNIFORM_MVP_MATRIX], 1, GL_FALSE, mvp.m);
    }
    if (_builtin[UNIFORM_TIME] != -1 || _builtin[UNIFORM_SIN_TIME] != -1 ||
        _builtin[UNIFORM_COS_TIME] != -1) {
        // Time is the frame count times the nominal frame interval, not a clock reading. At 600
        // frames and an interval of 1/60, t is 10 and the time uniform gets (1, 10, 20, 40).
        float t = static_cast<float>(director->getTotalFrames()) * director->getAnimationInterval();
        if (_builtin[UNIFORM_TIME] != -1) glUniform4f(_builtin[UNIFORM_TIME], t / 10.f, t, t * 2.f, t * 4.f);
        // The four components run from the slowest wave to the fastest: t/8, t/4, t/2 and t. The
        // cosine uniform uses the same steps.
        if (_builtin[UNIFORM_SIN_TIME] != -1)
            glUniform4f(_builtin[UNIFORM_SIN_TIME], std::sin(t / 8.f), std::sin(t / 4.f), std::sin(t / 2.f),
                        std::sin(t));
        if (_builtin[UNIFORM_COS_TIME] != -1)
            glUniform4f(_builtin[UNIFORM_COS_TIME], std::cos(t / 8.f), std::cos(t / 4.f), std::cos(t / 2.f),
                        std::cos(t));
    }
}

// Can be called repeatedly: the names are zeroed after deletion, so a second call deletes nothing.
void GLProgram::reset()
{
    // GL keeps a shader that is still attached until its program goes away, so deleting the
    // shaders first is allowed.
    if (_vertShader) glDeleteShader(_vertShader);
    if (_fragShader) glDeleteShader(_fragShader);
    if (_program) GLStateCache::deleteProgram(_program);
    _vertShader = _fragShader = _program = 0;
    _linked = false;
    _uniforms.clear();
    // The empty value is -1 because 0 is a valid uniform location.
    for (auto& loc : _builtin)
        loc = -1;
}

// Asks GL each time instead of the table, so an element such as "lights[2]" can be found here,
// while getUniform() knows the array only as "lights".
GLint GLProgram::getUniformLocation(const std::string& name) const
{
    return _linked ? glGetUniformLocation(_program, name.c_str()) : -1;
}

// The result points into _uniforms and becomes invalid at the next link() or reset(), which clear
// the table. Unknown names give null.
const GLProgram::Uniform* GLProgram::getUniform(const std::string& name) const
{
    auto it = _uniforms.find(name);
    return it == _uniforms.end() ? nullptr : &it->second;
}

// The setters make the program current: GL uniforms go to the current program.
#define FENMO_UNIFORM_SETTER(signature, call)                                                                \
    void GLProgram::signature                                                                                \
    {                                                                                                        \
        if (location < 0 || !_linked) return;                                                                \
        use();                                                                                               \
        call;                                                                                                \
    }

// Each setter ignores a negative location or an unlinked program, and otherwise leaves this
// program current. In the array forms count is the number of vectors or matrices, not of scalars:
// With2fv with count 3 reads 6 floats, and Matrix4fv with count 2 reads 32. A null array uploads
// nothing, though the program is still made current.
FENMO_UNIFORM_SETTER(setUniformLocationWith1i(GLint location, GLint i1), glUniform1i(location, i1))
FENMO_UNIFORM_SETTER(setUniformLocationWith2i(GLint location, GLint i1, GLint i2),
                     glUniform2i(location, i1, i2))
FENMO_UNIFORM_SETTER(setUniformLocationWith3i(GLint location, GLint i1, GLint i2, GLint i3),
                     glUniform3i(location, i1, i2, i3))
FENMO_UNIFORM_SETTER(setUniformLocationWith4i(GLint location, GLint i1, GLint i2, GLint i3, GLint i4),
                     glUniform4i(location, i1, i2, i3, i4))
FENMO_UNIFORM_SETTER(setUniformLocationWith1iv(GLint location, const GLint* ints, unsigned int count),
                     if (ints) glUniform1iv(location, static_cast<GLsizei>(count), ints))
FENMO_UNIFORM_SETTER(setUniformLocationWith2iv(GLint location, const GLint* ints, unsigned int count),
                     if (ints) glUniform2iv(location, static_cast<GLsizei>(count), ints))
FENMO_UNIFORM_SETTER(setUniformLocationWith3iv(GLint location, const GLint* ints, unsigned int count),
                     if (ints) glUniform3iv(location, static_cast<GLsizei>(count), ints))
FENMO_UNIFORM_SETTER(setUniformLocationWith4iv(GLint location, const GLint* ints, unsigned int count),
                     if (ints) glUniform4iv(location, static_cast<GLsizei>(count), ints))
FENMO_UNIFORM_SETTER(setUniformLocationWith1f(GLint location, GLfloat f1), glUniform1f(location, f1))
FENMO_UNIFORM_SETTER(setUniformLocationWith2f(GLint location, GLfloat f1, GLfloat f2),
                     glUniform2f(location, f1, f2))
FENMO_UNIFORM_SETTER(setUniformLocationWith3f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3),
                     glUniform3f(location, f1, f2, f3))
FENMO_UNIFORM_SETTER(setUniformLocationWith4f(GLint location, GLfloat f1, GLfloat f2, GLfloat f3, GLfloat f4),
                     glUniform4f(location, f1, f2, f3, f4))
FENMO_UNIFORM_SETTER(setUniformLocationWith1fv(GLint location, const GLfloat* floats, unsigned int count),
                     if (floats) glUniform1fv(location, static_cast<GLsizei>(count), floats))
FENMO_UNIFORM_SETTER(setUniformLocationWith2fv(GLint location, const GLfloat* floats, unsigned int count),
                     if (floats) glUniform2fv(location, static_cast<GLsizei>(count), floats))
FENMO_UNIFORM_SETTER(setUniformLocationWith3fv(GLint location, const GLfloat* floats, unsigned int count),
                     if (floats) glUniform3fv(location, static_cast<GLsizei>(count), floats))
FENMO_UNIFORM_SETTER(setUniformLocationWith4fv(GLint location, const GLfloat* floats, unsigned int count),
                     if (floats) glUniform4fv(location, static_cast<GLsizei>(count), floats))
FENMO_UNIFORM_SETTER(setUniformLocationWithMatrix2fv(GLint location, const GLfloat* matrix,
                                                     unsigned int count),
                     if (matrix) glUniformMatrix2fv(location, static_cast<GLsizei>(count), GL_FALSE, matrix))
FENMO_UNIFORM_SETTER(setUniformLocationWithMatrix3fv(GLint location, const GLfloat* matrix,
                                                     unsigned int count),
                     if (matrix) glUniformMatrix3fv(location, static_cast<GLsizei>(count), GL_FALSE, matrix))
FENMO_UNIFORM_SETTER(setUniformLocationWithMatrix4fv(GLint location, const GLfloat* matrix,
                                                     unsigned int count),
                     if (matrix) glUniformMatrix4fv(location, static_cast<GLsizei>(count), GL_FALSE, matrix))

#undef FENMO_UNIFORM_SETTER

std::string GLProgram::getVertexShaderLog() const
{
    // Gives "" once reset() has zeroed the shader name, which includes the time after a failed
    // initWithByteArrays().
    return shaderLog(_vertShader, false);
}

std::string GLProgram::getFragmentShaderLog() const
{
    return shaderLog(_fragShader, false);
}

std::string GLProgram::getProgramLog() const
{
    // After a failed link() the program name is kept, so the log can still be read here.
    return shaderLog(_program, true);
}

} // namespace fenmo2d
