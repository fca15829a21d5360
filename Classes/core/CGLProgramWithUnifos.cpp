#include "CGLProgramWithUnifos.h"

namespace ens {

GLint CGLProgramWithUnifos::attachUniform(const std::string& name)
{
    GLint location = getUniformLocation(name);
    _uniformMap[name] = location;
    return location;
}

GLint CGLProgramWithUnifos::getUniformLocationFromMap(const std::string& name) const
{
    auto it = _uniformMap.find(name);
    return it == _uniformMap.end() ? -1 : it->second;
}

} // namespace ens
