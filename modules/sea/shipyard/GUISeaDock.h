#pragma once
// The shipyard window: the dock's ships, building and upgrading a ship, one ship in detail. It
// works in one mode at a time; each opening builds the mode's widgets and each closing clears
// them. The calls made on it go to the window call recorder.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

class GUIBagShipPage;
class GUIDockBusyPanel;
class GUIFrame;
class GUILabel;
class GUIListPanel;
class GUIShipJournalPage;
class GUISpriteButton;
class GUIStatsShipPage;
class GUITabPanel;
class GUIUpgradeShipPage;
class GUIWidget;

/// The shipyard's mode; travels on the bus in a boost::any of this type.
enum class SeadDockMode : int { ShipList = 0, Construct = 1, ShipView = 2, Unavailable = 3 };

/// The dock's ships: one row per ship.
class GUISelectShipList : public GUIFrame {
public:
    GUISelectShipList(int width, int height);
    /// Refills the rows and selects the ship (empty: none).
    void refresh(const std::string& selectedShipId);
    /// A click on a row chooses its ship (364) and selects the row.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }

private:
    std::shared_ptr<GUIListPanel> m_list;
};

/// The construction list: one row per ship that can be built, or the upgrade of one ship.
class GUICreateShipFrame : public GUIFrame {
public:
    GUICreateShipFrame(int width, int height);
    void fill(const std::string& upgradeShipId);
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }

private:
    std::shared_ptr<GUIListPanel> m_list;
};

class GUISeaDock : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// The tab panel's widget event id.
    static constexpr int kTabsId = -123;
    /// The bottom button's ids: to the construction list, back to the ship list.
    static constexpr int kCreateButtonId = 1;
    static constexpr int kBackButtonId = 0;

    GUISeaDock();
    ~GUISeaDock() override;

    void init() override;
    /// Rebuilds, then listens to the dock, the selection and the mode requests.
    void onOpen() override;
    void onClose() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Opens in the crew's ship view for a crew member, else in the ship list; no upgrade.
    void openDock();
    /// Removes the current mode's widgets and drops every widget member; the mode and the
    /// selected and upgrade ship ids stay.
    void clear();
    /// Builds the widgets of the current mode (after clear).
    void rebuild();
    /// Opens the page of the current page number.
    void showPage();
    void selectShip(const std::string& shipId);
    /// The rename button beside the title, shown only for an idle selected ship.
    void refreshRenameButton();
    /// "Занято: used/max" of the player's dock.
    static std::string getOccupancyText();

    void clearTextField() { logCall("clearTextField"); }
    void setMode(SeadDockMode mode) {
        m_mode = mode;
        logCall("setMode", arg(static_cast<int>(mode)));
    }
    SeadDockMode getMode() const { return m_mode; }
    void setHelpButtonVisible(bool visible);
    bool isHelpButtonVisible() const { return m_helpVisible; }

    /// The key of the selected ship; empty when none is selected.
    const std::string& getSelectedShipId() const { return m_selectedShipId; }
    void setSelectedShipId(const std::string& shipId) { m_selectedShipId = shipId; }
    const std::string& getUpgradeShipId() const { return m_upgradeShipId; }
    void setUpgradeShipId(const std::string& shipId) { m_upgradeShipId = shipId; }
    int getPage() const { return m_page; }
    void setPage(int page) { m_page = page; }
    /// The width of the ship list column.
    int getListColumnWidth() const { return m_listWidth; }
    int getRebuildCount() const { return m_rebuilds; }

    /// Every widget member that is set, in declaration order (for checks of the empty state).
    int countWidgetMembers() const;

    const std::shared_ptr<GUICreateShipFrame>& getCreateFrame() const { return m_createFrame; }
    const std::shared_ptr<GUISelectShipList>& getShipList() const { return m_shipList; }
    const std::shared_ptr<GUIUpgradeShipPage>& getInfoPage() const { return m_infoPage; }
    const std::shared_ptr<GUIStatsShipPage>& getStatsPage() const { return m_statsPage; }
    const std::shared_ptr<GUIShipJournalPage>& getJournalPage() const { return m_journalPage; }
    const std::shared_ptr<GUIBagShipPage>& getBagPage() const { return m_holdPage; }
    const std::shared_ptr<GUITabPanel>& getTabs() const { return m_tabs; }
    const std::shared_ptr<GUIFrame>& getCaptionPanel() const { return m_captionPanel; }
    const std::shared_ptr<GUILabel>& getShipTitleLabel() const { return m_titleLabel; }
    const std::shared_ptr<GUILabel>& getOccupancyLabel() const { return m_occupancyLabel; }
    const std::shared_ptr<GUIFrame>& getContentFrame() const { return m_contentFrame; }
    const std::shared_ptr<GUILabel>& getNoticeLabel() const { return m_notice; }
    const std::shared_ptr<GUIWidget>& getBottomButton() const { return m_actionButton; }
    const std::shared_ptr<GUIDockBusyPanel>& getBusyPanel() const { return m_busyPanel; }
    const std::shared_ptr<GUISpriteButton>& getRenameButton() const { return m_renameButton; }
    const std::shared_ptr<GUILabel>& getListLabel() const { return m_listLabel; }

private:
    // Drops every widget member (the mode and the ship ids stay).
    void dropMembers();
    void listen(bool on);
    std::shared_ptr<GUICreateShipFrame> m_createFrame;
    std::shared_ptr<GUISelectShipList> m_shipList;
    std::shared_ptr<GUIUpgradeShipPage> m_infoPage;
    std::shared_ptr<GUIStatsShipPage> m_statsPage;
    std::shared_ptr<GUIShipJournalPage> m_journalPage;
    std::shared_ptr<GUIBagShipPage> m_holdPage;
    SeadDockMode m_mode = SeadDockMode::ShipList;
    std::shared_ptr<GUITabPanel> m_tabs;
    std::shared_ptr<GUIFrame> m_captionPanel;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_occupancyLabel;
    std::shared_ptr<GUIFrame> m_contentFrame;
    std::shared_ptr<GUILabel> m_notice;
    std::shared_ptr<GUIWidget> m_actionButton;
    std::shared_ptr<GUIDockBusyPanel> m_busyPanel;
    std::shared_ptr<GUISpriteButton> m_renameButton;
    // The "Список судов" label over the list column (mode list).
    std::shared_ptr<GUILabel> m_listLabel;
    std::string m_selectedShipId;
    std::string m_upgradeShipId;
    int m_page = 0;
    int m_listWidth = 0;
    int m_rebuilds = 0;
    bool m_helpVisible = false;
};
