uniform sampler2D Texture;
varying mediump vec2 fTexCoord;
varying lowp vec4 fColor;

void main()
{
    gl_FragColor = fColor * texture2D(Texture, fTexCoord).a;
}
