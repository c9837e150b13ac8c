// The fog over a location: the texel moved toward its grey (Rec. 601 luma weights) by fPower,
// then tinted by the vertex colour; alpha is kept.
uniform sampler2D Texture;
uniform float fPower;
varying mediump vec2 fTexCoord;
varying lowp vec4 fColor;

void main()
{
    vec4 texel = texture2D(Texture, fTexCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    vec3 colour = mix(texel.rgb, vec3(grey), fPower);
    gl_FragColor = vec4(colour, texel.a) * fColor;
}
