#pragma once
// The in-game log window over the shared store of log records.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class LogRecordsProvider;

namespace Modules::Log {

class Window : public GUIFrame {
public:
    Window(std::shared_ptr<LogRecordsProvider> records, int width, int height);

    bool onTouchBegan(const cocos2d::TouchSet& touches) override;
    bool onTouchMoved(const cocos2d::TouchSet& touches) override;
    bool onTouchEnded(const cocos2d::TouchSet& touches) override;
    bool onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) override;
    bool onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) override;

    /// What the window shows.
    std::string getText() const { return std::string(); }
    const std::shared_ptr<LogRecordsProvider>& getRecords() const { return m_records; }

    /// Whether the window takes touches, hover and wheel (tests set it; false by default).
    void setTakesInput(bool takes) { m_takesInput = takes; }

private:
    std::shared_ptr<LogRecordsProvider> m_records;
    bool m_takesInput = false;
};

}  // namespace Modules::Log
