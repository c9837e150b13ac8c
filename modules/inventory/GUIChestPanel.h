#pragma once
// The chest side of the chest window for an ordinary house (a room): its state in the tab
// (always available, bought, rented with a countdown, or the offer), the "Выкупить" and
// "Арендовать" buttons and, in a bought room, a paid area link's button; the paged grid of the
// items in the room's chest with the "Занято" count. While it exists it also raises the
// notification that a rent ends within a day. Sends "rentHouse"; redraws on bus 103, 145 and
// 146. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIArrowScroll;
class GUICustomRichTextView;
class GUIFrameButton;
class GUIItemCells;
class GUITabPanel;

class GUIChestPanel : public GUIFrame {
public:
    static constexpr int kStatusTab = 255;

    GUIChestPanel(int width, int height);
    ~GUIChestPanel() override;

    void setup(int houseId, bool viewOnly);
    /// Pulses the three buttons (the task-goal hint).
    void setButtonsBlinking(bool on);
    void updateRent();
    void updateOccupancy();
    void setStatusText(const std::string& text);
    /// True when the player holds the price in the money (reals, or the house's rent money);
    /// else the "Аренда комнаты" alert with the message.
    bool checkMoney(const std::string& message, int price, bool reals);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getHouseId() const { return m_houseId; }
    bool isViewOnly() const { return m_viewOnly; }
    bool isBlinking() const { return m_blinking; }
    int getOccupied() const { return m_occupied; }
    int getPage() const { return m_page; }
    double getRentEnd() const { return m_rentEnd; }
    const std::string& getStatusText() const { return m_statusText; }
    const std::shared_ptr<GUIItemCells>& getCells() const { return m_cells; }
    const std::shared_ptr<GUIArrowScroll>& getPages() const { return m_pages; }
    const std::shared_ptr<GUITabPanel>& getTabs() const { return m_tabs; }
    const std::shared_ptr<GUIFrame>& getHeader() const { return m_header; }
    const std::shared_ptr<GUICustomRichTextView>& getOccupancyText() const { return m_occupancyText; }
    const std::shared_ptr<GUIFrameButton>& getBuyButton() const { return m_buyButton; }
    const std::shared_ptr<GUIFrameButton>& getLinkButton() const { return m_linkButton; }
    const std::shared_ptr<GUIFrameButton>& getRentButton() const { return m_rentButton; }

private:
    std::string countdownText() const;
    void raiseRentWarning();

    std::shared_ptr<GUIItemCells> m_cells;
    std::shared_ptr<GUIArrowScroll> m_pages;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUICustomRichTextView> m_occupancyText;
    std::shared_ptr<GUITabPanel> m_tabs;
    std::shared_ptr<GUIFrameButton> m_buyButton;
    std::shared_ptr<GUIFrameButton> m_linkButton;
    std::shared_ptr<GUIFrameButton> m_rentButton;
    int m_houseId = 0;
    int m_occupied = 0;
    int m_page = 0;
    double m_rentEnd = 0.0;
    double m_refreshTimer = 1.0;
    std::string m_statusText;
    bool m_blinking = false;
    bool m_viewOnly = false;
    bool m_listening = false;
};
