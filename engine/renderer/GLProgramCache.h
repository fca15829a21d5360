#pragma once

#include <string>
#include <unordered_map>

namespace fenmo2d {

class GLProgram;

// Programs by name (retained). Holds the built-in programs once loaded.
class GLProgramCache
{
  public:
    static GLProgramCache* getInstance();
    // Releases every program (and the shared program states); call while the
    // GL context is still current.
    static void destroyInstance();

    // Builds the built-in programs (GLProgram::SHADER_NAME_*); needs a current context.
    void loadDefaultGLPrograms();
    // Rebuilds the built-in programs in place (after a context loss).
    void reloadDefaultGLPrograms();
    // Without a GL context (a headless view): each built-in program not yet
    // held, as an unlinked program under its name, so that nodes find their
    // programs as they do with a window; nothing is drawn with them, and a GL
    // view's loadDefaultGLPrograms replaces them.
    void addUnlinkedDefaultGLPrograms();

    // The program of that name, or null.
    GLProgram* getGLProgram(const std::string& name) const;
    // Adds or replaces: the new program is retained, the one it replaces released.
    void addGLProgram(GLProgram* program, const std::string& name);

  private:
    GLProgramCache() = default;
    ~GLProgramCache();
    void loadDefaultGLProgram(GLProgram* program, int type);

    std::unordered_map<std::string, GLProgram*> _programs;
};

} // namespace fenmo2d
