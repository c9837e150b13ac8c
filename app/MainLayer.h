#pragma once
// The root scene: stays the running scene for the whole run, carries the login background and
// the fading overlays, forwards every touch to the game world and drives it once per frame.

#include <list>
#include <memory>

#include "engine/nodes/CCLayer.h"

class GUIWidget;

class MainLayer : public cocos2d::CCScene {
public:
    static std::shared_ptr<MainLayer> create();
    /// Gives the game world its access to the root scene (World::setMainLayerAccess).
    static void installWorldAccess();

    bool init() override;
    void update(float dt) override;

    void showLoginBackground();
    void removeLoginBackground();
    void updateScreenMargins();
    const std::shared_ptr<cocos2d::CCNode>& getLoginBackground() const { return m_loginBackground; }

    /// Adds the node as a child and fades it out over a second; removed (oldest first) once its
    /// opacity is 0. A node without opacity is removed at the next update.
    void addOverlay(const std::shared_ptr<cocos2d::CCNode>& node, float z = 0.f);
    std::size_t getOverlayCount() const { return m_overlays.size(); }

    void touchesBegan(const cocos2d::TouchSet& touches) override;
    void touchesMoved(const cocos2d::TouchSet& touches) override;
    void touchesEnded(const cocos2d::TouchSet& touches) override;
    void touchHover(const std::shared_ptr<cocos2d::CCTouch>& touch) override;
    void touchWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) override;
    /// Posts bus event 4, as the Escape key does.
    void keyBackClicked() override;

private:
    std::shared_ptr<cocos2d::CCNode> m_loginBackground;
    std::shared_ptr<GUIWidget> m_borderFrame;
    std::list<std::shared_ptr<cocos2d::CCNode>> m_overlays;
};
