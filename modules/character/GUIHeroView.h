#pragma once
// The hero's paper doll (item place "slots"): one cell per slot of the "slotMask" group in two
// columns around the figure, and the long two-handed cell beside them when both hand slots
// exist. It refreshes its items while shown when the user info or a bag item changes.
// Main thread only.

#include <memory>
#include <string>

#include "modules/character/CharacterViewBase.h"

class GUIHeroView : public CharacterViewBase {
public:
    GUIHeroView(int width, int height, bool otherPlayer, bool compare);
    ~GUIHeroView() override;

    static std::shared_ptr<GUIHeroView> create(int width, int height, bool otherPlayer, bool compare);

    std::shared_ptr<GUIFrame> createSlots() override;
    void updateFigure() override;
    void show() override;
    void hide() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    bool isShown() const { return m_shown; }
    /// The cell of a slot name (the two-handed cell is "dualHand"); null when none.
    std::shared_ptr<HeroSlotCell> findCell(const std::string& slotName) const;

private:
    bool m_shown = false;
    std::shared_ptr<GUIFrame> m_slotsFrame;
};
