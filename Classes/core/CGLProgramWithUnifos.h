#pragma once

#include <map>
#include <string>
#include <vector>

#include "renderer/GLProgram.h"

namespace ens {

// An engine shader program with the effect sprites' map from uniform name to
// location; made empty (not loaded, linked or given uniforms). Values are
// passed by name through the map, so a frame needs no location queries.
class CGLProgramWithUnifos : public fenmo2d::GLProgram
{
  public:
    // Records the uniform's location in the linked program (-1 when absent) and returns it.
    GLint attachUniform(const std::string& name);
    // The recorded location, or -1 when the name was never attached.
    GLint getUniformLocationFromMap(const std::string& name) const;
    const std::map<std::string, GLint>& getUniformMap() const { return _uniformMap; }

    // Each passes its values to the location recorded under the name. A name
    // never attached, or absent from the program, is location -1: nothing is
    // passed (it is not entered in the map, and never as location 0).
    void passUnifoValue1f(const std::string& name, GLfloat value);
    void passUnifoValue1i(const std::string& name, GLint value);
    // One vector of n floats, n = 1 to 4; any other n passes nothing.
    void passUnifoValueNfv(const std::string& name, const GLfloat* values, int n);
    void passUnifoValueNfv(const std::string& name, const std::vector<GLfloat>& values);
    // An array of `count` vectors of n floats, n = 1 to 4.
    void passUnifoValueNfvN(const std::string& name, const GLfloat* values, int n, int count);
    // One vector of n ints, n = 1 to 4.
    void passUnifoValueNiv(const std::string& name, const GLint* values, int n);
    void passUnifoValueNiv(const std::string& name, const std::vector<GLint>& values);
    // One matrix, column-major, not transposed: n = 4 (2 by 2), 9 (3 by 3) or 16 (4 by 4).
    void passUnifoValueMatrixNfv(const std::string& name, const GLfloat* values, int n);
    void passUnifoValueMatrixNfv(const std::string& name, const std::vector<GLfloat>& values);

  private:
    std::map<std::string, GLint> _uniformMap;
};

} // namespace ens
