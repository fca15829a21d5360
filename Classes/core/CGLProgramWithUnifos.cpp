/*
 * Keeps uniform locations in a map so that values can be sent by name without asking the program
 * each time. attachUniform fills the map and has to run once the program is linked; the pass
 * methods read only the map, so a name must be attached before its first value is sent. The vector
 * overloads forward to the pointer ones, which pick the engine's setter from the number of
 * components.
 */
#include "CGLProgramWithUnifos.h"

namespace ens {

GLint CGLProgramWithUnifos::attachUniform(const std::string& name)
{
    // An absent uniform is stored too, as -1. Attaching a name again overwrites its entry, which
    // is needed after a relink because locations may change.
    GLint location = getUniformLocation(name);
    _uniformMap[name] = location;
    return location;
}

GLint CGLProgramWithUnifos::getUniformLocationFromMap(const std::string& name) const
{
    // Uses find because operator[] would insert a missing name with 0, which is a valid location.
    auto it = _uniformMap.find(name);
    return it == _uniformMap.end() ? -1 : it->second;
}

void CGLProgramWithUnifos::passUnifoValue1f(const std::string& name, GLfloat value)
{
    setUniformLocationWith1f(getUniformLocationFromMap(name), value);
}

void CGLProgramWithUnifos::passUnifoValue1i(const std::string& name, GLint value)
{
    setUniformLocationWith1i(getUniformLocationFromMap(name), value);
}

void CGLProgramWithUnifos::passUnifoValueNfv(const std::string& name, const GLfloat* values, int n)
{
    passUnifoValueNfvN(name, values, n, 1);
}

void CGLProgramWithUnifos::passUnifoValueNfv(const std::string& name, const std::vector<GLfloat>& values)
{
    // The size picks the setter: three floats go out as one 3-vector, while an empty vector gives
    // n = 0 and sends nothing.
    passUnifoValueNfv(name, values.data(), static_cast<int>(values.size()));
}

void CGLProgramWithUnifos::passUnifoValueNfvN(const std::string& name, const GLfloat* values, int n,
                                              int count)
{
    // The count is checked before the cast, since a negative one would turn into a huge unsigned
    // number.
    if (!values || count <= 0) return;
    const GLint location = getUniformLocationFromMap(name);
    const auto c = static_cast<unsigned int>(count);
    switch (n) {
    case 1:
        setUniformLocationWith1fv(location, values, c);
        break;
    case 2:
        setUniformLocationWith2fv(location, values, c);
        break;
    case 3:
        setUniformLocationWith3fv(location, values, c);
        break;
    case 4:
        setUniformLocationWith4fv(location, values, c);
        break;
    default:
        break;
    }
}

void CGLProgramWithUnifos::passUnifoValueNiv(const std::string& name, const GLint* values, int n)
{
    if (!values) return;
    const GLint location = getUniformLocationFromMap(name);
    switch (n) {
    case 1:
        setUniformLocationWith1iv(location, values, 1);
        break;
    case 2:
        setUniformLocationWith2iv(location, values, 1);
        break;
    case 3:
        setUniformLocationWith3iv(location, values, 1);
        break;
    case 4:
        setUniformLocationWith4iv(location, values, 1);
        break;
    default:
        break;
    }
}

void CGLProgramWithUnifos::passUnifoValueNiv(const std::string& name, const std::vector<GLint>& values)
{
    passUnifoValueNiv(name, values.data(), static_cast<int>(values.size()));
}

void CGLProgramWithUnifos::passUnifoValueMatrixNfv(const std::string& name, const GLfloat* values, int n)
{
    if (!values) return;
    const GLint location = getUniformLocationFromMap(name);
    // Here n counts elements, not the side, so 9 means 3 by 3.
    switch (n) {
    case 4:
        setUniformLocationWithMatrix2fv(location, values, 1);
        break;
    case 9:
        setUniformLocationWithMatrix3fv(location, values, 1);
        break;
    case 16:
        setUniformLocationWithMatrix4fv(location, values, 1);
        break;
    default:
        break;
    }
}

void CGLProgramWithUnifos::passUnifoValueMatrixNfv(const std::string& name,
                                                   const std::vector<GLfloat>& values)
{
    passUnifoValueMatrixNfv(name, values.data(), static_cast<int>(values.size()));
}

} // namespace ens
