#pragma once
// The dragonform ("Нефилим"): its paper doll (item place "dragonform"), the body of the
// dragonform's trend over one cell per dragonform slot of the data, and its statistics table, the
// player's attributes (moved to the dragonform trend's skills) plus the worn items' skills.
// Main thread only.

#include <map>
#include <memory>
#include <string>

#include "modules/character/CharacterViewBase.h"
#include "modules/character/StatsViews.h"

class StatsViewImmutable;

class GUIDragonformView : public CharacterViewBase {
public:
    GUIDragonformView(bool module, bool compare, int width, int height);
    ~GUIDragonformView() override;

    std::shared_ptr<GUIFrame> createSlots() override;
    void updateFigure() override;
    void placeFigure() override;

    const std::shared_ptr<GUIFrame>& getSlotsFrame() const { return m_slotsFrame; }
    /// The bot template the body is taken from: the trend's weapon body while a worn mask meets
    /// the weapon mask, else its plain body; 0 without a trend record.
    static int bodyBotTplId(int trendId, bool weaponWorn);

private:
    std::shared_ptr<GUIFrame> m_slotsFrame;
};

class GUIDragonformStats : public StatsViewBase {
public:
    GUIDragonformStats(bool module, bool compare);
    ~GUIDragonformStats() override;

    void refresh(int width, int height) override;

    /// The attributes with the prima skills of the player's trend cycle moved to the names of
    /// the trend's cycle (read from the input, 0 for a skill the input lacks); unchanged when
    /// either cycle is incomplete in the data.
    static std::map<std::string, double> remapTrendSkills(const std::map<std::string, double>& attrs, int trendId);
    /// The player's attributes, remapped for the dragonform trend, plus the worn items' skills.
    static std::map<std::string, double> dragonformStats();

    const std::shared_ptr<StatsViewImmutable>& getTable() const { return m_table; }
    bool isCompare() const { return m_compare; }

private:
    bool m_module;
    bool m_compare;
    std::shared_ptr<StatsViewImmutable> m_table;
};
