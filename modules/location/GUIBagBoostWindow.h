#pragma once
// The backpack overflow window: opened when a location action is refused because the backpack is
// overfull. It offers the settings' boost item: buy it when the player has none, use it when the
// player has one; after a successful use the refused action runs again. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIWindow2.h"

class GUIFrameButton;
class GUIItemCell;
class GUILabel;

class GUIBagBoostWindow : public GUIWindow2 {
public:
    GUIBagBoostWindow();
    ~GUIBagBoostWindow() override;

    void init() override;
    /// Closes if open, builds and fills the content for the refused action and opens.
    void open(int actionId);
    using GUIWindow2::open;
    void onClose() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void build();
    void refresh();

    int getBoostItemTplId() const { return m_boostItemTplId; }
    int getActionId() const { return m_actionId; }
    int getUseSeq() const { return m_useSeq; }
    const std::shared_ptr<GUIItemCell>& getItemCell() const { return m_itemCell; }
    const std::shared_ptr<GUILabel>& getText() const { return m_text; }
    const std::shared_ptr<GUIFrameButton>& getBuyButton() const { return m_buyButton; }
    const std::shared_ptr<GUIFrameButton>& getUseButton() const { return m_useButton; }
    const std::shared_ptr<GUIFrameButton>& getDeclineButton() const { return m_declineButton; }

private:
    void dropContent();
    void unsubscribe();
    void openStoreCard(bool fromCell);

    int m_boostItemTplId = 0;
    int m_useSeq = -1;
    int m_actionId = 0;
    std::shared_ptr<GUIItemCell> m_itemCell;
    std::shared_ptr<GUILabel> m_text;
    std::shared_ptr<GUIFrameButton> m_buyButton;
    std::shared_ptr<GUIFrameButton> m_useButton;
    std::shared_ptr<GUIFrameButton> m_declineButton;
    std::shared_ptr<GUIFrame> m_contentRow;
    std::shared_ptr<GUIFrame> m_buttonRow;
};
