/*
 * Ranks a battleground's participants by score under a running phase timer. A refill starts the
 * countdown, filters and sorts the members, and hands one row for each to the base panel, which
 * splits them between its two frames. The timer text changes through a callback that update()
 * drives every frame. Since the header creates the label that callback writes to, the panel must
 * be initialised before it is refilled.
 */
#include "modules/main_screen/GUISloughStatus.h"

#include <algorithm>
#include <vector>

#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kScoreRowFont = "static/data/font/normal_gradient.fnt";
const char* const kSloughClockPath = "static/data/gui/icons/clock.png";
constexpr PropertyBag::Field kScoreUserNick = 2;

}  // namespace

// ---- GUIUserScoreItem ----

GUIUserScoreItem::GUIUserScoreItem(int width, std::string name, int score)
    : m_name(std::move(name)), m_score(score) {
    setLayout(kLayoutHorizontal, S(16.f));
    setLayoutAlign(kAlignCenterY);
    setAutoHeight(true);
    setPadding(S(16.f), 0, S(16.f), 0);
    setSize(width, 0);
    // The player's own row is found by comparing nicks, and the one colour chosen here serves both
    // labels.
    const bool own = m_name == World::getInstance()->getUserVO()->getNick();
    const cocos2d::ccColor3B colour = Gui::getNamedColor(own ? "lightGreen" : "lightYellow");
    // The name gets what is left after both side paddings, the score column and the gap: for a row
    // of 400 design units, 400 - 16 - 16 - 100 - 16 = 252.
    m_nameLabel =
        GUILabel::create(m_name, kScoreRowFont, width - S(16.f) - S(16.f) - S(100.f) - S(16.f), 0, false);
    m_nameLabel->setColor(colour);
    m_scoreLabel = GUILabel::create(formatString("%i", m_score), kScoreRowFont, S(100.f), 2, false);
    m_scoreLabel->setColor(colour);
    addChild(m_nameLabel);
    addChild(m_scoreLabel);
}

std::shared_ptr<GUIUserScoreItem> GUIUserScoreItem::create(int width, const std::string& name, int score) {
    auto item = std::make_shared<GUIUserScoreItem>(width, name, score);
    item->init();
    return item;
}

// ---- GUISloughStatus ----

void GUISloughStatus::buildHeader(GUIFrame& header) {
    header.addChild(GUISprite::create(kSloughClockPath));
    m_timerLabel = GUILabel::create("0", kScoreRowFont, 0, 0, false);
    m_timerLabel->setColor(Gui::getNamedColor("lightYellow"));
    header.addChild(m_timerLabel);
}

void GUISloughStatus::refill() {
    logCall("refill");
    clearEntries();
    const BgVO& bg = World::getInstance()->getUserVO()->getBattleground();
    // The callback captures this and is held by the panel's own countdown. It is set before start,
    // so it is in place from the first tick.
    m_countdown.setOnTick(
        [this](int seconds) { m_timerLabel->setText(Utils::formatDuration(seconds, false, 2)); });
    m_countdown.start(bg.getPhaseFinishTime());

    // Pointers spare copying the records while sorting; they are used only within this call.
    std::vector<const BgUser*> members;
    for (const auto& entry : bg.getUsers())
        if (!entry.second.isUnbound()) members.push_back(&entry.second);
    // Stability keeps ties in the order of iteration: scores 5, 9, 5 become 9, the first 5, the
    // second 5.
    std::stable_sort(members.begin(), members.end(),
                     [](const BgUser* a, const BgUser* b) { return a->getScore() > b->getScore(); });
    // The top frame's inner width fits the rest frame's rows as well, because init() gives both
    // frames the same width and no side padding.
    const int width =
        getTopFrame()->getWidth() - getTopFrame()->getPaddingLeft() - getTopFrame()->getPaddingRight();
    for (const BgUser* member : members)
        addEntry(
            GUIUserScoreItem::create(width, member->m_fields.getString(kScoreUserNick), member->getScore()));
    relayout();
    place();
}

void GUISloughStatus::clear() {
    logCall("clear");
    clearEntries();
}

void GUISloughStatus::update(float dt) {
    GUIBgSidePanel::update(dt);
    // The countdown has no clock of its own here; without this call the timer text would stop
    // changing.
    m_countdown.update();
}

void GUISloughStatus::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) {
        GUIBgSidePanel::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    if (auto* row = dynamic_cast<GUIUserScoreItem*>(sender)) {
        UserVO* user = World::getInstance()->getUserVO();
        // With the interface hidden, a click on a row does nothing at all: it neither asks for
        // data nor toggles the panel.
        if (!user->isInterfaceHiddenForBg()) user->requestUserPubData(row->getName(), false);
        return;
    }
    toggleExpanded();
}
