#pragma once
// The window "giftsWindow": one tab per gift type, the gifts of the chosen type and, in the right
// third under the heading "Просмотр", the sending panel. Opened for a player's nick or, for clan
// gifts, a clan's title; the clan type is shown first when opened for a clan. Its openings go to
// the main screen's window call recorder. Main thread only.

#include <list>
#include <memory>
#include <string>

#include "data/AchievementToItemRecords.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIGiftPanel;
class GUIGiftsList;
class GUILabel;
class GUITabPanel;

class GUIGiftsWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// The id of the tab strip's widget events.
    static constexpr int kTabsEventId = -123;

    GUIGiftsWindow();
    ~GUIGiftsWindow() override;

    void init() override;
    void onOpen() override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Keeps the recipient and the flag and opens; an open window keeps its recipient until the
    /// next opening.
    void show(const std::string& recipient, bool forClan);
    /// Shows the gifts of the type.
    void selectType(int giftTypeId);
    /// The types that get a tab, before "hideInStore": a non-empty "emptyText" or an offered
    /// template; in ascending "order", equal orders by id.
    static std::list<GiftType> collectGiftTypes();

    const std::shared_ptr<GUITabPanel>& getTypeTabs() const { return m_typeTabs; }
    const std::shared_ptr<GUIFrame>& getCaptionPanel() const { return m_captionPanel; }
    const std::shared_ptr<GUILabel>& getTypeTitle() const { return m_typeTitle; }
    const std::shared_ptr<GUIGiftPanel>& getPanel() const { return m_panel; }
    const std::shared_ptr<GUIGiftsList>& getList() const { return m_list; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    int getSelectedType() const { return m_selectedType; }
    int getClanType() const { return m_clanType; }
    const std::string& getRecipient() const { return m_recipient; }

private:
    void build();
    void teardown();
    void fillTypeTabs();

    std::shared_ptr<GUITabPanel> m_typeTabs;
    std::shared_ptr<GUIFrame> m_captionPanel;
    std::shared_ptr<GUILabel> m_typeTitle;
    std::shared_ptr<GUIGiftPanel> m_panel;
    std::shared_ptr<GUIGiftsList> m_list;
    std::shared_ptr<GUIFrame> m_content;
    int m_selectedType = 0;
    int m_clanType = 0;
    bool m_forClan = false;
    std::string m_recipient;
};
