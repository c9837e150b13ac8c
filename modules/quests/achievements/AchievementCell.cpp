/*
 * Turns achievement records into pieces that several windows can show: a picture cell that carries
 * the data for the info view, a description listing tasks and sub-achievements, and a points
 * counter. The functions under Achievements read record fields and test them against the current
 * player. The search results live in one map for the whole program, handed out by reference.
 */
#include "modules/quests/achievements/AchievementCell.h"
#include "modules/item_cells/GUIGameSimpleCell.h"

#include <list>

#include "core/expr/ExpressionContext.h"
#include "core/expr/ExpressionTree.h"
#include "core/names/FontPaths.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "world/DataOrderings.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUISimpleCell.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
const char* const kAchievementCellFrame = "static/data/gui/cellFrameBig.png";
const char* const kAchievementCellOverlay = "static/data/gui/userInfo/item_info_overlay.png";
const char* const kPointsStar = "static/data/gui/achievements/achievementsMiniStar.png";
// Read from task and achievement records alike, so both must keep their title at this index.
constexpr PropertyBag::Field kCellTaskTitle = 1;

/// Appends "\n<b>title</b>" per id with a record, in the order of less.
template <class Lookup>
void appendBoldTitles(std::string& text, const AmfLongMap<int>& ids, Lookup lookup, bool (*less)(int, int)) {
    // Ids without a record are dropped first, so the lookup in the last loop cannot give null.
    // With ids 3, 7 and 9, no record for 9 and 7 sorting before 3, the text gains the title of 7
    // and then that of 3.
    std::list<int> found;
    for (const auto& entry : ids)
        if (lookup(static_cast<int>(entry.first))) found.push_back(static_cast<int>(entry.first));
    found.sort(less);
    for (int id : found) text += "\n<b>" + lookup(id)->m_fields.getString(kCellTaskTitle) + "</b>";
}
}  // namespace

std::string buildAchievementDescription(const PropertyBag& record) {
    using namespace Achievements::Field;
    std::string description = record.getString(kDescription);
    if (record.getBool(kChained)) return description;
    World* world = World::getInstance();
    // Task titles come before sub-achievement titles, whatever their levels and orders.
    appendBoldTitles(
        description, record.getIntMap<AmfLongMap<int>>(kTasksIds),
        [world](int id) { return world->getTask(id); }, compareTasksByLevel);
    appendBoldTitles(
        description, record.getIntMap<AmfLongMap<int>>(kSubAchievementsIds),
        [world](int id) { return world->getAchievement(id); }, compareAchievementsByOrder);
    return description;
}

std::shared_ptr<GUISimpleCell> createAchievementCell(const Achievement* record, int width, int height) {
    if (!record) return nullptr;
    return createAchievementCell(record->m_fields, width, height);
}

std::shared_ptr<GUISimpleCell> createAchievementCell(const PropertyBag& fields, int width, int height) {
    using namespace Achievements::Field;
    const std::string picture = fields.getString(kPicture);
    // Both sizes must be set: a width of 120 with a height of 0 still gives the framed cell.
    auto cell = width != 0 && height != 0 ? GUIGameSimpleCell::create(width, height, kAchievementCellOverlay)
                                          : GUIGameSimpleCell::create(kAchievementCellFrame, 1, 2, kAchievementCellOverlay);
    cell->setTag(fields.getInt(kId));
    cell->setIcon(picture);
    cell->setDefaultButtonStyle(localize(std::string("инф.")), "Cyan");
    // The entries AchievementEntry.cpp passes to showItemInfo when the cell is clicked, so a
    // renamed key or a changed value type reaches that view too.
    GUISimpleCell::CustomData data;
    data["icon"] = picture;
    data["title"] = fields.getString(kTitle);
    data["description"] = buildAchievementDescription(fields);
    data["reward"] = fields.getString(kImpactDescription);
    data["stars"] = fields.getInt(kScore);
    data["chatButton"] = std::string("achiev");
    data["id"] = fields.getInt(kId);
    data["info"] = true;
    cell->setCustomData(data);
    return cell;
}

GUIPointsCounter::GUIPointsCounter() {
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, S(8.f));
    setPadding(S(4.f), S(4.f), S(4.f), S(4.f));
    m_star = GUISprite::create(kPointsStar);
    m_valueLabel = GUILabel::create("", Gui::getLargeBoldFontPath(), 0, 0, false);
    // The named "red", darkened to read on the window's tan face (4:1 as it is).
    m_valueLabel->setColor(Gui::readableOn(Gui::getNamedColor("red"), cocos2d::ccColor3B{210, 190, 150}));
    // A horizontal row runs from the highest order: the star first, then the number.
    addChild(m_star, 0.f, 1);
    addChild(m_valueLabel, 0.f, 0);
}

GUIPointsCounter::~GUIPointsCounter() = default;

// Use this rather than the constructor alone, as it also runs init.
std::shared_ptr<GUIPointsCounter> GUIPointsCounter::create() {
    auto counter = std::make_shared<GUIPointsCounter>();
    counter->init();
    return counter;
}

void GUIPointsCounter::setValue(int points) {
    m_value = points;
    m_valueLabel->setText(std::to_string(points));
    // The frame sizes itself to its children, so a number with more digits needs a new layout.
    updateLayout();
}

namespace Achievements {

int intOf(const PropertyBag& record, PropertyBag::Field field) { return record.getInt(field); }
bool boolOf(const PropertyBag& record, PropertyBag::Field field) { return record.getBool(field); }
std::string stringOf(const PropertyBag& record, PropertyBag::Field field) { return record.getString(field); }

// An unflagged record passes without looking at the player; a flagged one is refused when no
// player is loaded.
bool passesAdminRule(const PropertyBag& record, PropertyBag::Field adminField) {
    if (!record.getBool(adminField)) return true;
    const UserVO* user = World::getInstance()->getUserVO();
    return user && user->isAdmin();
}

// A record without the condition does not fail. Otherwise 0 fails, while any other result, such as
// 1, -1 or 0.5, does not.
bool conditionFails(const PropertyBag& record, PropertyBag::Field condition) {
    const ExpressionTree& tree = record.getExpression(condition);
    if (tree.kind == ExpressionTree::KindNone) return false;
    UserVO* user = World::getInstance()->getUserVO();
    // The player fills both user arguments of the context.
    ExpressionContext context(user, user, 0);
    return tree.evaluate(context) == 0.0;
}

// False while no player is loaded.
bool playerHas(int achievementId) {
    const UserVO* user = World::getInstance()->getUserVO();
    return user && user->hasAchievement(achievementId);
}

std::map<int, PropertyBag>& filteredAchievements() {
    // Made on the first call and kept until the program ends, so results stay until a caller
    // changes them; a reference held across a new search sees the new matches.
    static std::map<int, PropertyBag> results;
    return results;
}

}  // namespace Achievements
