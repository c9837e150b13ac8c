#pragma once
// The comparison window "userCompare" ("Сравнение персонажей"): the player's own panel on the left,
// the other player's module (the profile fetched last) on the right, both in compare mode. A page
// shown in one half (bus 373) turns the other half to the same page and view; bus 99 closes the
// window. The halves exist only while it is open. Its opening and closing are written to the
// window call recorder as "GUIUserCompare". Main thread only.

#include <memory>

#include "gui/GUIWindow2.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIUserInfo;
class GUIUserInfoModule;

class GUIUserCompare : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIUserCompare();
    ~GUIUserCompare() override;

    void onOpen() override;
    void onClose() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void buildContent();
    void clearContent();

    /// The page kind a 373 "page" names: "mount" 4, "dragon" 2, "achiev" 8, anything else 1.
    static int pageKindOf(const std::string& page);

    const std::shared_ptr<GUIUserInfo>& getOwnPanel() const { return m_own; }
    const std::shared_ptr<GUIUserInfoModule>& getOtherPanel() const { return m_other; }

private:
    void listen(bool on);

    std::shared_ptr<GUIUserInfo> m_own;
    std::shared_ptr<GUIUserInfoModule> m_other;
};
