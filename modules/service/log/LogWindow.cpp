#include "modules/service/log/LogWindow.h"

#include <utility>

#include "gui/widgets/LogRecordsProvider.h"

namespace Modules::Log {

Window::Window(std::shared_ptr<LogRecordsProvider> records, int width, int height)
    : GUIFrame(width, height), m_records(std::move(records)) {}

bool Window::onTouchBegan(const cocos2d::TouchSet&) {
    return m_takesInput;
}

bool Window::onTouchMoved(const cocos2d::TouchSet&) {
    return m_takesInput;
}

bool Window::onTouchEnded(const cocos2d::TouchSet&) {
    return m_takesInput;
}

bool Window::onMouseMove(const std::shared_ptr<cocos2d::CCTouch>&) {
    return m_takesInput;
}

bool Window::onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>&) {
    return m_takesInput;
}

}  // namespace Modules::Log
