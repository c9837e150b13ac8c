// A ghost-outlined body: the texel tinted by the vertex colour, and around the figure a rim of
// outlineColor where a neighbour outlineWidth (texture units) away is covered but the texel is
// not.
uniform sampler2D Texture;
uniform vec4 outlineColor;
uniform vec2 outlineWidth;
varying mediump vec2 fTexCoord;
varying lowp vec4 fColor;

void main()
{
    vec4 texel = texture2D(Texture, fTexCoord);
    float around = texture2D(Texture, fTexCoord + vec2(outlineWidth.x, 0.0)).a;
    around = max(around, texture2D(Texture, fTexCoord - vec2(outlineWidth.x, 0.0)).a);
    around = max(around, texture2D(Texture, fTexCoord + vec2(0.0, outlineWidth.y)).a);
    around = max(around, texture2D(Texture, fTexCoord - vec2(0.0, outlineWidth.y)).a);
    vec4 body = texel * fColor;
    float rim = clamp(around - texel.a, 0.0, 1.0);
    gl_FragColor = mix(body, vec4(outlineColor.rgb, 1.0) * fColor.a, rim);
}
