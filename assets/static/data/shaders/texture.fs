uniform sampler2D Texture;
uniform lowp vec4 Color;
varying mediump vec2 fTexCoord;

void main()
{
    gl_FragColor = texture2D(Texture, fTexCoord) * Color;
}
