#pragma once

#include <string>
#include <unordered_map>

#include "renderer/GLProgram.h"

namespace ens {

// An engine shader program with the effect sprites' map from uniform name to
// location; made empty (not loaded, linked or given uniforms).
class CGLProgramWithUnifos : public fenmo2d::GLProgram
{
  public:
    // Records the uniform's location in the linked program (-1 when absent) and returns it.
    GLint attachUniform(const std::string& name);
    // The recorded location, or -1 when the name was never attached.
    GLint getUniformLocationFromMap(const std::string& name) const;
    const std::unordered_map<std::string, GLint>& getUniformMap() const { return _uniformMap; }

  private:
    std::unordered_map<std::string, GLint> _uniformMap;
};

} // namespace ens
