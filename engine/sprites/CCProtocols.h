/*
 * Declares abstract setters and getters, through which code can work on a drawable without knowing
 * its class; nothing here holds state or draws.
 */
#pragma once
// Small interfaces shared by the drawable nodes: blend function, texture and colour/opacity.

#include <memory>

#include "base/ccTypes.h"
#include "engine/base/CCEngineTypes.h"

namespace cocos2d {

class CCTexture2D;

class CCBlendProtocol {
public:
    virtual ~CCBlendProtocol() = default;
    virtual void setBlendFunc(const ccBlendFunc& blendFunc) = 0;
    virtual ccBlendFunc getBlendFunc() const = 0;
};

// A texture holder is a blend holder too, since the fitting blend factors depend on the texture:
// CCSprite::setTexture() picks them by whether its alpha is premultiplied.
class CCTextureProtocol : public CCBlendProtocol {
public:
    virtual std::shared_ptr<CCTexture2D> getTexture() const = 0;
    virtual void setTexture(const std::shared_ptr<CCTexture2D>& texture) = 0;
};

class CCRGBAProtocol {
public:
    virtual ~CCRGBAProtocol() = default;
    virtual void setColor(const ccColor3B& color) = 0;
    virtual ccColor3B getColor() const = 0;
    virtual unsigned char getOpacity() const = 0;
    virtual void setOpacity(unsigned char opacity) = 0;
    virtual void setOpacityModifyRGB(bool modify) = 0;
    virtual bool isOpacityModifyRGB() const = 0;
};

}  // namespace cocos2d
