#pragma once
// The medals and achievements page of the extended user info window: one reputation medal per
// counting reputation (the viewed player's best of it, else its first rank greyed) and the
// player's achievements with the points counter. Built when shown from the profile fetched last,
// dropped when hidden; a cell's click opens the medal information card. Main thread only.

#include <list>
#include <memory>

#include "gui/widgets/GUIPropertyPage.h"
#include "records/UserRecords.h"

class GUILabel;
class GUIListPanel;
class GUIPointsCounter;
struct Achievement;
struct Reputation;
struct ReputationRank;

/// The medal grid: cells in reputation order, built once.
class GUIAllRanksMedalPad : public GUIFrame {
public:
    /// medals: the player's medal ids (rank ids), sorted by compareMedalsByReputationOrder.
    GUIAllRanksMedalPad(int width, const std::list<int>& medals);
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
};

/// The achievement grid: the player's known achievements ("admin" ones only for an administrator
/// viewer) by order, then id; built once.
class GUIAchievementsPad : public GUIFrame {
public:
    GUIAchievementsPad(int width, const AmfLongMap<AchievementData>& achievements);
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
};

bool compareAchievementsByOrder(const Achievement* a, const Achievement* b);
bool compareReputationsByOrder(const Reputation* a, const Reputation* b);
bool compareRanksByAttrValue(const ReputationRank& a, const ReputationRank& b);
bool compareMedalsByReputationOrder(int a, int b);

class GUIUserCollectionsPage : public GUIPropertyPage {
public:
    explicit GUIUserCollectionsPage(std::shared_ptr<GUILabel> caption);

    void onPageShown() override;
    void onPageHidden() override;

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIAllRanksMedalPad>& getMedalPad() const { return m_medalPad; }
    const std::shared_ptr<GUIAchievementsPad>& getAchievementsPad() const { return m_achievementsPad; }
    const std::shared_ptr<GUIPointsCounter>& getCounter() const { return m_counter; }

private:
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIAllRanksMedalPad> m_medalPad;
    std::shared_ptr<GUIAchievementsPad> m_achievementsPad;
    std::shared_ptr<GUIPointsCounter> m_counter;
};
