// A dark location lit by a round spot: the texel as it is within radius of center (distances
// scaled by aspect), times redColor from radius + width on, blended smoothly between; then
// tinted by the vertex colour.
uniform sampler2D Texture;
uniform vec2 center;
uniform vec2 aspect;
uniform vec3 redColor;
uniform float radius;
uniform float width;
varying mediump vec2 fTexCoord;
varying lowp vec4 fColor;

void main()
{
    vec4 texel = texture2D(Texture, fTexCoord);
    float d = length((fTexCoord - center) * aspect);
    float dark = smoothstep(radius, radius + width, d);
    vec3 colour = mix(texel.rgb, texel.rgb * redColor, dark);
    gl_FragColor = vec4(colour, texel.a) * fColor;
}
