/*
 * Everything shown is read once, in the constructor: it finds the task by its id, puts the title
 * and the separator above a goals frame, and fills that frame with one label per goal. No code
 * here reads the task again, so a later change of a goal shows only in a newly made tooltip.
 * Placing is a separate step that needs just the anchor, not the task.
 */
#include "modules/tooltips/GUITaskAlt.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/cache/GetParam.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/TaskGoalOrder.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Fields of the "tasks" and "taskGoals" records.
constexpr PropertyBag::Field kTaskTitle = 1;
constexpr PropertyBag::Field kGoalDescription = 5;
constexpr PropertyBag::Field kGoalCounterHint = 6;
constexpr PropertyBag::Field kGoalHint = 7;
constexpr PropertyBag::Field kGoalOptional = 10;

// Borrowed pointers into the task's goals and their records; the vector of these lines lives no
// longer than the constructor.
struct GoalLine {
    int id;
    const GoalVO* goal;
    const PropertyBag* fields;
};

}  // namespace

GUITaskAlt::GUITaskAlt(const EventParams& params) : GUIBaseAlt(params) {
    const int taskId = getParam<int>(m_params, "taskId", 0);
    setWidth(altScaled(520.f));
    setAutoHeight(true);
    setPadding(altScaled(16.f), altScaled(8.f), altScaled(16.f), altScaled(8.f));
    setLayout(kLayoutVertical, 0);
    addBackground();

    const TaskVO* task = World::getInstance()->getUserVO()->findTask(taskId);
    // Leaving here keeps the sized, framed panel but no title and no goals frame, so both getters
    // then return null.
    if (!task || !task->getTemplate()) return;
    const int inner = getInnerWidth();

    m_title = GUILabel::create(task->getTemplate()->m_fields.getString(kTaskTitle),
                               Gui::getNormalBoldFontPath(), inner, 1, false);
    if (m_title) {
        m_title->setColor(Gui::getNamedColor("title"));
        addChild(m_title, 0.f, 1);
    }
    if (auto separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", 0, false))
        addChild(separator, 0.f, 2);
    m_goals = GUIFrame::create(inner, 0);
    m_goals->setAutoHeight(true);
    m_goals->setPadding(0, altScaled(4.f), 0, altScaled(4.f));
    m_goals->setLayout(kLayoutVertical, altScaled(4.f));
    m_goals->setLayoutAlign(kAlignLeft | kAlignBottom);
    addChild(m_goals, 0.f, 3);

    // Goals without their record are not shown, so they take no part in the order.
    std::vector<GoalLine> lines;
    for (const auto& entry : task->getGoals())
        if (const TaskGoal* tpl = entry.second.getTemplate())
            lines.push_back({entry.first, &entry.second, &tpl->m_fields});
    // Stable, so goals that compare as equal keep the order in which the task holds them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const GoalLine& a, const GoalLine& b) { return compareTaskGoals(*a.goal, *b.goal); });

    const int goalsWidth = m_goals->getInnerWidth();
    for (const GoalLine& line : lines) {
        const PropertyBag& fields = *line.fields;
        const int counterHint = fields.getInt(kGoalCounterHint);
        std::string text = fields.getString(kGoalDescription);
        // A counter hint of 0 means nothing is counted. Otherwise description "D", hint "H", count
        // 3 and counter hint 10 give "D (H: 3/10)".
        if (counterHint != 0)
            text = formatString("%s (%s: %ld/%ld)", text, fields.getString(kGoalHint),
                                static_cast<long>(line.goal->getCount()), static_cast<long>(counterHint));
        cocos2d::ccColor3B colour = Gui::getNamedColor("brown");
        // Reached is tested before optional, so a finished optional goal turns green and not grey.
        if (line.goal->isReached())
            colour = Gui::getNamedColor("green");
        else if (fields.getBool(kGoalOptional))
            colour = cocos2d::ccColor3B{51, 51, 51};
        auto label = GUILabel::create(text, Gui::getNormalFontPath(), goalsWidth, 0, false);
        if (!label) continue;
        label->setColor(colour);
        // A vertical frame stacks upwards from its first child: each line goes below the last.
        m_goals->addChild(label, 0.f, m_goals->getChildCount());
    }
}

void GUITaskAlt::placeAt(cocos2d::CCNode* anchor) {
    if (!anchor) return;
    const cocos2d::CCSize size = anchor->getContentSize();
    // The middle of the anchor's right edge goes through world coordinates into the main screen's
    // own. Without a main screen the world point is used as it is.
    cocos2d::CCPoint p = anchor->nodeToWorld(cocos2d::CCPoint(size.width, size.height * 0.5f));
    if (auto gui = World::getInstance()->getMainGUI()) p = gui->worldToNode(p);
    setPosition(static_cast<int>(p.x) + altScaled(8.f), static_cast<int>(p.y), kAlignLeft | kAlignCenterY);
}
