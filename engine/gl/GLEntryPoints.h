/*
 * Keeps one list of GL functions as a macro and expands it into extern function pointers in
 * namespace qmgl. GLEntryPoints.cpp expands the same list twice more, once to define the pointers
 * and once to look them up, so declaration, definition and loading cannot drift apart. Adding a
 * row is all it takes to make another function available. The pointers are null until
 * loadGLEntryPoints has run with a GL context in place, and nothing may be called through them
 * before that.
 */
#pragma once
// GL 2.x entry points beyond the system GL library's own exports, looked up at start-up through
// SDL_GL_GetProcAddress. They live in namespace qmgl (qmgl::glUseProgram, ...) so they never clash
// with the names libGL exports. GL 1.1 functions (glBindTexture, glDrawArrays, ...) are called
// directly. Include this header only from .cpp files that draw.

#include <GL/gl.h>
#include <GL/glext.h>

// Each row hands X a pointer type and a function name. The type has to fit the function, since the
// loader uses reinterpret_cast and the compiler cannot notice a mismatch. The name is also turned
// into the string to look up, so a suffix such as EXT or ARB is part of what is asked for. For
// example, the glUseProgram row becomes "extern PFNGLUSEPROGRAMPROC glUseProgram;" below, and in
// the loader a lookup of "glUseProgram" stored in qmgl::glUseProgram. Rows carry no separator, so
// X must supply its own semicolon.
#define QM_GL_ENTRY_POINTS(X)                                          \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                     \
    X(PFNGLDELETEFRAMEBUFFERSEXTPROC, glDeleteFramebuffersEXT)         \
    X(PFNGLBINDFRAMEBUFFEREXTPROC, glBindFramebufferEXT)               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC, glCheckFramebufferStatusEXT) \
    X(PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, glFramebufferTexture2DEXT)     \
    X(PFNGLGENERATEMIPMAPEXTPROC, glGenerateMipmapEXT)                 \
    X(PFNGLGENBUFFERSARBPROC, glGenBuffersARB)                         \
    X(PFNGLBINDBUFFERARBPROC, glBindBufferARB)                         \
    X(PFNGLBUFFERDATAARBPROC, glBufferDataARB)                         \
    X(PFNGLBUFFERSUBDATAARBPROC, glBufferSubDataARB)                   \
    X(PFNGLDELETEBUFFERSARBPROC, glDeleteBuffersARB)                   \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, glCompressedTexImage2D)           \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)     \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)             \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)   \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                           \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                 \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                             \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                             \
    X(PFNGLVALIDATEPROGRAMPROC, glValidateProgram)                     \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                   \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                   \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                 \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                 \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                 \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                 \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                 \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                               \
    X(PFNGLCREATESHADERPROC, glCreateShader)                           \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                           \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                         \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                           \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                         \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                           \
    X(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation)                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)               \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                         \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                         \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)               \
    X(PFNGLGETVERTEXATTRIBPOINTERVPROC, glGetVertexAttribPointerv)     \
    X(PFNGLGETVERTEXATTRIBIVPROC, glGetVertexAttribiv)                 \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                     \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                     \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)               \
    X(PFNGLGETSTRINGIPROC, glGetStringi)                               \
    X(PFNGLTEXIMAGE3DPROC, glTexImage3D)                               \
    X(PFNGLGENPROGRAMPIPELINESPROC, glGenProgramPipelines)             \
    X(PFNGLDELETEPROGRAMPIPELINESPROC, glDeleteProgramPipelines)       \
    X(PFNGLBINDPROGRAMPIPELINEPROC, glBindProgramPipeline)             \
    X(PFNGLUSEPROGRAMSTAGESPROC, glUseProgramStages)                   \
    X(PFNGLCREATESHADERPROGRAMVPROC, glCreateShaderProgramv)           \
    X(PFNGLPROGRAMUNIFORM1FPROC, glProgramUniform1f)                   \
    X(PFNGLPROGRAMUNIFORM1IPROC, glProgramUniform1i)                   \
    X(PFNGLPROGRAMUNIFORM2FPROC, glProgramUniform2f)                   \
    X(PFNGLPROGRAMUNIFORM3FPROC, glProgramUniform3f)                   \
    X(PFNGLPROGRAMUNIFORM4FPROC, glProgramUniform4f)                   \
    X(PFNGLPROGRAMUNIFORMMATRIX4FVPROC, glProgramUniformMatrix4fv)     \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                   \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                   \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)             \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)     \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)             \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)

namespace qmgl {

// Only declares; the single definition of each pointer is in GLEntryPoints.cpp. The helper macro
// is undefined right after use, while QM_GL_ENTRY_POINTS stays defined because that file expands
// it again.
#define QM_GL_DECLARE(type, name) extern type name;
// A name that was not found leaves its pointer null, so code that can run without a function has
// to test it first, as CCShader::release does with glDeleteProgram.
QM_GL_ENTRY_POINTS(QM_GL_DECLARE)
#undef QM_GL_DECLARE

}  // namespace qmgl
