// Untextured shapes with a colour per vertex.
attribute vec4 vPosition;
attribute vec4 vColor;
uniform mat4 ModelViewProjectionMatrix;
varying lowp vec4 fColor;

void main()
{
    gl_Position = ModelViewProjectionMatrix * vPosition;
    fColor = vColor;
}
