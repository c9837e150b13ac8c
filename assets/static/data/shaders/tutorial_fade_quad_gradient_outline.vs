// The tutorial mask's soft hole: a quad in the block's space; the fragment stage gets the position
// inside the quad.
attribute vec4 vPosition;
uniform mat4 ModelViewProjectionMatrix;
varying mediump vec2 fQuadPosition;

void main()
{
    gl_Position = ModelViewProjectionMatrix * vPosition;
    fQuadPosition = vPosition.xy;
}
