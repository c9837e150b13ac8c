// Untextured shapes in one colour.
attribute vec4 vPosition;
uniform mat4 ModelViewProjectionMatrix;

void main()
{
    gl_Position = ModelViewProjectionMatrix * vPosition;
}
