/*
 * Holds the GLSL ES sources of the built-in programs as a header per stage plus vertex and
 * fragment bodies. The bodies use matrices and samplers that only the headers declare, so the
 * matching header must precede a body when it is compiled. A vertex and a fragment body fit
 * together when their varyings agree in name and type.
 */
#include "renderer/Shaders.h"

namespace fenmo2d::shaders {

// The time uniforms are marked mediump because a uniform used in both stages must have the same
// precision in each, and vertex floats default to highp.
const char* const VERTEX_HEADER = R"(
uniform highp mat4 u_PMatrix;
uniform highp mat4 u_MVMatrix;
uniform highp mat4 u_MVPMatrix;
uniform mediump vec4 u_engineTime;
uniform mediump vec4 u_engineSinTime;
uniform mediump vec4 u_engineCosTime;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
)";

// Precision is spelled out since fragment floats have no default and this text comes before the
// body's precision statement.
const char* const FRAGMENT_HEADER = R"(
uniform mediump vec4 u_engineTime;
uniform mediump vec4 u_engineSinTime;
uniform mediump vec4 u_engineCosTime;
uniform sampler2D u_texture;
uniform sampler2D u_texture1;
)";

const char* const positionTextureColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

// Applies the projection alone, so positions must already include the model-view, as the vertices
// batched by Renderer do.
const char* const positionTextureColor_noMVP_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* const positionTextureColor_frag = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

const char* const positionTextureColorAlphaTest_frag = R"(
precision lowp float;
varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform float u_alphaValue;
void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    if (texColor.a <= u_alphaValue)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* const positionColor_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// Untextured counterpart for positions that already include the model-view.
const char* const positionColor_noMVP_vert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
varying lowp vec4 v_fragmentColor;
void main()
{
    gl_Position = u_PMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

const char* const positionColor_frag = R"(
precision lowp float;
varying vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Takes one colour for the whole draw, so no a_color array is needed.
const char* const positionUColor_vert = R"(
attribute vec4 a_position;
uniform lowp vec4 u_color;
varying lowp vec4 v_fragmentColor;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = u_color;
}
)";

// The uniform-colour program passes its colour through the same varying.
const char* const positionUColor_frag = positionColor_frag;

const char* const positionTextureUColor_vert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// Here u_color is read per fragment, so the vertex body passes on only the texture coordinate.
const char* const positionTextureUColor_frag = R"(
precision lowp float;
uniform vec4 u_color;
varying mediump vec2 v_texCoord;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord) * u_color;
}
)";

} // namespace fenmo2d::shaders
