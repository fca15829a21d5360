// Laser half-beam. The vertex colour carries the sprite's horizontal stretch
// (r: whole part, g: hundredths, both as bytes) and the half's tint (b byte);
// u_time is the beam's clock in seconds, set by the beam; u_texture comes from
// the engine's built-in header.
precision mediump float;
varying mediump vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_maskTex;
uniform sampler2D u_maskTex2;
uniform sampler2D u_noiseTex;
uniform sampler2D u_noiseTex2;
uniform float u_time;
void main()
{
    float stretch = max(v_fragmentColor.r * 255.0 + v_fragmentColor.g * 2.55, 0.01);
    float tint = v_fragmentColor.b * 255.0;
    float t = u_time;
    vec2 along = vec2(v_texCoord.x * stretch, v_texCoord.y);
    float n1 = texture2D(u_noiseTex, along * 0.25 + vec2(-t * 0.7, tint * 0.01)).r;
    float n2 = texture2D(u_noiseTex2, along * 0.25 + vec2(-t * 1.3, 0.0)).r;
    float m1 = texture2D(u_maskTex, vec2(v_texCoord.x, v_texCoord.y + (n1 - 0.5) * 0.3)).r;
    float m2 = texture2D(u_maskTex2, v_texCoord).r;
    gl_FragColor = texture2D(u_texture, v_texCoord) * m1 * m2 * (0.6 + n1 * n2);
}
