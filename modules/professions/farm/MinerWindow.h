#pragma once
// The miner window ("minerWindow"): the farm points of one mine, one row each, on three tabs by
// what the point means to the player now (mined, being mined, the other deposits). While open it
// follows the farm point events and moves each row to its tab; a tab shows only while it holds
// rows. Each setup builds the rows, each closing releases them. Main thread.

#include <map>
#include <memory>
#include <string>

#include "gui/widgets/GUIPropertyPage.h"
#include "modules/main_screen/RecordableWindow.h"
#include "modules/professions/farm/MinerRows.h"

class GUILabel;
class GUIListPanel;
class GUIPropertySheet;

class GUIMinerPage : public GUIPropertyPage {
public:
    GUIMinerPage(const std::string& icon, std::shared_ptr<GUILabel> titleLabel, std::string title);
    void init() override;
    void setPageHeight(int height) override;
    void onPageShown() override;

    /// Rebuilds the point's row; the row when it left this page's tab (it is taken out of the
    /// list), else empty.
    std::shared_ptr<GUIMinerListItem> refreshItem(int farmPointId);
    void clear();

    const std::string& getTitle() const { return m_title; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }

private:
    std::string m_title;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIMinerListItem> m_givenAway;
    std::shared_ptr<GUILabel> m_titleLabel;
};

class GUIMinerWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIMinerWindow();
    ~GUIMinerWindow() override;
    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;

    /// Fills the window with the group's points and opens it.
    void setup(int farmPointGroupId);
    /// Adds the row to its tab's page at the order; true when that page is not in the sheet.
    bool addItemToPage(const std::shared_ptr<GUIMinerListItem>& row, int order);
    /// The page of tab 0, 1 or 2; empty for any other value.
    std::shared_ptr<GUIMinerPage> getPage(int tab) const;
    /// The lower edge, in world coordinates, of the shown page's lowest row; -1 without rows.
    float getRowsBottom() const;
    /// The lower edge of the window's inside, in world coordinates.
    float getInsideBottom();
    void rebuildTabs();

    int getGroupId() const { return m_groupId; }
    const std::shared_ptr<GUIPropertySheet>& getSheet() const { return m_sheet; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    struct Entry {
        int order;
        MinerTab tab;
    };
    const std::map<int, Entry>& getIndex() const { return m_index; }

private:
    std::shared_ptr<GUIPropertySheet> m_sheet;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUIMinerPage> m_pages[3];
    int m_groupId = 0;
    std::map<int, Entry> m_index;
};
