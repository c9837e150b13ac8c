// The tutorial mask's soft hole: clear in the middle of the quad, fading into the mask's colour
// over gradientSize pixels towards the nearest edge. quadSize is (w, h, 1 / w, 1 / h).
uniform vec4 quadSize;
uniform vec2 gradientSize;
uniform vec4 backgroundColor;
varying mediump vec2 fQuadPosition;

void main()
{
    vec2 edge = min(fQuadPosition, quadSize.xy - fQuadPosition);
    vec2 fade = clamp(edge / max(gradientSize, vec2(0.0001)), 0.0, 1.0);
    float clear = min(fade.x, fade.y);
    gl_FragColor = vec4(backgroundColor.rgb, backgroundColor.a * (1.0 - clear));
}
