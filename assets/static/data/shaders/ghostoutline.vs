// A ghost-outlined body: the vertex stage of the sprite default, unchanged.
attribute vec4 vPosition;
attribute vec2 vTexCoord;
attribute vec4 vColor;
uniform mat4 ModelViewProjectionMatrix;
varying mediump vec2 fTexCoord;
varying lowp vec4 fColor;

void main()
{
    gl_Position = ModelViewProjectionMatrix * vPosition;
    fTexCoord = vTexCoord;
    fColor = vColor;
}
