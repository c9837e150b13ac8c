/*
 * Shows how far the player has come towards the next level, rank and second rank, as three tinted
 * bars in a row. One table row for each kind holds its colours, events, tooltip and help key, so a
 * single class serves all three. Either event of a kind makes the indicator reread the player and
 * the world's tables, take the progress since the start of the current step and pass it to
 * setProgress(), the one place that moves the bar and its caption. The row builds the three
 * indicators and later divides the width it is given among their bars.
 */
#include "modules/main_screen/GUITopIndicators.h"

#include <algorithm>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Each index holds only for the table named beside it: 2 is the level's number in one table and
// honour in another.
constexpr PropertyBag::Field kLevelNumber = 2;  // "levels" "level"
constexpr PropertyBag::Field kLevelExp = 3;     // "levels" "exp"
constexpr PropertyBag::Field kRankHonor = 2;    // "ranks", "ranks2" "honor"
constexpr PropertyBag::Field kRankBigIcon = 4;  // "ranks", "ranks2" "bigIcon"
constexpr PropertyBag::Field kUrlAddress = 3;   // "urls" "url"

const char* const kSmallGradient = "static/data/font/small_gradient.fnt";

// What differs between the kinds. The default picture is used when a rank record names no big
// icon; it is empty for experience, which shows a number instead of a picture.
struct KindRow {
    cocos2d::ccColor3B back, fill;
    int events[2];
    const char* tooltip;
    const char* helpKey;
    const char* defaultPicture;
};

// The rows must stay in the order of the kinds 1, 2, 3, since rowOf() finds them by position.
const KindRow kKinds[3] = {
    {{38, 42, 23}, {83, 102, 31}, {BusEvent::kExpChanged, BusEvent::kLevelChanged}, "exp", "levels", ""},
    {{34, 30, 43},
     {63, 47, 100},
     {BusEvent::kHonorChanged, BusEvent::kRankChanged},
     "rank",
     "ranks",
     "static/data/gui/toppanel/questionPurple.png"},
    {{46, 25, 15},
     {172, 47, 6},
     {BusEvent::kHonor2Changed, BusEvent::kRank2Changed},
     "rank2",
     "ranks2",
     "static/data/gui/toppanel/questionOrange.png"},
};

// The kind must be 1 to 3. The constructor sees to it by turning any value other than 1 and 2 into
// 3.
const KindRow& rowOf(int kind) {
    return kKinds[kind - 1];
}

// An absent field reads as 0, so callers can subtract thresholds without testing for each field.
int intField(const PropertyBag& fields, PropertyBag::Field field) {
    return fields.count(field) ? fields.getInt(field) : 0;
}

}  // namespace

GUITopIndicator::GUITopIndicator(int kind) : m_kind(kind == 1 || kind == 2 ? kind : 3) {}

GUITopIndicator::~GUITopIndicator() = default;

void GUITopIndicator::init() {
    GUIFrame::init();
    const KindRow& row = rowOf(m_kind);
    setAutoWidth(true);
    setLayout(kLayoutHorizontal, 0);
    if (auto back = Tileset::create(0, "static/data/gui/tilesets/toppanel2/back_progress_", 8)) {
        setHeight(back->getTopBorder() + back->getBottomBorder());
        addDecoration(back);
    }
    const std::string fillPrefix = "static/data/gui/tilesets/toppanel2/fill_progress_";
    // Two tilesets from the same images, because the empty track and the filled part are each
    // tinted with their own colour.
    auto backFill = Tileset::create(0, fillPrefix, 8);
    auto fill = Tileset::create(0, fillPrefix, 8);
    if (backFill) backFill->setColor(row.back);
    if (fill) fill->setColor(row.fill);
    // init() itself shows no progress: the caption stays empty until one of these events arrives.
    for (int id : row.events) Model::getInstance()->addListener(id, this);

    // The caption in the health bar's small bold white: the thin gradient glyphs blur into the
    // dark bar at this size. The bar is as high as the caption's line (its figures stand whole
    // inside it) as far as the frame around it allows: the row keeps its height.
    int barHeight = backFill ? backFill->getTopBorder() + backFill->getBottomBorder() : 0;
    // This label only measures the font's line. With borders of 14, a line of 20 and a frame of 26
    // the bar becomes max(14, min(22, 26)) = 22 high; in a frame of 18 it stops at 18.
    if (auto line = GUILabel::create("0/0", Gui::getSmallBoldFontPath(), 0, 0, false))
        barHeight = std::max(barHeight, std::min(line->getHeight() + 2, getHeight()));
    // The width is provisional: setAvailableWidth() replaces it once the row knows its share.
    m_bar = GUIProgressBar::create(cocos2d::CCSize(static_cast<float>(Gui::Units::S(200.f)), barHeight),
                                   std::string(), Gui::getSmallBoldFontPath());
    m_bar->setTextColor(cocos2d::ccColor3B{255, 255, 255});
    if (backFill) m_bar->addDecoration(backFill);
    if (fill) m_bar->setFill(fill);
    addChild(m_bar);

    m_icon = GUISpriteButton::create("static/data/gui/toppanel/icon_progress.png");
    m_icon->setLayoutIgnored(true);
    m_icon->setPosition(4, getHeight() / 2, Gui::Units::kLeftMiddle);
    // The icon is outside the layout, so the left padding reserves its width in front of the bar.
    setPadding(m_icon->getWidth(), 0, 4, 0);
    m_icon->setColor(row.fill);
    m_icon->setAltText(localize("Нажмите чтобы узнать больше"), true);
    m_icon->setTarget(this, 0);
    addChild(m_icon);
    // The icon and the frame around it both report here, so a click on either opens the help page.
    setTarget(this, 0);

    setAltParams(EventParams{{"type", std::string(row.tooltip)}});
    setAltEnabled(true);

    // The icon's centre: it stands by its left middle, so from its left and bottom edges.
    const int iconCentreX = m_icon->getLeft() + m_icon->getWidth() / 2;
    const int iconCentreY = m_icon->getBottom() + m_icon->getHeight() / 2;
    // Only one of the level label and the rank picture is ever created, which is why showLevel()
    // and showRank() test theirs before use.
    if (m_kind == 1) {
        // Bold white on the icon's fill: the gradient's yellow reads at 1.8:1 there, and the
        // small outlined figures' thin fill is lost in their outline.
        m_levelLabel = GUILabel::create(std::string(), Gui::getNormalBoldFontPath(), 0, 0, false);
        m_levelLabel->setColor(Gui::readableOn(cocos2d::ccColor3B{255, 255, 255}, row.fill));
        m_levelLabel->setLayoutIgnored(true);
        m_levelLabel->setPosition(iconCentreX, iconCentreY - 1, Gui::Units::kCentre);
        addChild(m_levelLabel);
    } else {
        m_rankIcon = GUILazySprite::create(std::string(), 0.f);
        m_rankIcon->setLayoutIgnored(true);
        m_rankIcon->setPosition(iconCentreX, iconCentreY, Gui::Units::kCentre);
        addChild(m_rankIcon);
    }
    updateLayout();
}

void GUITopIndicator::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    const KindRow& row = rowOf(m_kind);
    if (eventId == row.events[0] || eventId == row.events[1]) {
        if (m_kind == 1)
            showLevel();
        else
            showRank(m_kind == 3);
    }
    GUIFrame::onEvent(eventId, sender, params);
}

// Progress counts from the current level's threshold. With 1000 for this level, 1500 for the next
// and 1200 earned, the call is setProgress(500, 200). Without a record for the next level the
// number is still refreshed, but the bar keeps its last state.
void GUITopIndicator::showLevel() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (!user) return;
    const auto* cur = world->getLevel(user->getLevel());
    if (!cur) return;
    if (m_levelLabel) {
        m_levelLabel->setText(std::to_string(intField(cur->m_fields, kLevelNumber)));
        const int x = m_icon->getLeft() + m_icon->getWidth() / 2;
        const int y = m_icon->getBottom() + m_icon->getHeight() / 2 - 1;
        m_levelLabel->setPosition(x, y, Gui::Units::kCentre);
    }
    // The sum is made in 64 bits so that adding 1 to the largest int cannot overflow before it is
    // brought back to int.
    const auto* next = world->getLevel(Utils::clampedInteger<int>(std::int64_t{user->getLevel()} + 1));
    if (!next) return;
    const std::int64_t base = intField(cur->m_fields, kLevelExp);
    setProgress(Utils::clampedInteger<int>(intField(next->m_fields, kLevelExp) - base),
                Utils::clampedInteger<int>(user->getExp() - base));
}

void GUITopIndicator::showRank(bool second) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (!user) return;
    const int rank = second ? user->getRank2() : user->getRank();
    // The two rank tables have records of different types. The lambda reduces both to their field
    // bag, or null for an unknown id, so the rest of the method is written once.
    auto fieldsOf = [&](int id) -> const PropertyBag* {
        if (second) {
            const auto* record = world->getRank2(id);
            return record ? &record->m_fields : nullptr;
        }
        const auto* record = world->getRank(id);
        return record ? &record->m_fields : nullptr;
    };
    const PropertyBag* cur = fieldsOf(rank);
    if (!cur) return;
    if (m_rankIcon) {
        const std::string icon = cur->count(kRankBigIcon) ? cur->getString(kRankBigIcon) : std::string();
        // The picture is loaded before the next rank is looked up, so a player on the last rank
        // still gets it.
        m_rankImage = icon.empty() ? rowOf(m_kind).defaultPicture : icon;
        m_rankIcon->load(m_rankImage, 0.f);
    }
    const PropertyBag* next = fieldsOf(Utils::clampedInteger<int>(std::int64_t{rank} + 1));
    if (!next) return;
    const std::int64_t base = intField(*cur, kRankHonor);
    const int value = second ? user->getHonor2() : user->getHonor();
    setProgress(Utils::clampedInteger<int>(intField(*next, kRankHonor) - base), Utils::clampedInteger<int>(value - base));
}

void GUITopIndicator::setProgress(int needed, int value) {
    // A zero span would divide by zero below. On refusal the bar and the caption both keep their
    // last values, so they stay in step.
    if (!m_bar || needed <= 0 || value < 0) return;
    const int percent = Utils::serverInt(static_cast<double>(value) / needed * 100.0);
    m_bar->setPercent(percent, false);
    m_caption = std::to_string(value) + "/" + formatShortNumber(needed, 2, true, false);
    m_bar->setText(m_caption);
}

// The address is looked up at the moment of the click; a missing record, a missing field or an
// empty address makes the click do nothing.
void GUITopIndicator::onWidgetEvent(GUIWidget* /*sender*/, int /*eventId*/, int code,
                                    const UiEventPoint& /*point*/) {
    if (code != kUiClicked) return;
    const auto* entry = World::getInstance()->getUrl(rowOf(m_kind).helpKey);
    if (!entry || !entry->m_fields.count(kUrlAddress)) return;
    const std::string& url = entry->m_fields.getString(kUrlAddress);
    if (url.empty()) return;
    MainGUI::openUrl(World::getInstance()->getMainGUI(), localize("Информация"), url, true, true);
}

GUITopIndicators::GUITopIndicators() = default;

void GUITopIndicators::init() {
    GUIFrame::init();
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, Gui::Units::S(8.f));
    setPadding(Gui::Units::S(165.f), 1, 0, 0);
    m_exp = std::make_shared<GUITopIndicator>(1);
    m_exp->init();
    m_rank = std::make_shared<GUITopIndicator>(2);
    m_rank->init();
    m_rank2 = std::make_shared<GUITopIndicator>(3);
    m_rank2->init();
    addChild(m_exp);
    addChild(m_rank);
    addChild(m_rank2);
}

// Unscaled example: a width of 1000 less two gaps of 8 and the left padding of 165 leaves 819, so
// each indicator gets 273. Its own padding, say 40 + 4, comes off that and the bar is 229 wide.
void GUITopIndicators::setAvailableWidth(int width) {
    const int share = (width - 2 * getSpacing() - getPaddingLeft() - getPaddingRight()) / 3;
    for (const auto& indicator : {m_exp, m_rank, m_rank2}) {
        if (!indicator || !indicator->getBar()) continue;
        indicator->getBar()->setWidth(share - indicator->getPaddingLeft() - indicator->getPaddingRight());
        // Each indicator is laid out first, because the row places them by their new widths.
        indicator->updateLayout();
    }
    updateLayout();
}
