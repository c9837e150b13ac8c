#pragma once
// GLTestContext with the director drawing into it: the view and the window size are the
// context's, no rotation, the 2D projection.

#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/gl/tests/GLTestContext.h"

namespace qm::test {

class DirectorTestContext : public GLTestContext {
protected:
    void SetUp() override {
        GLTestContext::SetUp();
        auto director = cocos2d::CCDirector::getInstance();
        cocos2d::CCGLView* view = cocos2d::CCGLView::getInstance();
        view->setFrameSize(cocos2d::CCSize(kWidth, kHeight));
        director->setOpenGLView(view);
        director->setWinSize(cocos2d::CCSize(kWidth, kHeight));
        director->setOrientation(0);
        director->setProjection(0);
    }
};

}  // namespace qm::test
