/*
 * Keeps GL programs in a name-to-program map that owns one reference to each, and fills it from a
 * fixed table of built-in shader pairs. Loading walks that table, compiles and links each pair and
 * stores the result under its name. Reloading does the same on the objects already held, so
 * pointers to them stay valid. The single instance is created on first use.
 */
#include "renderer/GLProgramCache.h"

#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLProgramState.h"
#include "renderer/Shaders.h"

namespace fenmo2d {

namespace {
GLProgramCache* instance = nullptr;

struct BuiltinProgram
{
    const char* name;
    // Address of the source pointer rather than the text itself, so the source is read only when a
    // program is built.
    const char* const* vert;
    const char* const* frag;
    bool alphaTest = false;
};

const BuiltinProgram BUILTINS[] = {
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, &shaders::positionTextureColor_vert,
     &shaders::positionTextureColor_frag},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, &shaders::positionTextureColor_noMVP_vert,
     &shaders::positionTextureColor_frag},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST, &shaders::positionTextureColor_vert,
     &shaders::positionTextureColorAlphaTest_frag, true},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_ALPHA_TEST_NO_MVP, &shaders::positionTextureColor_noMVP_vert,
     &shaders::positionTextureColorAlphaTest_frag, true},
    {GLProgram::SHADER_NAME_POSITION_COLOR, &shaders::positionColor_vert, &shaders::positionColor_frag},
    {GLProgram::SHADER_NAME_POSITION_COLOR_NO_MVP, &shaders::positionColor_noMVP_vert,
     &shaders::positionColor_frag},
    {GLProgram::SHADER_NAME_POSITION_U_COLOR, &shaders::positionUColor_vert, &shaders::positionUColor_frag},
    {GLProgram::SHADER_NAME_POSITION_TEXTURE_U_COLOR, &shaders::positionTextureUColor_vert,
     &shaders::positionTextureUColor_frag},
};
} // namespace

GLProgramCache* GLProgramCache::getInstance()
{
    if (!instance) instance = new GLProgramCache();
    return instance;
}

// Shared states hold references to their programs, so they are purged first; otherwise those
// programs would outlive the cache. A later getInstance starts again with an empty cache.
void GLProgramCache::destroyInstance()
{
    GLProgramState::purgeSharedStates();
    delete instance;
    instance = nullptr;
}

GLProgramCache::~GLProgramCache()
{
    for (auto& [name, program] : _programs)
        program->release();
}

// The type is an unchecked index into BUILTINS, so it must be 0 to 7; 2, for example, is the first
// alpha test entry. Uniform locations exist only after linking, hence updateUniforms comes last.
void GLProgramCache::loadDefaultGLProgram(GLProgram* program, int type)
{
    const auto& b = BUILTINS[type];
    if (!program->initWithByteArrays(*b.vert, *b.frag) || !program->link()) {
        logWarning("GLProgramCache: built-in program %s failed", b.name);
        return;
    }
    program->updateUniforms();
    if (b.alphaTest) {
        // Alpha test passes everything until a clipping node sets its threshold.
        program->setUniformLocationWith1f(
            program->getUniformLocation(GLProgram::UNIFORM_NAME_ALPHA_TEST_VALUE), 0.f);
    }
}

void GLProgramCache::loadDefaultGLPrograms()
{
    int type = 0;
    for (const auto& b : BUILTINS) {
        auto* program = new (std::nothrow) GLProgram();
        if (!program) return;
        loadDefaultGLProgram(program, type++);
        addGLProgram(program, b.name);
        // The map took its own reference in addGLProgram, so the one from new is given up here and
        // the cache is left as the owner.
        program->release();
    }
}

void GLProgramCache::addUnlinkedDefaultGLPrograms()
{
    for (const auto& b : BUILTINS) {
        if (getGLProgram(b.name)) continue;
        auto* program = new (std::nothrow) GLProgram();
        if (!program) return;
        addGLProgram(program, b.name);
        program->release();
    }
}

void GLProgramCache::reloadDefaultGLPrograms()
{
    int type = 0;
    for (const auto& b : BUILTINS) {
        GLProgram* program = getGLProgram(b.name);
        if (program) {
            // Rebuilt in the same object, so shared states keyed by its address still match.
            loadDefaultGLProgram(program, type);
        } else {
            program = new (std::nothrow) GLProgram();
            if (!program) return;
            loadDefaultGLProgram(program, type);
            addGLProgram(program, b.name);
            program->release();
        }
        ++type;
    }
}

GLProgram* GLProgramCache::getGLProgram(const std::string& name) const
{
    auto it = _programs.find(name);
    return it == _programs.end() ? nullptr : it->second;
}

void GLProgramCache::addGLProgram(GLProgram* program, const std::string& name)
{
    auto it = _programs.find(name);
    if (it != _programs.end()) {
        if (it->second == program) return;
        // Retained before the old program is released, so the new one cannot be destroyed by that
        // release. A null program removes the entry instead.
        if (program) program->retain();
        it->second->release();
        if (program)
            it->second = program;
        else
            _programs.erase(it);
        return;
    }
    if (!program) return;
    program->retain();
    _programs.emplace(name, program);
}

} // namespace fenmo2d
