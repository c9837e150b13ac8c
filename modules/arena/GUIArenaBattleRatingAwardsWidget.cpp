/*
 * Builds a column of stars, a text and a row of contents for the task of one queue, and keeps a
 * countdown running in the text. init makes these three children once and ends with refresh, which
 * reads the progress, sets the stars and hands the task to rebuild. rebuild empties the row, then
 * either starts the countdown and offers items to buy, or sorts the goals, shows the award and
 * describes the next goal. The text label is shared between rebuild and updateTaskTimer, and
 * m_timerOn tells whether the countdown may write to it.
 */
#include "modules/arena/GUIArenaBattleRatingAwardsWidget.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/arena/GUIArenaWidget.h"
#include "modules/arena/QueueQueries.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/store/StoreFilter.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr std::uint32_t kAwardsAlignCentre = 3;
constexpr int kSecondsPerDay = 86400;
const char* const kBigStarFilled = "static/data/gui/stars/star_big_gold.png";
const char* const kBigStarEmpty = "static/data/gui/stars/star_big_gray.png";
const char* const kCellBackground = "static/data/gui/bottom/bottom_cell.png";
const char* const kCellOverlay = "static/data/gui/userInfo/item_info_overlay.png";

namespace GoalField {
// Goals are shown in rising order, and the last one supplies the award panel.
constexpr unsigned char kOrder = 1;
constexpr unsigned char kDescription = 5;
constexpr unsigned char kCounterHint = 6;
constexpr unsigned char kHint = 7;
constexpr unsigned char kAwards = 16;
}  // namespace GoalField
namespace AwardField {
// Both level bounds are inclusive: a range of 10 to 20 holds a player of level 10 and one of level
// 20.
constexpr unsigned char kMinLevel = 1;
constexpr unsigned char kMaxLevel = 2;
// A map from item id to count.
constexpr unsigned char kItems = 3;
constexpr unsigned char kExp = 4;
constexpr unsigned char kHonor = 5;
constexpr unsigned char kHonor2 = 6;
constexpr unsigned char kReputations = 7;
}  // namespace AwardField
// The setting holds the kind id shared by the offered items, not the id of a single item.
constexpr unsigned char kSettingsKindSetOfArrows = 79;
constexpr unsigned char kReputationTitle = 1;

// Without a user the level is 0, so the level checks below still run and let through only what is
// meant for level 0.
int playerLevel() {
    const UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getLevel() : 0;
}

// Tries the template attached to the goal, then the one under the goal's own id, then the one
// under its key in the task. The result can still be null, and rebuild checks for that.
const TaskGoal* goalTemplate(const GoalVO& goal, int key) {
    if (goal.getTemplate()) return goal.getTemplate();
    World* world = World::getInstance();
    const TaskGoal* tpl = world->getTaskGoal(goal.getTaskGoalId());
    return tpl ? tpl : world->getTaskGoal(key);
}

std::shared_ptr<GUILabel> standardLabel(const std::string& text, const std::string& font, int width) {
    auto label = GUILabel::create(text, font, width, 1, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

// Starts at zero size and takes both its width and height from its children, so it suits contents
// whose number is not known beforehand.
std::shared_ptr<GUIFrame> autoFrame(int layout) {
    auto frame = std::make_shared<GUIFrame>(0, 0);
    frame->init();
    frame->setLayout(layout, S(10.f));
    frame->setLayoutAlign(kAwardsAlignCentre);
    frame->setAutoWidth(true);
    frame->setAutoHeight(true);
    return frame;
}

// Uses the stream's default format, so whole amounts carry no decimals: 1500.0 gives "1500" and
// 2.5 gives "2.5".
std::string number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

// The height starts at 0 and follows the children once init turns auto height on. The label, the
// stars and the row are null until init, so refresh and rebuild must not be called before it.
GUIArenaBattleRatingAwardsWidget::GUIArenaBattleRatingAwardsWidget(int queueId, int width)
    : GUIFrame(width, 0), m_queueId(queueId) {}

GUIArenaBattleRatingAwardsWidget::~GUIArenaBattleRatingAwardsWidget() = default;

void GUIArenaBattleRatingAwardsWidget::init() {
    GUIFrame::init();
    // The label and the row take their width from here, so the paddings have to be in place before
    // this line.
    const int inner = getWidth() - getPaddingLeft() - getPaddingRight();
    m_infoLabel = standardLabel("", Gui::getLargeFontPath(), inner);
    m_infoLabel->setVisible(false);
    m_row = std::make_shared<GUIFrame>(inner, 0);
    m_row->init();
    m_row->setLayout(kLayoutHorizontal, S(10.f));
    m_row->setLayoutAlign(kAwardsAlignCentre);
    m_row->setAutoHeight(true);
    m_stars = std::make_shared<GUIArenaStarsWidget>(kBigStarFilled, kBigStarEmpty);
    m_stars->init();
    // The vertical layout stacks from the bottom up: the text on top, the stars, then the row.
    addChild(m_row);
    addChild(m_stars);
    addChild(m_infoLabel);
    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(kAwardsAlignCentre);
    setAutoHeight(true);
    refresh();
}

void GUIArenaBattleRatingAwardsWidget::refresh() {
    const QueueTaskProgress progress = getQueueTaskProgress(m_queueId);
    int reached = progress.reached;
    int total = progress.goals;
    // For a finished task the star count comes from a user attribute whose name is stored in the
    // queue's template. A value from 1 to 5 replaces both numbers, so "4" shows 4 stars of 5; with
    // another value, or without a template or user, the progress counts stay.
    if (progress.task && progress.task->isFinished()) {
        const QueueTpl* tpl = World::getInstance()->getQueueTpl(m_queueId);
        const UserVO* user = World::getInstance()->getUserVO();
        if (tpl && user) {
            const int value =
                Utils::serverInt(user->getAttr(tpl->m_fields.getString(QueueTplField::kUserAttribute)));
            if (value >= 1 && value <= 5) {
                reached = value;
                total = 5;
            }
        }
    }
    m_stars->setStars(reached, total);
    rebuild(progress.task);
}

// Starts from an empty row each time, so it can be called repeatedly. A finished task whose next
// one is still ahead ends early with the countdown; otherwise the goals decide what the label and
// the row show.
void GUIArenaBattleRatingAwardsWidget::rebuild(const TaskVO* task) {
    m_row->removeAllChildren();
    if (task && task->isFinished()) {
        setVisible(true);
        m_nextTaskTime = task->getAssignTime();
        m_timerOn = true;
        // Zero means that no time was given, so the next 05:00 is worked out from the server time.
        if (m_nextTaskTime == 0) {
            const double now = getServerTime();
            const double day = std::floor(now / kSecondsPerDay);
            // The hour of the day from the seconds into it: 05:00 sharp counts as past 05:00.
            const double hour = (now - day * kSecondsPerDay) / 3600.0;
            // 18000 seconds is 05:00 of the same day and 104400 is 29 hours, 05:00 of the next
            // day. At 04:00 the first is taken and at 06:00 the second, before the timezone offset
            // is subtracted.
            m_nextTaskTime = day * kSecondsPerDay + (hour < 5 ? 18000 : 104400) -
                             World::getInstance()->getTimezoneOffset();
        }
        // Also writes the first countdown text at once, without waiting for the next update. If
        // the time has already passed, the code goes on below, where a finished task ends with an
        // empty row and a hidden label.
        if (updateTaskTimer()) {
            buildArrowsOffer();
            return;
        }
    }
    // Without a task the whole widget is hidden, not just its contents.
    if (!task) {
        setVisible(false);
        return;
    }
    setVisible(true);

    // tpl can be null, so each use of it below is guarded.
    struct Entry {
        const GoalVO* goal;
        const TaskGoal* tpl;
    };
    std::vector<Entry> goals;
    for (const auto& [key, goal] : task->getGoals()) goals.push_back({&goal, goalTemplate(goal, key)});
    // A goal without a template counts as order 0 and so comes before those with a positive order.
    auto orderOf = [](const Entry& e) { return e.tpl ? e.tpl->m_fields.getInt(GoalField::kOrder) : 0; };
    // The stable sort keeps goals of equal order in the sequence in which the task lists them.
    std::stable_sort(goals.begin(), goals.end(),
                     [&](const Entry& a, const Entry& b) { return orderOf(a) < orderOf(b); });

    // Index of the furthest reached goal. It is 0 both when only the first goal is reached and
    // when none is, so anyReached has to tell the two apart.
    std::size_t last = 0;
    bool anyReached = false;
    for (std::size_t i = 0; i < goals.size(); ++i)
        if (goals[i].goal->isReached()) {
            last = i;
            anyReached = true;
        }
    m_infoLabel->setVisible(true);
    // Set beforehand as the default: it stays if the search below finds no further goal to
    // describe after passing over a reached one.
    m_infoLabel->setText(localize(std::string("Вы достигли максимальной награды")));

    if (!task->isFinished()) {
        // The panel shows the award of the last goal in order, whatever has been reached so far.
        // The check for items matters because buildAwardPanel reads the first one without looking.
        if (!goals.empty() && goals.back().tpl) {
            const BattleRatingAward* award = findBattleRatingAward(*goals.back().tpl);
            if (award && !award->m_fields.get<AmfLongMap<int>>(AwardField::kItems).empty())
                buildAwardPanel(*award);
        }

        bool described = false;
        bool passedOver = false;
        // The search starts at the last reached goal, which needs no description any more and is
        // passed over. With five goals that all award items and the first two reached, last is 1,
        // goal 1 is skipped and goal 2 is described. With all five reached, goal 4 is skipped and
        // the default text stays. With none reached, nothing is skipped and goal 0 is described.
        bool skipFirst = anyReached;
        for (std::size_t i = last; i < goals.size() && !goals.empty(); ++i) {
            if (!goals[i].tpl) continue;
            const BattleRatingAward* award = findBattleRatingAward(*goals[i].tpl);
            if (!award || award->m_fields.get<AmfLongMap<int>>(AwardField::kItems).empty()) continue;
            if (skipFirst) {
                skipFirst = false;
                passedOver = true;
                continue;
            }
            const PropertyBag& f = goals[i].tpl->m_fields;
            const std::string& description = f.getString(GoalField::kDescription);
            // An empty description hides the label but still ends the search, so a later goal is
            // not described in its place.
            if (description.empty()) {
                m_infoLabel->setVisible(false);
                m_infoLabel->setText("");
            } else {
                std::string text =
                    localize(std::string("Для получения следующей звезды необходимо:")) + "\n" + description;
                // The number is both the switch and the total: with a count of 3 and a value of 10
                // the line ends in "3/10", and with 0 there is no such line.
                const int hint = f.getInt(GoalField::kCounterHint);
                if (hint != 0)
                    text += "\n" + formatString("(%s: %s/%s)", f.getString(GoalField::kHint),
                                                std::to_string(goals[i].goal->getCount()), std::to_string(hint));
                m_infoLabel->setVisible(true);
                m_infoLabel->setText(text);
            }
            described = true;
            break;
        }
        // Clears the default text unless a reached goal was passed over or the search began at the
        // final goal. An empty goal list meets neither condition, so its label is hidden.
        if (!described && !(passedOver || (!goals.empty() && last + 1 == goals.size()))) {
            m_infoLabel->setVisible(false);
            m_infoLabel->setText("");
        }
    } else {
        m_infoLabel->setVisible(false);
        m_infoLabel->setText("");
    }

    // Stretches the frames to the full height of the row. Auto height goes off first, so that the
    // content does not decide the height any more. The arrows offer returns earlier and keeps its
    // own height.
    for (const auto& child : m_row->getChildren()) {
        auto frame = std::dynamic_pointer_cast<GUIFrame>(child);
        if (!frame) continue;
        frame->setAutoHeight(false);
        frame->setHeight(m_row->getInnerHeight());
    }
}

// Works in two passes, because the best level is known only after all templates have been seen.
// For a player of level 12 and items of levels 5, 10, 10 and 15, the 15 is dropped, best becomes
// 10 and only the two items of level 10 get cells.
void GUIArenaBattleRatingAwardsWidget::buildArrowsOffer() {
    World* world = World::getInstance();
    const int kind = world->getSettings().m_fields.getInt(kSettingsKindSetOfArrows);
    const int level = playerLevel();
    std::vector<const ItemTpl*> candidates;
    int best = -1;
    for (const auto& [id, tpl] : world->getItemTpls()) {
        if (tpl.m_fields.getInt(ItemTplBase::kKindId) != kind) continue;
        const int l = tpl.m_fields.getInt(ItemTplBase::kLevel);
        if (l > level) continue;
        candidates.push_back(&tpl);
        best = std::max(best, l);
    }
    auto column = autoFrame(kLayoutVertical);
    auto cells = autoFrame(kLayoutHorizontal);
    int added = 0;
    for (const ItemTpl* tpl : candidates) {
        if (tpl->m_fields.getInt(ItemTplBase::kLevel) != best) continue;
        auto cell = GUIItemCell::create(kCellBackground, "battleRating", kCellOverlay);
        if (!cell) continue;
        cell->setItemId(tpl->m_fields.getInt(ItemTplBase::kId), 0.f);
        // The offer is read from the cell itself, so the cell has to be made and given its item
        // before the check. A cell that fails it is not added and is simply released.
        const NpcItem& offer = cell->getNpcItem();
        if (!isNpcItemAvailable(offer, offer.m_fields.getInt(NpcItem::kNpcId), 0, nullptr, 0, level, nullptr, false,
                                true))
            continue;
        cells->addChild(cell, 0.f, 0);
        ++added;
    }
    // With nothing to buy the row stays empty and the countdown stands alone, without a caption
    // over no cells.
    if (added == 0) return;
    auto caption = standardLabel(localize(std::string("Купить стрелы")), Gui::getLargeFontPath(), 0);
    // The caption is added last to stand above the cells, as vertical layouts stack upwards.
    column->addChild(cells, 0.f, 0);
    column->addChild(caption, 0.f, 0);
    m_row->addChild(column, 0.f, 0);
}

// The award must have at least one item, since the first map entry is read unchecked; rebuild
// makes sure of it. That entry gives the cell its item and count.
void GUIArenaBattleRatingAwardsWidget::buildAwardPanel(const BattleRatingAward& award) {
    const PropertyBag& f = award.m_fields;
    auto panel = std::make_shared<GUIFrame>(m_row->getInnerWidth(), 0);
    panel->init();
    panel->setLayout(kLayoutVertical, S(10.f));
    panel->setLayoutAlign(kAwardsAlignCentre);
    panel->setAutoHeight(true);
    panel->setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    if (auto background = Tileset::create(0, Gui::Default::getYellowPanelTileset(), 8)) {
        background->setOpacity(128, false);
        panel->addDecoration(background);
    }
    auto caption = standardLabel(localize(std::string("Награда за 5 звёзд:")), Gui::getNormalBoldFontPath(), 0);
    auto cell = GUIItemCell::create(kCellBackground, "", kCellOverlay);
    const auto& items = f.get<AmfLongMap<int>>(AwardField::kItems);
    if (cell) {
        cell->setItemId(items.begin()->first, 0.f);
        cell->setCount(items.begin()->second);
    }
    const double exp = f.getDouble(AwardField::kExp);
    const double honor = f.getDouble(AwardField::kHonor);
    const double honor2 = f.getDouble(AwardField::kHonor2);
    const auto& reputations = f.get<AmfLongMap<int>>(AwardField::kReputations);
    // The text view is made only when there is something to list, so an award of items alone
    // leaves no blank view in the panel.
    if (exp != 0 || honor != 0 || honor2 != 0 || !reputations.empty()) {
        auto view = GUICustomRichTextView::create(static_cast<float>(panel->getInnerWidth()), 0.f);
        RichTextStyle style = view->currentStyle();
        style.setFont(Gui::getNormalFontPath());
        style.m_hAlign = 2;
        style.m_color = Gui::getNamedColor("standart");
        view->pushStyle(style);
        std::string text;
        // The opening brace is part of the localized text and the closing one is added here, so a
        // translation has to keep the brace or the markup breaks.
        if (exp != 0) text += localize(std::string("Опыт {expnorm ")) + " " + number(exp) + "}\n";
        if (honor != 0) text += localize(std::string("Доблесть {honornorm ")) + " " + number(honor) + "}\n";
        if (honor2 != 0) text += localize(std::string("Героизм {honor2norm ")) + " " + number(honor2) + "}\n";
        // A single reputation follows its heading on the same line, while several start on a new
        // line and take one line each.
        if (reputations.size() == 1)
            text += localize(std::string("Репутация")) + " ";
        else if (reputations.size() > 1)
            text += localize(std::string("Репутации:")) + "\n";
        for (const auto& [id, amount] : reputations) {
            const Reputation* reputation = World::getInstance()->getReputation(id);
            // A reputation unknown to the world has no title to show, so it is left out.
            if (!reputation) continue;
            text += "<b>" + reputation->m_fields.getString(kReputationTitle) + "</b> " + std::to_string(amount) + "\n";
        }
        view->setText(text);
        panel->addChild(view, 0.f, 0);
    }
    // Added from the bottom up: the text, the cell over it and the caption on top.
    if (cell) panel->addChild(cell, 0.f, 0);
    panel->addChild(caption, 0.f, 0);
    m_row->addChild(panel, 0.f, 0);
}

const BattleRatingAward* GUIArenaBattleRatingAwardsWidget::findBattleRatingAward(const TaskGoal& goal) {
    World* world = World::getInstance();
    const auto& awards = goal.m_fields.get<AmfLongMap<int>>(GoalField::kAwards);
    // The level range is not looked at here. An empty map passes this line and the loop and ends
    // in null.
    if (awards.size() == 1) return world->getBattleRatingAward(awards.begin()->first);
    const int level = playerLevel();
    for (const auto& entry : awards) {
        const BattleRatingAward* award = world->getBattleRatingAward(entry.first);
        if (!award) continue;
        if (award->m_fields.getInt(AwardField::kMinLevel) <= level &&
            level <= award->m_fields.getInt(AwardField::kMaxLevel))
            return award;
    }
    return nullptr;
}

bool GUIArenaBattleRatingAwardsWidget::updateTaskTimer() {
    if (!m_timerOn) return false;
    const double diff = m_nextTaskTime - getServerTime();
    // Exactly zero still counts as running, so the countdown ends only when the time has been
    // passed.
    if (diff >= 0) {
        m_infoLabel->setVisible(true);
        m_infoLabel->setText(formatString(localize(std::string("До следующего задания Мастера Сражений:\n %s")),
                                          Utils::formatDuration(Utils::serverInt(diff), false, 2)));
        return true;
    }
    m_infoLabel->setVisible(false);
    m_infoLabel->setText("");
    // Switching the flag off makes later calls return at the top. Without that, each update would
    // hide the label again and wipe any text rebuild puts there.
    m_timerOn = false;
    return false;
}

// The countdown is rewritten on every update while it runs; once it is off, the call costs only
// the flag check.
void GUIArenaBattleRatingAwardsWidget::update(float dt) {
    updateTaskTimer();
    GUIWidget::update(dt);
}
