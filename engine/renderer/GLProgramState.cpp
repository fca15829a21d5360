/*
 * Stores uniform values by name for one program and uploads them when the state is applied.
 * Setters only write to a map, so they make no GL calls; apply makes the program current, sets the
 * built-in uniforms and then sends each stored value to its location. Locations are looked up once
 * per name and cached until the program changes. States can be private, through create, or shared,
 * through a table with one state per program.
 */
#include "renderer/GLProgramState.h"

#include <unordered_map>

#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramCache.h"
#include "renderer/GLStateCache.h"

namespace fenmo2d {

namespace {
// Shared states by program; each entry holds one reference. The table is never destroyed: a
// program that ends without purging it keeps its states reachable instead of freeing the table
// under them at exit.
std::unordered_map<GLProgram*, GLProgramState*>& sharedStates()
{
    static auto* states = new std::unordered_map<GLProgram*, GLProgramState*>();
    return *states;
}
} // namespace

// The returned state is autoreleased, so a caller that wants to keep it must retain it.
GLProgramState* GLProgramState::create(GLProgram* program)
{
    if (!program) {
        log("GLProgramState: create with a null program");
        return nullptr;
    }
    auto* state = new (std::nothrow) GLProgramState();
    if (!state) return nullptr;
    state->setGLProgram(program);
    state->autorelease();
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgram(GLProgram* program)
{
    if (!program) {
        log("GLProgramState: shared state for a null program");
        return nullptr;
    }
    auto& states = sharedStates();
    auto it = states.find(program);
    if (it != states.end()) return it->second;
    auto* state = create(program);
    if (!state) return nullptr;
    // This reference belongs to the table and keeps the state alive after the autorelease from
    // create takes effect. The state in turn retains its program.
    state->retain();
    states.emplace(program, state);
    return state;
}

GLProgramState* GLProgramState::getOrCreateWithGLProgramName(const std::string& name)
{
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(name);
    if (!program) {
        logWarning("GLProgramState: no program named %s", name.c_str());
        return nullptr;
    }
    return getOrCreateWithGLProgram(program);
}

void GLProgramState::purgeSharedStates()
{
    // The table is emptied before any state is released, so a release that leads back to the
    // shared states finds an empty table and cannot disturb this loop. The clear is needed because
    // a moved-from map is only guaranteed to be valid, not empty.
    auto states = std::move(sharedStates());
    sharedStates().clear();
    for (auto& [program, state] : states)
        state->release();
}

GLProgramState::~GLProgramState()
{
    FENMO_SAFE_RELEASE(_program);
}

// Stored values survive a change of program and are sent to the new one by name. Cached locations
// belong to the old program and are dropped.
void GLProgramState::setGLProgram(GLProgram* program)
{
    if (program == _program) return;
    FENMO_SAFE_RETAIN(program);
    FENMO_SAFE_RELEASE(_program);
    _program = program;
    _locations.clear();
}

// Replaces whatever was stored under the name, even a value of another type.
void GLProgramState::setValue(const std::string& name, UniformValue value)
{
    _values[name] = std::move(value);
}

void GLProgramState::setUniformFloat(const std::string& name, float value)
{
    UniformValue v;
    v.type = UniformValue::Type::FLOAT;
    v.floats = {value};
    setValue(name, std::move(v));
}

void GLProgramState::setUniformInt(const std::string& name, int value)
{
    UniformValue v;
    v.type = UniformValue::Type::INT;
    v.intValue = value;
    setValue(name, std::move(v));
}

void GLProgramState::setUniformVec2(const std::string& name, const Vec2& value)
{
    UniformValue v;
    v.type = UniformValue::Type::VEC2;
    v.floats = {value.x, value.y};
    setValue(name, std::move(v));
}

void GLProgramState::setUniformVec3(const std::string& name, const Vec3& value)
{
    UniformValue v;
    v.type = UniformValue::Type::VEC3;
    v.floats = {value.x, value.y, value.z};
    setValue(name, std::move(v));
}

void GLProgramState::setUniformVec4(const std::string& name, const Vec4& value)
{
    UniformValue v;
    v.type = UniformValue::Type::VEC4;
    v.floats = {value.x, value.y, value.z, value.w};
    setValue(name, std::move(v));
}

void GLProgramState::setUniformMat4(const std::string& name, const Mat4& value)
{
    UniformValue v;
    v.type = UniformValue::Type::MAT4;
    v.floats.assign(value.m, value.m + 16);
    setValue(name, std::move(v));
}

// Here count is the number of floats, not vectors. A null pointer stores an empty array, which
// applyUniforms skips.
void GLProgramState::setUniformFloatv(const std::string& name, size_t count, const float* values)
{
    UniformValue v;
    v.type = UniformValue::Type::FLOATV;
    if (values) v.floats.assign(values, values + count);
    setValue(name, std::move(v));
}

void GLProgramState::setUniformTexture(const std::string& name, GLuint textureName)
{
    UniformValue v;
    v.type = UniformValue::Type::TEXTURE;
    v.texture = textureName;
    auto it = _values.find(name);
    // A name that already holds a texture keeps its unit, so swapping textures every frame uses up
    // no units. If the first two names get units n and n+1, setting the first again stays on n. A
    // name last set to another type counts as new and takes the next unit.
    if (it != _values.end() && it->second.type == UniformValue::Type::TEXTURE)
        v.unit = it->second.unit;
    else
        v.unit = _nextTextureUnit++;
    setValue(name, std::move(v));
}

// The program must be current before applyUniforms, since glUniform calls act on the current
// program. Stored values go last, so one that uses a built-in uniform's name overrides the
// built-in value.
void GLProgramState::apply(const Mat4& modelView)
{
    if (!_program) return;
    _program->use();
    _program->setUniformsForBuiltins(modelView);
    applyUniforms();
}

GLint GLProgramState::locationOf(const std::string& name)
{
    GLuint glName = _program ? _program->getProgram() : 0;
    // A program rebuilt in place keeps its address but can get a new GL name, for example 3 before
    // and 5 after, and its old locations then no longer hold. Comparing GL names catches this
    // where setGLProgram sees no change.
    if (glName != _locationsProgram) {
        _locations.clear();
        _locationsProgram = glName;
    }
    auto it = _locations.find(name);
    if (it != _locations.end()) return it->second;
    GLint loc = _program ? _program->getUniformLocation(name) : -1;
    if (loc < 0) logWarning("GLProgramState: uniform %s is not in the program", name.c_str());
    // A missing uniform is cached as well, so its warning is logged once rather than on every
    // apply.
    _locations.emplace(name, loc);
    return loc;
}

void GLProgramState::applyUniforms()
{
    // An unlinked program has no uniform locations, so nothing is looked up or cached for it.
    if (!_program || !_program->isLinked()) return;
    for (const auto& [name, v] : _values) {
        GLint loc = locationOf(name);
        if (loc < 0) continue;
        const float* f = v.floats.data();
        switch (v.type) {
        case UniformValue::Type::FLOAT:
            glUniform1f(loc, f[0]);
            break;
        case UniformValue::Type::INT:
            glUniform1i(loc, v.intValue);
            break;
        case UniformValue::Type::VEC2:
            glUniform2fv(loc, 1, f);
            break;
        case UniformValue::Type::VEC3:
            glUniform3fv(loc, 1, f);
            break;
        case UniformValue::Type::VEC4:
            glUniform4fv(loc, 1, f);
            break;
        case UniformValue::Type::MAT4:
            // The 16 floats are sent in the order they were stored, column by column, without
            // transposing.
            glUniformMatrix4fv(loc, 1, GL_FALSE, f);
            break;
        case UniformValue::Type::FLOATV:
            if (!v.floats.empty()) glUniform1fv(loc, static_cast<GLsizei>(v.floats.size()), f);
            break;
        case UniformValue::Type::TEXTURE:
            // The texture is bound to its unit, while the sampler uniform receives the unit
            // number, not the texture name.
            GLStateCache::bindTexture2DN(v.unit, v.texture);
            glUniform1i(loc, static_cast<GLint>(v.unit));
            break;
        }
    }
}

// The pointer leads into the map, so setting the same name later changes the value it points to.
const GLProgramState::UniformValue* GLProgramState::getUniformValue(const std::string& name) const
{
    auto it = _values.find(name);
    return it == _values.end() ? nullptr : &it->second;
}

// Getters read the stored value, not GL, and the type must match exactly: a name set as a VEC4
// gives the fallback here. The type check also makes the index valid, since the setter for each
// type fills that many floats.
float GLProgramState::getUniformFloat(const std::string& name, float fallback) const
{
    const auto* v = getUniformValue(name);
    return v && v->type == UniformValue::Type::FLOAT ? v->floats[0] : fallback;
}

int GLProgramState::getUniformInt(const std::string& name, int fallback) const
{
    const auto* v = getUniformValue(name);
    return v && v->type == UniformValue::Type::INT ? v->intValue : fallback;
}

Vec2 GLProgramState::getUniformVec2(const std::string& name) const
{
    const auto* v = getUniformValue(name);
    return v && v->type == UniformValue::Type::VEC2 ? Vec2(v->floats[0], v->floats[1]) : Vec2();
}

Vec3 GLProgramState::getUniformVec3(const std::string& name) const
{
    const auto* v = getUniformValue(name);
    return v && v->type == UniformValue::Type::VEC3 ? Vec3(v->floats[0], v->floats[1], v->floats[2]) : Vec3();
}

Vec4 GLProgramState::getUniformVec4(const std::string& name) const
{
    const auto* v = getUniformValue(name);
    return v && v->type == UniformValue::Type::VEC4
               ? Vec4(v->floats[0], v->floats[1], v->floats[2], v->floats[3])
               : Vec4();
}

Mat4 GLProgramState::getUniformMat4(const std::string& name) const
{
    Mat4 m;
    const auto* v = getUniformValue(name);
    if (v && v->type == UniformValue::Type::MAT4)
        for (int i = 0; i < 16; ++i)
            m.m[i] = v->floats[static_cast<size_t>(i)];
    return m;
}

// Returns 0 both for a name that holds no texture and for a stored texture name of 0.
GLuint GLProgramState::getUniformTexture(const std::string& name) const
{
    const auto* v = getUniformValue(name);
    return v && v->type == UniformValue::Type::TEXTURE ? v->texture : 0;
}

GLuint GLProgramState::getUniformTextureUnit(const std::string& name) const
{
    const auto* v = getUniformValue(name);
    return v && v->type == UniformValue::Type::TEXTURE ? v->unit : 0;
}

// Programs are compared by address, so two programs built from the same source differ. The order
// in which the values were set does not matter.
bool GLProgramState::sameUniforms(const GLProgramState& other) const
{
    return _program == other._program && _values == other._values;
}

} // namespace fenmo2d
