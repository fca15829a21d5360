#pragma once

#include <string>

namespace fenmo2d {

// Capabilities of the current GL context, read once by gatherGPUInfo().
class Configuration
{
  public:
    static Configuration* getInstance();
    static void destroyInstance();

    // Reads version, extensions and limits; needs a current context.
    void gatherGPUInfo();
    bool isGathered() const { return _gathered; }

    // True when `name` occurs in the extension string.
    bool checkForGLExtension(const std::string& name) const;
    // Vertex array objects usable through GLStateCache's VAO helpers.
    bool supportsShareableVAO() const { return _supportsShareableVAO; }
    bool supportsNPOT() const { return true; }
    int getMaxTextureSize() const { return _maxTextureSize; }
    int getMaxTextureUnits() const { return _maxTextureUnits; }
    const std::string& getRendererName() const { return _renderer; }

    // OES vertex array entry points, null when unsupported.
    using GenVertexArraysFn = void (*)(int, unsigned int*);
    using BindVertexArrayFn = void (*)(unsigned int);
    using DeleteVertexArraysFn = void (*)(int, const unsigned int*);
    GenVertexArraysFn genVertexArrays = nullptr;
    BindVertexArrayFn bindVertexArray = nullptr;
    DeleteVertexArraysFn deleteVertexArrays = nullptr;

  private:
    Configuration() = default;

    bool _gathered = false;
    bool _supportsShareableVAO = false;
    int _maxTextureSize = 0;
    int _maxTextureUnits = 0;
    std::string _extensions;
    std::string _renderer;
};

} // namespace fenmo2d
