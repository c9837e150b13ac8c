// Textured quads tinted by one colour.
attribute vec4 vPosition;
attribute vec2 vTexCoord;
uniform mat4 ModelViewProjectionMatrix;
varying mediump vec2 fTexCoord;

void main()
{
    gl_Position = ModelViewProjectionMatrix * vPosition;
    fTexCoord = vTexCoord;
}
