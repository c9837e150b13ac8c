/*
 * Shows the player's progress on one of three ladders, picked by the "type" parameter. The
 * constructor builds the widgets, subscribes to the two bus events that concern that type and
 * calls refresh(); later events call it again. Values are read from the user object and the step
 * records each time, never from the event. Both refresh paths turn the thresholds of the current
 * and next step into a distance and hand it to setProgress(). An unknown type subscribes to
 * nothing and keeps its empty texts.
 */
#include "modules/tooltips/GUIExpAlt.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Fields of the "levels" records and of the "ranks" and "ranks2" records.
constexpr PropertyBag::Field kLevelLevel = 2;
// A running total, not the cost of one level: refreshExp() subtracts it from the player's whole
// experience.
constexpr PropertyBag::Field kLevelExp = 3;
// Also a running total. These positions are used for both rank record types, so the two must keep
// the same field layout.
constexpr PropertyBag::Field kRankHonor = 2;
constexpr PropertyBag::Field kRankTitle = 3;
constexpr PropertyBag::Field kRankBigIcon = 4;

// Gives the World lookup the plain function pointer shape that refreshLadder() takes. A null
// result is handled there.
const Rank* findRank(int id) {
    return World::getInstance()->getRank(id);
}

const Rank2* findRank2(int id) {
    return World::getInstance()->getRank2(id);
}

}  // namespace

GUIExpAlt::GUIExpAlt(const EventParams& params) : GUIBaseAlt(params) {
    setWidth(altScaled(480.f));
    setLayout(kLayoutVertical, altScaled(4.f));
    setAutoHeight(true);
    setPadding(altScaled(20.f), altScaled(8.f), altScaled(20.f), altScaled(8.f));
    addBackground();

    // Must be read before the subscriptions and refresh() below, which both branch on it.
    m_type = getParam<std::string>(m_params, "type", std::string());

    const std::string panel = "static/data/gui/tilesets/progressbars/progressBarPanel";
    // Two separate tilesets of the same picture, because frame and fill are coloured differently.
    auto back = Tileset::create(0, panel, 8);
    auto fill = Tileset::create(0, panel, 8);
    if (back) back->setColor(Gui::getNamedColor("title"));
    Model* bus = Model::getInstance();
    cocos2d::ccColor3B fillColour{255, 255, 255};
    // onEvent() does not check the type, so this choice of listeners is what keeps changes on the
    // other ladders from causing a refresh.
    if (m_type == "exp") {
        fillColour = {89, 124, 30};
        bus->addListener(BusEvent::kExpChanged, this);
        bus->addListener(BusEvent::kLevelChanged, this);
    } else if (m_type == "rank") {
        fillColour = {95, 63, 209};
        bus->addListener(BusEvent::kHonorChanged, this);
        bus->addListener(BusEvent::kRankChanged, this);
    } else if (m_type == "rank2") {
        fillColour = {255, 43, 0};
        bus->addListener(BusEvent::kHonor2Changed, this);
        bus->addListener(BusEvent::kRank2Changed, this);
    }
    if (fill) fill->setColor(fillColour);

    const int inner = getInnerWidth();
    m_title = GUILabel::create("", Gui::getNormalBoldFontPath(), inner, 1, true);
    if (m_title) m_title->setColor(Gui::getNamedColor("title"));

    auto row = GUIFrame::create(inner, 0);
    row->setAutoHeight(true);
    row->setLayout(kLayoutHorizontal, altScaled(4.f));
    // Both pictures start empty. Only refreshLadder() loads them, so they stay blank for "exp".
    m_leftIcon = GUILazySprite::create("", 0.f);
    row->addChild(m_leftIcon, 0.f, 0);
    // The bar takes its height from the frame's borders, or 0 if the tileset could not be created.
    const float barHeight = back ? static_cast<float>(back->getBordersHeight()) : 0.f;
    // The 80 scaled units held back from the row leave room for the two pictures beside the bar.
    m_bar = GUIProgressBar::create(
        cocos2d::CCSize(static_cast<float>(row->getInnerWidth() - altScaled(80.f)), barHeight), "",
        Gui::getSmallGradientFontPath());
    m_bar->addDecoration(back);
    m_bar->setFill(fill);
    row->addChild(m_bar, 0.f, 0);
    m_rightIcon = GUILazySprite::create("", 0.f);
    row->addChild(m_rightIcon, 0.f, 0);

    m_text = GUILabel::create("", Gui::getNormalFontPath(), inner, 1, false);
    if (m_text) m_text->setColor(Gui::getNamedColor("title"));

    // Added bottom first: the missing-points line, the bar row, then the title on top.
    if (m_text) addChild(m_text, 0.f, 0);
    addChild(row, 0.f, 0);
    if (m_title) addChild(m_title, 0.f, 0);

    // Runs only after all widgets exist, since refreshLadder() uses the two icons without null
    // checks.
    refresh();
    followCursor(20, 60, 20);
    GUIWidget::update(0.f);
}

GUIExpAlt::~GUIExpAlt() = default;

void GUIExpAlt::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kExpChanged:
        case BusEvent::kLevelChanged:
        case BusEvent::kHonorChanged:
        case BusEvent::kHonor2Changed:
        case BusEvent::kRankChanged:
        case BusEvent::kRank2Changed:
            refresh();
            break;
        default:
            break;
    }
    GUIBaseAlt::onEvent(eventId, sender, params);
}

void GUIExpAlt::update(float dt) {
    followCursorUpdate(dt);
}

void GUIExpAlt::refresh() {
    UserVO* user = World::getInstance()->getUserVO();
    if (m_type == "exp") {
        refreshExp();
    } else if (m_type == "rank") {
        // The format's first %s takes the next step's title and the second the missing points; a
        // translation has to keep that order.
        refreshLadder<Rank>(
            &findRank, user->getRank(), user->getHonor(),
            localize(
                std::string("До получения следующего звания \"%s\" необходимо заработать %s очков доблести")),
            kRankQuestionMark);
    } else if (m_type == "rank2") {
        refreshLadder<Rank2>(
            &findRank2, user->getRank2(), user->getHonor2(),
            localize(
                std::string("До получения следующего титула \"%s\" необходимо заработать %s очков героизма")),
            kTitleQuestionMark);
    }
}

void GUIExpAlt::setProgress(int maximum, int current) {
    // Guards the division below. On a rejected pair, such as two steps with equal thresholds, the
    // bar and its caption keep their previous state.
    if (!m_bar || maximum <= 0 || current < 0) return;
    // Working in double avoids overflowing int on the multiplication: 150 of 400 gives 37.5, which
    // the cast below cuts to 37.
    const double percent = static_cast<double>(current) / static_cast<double>(maximum) * 100.0;
    // Only the bar is capped. With 500 of 400 it stands at 100 while the caption still shows 500.
    m_bar->setPercent(static_cast<int>(std::min(percent, 100.0)), false);
    // Only the maximum is shortened; the current value is written in full.
    m_bar->setText(formatString("%i/%s", current, formatShortNumber(maximum, 2, true, false)));
}

void GUIExpAlt::refreshExp() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const int level = user->getLevel();
    const Level* cur = world->getLevel(level);
    // Without a record for the current level the whole tooltip is left as it was.
    if (!cur) return;
    const PropertyBag& curFields = cur->m_fields;
    if (m_title)
        m_title->setText(formatString(localize(std::string("%s уровень")),
                                      Utils::intToString(curFields.getInt(kLevelLevel))));
    // The sum is made in 64 bits and clamped, so the highest int level cannot overflow.
    const Level* next = world->getLevel(Utils::clampedInteger<int>(std::int64_t{level} + 1));
    // On the last level only the title is updated; the bar and the text line are not touched.
    if (!next) return;
    const PropertyBag& nextFields = next->m_fields;
    const std::int64_t curExp = curFields.getInt(kLevelExp);
    const std::int64_t nextExp = nextFields.getInt(kLevelExp);
    // With thresholds 1000 and 1400 and 1150 experience, the bar shows 150 of 400 and the text
    // below names the missing 250.
    setProgress(Utils::clampedInteger<int>(nextExp - curExp), Utils::clampedInteger<int>(user->getExp() - curExp));
    if (m_text)
        m_text->setText(formatString(
            localize(std::string("До получения следующего %s уровня необходимо заработать %s очков опыта")),
            Utils::intToString(nextFields.getInt(kLevelLevel)),
            Utils::intToString(Utils::clampedInteger<int>(nextExp - user->getExp()))));
}

// One body serves both rank ladders, which differ in record type, lookup, text and fallback
// picture. The template is defined here because refresh() in the same source file instantiates it.
template <class Record>
void GUIExpAlt::refreshLadder(const Record* (*find)(int), int step, int points, const std::string& textFormat,
                              const std::string& questionMark) {
    const Record* cur = find(step);
    if (!cur) return;
    const PropertyBag& curFields = cur->m_fields;
    if (m_title) m_title->setText(curFields.getString(kRankTitle));
    const std::string& curIcon = curFields.getString(kRankBigIcon);
    m_leftIcon->load(curIcon.empty() ? questionMark : curIcon, 0.f);
    // A step at the top of int has no next one.
    const Record* next = step < std::numeric_limits<int>::max() ? find(step + 1) : nullptr;
    std::string nextIcon;
    if (next) {
        const PropertyBag& nextFields = next->m_fields;
        const std::int64_t curHonor = curFields.getInt(kRankHonor);
        const std::int64_t nextHonor = nextFields.getInt(kRankHonor);
        // With thresholds 200 and 500 and 260 points this is 60 of 300, with 240 missing. Points
        // below the current threshold give a negative value, which setProgress() ignores.
        setProgress(Utils::clampedInteger<int>(nextHonor - curHonor),
                    Utils::clampedInteger<int>(points - curHonor));
        if (m_text)
            m_text->setText(formatString(textFormat, nextFields.getString(kRankTitle),
                                         Utils::intToString(Utils::clampedInteger<int>(nextHonor - points))));
        nextIcon = nextFields.getString(kRankBigIcon);
    }
    // Stands outside the branch on purpose of the top step: with no next record nextIcon is empty
    // and the question mark is loaded.
    m_rightIcon->load(nextIcon.empty() ? questionMark : nextIcon, 0.f);
}
