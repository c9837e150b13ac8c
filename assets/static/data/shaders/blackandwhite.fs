// The tinted texture colour turned into one grey (Rec. 601 luma weights); alpha is kept.
uniform sampler2D Texture;
varying mediump vec2 fTexCoord;
varying lowp vec4 fColor;

void main()
{
    vec4 colour = texture2D(Texture, fTexCoord) * fColor;
    float grey = dot(colour.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = vec4(grey, grey, grey, colour.a);
}
