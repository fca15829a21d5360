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

    // Each passes its values to the location recorded under the name (nothing
    // for a name never attached or absent from the program). n is the vector
    // size 1 to 4 (matrices: 4, 9 or 16 floats); any other n passes nothing.
    void passUnifoValue1f(const std::string& name, GLfloat value);
    void passUnifoValue1i(const std::string& name, GLint value);
    void passUnifoValueNfv(const std::string& name, const GLfloat* values, int n);
    void passUnifoValueNfvN(const std::string& name, const GLfloat* values, int n, int count);
    void passUnifoValueNiv(const std::string& name, const GLint* values, int n);
    void passUnifoValueMatrixNfv(const std::string& name, const GLfloat* values, int n);

  private:
    std::unordered_map<std::string, GLint> _uniformMap;
};

} // namespace ens
