// The lit hint picture: the picture (u_texture, unit 0) shaded by a point
// light through its normal map (u_texture1, unit 1; x right, y up, z out of
// the picture, each stored as 0..1 for -1..1). Positions are in the sprite's
// own space: the fragment's from its texture coordinate over the content size
// (the picture is a file of its own), the light's passed by the sprite.
precision mediump float;
varying vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform vec4 u_diffuseM;
uniform vec4 u_ambientM;
uniform vec4 u_diffuseL;
uniform vec4 u_ambientL;
uniform vec2 u_contentSize;
uniform vec4 u_lightPosInLocalSpace;
uniform float u_kBump;
void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    vec3 n = texture2D(u_texture1, v_texCoord).xyz * 2.0 - 1.0;
    n = normalize(vec3(n.xy * u_kBump, max(n.z, 0.001)));
    vec3 here = vec3(v_texCoord.x * u_contentSize.x, (1.0 - v_texCoord.y) * u_contentSize.y, 0.0);
    vec3 toLight = normalize(u_lightPosInLocalSpace.xyz - here);
    float lambert = max(dot(n, toLight), 0.0);
    vec3 light = u_ambientM.rgb * u_ambientL.rgb + u_diffuseM.rgb * u_diffuseL.rgb * lambert;
    gl_FragColor = vec4(texColor.rgb * light, texColor.a) * v_fragmentColor;
}
