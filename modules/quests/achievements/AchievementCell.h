#pragma once
// The achievement pieces other windows show: the cell of one achievement, its description, the
// points counter, and the rules the achievements window applies to the static records (the
// administrators' records, the conditions, the search results). Main thread only.

#include <map>
#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"

struct Achievement;
class GUILabel;
class GUISimpleCell;
class GUISprite;
class UserVO;

/// The description of a cell and of the chat's achievement element: the record's "description"
/// and, unless "chained", a bold line per task title (by level, then id) and per sub-achievement
/// title (by "order", then id); ids without a record are left out.
std::string buildAchievementDescription(const PropertyBag& record);

/// A cell with the achievement's picture (sized when width and height are both set, else on the
/// big cell frame), tagged with the id, with the "инф." button style and the custom data
/// {"icon", "title", "description", "reward", "stars", "chatButton", "id", "info"}. Empty for no
/// record.
std::shared_ptr<GUISimpleCell> createAchievementCell(const Achievement* record, int width, int height);
std::shared_ptr<GUISimpleCell> createAchievementCell(const PropertyBag& record, int width, int height);

/// The achievement points of a player: the mini star and the number in "red".
class GUIPointsCounter : public GUIFrame {
public:
    GUIPointsCounter();
    ~GUIPointsCounter() override;
    static std::shared_ptr<GUIPointsCounter> create();
    void setValue(int points);
    int getValue() const { return m_value; }
    const std::shared_ptr<GUILabel>& getLabel() const { return m_valueLabel; }
    const std::shared_ptr<GUISprite>& getStar() const { return m_star; }

private:
    int m_value = 0;
    std::shared_ptr<GUISprite> m_star;
    std::shared_ptr<GUILabel> m_valueLabel;
};

namespace Achievements {

/// Field indexes of the three achievement tables.
namespace Field {
constexpr PropertyBag::Field kId = 0;
constexpr PropertyBag::Field kTitle = 1;
constexpr PropertyBag::Field kPicture = 2;
constexpr PropertyBag::Field kDescription = 3;
constexpr PropertyBag::Field kProgressAttr = 4;
constexpr PropertyBag::Field kTargetValue = 5;
constexpr PropertyBag::Field kImpactDescription = 6;
constexpr PropertyBag::Field kSubGroupId = 7;
constexpr PropertyBag::Field kOrder = 8;
constexpr PropertyBag::Field kSubAchievementsIds = 9;
constexpr PropertyBag::Field kTasksIds = 10;
constexpr PropertyBag::Field kChained = 11;
constexpr PropertyBag::Field kScore = 12;
constexpr PropertyBag::Field kAdmin = 13;
constexpr PropertyBag::Field kPrevAchievement = 14;
constexpr PropertyBag::Field kCondVisible = 15;
constexpr PropertyBag::Field kCondAvailable = 16;
// "achievementsGroups"
constexpr PropertyBag::Field kGroupTitle = 1;
constexpr PropertyBag::Field kGroupPicture = 2;
constexpr PropertyBag::Field kGroupOrder = 4;
constexpr PropertyBag::Field kGroupAdmin = 5;
// "achievementsSubGroups"
constexpr PropertyBag::Field kSubTitle = 1;
constexpr PropertyBag::Field kSubGroupGroupId = 4;
constexpr PropertyBag::Field kSubOrder = 5;
constexpr PropertyBag::Field kSubAdmin = 6;
constexpr PropertyBag::Field kSubFake = 7;
}  // namespace Field

/// Field readers that take a missing field as empty.
int intOf(const PropertyBag& record, PropertyBag::Field field);
bool boolOf(const PropertyBag& record, PropertyBag::Field field);
std::string stringOf(const PropertyBag& record, PropertyBag::Field field);

/// A record flagged "admin" (at the given field) takes part only for an administrator.
bool passesAdminRule(const PropertyBag& record, PropertyBag::Field adminField);
/// The record has the condition and it evaluates to exactly 0 for the player.
bool conditionFails(const PropertyBag& record, PropertyBag::Field condition);
bool playerHas(int achievementId);

/// The matches of the current achievements search (id -> record copy); only the achievements
/// window's search writes it.
std::map<int, PropertyBag>& filteredAchievements();

}  // namespace Achievements
