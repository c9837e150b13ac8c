// Triangles of many draws in one stream: each vertex brings its draw's matrix (four columns),
// colour, and texture coordinates with a third component, 1 where the texel is used.
attribute vec4 vPosition;
attribute vec3 vTexCoord;
attribute vec4 vColor;
attribute vec4 vMatrix0;
attribute vec4 vMatrix1;
attribute vec4 vMatrix2;
attribute vec4 vMatrix3;
varying mediump vec2 fTexCoord;
varying lowp vec4 fColor;
varying lowp float fTextured;

void main()
{
    gl_Position = mat4(vMatrix0, vMatrix1, vMatrix2, vMatrix3) * vPosition;
    fTexCoord = vTexCoord.xy;
    fTextured = vTexCoord.z;
    fColor = vColor;
}
