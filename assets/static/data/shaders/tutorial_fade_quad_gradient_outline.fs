// The tutorial mask's soft hole with a glowing rim: as the plain hole, with outlineColor added in
// the band of the soft edge (strongest half way through the fade).
uniform vec4 quadSize;
uniform vec2 gradientSize;
uniform vec4 backgroundColor;
uniform vec4 outlineColor;
varying mediump vec2 fQuadPosition;

void main()
{
    vec2 edge = min(fQuadPosition, quadSize.xy - fQuadPosition);
    vec2 fade = clamp(edge / max(gradientSize, vec2(0.0001)), 0.0, 1.0);
    float clear = min(fade.x, fade.y);
    float band = clamp(1.0 - abs(2.0 * clear - 1.0), 0.0, 1.0) * step(clear, 0.9999);
    float alpha = backgroundColor.a * (1.0 - clear);
    vec3 colour = mix(backgroundColor.rgb, outlineColor.rgb, band);
    gl_FragColor = vec4(colour, max(alpha, band * outlineColor.a));
}
