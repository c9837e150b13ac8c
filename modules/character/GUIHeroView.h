#pragma once
// The hero's paper doll (item place "slots"): the figure in the middle of a frame of 27 slot
// cells (a bottom row, a left and a right column), a ring avatar that asks for the shown player's
// public profile and, for another player, the strip of that player's buffs. It refreshes its
// items while shown when the user info or a bag item changes. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "modules/character/CharacterViewBase.h"

class GUIBuffFrame;
class GUIListPanel;
class GUISpriteButton;
class UserLooks;

class GUIHeroView : public CharacterViewBase {
public:
    /// The gap between neighbouring cells (they overlap by 4 design units).
    static constexpr float kCellGap = -4.f;

    GUIHeroView(int width, int height, bool otherPlayer, bool compare);
    ~GUIHeroView() override;

    static std::shared_ptr<GUIHeroView> create(int width, int height, bool otherPlayer, bool compare);

    std::shared_ptr<GUIFrame> createSlots() override;
    void updateFigure() override;
    void show() override;
    void hide() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    bool isShown() const { return m_shown; }
    /// The cell of a slot name (the two-handed cell is "dualHand"); null when none.
    std::shared_ptr<HeroSlotCell> findCell(const std::string& slotName) const;
    const std::shared_ptr<GUISpriteButton>& getRingAvatar() const { return m_ringAvatar; }
    const std::shared_ptr<GUIBuffFrame>& getBuffFrame() const { return m_buffFrame; }
    const std::shared_ptr<GUIFrame>& getSlotsFrame() const { return m_slotsFrame; }

private:
    void refreshBuffs();
    void dress(int gender, const UserLooks& looks, const std::map<int, int>& parts);
    void requestProfile();

    bool m_shown = false;
    std::shared_ptr<GUIFrame> m_slotsFrame;
    std::shared_ptr<GUISpriteButton> m_ringAvatar;
    std::shared_ptr<GUIListPanel> m_buffList;
    std::shared_ptr<GUIBuffFrame> m_buffFrame;
    std::string m_dressKey;
    const BattleSprite* m_dressedFigure = nullptr;
};
