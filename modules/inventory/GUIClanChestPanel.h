#pragma once
// The chest side of the chest window for a clan house: the clan's items in the house's chest,
// paged, with their count against the chest's capacity. In the clan's main house it is also the
// treasury: the tab shows the clan's reals and game money, "Внести" deposits and, with the clan
// permissions "chest_out_real" / "chest_out_money", "Забрать" takes ("moneyToClan",
// "moneyFromClan"); reals deposited per month are limited by the clan settings. Redraws on bus
// 103, 181, 182 and 183 in the same mode. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIArrowScroll;
class GUICustomRichTextView;
class GUIFrameButton;
class GUIItemCells;
class GUIMoney;
class GUITabPanel;

/// The panel's modes; each one but Overview is the widget id of its mode button.
enum class ClanChestMode : int {
    Overview = 0,
    DepositReal = -128,
    DepositMoney = -129,
    WithdrawReal = -130,
    WithdrawMoney = -131,
};

class GUIClanChestPanel : public GUIFrame {
public:
    static constexpr int kCaptionTab = 255;

    GUIClanChestPanel(int width, int height);
    ~GUIClanChestPanel() override;

    void setup(int houseId, bool viewOnly);
    void setMode(ClanChestMode mode);
    void setTabCaption(const std::string& text, bool withTreasury);
    void refreshItems();
    void updateOccupancy();
    void updateLimitText();
    /// The client's courtesy check of a transfer; a failure shows the "Клановый сундук" alert.
    bool checkTransfer(int money, int reals, bool taking);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    int getHouseId() const { return m_houseId; }
    ClanChestMode getMode() const { return m_mode; }
    int getOccupied() const { return m_occupied; }
    bool isViewOnly() const { return m_viewOnly; }
    const std::shared_ptr<GUIItemCells>& getCells() const { return m_cells; }
    const std::shared_ptr<GUIArrowScroll>& getPages() const { return m_pages; }
    const std::shared_ptr<GUIFrame>& getModeButtons() const { return m_modeButtons; }
    const std::shared_ptr<GUIFrame>& getTransferRow() const { return m_transferRow; }
    const std::shared_ptr<GUICustomRichTextView>& getOccupancyText() const { return m_occupancyText; }
    const std::shared_ptr<GUICustomRichTextView>& getLimitText() const { return m_limitText; }
    const std::shared_ptr<GUITabPanel>& getTabs() const { return m_tabs; }
    const std::shared_ptr<GUIMoney>& getAmount() const { return m_amount; }
    const std::shared_ptr<GUIFrameButton>& getTransferButton() const { return m_transferButton; }
    const std::string& getCaptionText() const { return m_captionText; }
    const std::string& getOccupancyString() const { return m_occupancyString; }
    const std::string& getLimitString() const { return m_limitString; }

private:
    bool isMainHouse() const;

    std::shared_ptr<GUIItemCells> m_cells;
    std::shared_ptr<GUIArrowScroll> m_pages;
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUIFrame> m_modeButtons;
    std::shared_ptr<GUIFrame> m_transferRow;
    std::shared_ptr<GUICustomRichTextView> m_occupancyText;
    std::shared_ptr<GUICustomRichTextView> m_limitText;
    std::shared_ptr<GUITabPanel> m_tabs;
    std::shared_ptr<GUIMoney> m_amount;
    std::shared_ptr<GUIFrameButton> m_transferButton;
    int m_houseId = 0;
    int m_occupied = 0;
    int m_page = 0;
    ClanChestMode m_mode = ClanChestMode::Overview;
    bool m_viewOnly = false;
    bool m_listening = false;
    std::string m_captionText;
    std::string m_occupancyString;
    std::string m_limitString;
};
