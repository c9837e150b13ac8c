#pragma once
// The dragon's paper doll (item place "dragon"): the dragon's figure on the hall background, a
// row of six slot cells near the bottom and the strip of the dragon's buffs at the top; and the
// two dragon sub-pages of the dragon tab, the doll ("Экипировка") and the stats
// ("Характеристики"), which in compare mode tell the other side to follow. Main thread only.

#include <memory>

#include "modules/character/CharacterViewBase.h"
#include "modules/character/StatsViews.h"

class DragonVO;
class GUIBuffFrame;
class GUIDragonStats;
class GUIListPanel;

class GUIDragonView : public CharacterViewBase {
public:
    GUIDragonView(bool module, bool compare, int width, int height);
    ~GUIDragonView() override;

    static std::shared_ptr<GUIDragonView> create(bool module, bool compare, int width, int height);

    std::shared_ptr<GUIFrame> createSlots() override;
    void updateFigure() override;
    void placeFigure() override;

    /// The dragon shown: the player's own, or one filled from the shown player's public record.
    /// Null without a dragon record.
    static const DragonVO* shownDragon(bool module, DragonVO& scratch);

    const std::shared_ptr<GUIFrame>& getSlotsFrame() const { return m_slotsFrame; }
    const std::shared_ptr<GUIListPanel>& getBuffList() const { return m_buffList; }
    const std::shared_ptr<GUIBuffFrame>& getBuffFrame() const { return m_buffFrame; }

private:
    std::shared_ptr<GUIFrame> m_slotsFrame;
    std::shared_ptr<GUIListPanel> m_buffList;
    std::shared_ptr<GUIBuffFrame> m_buffFrame;
};

/// The doll sub-page; in compare mode it posts 373 {"page": "dragon", "stats": false} when shown.
class GUIDragonInfoPage : public GUICharacterInfoPage {
public:
    GUIDragonInfoPage(bool module, bool compare, int width, int height);
    void onPageShown() override;
    std::shared_ptr<GUIDragonView> getDragonView() const;

private:
    bool m_module;
    bool m_compare;
};

/// The stats sub-page; in compare mode it posts 373 {"page": "dragon", "stats": true} when shown.
class GUIDragonInfoStatsPage : public GUICharacterInfoStatsPage {
public:
    GUIDragonInfoStatsPage(bool module, bool compare);
    void onPageShown() override;
    std::shared_ptr<GUIDragonStats> getDragonStats() const;

private:
    bool m_module;
    bool m_compare;
};
