#pragma once

// Built-in GLSL ES 1.00 sources.
//
// Every program's sources get a header prepended (after a leading #version
// line, if any) that declares the built-in uniforms; user shaders use them
// without declaring them:
//   vertex:   uniform highp mat4 u_PMatrix;    projection (design space -> clip)
//             uniform highp mat4 u_MVMatrix;   model-view (node -> design space)
//             uniform highp mat4 u_MVPMatrix;  u_PMatrix * u_MVMatrix
//   both:     uniform mediump vec4 u_engineTime;     (t/10, t, 2t, 4t), t in seconds of frames drawn
//             uniform mediump vec4 u_engineSinTime;  (sin t/8, sin t/4, sin t/2, sin t)
//             uniform mediump vec4 u_engineCosTime;  (cos t/8, cos t/4, cos t/2, cos t)
//             uniform sampler2D u_texture;     texture unit 0 (the command's texture)
//             uniform sampler2D u_texture1;    texture unit 1
// Attributes: a_position (location 0), a_color (1), a_texCoord (2).
//
// The "noMVP" vertex shaders take positions already in design space (the quad
// command transforms vertices on the CPU) and apply only u_PMatrix.

namespace fenmo2d::shaders {

extern const char* const VERTEX_HEADER;
extern const char* const FRAGMENT_HEADER;

extern const char* const positionTextureColor_vert;
// Positions pre-transformed to design space; only the projection is applied.
extern const char* const positionTextureColor_noMVP_vert;
extern const char* const positionTextureColor_frag;
// Discards fragments whose alpha is not above u_alphaValue (stencil clipping).
extern const char* const positionTextureColorAlphaTest_frag;
extern const char* const positionColor_vert;
extern const char* const positionColor_noMVP_vert;
extern const char* const positionColor_frag;
// Vertex colours from the uniform u_color.
extern const char* const positionUColor_vert;
extern const char* const positionUColor_frag;
// Texture tinted by u_color.
extern const char* const positionTextureUColor_vert;
extern const char* const positionTextureUColor_frag;

} // namespace fenmo2d::shaders
