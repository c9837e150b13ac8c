/*
 * Builds and refreshes the small icon that stands for one buff or for several buffs of the same
 * item. The constructor picks the labels from the first record, and the later methods only rewrite
 * labels that exist. Time is refreshed on every update call, while rounds change only when
 * updateRounds or merge is called. When the time runs out, the cell posts an event with the buff's
 * id and leaves the removal to its listeners. Clicks on the cell open the item information with a
 * copy of the record.
 */
#include "modules/buffs/GUIBuffCell.h"

#include <cstdint>
#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace {

constexpr std::uint32_t kBuffCellBottomCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;  // 33

// Makes an empty label that the automatic layout skips, so the positions set by the constructor
// hold.
std::shared_ptr<GUILabel> buffCell_label(const std::string& font) {
    auto label = GUILabel::create("", font, 0, 0, false);
    label->setLayoutIgnored(true);
    return label;
}

}  // namespace

GUIBuffCell::GUIBuffCell(const GUIBuffData& data, cocos2d::CCSize size, const std::string& framePath)
    : GUIGameCell("", "buff", Gui::getItemInfoOverlayPath()), m_buffData(data) {
    setSize(static_cast<int>(size.width), static_cast<int>(size.height));
    layoutChildren();
    setTag(m_buffData.getId());
    setItemId(m_buffData.getItemTplId(), 0.f);
    setTarget(this, 0);
    // Hides the base cell's own counter; the label created below counts merged buffs instead and
    // stays empty until the first merge.
    setCountVisible(false);

    const int w = getWidth();
    const int h = getHeight();
    m_countLabel = buffCell_label(Gui::getSmallOutlinedFontPath());
    m_countLabel->setColor(Gui::getNamedColor("lightYellow"));
    addChild(m_countLabel, 101.f, 0);
    // A frame path selects the framed look: counter at the bottom centre line and rounds or time
    // below it. Without a path only the centred counter exists, even for a buff that expires.
    if (!framePath.empty()) {
        m_countLabel->setPosition(w / 2, h / 2, kBuffCellBottomCentre);
        // Rounds win over time: a record with both a drop round and an expiry gets only the rounds
        // label.
        if (m_buffData.getDropRound() != 0) {
            m_roundsLabel = buffCell_label(Gui::getSmallBoldFontPath());
            m_roundsLabel->setPosition(w / 2, 0, kBuffCellBottomCentre);
            addChild(m_roundsLabel, 100.f, 0);
            updateRounds();
        } else if (m_buffData.getExpireTime() > 0) {
            m_timerLabel = buffCell_label(Gui::getSmallBoldFontPath());
            m_timerLabel->setPosition(w / 2, 0, kBuffCellBottomCentre);
            addChild(m_timerLabel, 100.f, 0);
            updateTimer();
            changeAltParams(
                [this](EventParams& params) { params["buffExpireTime"] = m_buffData.getExpireTime(); });
        }
        // A buff with neither rounds nor expiry gets no frame, as there is nothing to show over
        // it. The order 99, 100, 101 puts the frame under the text and the counter on top.
        if (m_roundsLabel || m_timerLabel) {
            m_frameSprite = GUISprite::create(framePath);
            m_frameSprite->setLayoutIgnored(true);
            m_frameSprite->setPosition(0, 0, kAlignLeft | kAlignBottom);
            m_frameSprite->setColor(Gui::getNamedColor("green"));
            addChild(m_frameSprite, 99.f, 0);
        }
    } else {
        m_countLabel->setPosition(w / 2, h / 2, kAlignCenterX | kAlignCenterY);
    }
    setEnchantRowsVisible(false);
}

GUIBuffCell::~GUIBuffCell() = default;

std::shared_ptr<GUIBuffCell> GUIBuffCell::create(const GUIBuffData& data, cocos2d::CCSize size,
                                                 const std::string& framePath) {
    auto cell = std::make_shared<GUIBuffCell>(data, size, framePath);
    cell->init();
    return cell;
}

void GUIBuffCell::update(float dt) {
    updateTimer();
    GUIGameCell::update(dt);
}

void GUIBuffCell::updateTimer() {
    if (!m_timerLabel) return;
    const int seconds = Utils::secondsUntil(m_buffData.getExpireTime(), Utils::serverTime());
    // Runs on every update, but the text changes at most once per whole second.
    if (seconds == m_shownSeconds) return;
    m_shownSeconds = seconds;
    m_timerLabel->setText(Utils::formatDuration(seconds, true, 1));
    if (seconds <= 0 && m_buffData.getNotifyExpiry()) {
        // The flag is cleared before posting, so later calls cannot announce the same expiry
        // again.
        m_buffData.setNotifyExpiry(false);
        Model::getInstance()->post(BusEvent::kBuffExpired, EventParams{{"buffId", m_buffData.getId()}});
    }
}

void GUIBuffCell::updateRounds() {
    if (!m_roundsLabel) return;
    FightModel* fight = FightModel::getInstance();
    // Outside a fight, or when the carrier is not among the fighters, the label keeps its last
    // text.
    if (!fight->isInProgress()) return;
    auto fighter = fight->getUsers().findUser(m_buffData.getTargetId());
    if (!fighter) return;
    // Drop round 7 with the fighter in round 5 leaves 2; in round 9 the result is -2 and the label
    // shows 0. Subtracting in 64 bits keeps extreme server values from overflowing.
    const int left =
        Utils::clampedInteger<int>(std::int64_t{m_buffData.getDropRound()} - fighter->getRound());
    m_roundsLabel->setText(Utils::intToString(left >= 1 ? left : 0));
}

// The cell keeps the id and the other fields of its first record. The count starts at 1, so the
// first merge makes it 2 and brings up the counter.
void GUIBuffCell::merge(const GUIBuffData& other) {
    if (other.getExpireTime() > m_buffData.getExpireTime()) m_buffData.setExpireTime(other.getExpireTime());
    if (other.getDropRound() > m_buffData.getDropRound()) m_buffData.setDropRound(other.getDropRound());
    m_count += 1;
    if (m_count < 2) {
        m_countLabel->setHidden(true);
    } else {
        m_countLabel->setHidden(false);
        m_countLabel->setText(Utils::intToString(m_count));
    }
    updateTimer();
    updateRounds();
}

void GUIBuffCell::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Only clicks sent by the cell itself open the information; every event still goes on to the
    // base cell.
    if (sender == this && code == kUiClicked) {
        if (auto gui = World::getInstance()->getMainGUI())
            gui->showItemInfo(EventParams{{"place", std::string("buff")},
                                          {"npcId", 0},
                                          {"buff", m_buffData},
                                          {"itemTplId", m_buffData.getItemTplId()}});
    }
    GUIGameCell::onWidgetEvent(sender, eventId, code, point);
}
