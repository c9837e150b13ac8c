#pragma once
// The in-game log window over the shared store of log records: hidden until the key chord shows
// its "L" button, which expands the record list with its category filters, "pause", "clear", the
// memory figures and "SEND LOG" (the whole log with a header, handed to the platform and printed).

#include <cstdint>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/widgets/GUIFilledRect.h"

class GUILabel;
class GUIVirtualizedListPanel;
class LogRecordsProvider;

namespace Modules::Log {

class Window : public GUIFrame {
public:
    using FilledButton = Gui::Button::ActionAdapter::Widget<GUIFilledRect>;

    Window(std::shared_ptr<LogRecordsProvider> records, int width, int height);
    ~Window() override;

    bool onTouchBegan(const cocos2d::TouchSet& touches) override;
    bool onTouchMoved(const cocos2d::TouchSet& touches) override;
    bool onTouchEnded(const cocos2d::TouchSet& touches) override;
    bool onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) override;
    bool onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    /// Every kept record, newest first, whatever the filter: the source, ":\n\t" and the message
    /// when the source is not empty, then "\n".
    std::string getText() const;
    const std::shared_ptr<LogRecordsProvider>& getRecords() const { return m_records; }

    /// Whether the window takes touches, hover and wheel (tests set it; false by default).
    void setTakesInput(bool takes) { m_takesInput = takes; }

    /// The "SEND LOG" action: collapses, then hands the header and the text to the platform's
    /// hook and prints both ("LOG: ...") on standard output.
    void sendLog();
    void toggleExpanded();
    void togglePause();
    void clearLog();
    /// "Mem: current(peak)Mb".
    std::string formatMemory() const;

    /// The whole view's size, given at construction (the window itself is 0 x 0 while hidden).
    int getViewWidth() const { return m_width; }
    int getViewHeight() const { return m_height; }
    bool isExpanded() const { return m_expanded; }
    bool isShown() const { return m_shown; }
    const std::shared_ptr<FilledButton>& getToggleButton() const { return m_toggle; }
    const std::shared_ptr<GUILabel>& getLogLabel() const { return m_logLabel; }
    const std::shared_ptr<GUILabel>& getMemLabel() const { return m_memLabel; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIVirtualizedListPanel>& getList() const { return m_list; }

private:
    void build();
    /// Places and sizes the window for its state (the base frame's updateLayout lays children out).
    void updateWindowLayout();
    void updateToggleButton();
    void updateContent();
    std::shared_ptr<GUIFrame> buildToolbar();
    std::shared_ptr<FilledButton> createFilterButton(int category, const cocos2d::ccColor3B& colour);
    void toggleCategory(const std::weak_ptr<FilledButton>& button, const std::weak_ptr<GUILabel>& label, int category,
                        const cocos2d::ccColor3B& colour);
    void placeTopLeft();
    std::string logFigure() const;
    bool takesTouches() const;

    std::shared_ptr<LogRecordsProvider> m_records;
    int m_width;
    int m_height;
    bool m_expanded = false;
    bool m_shown = false;
    std::shared_ptr<FilledButton> m_toggle;
    std::shared_ptr<GUIFilledRect> m_background;
    std::shared_ptr<GUIVirtualizedListPanel> m_list;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUILabel> m_logLabel;
    std::shared_ptr<GUILabel> m_memLabel;
    std::shared_ptr<GUILabel> m_pauseLabel;
    std::uint64_t m_currentMemory = 0;
    std::uint64_t m_peakMemory = 0;
    bool m_takesInput = false;
};

}  // namespace Modules::Log
