#pragma once
// Immediate-mode draw calls and blend presets, all through the GL state object. Main thread only.

#include <memory>

namespace cocos2d {

class CCShader;

/// Filled rectangle covering pixels x .. x + width - 1 and y .. y + height - 1, "fill" program.
void drawSolidRect(float x, float y, float width, float height);
/// Filled fan from the centre over [startAngle, endAngle] (radians) in `segments` steps.
void drawSolidArc(float centerX, float centerY, float radius, int segments, float startAngle, float endAngle);
/// Textured quad with the vertices of drawSolidRect and texture coordinates 0..1; the caller binds
/// the program and the texture. Nothing when program is null.
void drawTexturedRect(float x, float y, float width, float height, const std::shared_ptr<CCShader>& program);

void setAlphaBlending();
/// 0 blending off; 1 alpha; 2 premultiplied alpha; 3 additive; other values change nothing.
void setBlendMode(int mode);
void setDrawColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void setDrawColor4B(unsigned char r, unsigned char g, unsigned char b, unsigned char a);
void setDrawColor4F(float r, float g, float b, float a);

}  // namespace cocos2d
