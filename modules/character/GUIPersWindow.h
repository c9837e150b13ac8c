#pragma once
// The character window (module "bag"): the player's information view on the left and, on the
// right, the bag or the equipment presets panel. Either side folds with the switch the other side
// carries (bus 346); the folded state is kept in the user setting "globalSettings" ("bagOpen",
// "persOpen"). It posts 345 {"open": bool} when it opens and closes. Its opening, closing and
// the main screen's calls are written to the window call recorder as "GUIPersWindow". Main thread
// only.

#include <memory>
#include <string>
#include <utility>

#include "modules/character/GUIPresets.h"
#include "modules/character/GUIUserInfo.h"
#include "modules/inventory/GUIBag.h"
#include "modules/main_screen/RecordableWindow.h"

class GUIPersWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    GUIPersWindow();
    ~GUIPersWindow() override;

    void init() override;

    /// Switches the character part to the tab.
    void setTab(int tab);
    /// The mount page selects its entry.
    void selectMount(int index);
    /// Its bag shows the items again.
    void refreshBag();
    /// Reads "bagOpen" and "persOpen" of the saved settings again (absent keys read true).
    void loadSettings();
    /// The right side shows the presets of the place instead of the bag.
    void showPresets(bool show, const std::string& place);
    /// The bag switches to the tab of the template's item type.
    void showItemTplTab(int itemTplId);
    /// With its bag: the bag shows the tab of the template (a unique item's "В рюкзак").
    void showItemInBag(int itemTplId);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onOpen() override;
    void onClose() override;

    /// The info view; empty while it has not been made.
    std::shared_ptr<GUIUserInfo> getUserInfo() const { return m_userInfo; }
    void setUserInfo(std::shared_ptr<GUIUserInfo> info) { m_userInfo = std::move(info); }
    /// The bag part; empty while it has not been made.
    std::shared_ptr<GUIBag> getBag() const { return m_bag; }
    void setBag(std::shared_ptr<GUIBag> bag) { m_bag = std::move(bag); }
    std::shared_ptr<GUIPresets> getPresets() const { return m_presets; }

    bool isBagOpen() const { return m_bagOpen; }
    bool isPersOpen() const { return m_persOpen; }
    bool isPresetsShown() const { return m_presetsShown; }
    const std::string& getPresetsPlace() const { return m_presetsPlace; }

private:
    void buildPanels();
    void updatePanels();
    void onSwitch(const std::string& side);

    std::shared_ptr<GUIBag> m_bag;
    std::shared_ptr<GUIUserInfo> m_userInfo;
    std::shared_ptr<GUIPresets> m_presets;
    bool m_presetsShown = false;
    std::string m_presetsPlace;
    bool m_bagOpen = true;
    bool m_persOpen = true;
};
