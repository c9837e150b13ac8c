#pragma once
// The player's own information view, the left side of the character window. Least form: one
// page with the hero's paper doll, the "bag" switch (bus 346 {"switch": "bag"}) and the presets
// button of the hero page; while open, bus 360 returns the right side to the bag. It records the
// page asked by number and the mount page's entry, and keeps the template id of the mount shown on
// its mount page. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"
#include "user/GoalVO.h"

class GUICharacterInfoPage;
class GUIHeroView;

class GUIUserInfo : public GUIFrame {
public:
    /// compare: the view compares another player with the player (not used by the own view).
    GUIUserInfo(int width, int height, bool compare);
    ~GUIUserInfo() override;

    /// The mount template shown on the mount page; 0 while the page has not been made.
    int getShownMountTplId() const { return m_shownMountTplId; }
    void setShownMountTplId(int mountTplId) { m_shownMountTplId = mountTplId; }

    /// The page asked by number (-1 before the first call) and the mount page's entry (-1).
    void setTab(int tab) { m_tab = tab; }
    int getTab() const { return m_tab; }
    void selectMount(int index) { m_mountIndex = index; }
    int getSelectedMount() const { return m_mountIndex; }

    // Quest pointers: until the view draws its pointer, each call is written to the window call
    // log as "GUIUserInfo".
    /// Points at its element (a dragon target) the quest target names.
    void showQuestTarget(const TargetObjectVO& target);
    /// Removes its quest pointers.
    void clearQuestTargets();

    void onOpen() override;
    void onClose() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    const std::shared_ptr<GUICharacterInfoPage>& getPage() const { return m_page; }
    const std::shared_ptr<GUIWidget>& getBagButton() const { return m_bagButton; }
    const std::shared_ptr<GUIWidget>& getPresetsButton() const { return m_presetsButton; }

private:
    int m_shownMountTplId = 0;
    int m_tab = -1;
    int m_mountIndex = -1;
    bool m_compare;
    std::shared_ptr<GUICharacterInfoPage> m_page;
    std::shared_ptr<GUIHeroView> m_heroView;
    std::shared_ptr<GUIWidget> m_bagButton;
    std::shared_ptr<GUIWidget> m_presetsButton;
};
