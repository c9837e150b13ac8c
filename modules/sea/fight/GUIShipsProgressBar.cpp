/*
 * Draws the state held by `SeaFightModel` with two classes: the rounds bar, which only turns two
 * values into widths, and the ships bar around it, which reads the model and feeds the rounds bar,
 * the hull gauges and the timer. `setup` is the entry point: it builds what is missing, zeroes the
 * values, pulls the current state and subscribes. Afterwards the round and hull events call the
 * matching refresh method, while `update` renews the timer text about once a second.
 */
#include "modules/sea/fight/GUIShipsProgressBar.h"

#include <algorithm>
#include <cstdint>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GUICircleProgressBar.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/sea/fight/SeaFightModel.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kKindsBarFolder = "static/data/gui/kindsProgressBar/";
constexpr std::uint32_t kFleetLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;        // 6
constexpr std::uint32_t kFleetRightMiddle = GUIWidget::kAlignRight | GUIWidget::kAlignCenterY;      // 10
constexpr std::uint32_t kFleetTopCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;          // 17
constexpr std::uint32_t kFleetBottomCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;    // 0x21
constexpr std::uint32_t kFleetBottomLeft = GUIWidget::kAlignLeft | GUIWidget::kAlignBottom;         // 0x24
constexpr std::uint32_t kFleetBottomRight = GUIWidget::kAlignRight | GUIWidget::kAlignBottom;       // 0x28
constexpr PropertyBag::Field kFleetRoundCount = 1;  // "seaFightSettings" "roundCount"
// One list serves both adding and removing, so an event added here is also unsubscribed.
const int kFleetBarEvents[] = {BusEvent::kSeaRoundStarted, BusEvent::kSeaShipHpChanged, BusEvent::kSeaRoundPlayed};

// The scaled length stays a float, so that a sum with it is cut to whole pixels once, at the end.
float fleetS(float length) { return scaleToScreen(length); }

// The fill has zero width here and takes only its height from the tiles;
// `GUIKindsProgressBar::refresh` gives it a width.
std::shared_ptr<GUIWidget> makeKindsFill(const std::string& kind) {
    auto fill = GUIWidget::create();
    auto tiles = Tileset::createHorizontal(0, "", std::string(kKindsBarFolder) + "kindsProgressBarFill" + kind + ".png",
                                           "", 8);
    if (tiles) {
        fill->setSize(0, tiles->getBordersHeight());
        fill->addDecoration(tiles);
    }
    return fill;
}

std::shared_ptr<GUIFrame> makeFleetBox(std::shared_ptr<GUILabel>& label, const char* font) {
    auto box = GUIFrame::createAutoSized();
    box->setLayout(GUIFrame::kLayoutVertical, 0);
    box->setPadding(S(24.f), S(12.f), S(24.f), S(12.f));
    if (auto tiles = Tileset::create(0, "static/data/gui/panels/panel7", 8)) {
        tiles->setColor({0, 0, 0});
        tiles->setOpacity(127, false);
        box->addDecoration(tiles);
    }
    label = GUILabel::create("0000", font, 0, 0, false);
    box->addChild(label, 0.f, 0);
    return box;
}

}  // namespace

// ---- GUIKindsProgressBar ----

GUIKindsProgressBar::GUIKindsProgressBar(int width, int segments, const std::string& leftKind,
                                         const std::string& rightKind)
    : m_segments(segments < 2 ? 1 : segments) {
    // Each half holds `m_segments` segments, hence the 2. The constructor raises counts below 2 to
    // 1, so a round count of 0 cannot divide by zero. The division drops the remainder: a width of
    // 508 with 5 segments gives 50, leaving 4 pixels over in each half, which `refresh` makes up
    // for.
    m_segmentWidth = width / (2 * m_segments);
    int height = 0;
    if (auto bg = Tileset::createHorizontal(0, "", std::string(kKindsBarFolder) + "kindsProgressBarBg.png", "", 8)) {
        height = bg->getBordersHeight();
        addDecoration(bg);
    }
    // The size must be set before `addCuts`, which reads the width back to place the right-hand
    // marks.
    setSize(width, height);

    m_leftFill = makeKindsFill(leftKind);
    m_leftFill->setPosition(0, S(4.f), kFleetBottomLeft);
    addChild(m_leftFill, 0.f, 0);
    m_rightFill = makeKindsFill(rightKind);
    m_rightFill->setPosition(width, S(4.f), kFleetBottomRight);
    addChild(m_rightFill, 0.f, 0);

    const std::string border = std::string(kKindsBarFolder) + "kindsProgressBarFillBorder.png";
    m_leftBorder = GUISprite::create(border);
    m_leftBorder->setPosition(0, S(6.f), kFleetBottomLeft);
    m_leftBorder->setOpacity(64);
    addChild(m_leftBorder, 0.f, 0);
    m_rightBorder = GUISprite::create(border);
    m_rightBorder->setPosition(width, S(6.f), kFleetBottomRight);
    m_rightBorder->setOpacity(64);
    addChild(m_rightBorder, 0.f, 0);

    addCuts();

    m_centreCut = GUISprite::create(std::string(kKindsBarFolder) + "kindsProgressBarCenterCut.png");
    m_centreCut->setPosition(width / 2, -S(4.f), kFleetBottomCentre);
    addChild(m_centreCut, 0.f, 0);
}

GUIKindsProgressBar::~GUIKindsProgressBar() = default;

// Marks the borders between segments, mirrored around the middle. With 5 segments there are 4
// pairs, so `m_cuts` becomes 8; with one segment there are none. The middle itself is marked by
// `m_centreCut`.
void GUIKindsProgressBar::addCuts() {
    const std::string cut = std::string(kKindsBarFolder) + "kindsProgressBarCut.png";
    const int width = getWidth();
    int a = m_segmentWidth;
    for (int i = 0; i <= m_segments - 2; ++i) {
        auto left = GUISprite::create(cut);
        // Shifted back by 2 scaled units. At scale 1, width 508 and segment width 50, the first
        // pair stands at 48 and at 508 - 50 - 2 = 456.
        left->setPosition(static_cast<int>(a - fleetS(2.f)), S(2.f), kFleetBottomLeft);
        addChild(left, 0.f, 0);
        auto right = GUISprite::create(cut);
        right->setPosition(static_cast<int>(width - a - fleetS(2.f)), S(2.f), kFleetBottomLeft);
        addChild(right, 0.f, 0);
        m_cuts += 2;
        a += m_segmentWidth;
    }
}

// The setters only store values, so this must follow them for a change to show. Values are not
// clamped here; `onNewRound` does that before setting them.
void GUIKindsProgressBar::refresh() {
    // A full half is measured from the bar's width, not from its segments, so that it reaches the
    // middle. At scale 1, width 508 and 5 segments, a left value of 2 gives 2 + 2 * 50 = 102,
    // while 5 gives 256 instead of 252.
    const int width = getWidth();
    const int left = m_leftValue == m_segments ? static_cast<int>(fleetS(2.f) + width / 2)
                                               : Utils::serverInt(fleetS(2.f) + m_segmentWidth * m_leftValue);
    const int right = m_rightValue == m_segments ? width / 2
                                                 : Utils::serverInt(fleetS(2.f) + m_segmentWidth * m_rightValue);
    m_leftFill->setSize(left, m_leftFill->getHeight());
    m_leftFill->setPosition(0, S(4.f), kFleetBottomLeft);
    m_rightFill->setSize(right, m_rightFill->getHeight());
    m_rightFill->setPosition(width, S(4.f), kFleetBottomRight);
    m_leftBorder->setPosition(static_cast<int>(left - fleetS(2.f)), S(6.f), kFleetBottomLeft);
    // Reads the left edge of the right fill, so the fill must already have its new size and
    // position.
    m_rightBorder->setPosition(m_rightFill->getLeft(), S(6.f), kFleetBottomLeft);
}

// ---- GUIShipsProgressBar ----

GUIShipsProgressBar::~GUIShipsProgressBar() { stopListening(); }

// Runs `init` after construction, so callers should use this rather than make the object directly.
// The gauges and labels stay null until `setup`.
std::shared_ptr<GUIShipsProgressBar> GUIShipsProgressBar::create() {
    auto bar = std::make_shared<GUIShipsProgressBar>();
    bar->init();
    return bar;
}

// Each piece is made only if it is missing, so a second battle reuses the widgets, along with the
// round count and faction pictures of the first build. The order matters: the rounds bar gives
// this frame its size, the circles are placed from that size, and the hull boxes from the circles'
// widths.
void GUIShipsProgressBar::build() {
    const int a = S(700.f);
    const int b = S(96.f);
    World* world = World::getInstance();
    // The player's own side is drawn on the left. A kind other than "sadar" counts as Valor.
    const bool sadar = world->getUserVO()->getKind() == world->getEnumValue("kind", "sadar");
    const std::string own = sadar ? "Sadar" : "Valor";
    const std::string other = sadar ? "Valor" : "Sadar";
    if (!m_kindsBar) {
        const int rounds = world->getSeaFightSettings().m_fields.getInt(kFleetRoundCount);
        // The rounds bar leaves S(96) free at each end for the ship circles: at scale 1 it is 700
        // - 192 = 508 wide.
        m_kindsBar = std::make_shared<GUIKindsProgressBar>(a - 2 * b, rounds, own, other);
        m_kindsBar->init();
        addChild(m_kindsBar, 0.f, 0);
        m_kindsBar->setPosition(b, 0, kFleetBottomLeft);
        setSize(a, m_kindsBar->getHeight());
    }
    const std::string front = "static/data/gui/circleProgressBar/circleBarFront.png";
    const std::string arrow = "static/data/gui/circleProgressBar/circleBarArrowIndicator.png";
    if (!m_ownCircle) {
        m_ownCircle = GUICircleProgressBar::create(front, "static/data/gui/icons/ship" + own + ".png", arrow,
                                                   Gui::getNamedColor("red"));
        // A starting value, like the 0.8 for the enemy below, which `refreshHullPoints` replaces
        // once the model has hull points.
        m_ownCircle->setProgress(0.4f, true);
        m_ownCircle->setPosition(0, getHeight() / 2, kFleetLeftMiddle);
        addChild(m_ownCircle, 0.f, 0);
    }
    if (!m_ownBox) {
        m_ownBox = makeFleetBox(m_ownHpLabel, "static/data/font/small_gradient.fnt");
        m_ownBox->setPosition(m_ownCircle->getWidth() / 2, -S(20.f), kFleetTopCentre);
        addChild(m_ownBox, 0.f, 0);
    }
    if (!m_enemyCircle) {
        m_enemyCircle = GUICircleProgressBar::create(front, "static/data/gui/icons/ship" + other + ".png", arrow,
                                                     Gui::getNamedColor("red"));
        m_enemyCircle->setProgress(0.8f, false);
        m_enemyCircle->setPosition(getWidth(), getHeight() / 2, kFleetRightMiddle);
        addChild(m_enemyCircle, 0.f, 0);
    }
    if (!m_enemyBox) {
        m_enemyBox = makeFleetBox(m_enemyHpLabel, "static/data/font/small_gradient.fnt");
        m_enemyBox->setPosition(getWidth() - m_enemyCircle->getWidth() / 2, -S(20.f), kFleetTopCentre);
        addChild(m_enemyBox, 0.f, 0);
    }
    if (!m_timerBox) {
        m_timerBox = makeFleetBox(m_timerLabel, "static/data/font/normal_gradient.fnt");
        m_timerBox->setPosition(getWidth() / 2, -S(20.f), kFleetTopCentre);
        addChild(m_timerBox, 0.f, 0);
    }
}

void GUIShipsProgressBar::setup() {
    build();
    // Cleared before the model is read, because `onNewRound` and `refreshHullPoints` may return
    // early and would otherwise leave the last battle's rounds and timer running.
    m_countdown = 0.0;
    m_nextRoundTime = 0.0;
    m_kindsBar->setLeftValue(0);
    m_kindsBar->setRightValue(0);
    m_kindsBar->refresh();
    // This runs for each scene that becomes ready, so earlier registrations are dropped before new
    // ones are added at the end.
    stopListening();
    onNewRound();
    refreshHullPoints();
    // Must come after `onNewRound`, which hides the timer box.
    m_timerBox->setVisible(true);
    for (int id : kFleetBarEvents) Model::getInstance()->addListener(id, this);
}

void GUIShipsProgressBar::stopListening() {
    for (int id : kFleetBarEvents) Model::getInstance()->removeListener(id, this);
}

void GUIShipsProgressBar::onNewRound() {
    const SeaFightModel* model = SeaFightModel::getInstance();
    if (model->getThird() == 0 || !m_kindsBar) return;
    // The timer stays hidden while a round is being played and comes back with `kSeaRoundPlayed`;
    // its text keeps being renewed meanwhile.
    m_timerBox->setVisible(false);
    // Finished rounds are one fewer than the current round: round 3 fills 2 segments on each side,
    // round 1 none. The subtraction is done in 64 bits so that it cannot overflow, and the clamp
    // keeps the fills within their halves.
    const int done =
        Utils::clampedInteger<int>(std::int64_t{model->getRound()} - 1, 0, std::max(0, m_kindsBar->getSegments()));
    m_kindsBar->setLeftValue(done);
    m_kindsBar->refresh();
    m_kindsBar->setRightValue(done);
    m_kindsBar->refresh();
    m_nextRoundTime = model->getNewRoundTime();
    // Starts the one-second ticking in `update`; the call below fills the text at once instead of
    // a second later.
    m_countdown = 1.0;
    refreshTimer();
}

void GUIShipsProgressBar::refreshHullPoints() {
    const SeaFightModel* model = SeaFightModel::getInstance();
    // `build` makes both circles and both labels in one go, so testing one circle covers the rest.
    if (model->getThird() == 0 || !m_ownCircle) return;
    const int max = model->getShipMaxHp();
    // Guards the divisions below; without a maximum the gauges and texts keep their last state.
    if (max <= 0) return;
    const int own = model->getOwnShipHp();
    const int enemy = model->getEnemyShipHp();
    // The cast avoids integer division, which would give 0 for a damaged ship: 45 of 60 gives
    // 0.75, with "45/60" as its text.
    m_ownCircle->setProgress(static_cast<float>(own) / max, true);
    m_enemyCircle->setProgress(static_cast<float>(enemy) / max, false);
    m_ownHpLabel->setText(formatString("%i/%i", own, max));
    m_enemyHpLabel->setText(formatString("%i/%i", enemy, max));
}

void GUIShipsProgressBar::refreshTimer() {
    if (!m_timerBox) return;
    // No time for the next round means nothing to count towards, so the box is hidden instead of
    // showing a zero.
    if (m_nextRoundTime <= 0) {
        m_timerBox->setVisible(false);
        return;
    }
    m_timerLabel->setText(Utils::formatDuration(Utils::secondsUntil(m_nextRoundTime, Utils::serverTime()), false, 2));
}

void GUIShipsProgressBar::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kSeaRoundStarted) {
        onNewRound();
    } else if (eventId == BusEvent::kSeaShipHpChanged) {
        refreshHullPoints();
    } else if (eventId == BusEvent::kSeaRoundPlayed && m_timerBox) {
        // The round has been played out, so the wait for the next one is shown. With no next round
        // time set, the next tick of `refreshTimer` hides the box again.
        m_timerBox->setVisible(true);
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIShipsProgressBar::update(float dt) {
    // Zero means idle, as before the first `setup` or when the model had no battle to show.
    // Otherwise each expiry starts a new full second; the overshoot is dropped without harm, as
    // the text comes from the server clock.
    if (m_countdown > 0) {
        m_countdown -= dt;
        if (m_countdown <= 0) {
            m_countdown = 1.0;
            refreshTimer();
        }
    }
    GUIFrame::update(dt);
}
