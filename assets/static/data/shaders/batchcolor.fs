varying lowp vec4 fColor;

void main()
{
    gl_FragColor = fColor;
}
