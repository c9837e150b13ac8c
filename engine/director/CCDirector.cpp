#include "engine/director/CCDirector.h"

namespace cocos2d {

std::shared_ptr<CCDirector> CCDirector::getInstance() {
    static std::shared_ptr<CCDirector> instance = [] {
        auto director = std::make_shared<CCDirector>();
        director->init();
        return director;
    }();
    return instance;
}

bool CCDirector::init() {
    m_winSize = CCSize();
    m_orientation = 0;
    return true;
}

CCSize CCDirector::getWinSize() const {
    if (m_orientation == 2 || m_orientation == 3) return CCSize(m_winSize.height, m_winSize.width);
    return m_winSize;
}

}  // namespace cocos2d
