#pragma once
// The party loot recipient popup: beside the recipient button of a party loot line, an arrow
// pointing left at it and a panel listing the party's members under "Укажите получателя:". A
// click on a member gives the item to that member, or opens the loot distribution window for a
// stack of two or more; the popup then closes. The main screen makes one and keeps it; every
// opening rebuilds the rows from the current party. Its lifetime, openings and closings go to the
// main screen's window call recorder. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "modules/main_screen/RecordableWindow.h"

class BaseUser;
class GUIPartyItem;

class GUILootPopup : public MainScreen::RecordableWindow<GUIFrame> {
public:
    GUILootPopup();
    ~GUILootPopup() override;

    /// Keeps the line weakly; the line then opens the popup.
    void setItem(const std::shared_ptr<GUIPartyItem>& item);
    /// One row per party member in party order, row ids from 0, the heading on top; placed with
    /// the arrow at the right edge of the line's recipient button.
    void rebuild();
    void onOpen() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The user record of a member line: the nick, level, ranks, kind, clan, injury and leader
    /// flag of the party record, online.
    static BaseUser partyMemberToUser(const BaseUser& member);

    const std::shared_ptr<GUIFrame>& getArrowFrame() const { return m_arrowFrame; }
    const std::shared_ptr<GUIFrame>& getListFrame() const { return m_listFrame; }
    const std::vector<std::string>& getNicks() const { return m_nicks; }
    std::shared_ptr<GUIPartyItem> getItem() const { return m_item.lock(); }

private:
    std::shared_ptr<GUIFrame> m_arrowFrame;
    std::shared_ptr<GUIFrame> m_listFrame;
    std::vector<std::string> m_nicks;
    std::weak_ptr<GUIPartyItem> m_item;
};
