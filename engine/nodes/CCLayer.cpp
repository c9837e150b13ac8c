/*
 * Builds layers and scenes in two steps, construction and then init, which sizes them to the
 * director's window.
 */
#include "engine/nodes/CCLayer.h"

#include "engine/director/CCDirector.h"

namespace cocos2d {

std::shared_ptr<CCLayer> CCLayer::create() {
    auto layer = std::make_shared<CCLayer>();
    if (!layer->init()) return nullptr;
    return layer;
}

CCLayer::CCLayer() {
    setAnchorPoint(CCPoint(0.f, 0.f));
    // With a zero anchor this changes nothing; once another anchor is set, the position still
    // places the node's origin.
    setAnchorRelative(false);
}

bool CCLayer::init() {
    setContentSize(CCDirector::getInstance()->getWinSize());
    return true;
}

bool CCLayer::touchBegan(const std::shared_ptr<CCTouch>&) {
    return true;
}

std::shared_ptr<CCScene> CCScene::create() {
    auto scene = std::make_shared<CCScene>();
    if (!scene->init()) return nullptr;
    return scene;
}

}  // namespace cocos2d
