#pragma once
// The daily gift window ("dailyBonusWindow"): the chain of "dailyBonuses" days with the taken ones
// checked, today's gift and the button that takes it ("getDailyBonus"). While the gift waits it
// holds back the money-bonus offer (bus 228 with "delay") and posts it once when it next closes.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/props/PropertyBag.h"
#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIFrame;
class GUIFrameButton;
class GUIListPanel;
class GUIWidget;

namespace Modules {
namespace Bonus {

class DailyBonusWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// One drawn day: its "order", the block picture and whether it is shown as taken.
    struct DayBlock {
        int order = 0;
        std::string picture;
        bool taken = false;
        std::shared_ptr<GUIFrame> frame;
    };

    /// The flag is not used.
    explicit DailyBonusWindow(bool flag = false);
    ~DailyBonusWindow() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    bool getFlag() const { return m_flag; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIFrameButton>& getTakeButton() const { return m_takeButton; }
    const std::shared_ptr<GUIListPanel>& getDayList() const { return m_dayList; }
    const std::vector<DayBlock>& getDayBlocks() const { return m_blocks; }
    /// The today row: its caption and the reward widget (empty without a current day).
    const std::shared_ptr<GUIFrame>& getTodayRow() const { return m_todayRow; }
    const std::shared_ptr<GUIWidget>& getTodayReward() const { return m_todayReward; }
    /// The "order" of the day the list scrolled to; 0: none.
    int getScrolledOrder() const { return m_scrolledOrder; }
    /// The held offer event's parameters, when one is held.
    const std::optional<EventParams>& getHeldOffer() const { return m_heldOffer; }

private:
    void clearContent();
    void build();
    std::shared_ptr<GUIFrame> makeHeader();
    std::shared_ptr<GUIFrame> makeDayBlock(const PropertyBag& day, const std::string& kind, bool last, bool taken);

    bool m_flag = false;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrameButton> m_takeButton;
    std::shared_ptr<GUIListPanel> m_dayList;
    std::shared_ptr<GUIFrame> m_todayRow;
    std::shared_ptr<GUIWidget> m_todayReward;
    std::vector<DayBlock> m_blocks;
    int m_scrolledOrder = 0;
    std::optional<EventParams> m_heldOffer;
};

}  // namespace Bonus
}  // namespace Modules
