uniform sampler2D Texture;
varying mediump vec2 fTexCoord;
varying lowp vec4 fColor;
varying lowp float fTextured;

void main()
{
    vec4 texel = texture2D(Texture, fTexCoord);
    gl_FragColor = fTextured > 0.5 ? texel * fColor : fColor;
}
