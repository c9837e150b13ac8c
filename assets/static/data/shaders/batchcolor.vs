// The colour-only runs of the batch (the same stream as batch.vs): each vertex brings its draw's
// matrix (four columns) and colour; the texture coordinates are not read.
attribute vec4 vPosition;
attribute vec4 vColor;
attribute vec4 vMatrix0;
attribute vec4 vMatrix1;
attribute vec4 vMatrix2;
attribute vec4 vMatrix3;
varying lowp vec4 fColor;

void main()
{
    gl_Position = mat4(vMatrix0, vMatrix1, vMatrix2, vMatrix3) * vPosition;
    fColor = vColor;
}
