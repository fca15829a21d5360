// Lit picture. The picture is on unit 0 (u_texture), its normal map on unit 1
// (u_texture1: x right, y up, z out of the picture, each 0..1 for -1..1).
// Positions are in the sprite's own space, origin at the picture's bottom-left
// corner, z towards the viewer; the light is a point light.
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform vec4 u_diffuseM;
uniform vec4 u_ambientM;
uniform vec4 u_diffuseL;
uniform vec4 u_ambientL;
uniform vec2 u_contentSize;
uniform vec4 u_lightPosInLocalSpace;
uniform float u_kBump;
void main()
{
    vec4 picture = texture2D(u_texture, v_texCoord);
    vec3 bumped = texture2D(u_texture1, v_texCoord).rgb * 2.0 - 1.0;
    bumped.xy *= u_kBump;
    vec3 n = bumped / max(length(bumped), 0.0001);
    vec3 here = vec3(v_texCoord.x * u_contentSize.x, (1.0 - v_texCoord.y) * u_contentSize.y, 0.0);
    vec3 toLight = u_lightPosInLocalSpace.xyz - here;
    vec3 l = toLight / max(length(toLight), 0.0001);
    float lambert = max(dot(n, l), 0.0);
    // A glint where the light's reflection points at the viewer.
    float glint = pow(max(dot(reflect(-l, n), vec3(0.0, 0.0, 1.0)), 0.0), 12.0) * 0.6;
    vec3 lit = picture.rgb * (u_ambientM.rgb * u_ambientL.rgb + u_diffuseM.rgb * u_diffuseL.rgb * lambert) +
               u_diffuseL.rgb * glint * picture.a;
    gl_FragColor = vec4(min(lit, vec3(picture.a)), picture.a) * v_fragmentColor;
}
