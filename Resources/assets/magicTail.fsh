// Magic tail. Particles 1 to 19 of the uniform arrays (index 0 and unused
// slots hold a lifetime of 0): particlePosX/Y in the view's frame pixels
// (origin bottom-left, as gl_FragCoord), plt the lifetime, time4 the age in
// the current run, runnr the run number; time2 is the tail's clock. The head
// (mainPosX, mainPosY) is (-1, -1) before the first recorded position: then
// nothing is drawn. The sprite's picture masks the glow.
precision mediump float;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform float plt[20];
uniform float runnr[20];
uniform float time4[20];
uniform float particlePosX[20];
uniform float particlePosY[20];
uniform float time2;
uniform float mainPosX;
uniform float mainPosY;

vec3 hue(float t)
{
    return 0.5 + 0.5 * cos(6.28318 * (t + vec3(0.0, 0.33, 0.67)));
}

void main()
{
    if (mainPosX == -1.0 && mainPosY == -1.0)
        discard;
    vec2 here = gl_FragCoord.xy;
    vec3 glow = vec3(0.0);
    for (int i = 1; i < 20; ++i) {
        float life = plt[i];
        if (life <= 0.0)
            continue;
        float age = clamp(time4[i] / life, 0.0, 1.0);
        float size = mix(6.0, 2.0, age);
        vec2 d = here - vec2(particlePosX[i], particlePosY[i]);
        float dd = dot(d, d) / (size * size);
        // A bright core and a soft halo three times as wide, fading with age.
        float g = (exp(-0.5 * dd) + 0.3 * exp(-0.5 * dd / 9.0)) * (1.0 - age);
        glow += hue(time2 * 0.15 + float(i) * 0.04 + runnr[i] * 0.37) * g;
    }
    vec4 mask = texture2D(u_texture, v_texCoord) * v_fragmentColor;
    glow = min(glow, vec3(1.0)) * mask.a;
    gl_FragColor = vec4(glow, max(max(glow.r, glow.g), glow.b));
}
