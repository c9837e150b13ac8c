/*
 * Draws rectangles and arcs at once from vertex arrays in client memory, and forwards blending and
 * colour to the GL state object. Each shape first flushes the draw batch, so triangles gathered
 * earlier end up beneath it. Filled shapes take their matrix and colour from the state object
 * through the fill program, while the textured rectangle relies on what the caller has bound.
 */
#include "engine/gl/CCDrawPrimitives.h"

#include <cmath>
#include <vector>

#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/GLEntryPoints.h"

namespace cocos2d {

namespace {

// The vertex arrays below live in client memory: make sure no buffer object turns the
// pointers into offsets.
void unbindArrayBuffer() {
    if (qmgl::glBindBufferARB) qmgl::glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

// Expects two floats per vertex. getFillProgram makes the program current and uploads the matrix
// and colour of this moment, so both must be set before the call. Without a program nothing is
// drawn.
void drawFill(const float* vertices, GLenum mode, int count) {
    CCDrawBatch::flushPending();
    CCGLState& state = CCGLState::getInstance();
    auto program = state.getFillProgram(false);
    if (!program) return;
    const int pos = program->getAttribLocation("vPosition");
    if (pos != -1) {
        unbindArrayBuffer();
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(pos));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(pos), 2, GL_FLOAT, GL_FALSE, 0, vertices);
        glDrawArrays(mode, 0, count);
        qmgl::glDisableVertexAttribArray(static_cast<GLuint>(pos));
    }
    state.unuseProgram();
}

}  // namespace

void drawSolidRect(float x, float y, float width, float height) {
    // The corners run down the left column, then the right, as a strip needs. With x 10 and width
    // 5 the columns lie at 10 and 14.
    const float vertices[8] = {x, y, x, y + height - 1, x + width - 1, y, x + width - 1, y + height - 1};
    drawFill(vertices, GL_TRIANGLE_STRIP, 4);
}

void drawSolidArc(float cx, float cy, float radius, int segments, float startAngle, float endAngle) {
    if (segments < 1) return;
    // One centre vertex, left at 0, 0 by the zero fill, plus segments + 1 points on the rim: 4
    // segments make 6 vertices.
    std::vector<float> vertices(static_cast<std::size_t>(segments + 2) * 2, 0.f);
    const float step = (endAngle - startAngle) / static_cast<float>(segments);
    for (int i = 0; i <= segments; ++i) {
        const float t = step * static_cast<float>(i) + startAngle;
        vertices[static_cast<std::size_t>(i + 1) * 2] = std::cos(t);
        vertices[static_cast<std::size_t>(i + 1) * 2 + 1] = std::sin(t);
    }
    CCGLState& state = CCGLState::getInstance();
    // The points lie on a unit circle. Scale is multiplied in last and so acts on them first, then
    // the translation moves the centre into place; the pop gives the caller its matrix back.
    state.pushMatrix();
    state.translate(cx, cy, 0.f);
    state.scale(radius, radius, 1.f);
    drawFill(vertices.data(), GL_TRIANGLE_FAN, segments + 2);
    state.popMatrix();
}

// Flushing after the caller has bound its program and texture is possible because flush restores
// both.
void drawTexturedRect(float x, float y, float width, float height, const std::shared_ptr<CCShader>& program) {
    if (!program) return;
    CCDrawBatch::flushPending();
    const float vertices[8] = {x, y, x, y + height - 1, x + width - 1, y, x + width - 1, y + height - 1};
    // Paired one to one with the corners above: x, y gets 0, 0 and the opposite corner gets 1, 1.
    static const float texCoords[8] = {0.f, 0.f, 0.f, 1.f, 1.f, 0.f, 1.f, 1.f};
    const int pos = program->getAttribLocation("vPosition");
    const int tex = program->getAttribLocation("vTexCoord");
    unbindArrayBuffer();
    if (pos != -1) {
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(pos));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(pos), 2, GL_FLOAT, GL_FALSE, 0, vertices);
    }
    if (tex != -1) {
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(tex));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(tex), 2, GL_FLOAT, GL_FALSE, 0, texCoords);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    if (pos != -1) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(pos));
    if (tex != -1) qmgl::glDisableVertexAttribArray(static_cast<GLuint>(tex));
}

void setAlphaBlending() {
    CCGLState& state = CCGLState::getInstance();
    state.setBlendEnabled(true);
    state.setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Mode 0 leaves the blend factors alone, so enabling blending later resumes with the last ones
// set.
void setBlendMode(int mode) {
    CCGLState& state = CCGLState::getInstance();
    switch (mode) {
        case 0:
            state.setBlendEnabled(false);
            break;
        case 1:
            state.setBlendEnabled(true);
            state.setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case 2:
            state.setBlendEnabled(true);
            state.setBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case 3:
            state.setBlendEnabled(true);
            state.setBlendFunc(GL_SRC_ALPHA, GL_ONE);
            break;
        default:
            break;
    }
}

// The colour is only stored; it reaches GL when a program without vertex colours is next fetched.
void setDrawColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    CCGLState::getInstance().setColor(r, g, b, a);
}

void setDrawColor4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
    CCGLState::getInstance().setColor(r, g, b, a);
}

void setDrawColor4F(float r, float g, float b, float a) {
    CCGLState::getInstance().setColorF(r, g, b, a);
}

}  // namespace cocos2d
