/*
 * Shows one side's chosen fighter with its effects and an observe button, or a hint while there is
 * none. A request event swaps the hint for a gear, the target that is read then goes through
 * onTargetNew() to showTarget(), and clear() returns to the hint. Events of both sides reach each
 * panel, so isOwnSide() sorts them out. The row m_targetLine is the panel's record of its target:
 * it holds the fighter's id, and the fighter is looked up in the model whenever it is needed.
 * m_effects fills the strip that the fighter is given as its view.
 */
#include "modules/fight_screen/GUIFightTopControls.h"

#include <algorithm>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight_screen/FightScreenParams.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/fight_screen/GUITeamUser.h"

using Gui::Units::S;

namespace {

constexpr const char* kArrowImage = "static/data/gui/fight/arrowEffPanel.png";

// Gives null for id 0 and for a fighter the model doesn't find, so callers test the result.
std::shared_ptr<FightUserVO> shownFighter(int persId) {
    return persId == 0 ? nullptr : FightScreen::fightModel().getUsers().findUser(persId);
}

}  // namespace

GUIFightTopControls::GUIFightTopControls(const std::string& team) : GUIFrame(S(300.f), S(240.f)), m_team(team) {
    // 2. and 3.
    addDecoration(Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_dark_yellow_", 8));
    // The top padding leaves room for the title, and the separator lies on its lower edge. At
    // scale 1 the panel is 300 by 240, which puts the separator at x 8 and y 240 - 48 = 192.
    setPadding(S(8.f), S(8.f), S(8.f), S(48.f));
    // 4. The title.
    m_title = GUILabel::create(localize("Цель"), "static/data/font/normal_bold.fnt", getInnerWidth(), 1, false);
    m_title->setColor(Gui::getNamedColor("title"));
    addChild(m_title, 0.f, 0);
    placeTitle();
    // 5. The separator.
    m_separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", 0, false);
    m_separator->setLength(getInnerWidth());
    m_separator->setPosition(getPaddingLeft(), getHeight() - getPaddingTop(), kAlignTop | kAlignLeft);
    addChild(m_separator, 0.f, 2);
    // 6. and 7. The hint.
    m_hintFrame = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_hintFrame->setLayout(kLayoutVertical, 0);
    m_hintFrame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_hintFrame->setPosition(getPaddingLeft(), 0, kAlignLeft | kAlignBottom);
    m_hint = GUILabel::create(hintText(), "static/data/font/small_bold.fnt", m_hintFrame->getInnerWidth(), 1, false);
    m_hint->setColor(Gui::getNamedColor("title"));
    m_hintFrame->addChild(m_hint, 0.f, 0);
    addChild(m_hintFrame, 0.f, 0);
    // 8. The target frame.
    m_targetFrame = GUIFrame::create(0, getInnerHeight());
    m_targetFrame->setPadding(S(4.f), S(4.f), S(4.f), S(8.f));
    m_targetFrame->setLayout(kLayoutVertical, S(8.f));
    m_targetFrame->setLayoutAlign(kAlignLeft | kAlignBottom);
    m_targetFrame->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    m_targetFrame->setAutoWidth(true);
    // 9. to 13. The effects row: arrows around the strip's panel.
    m_effectsRow = GUIFrame::create(0, S(70.f));
    m_effectsRow->setAutoWidth(true);
    m_effectsRow->setLayout(kLayoutHorizontal, 0);
    m_effectsRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_leftArrow = GUISprite::create(kArrowImage);
    m_leftArrow->setFlipX(true);
    m_rightArrow = GUISprite::create(kArrowImage);
    m_buffStrip = GUIBuffFrame::createFramedRow("static/data/gui/toppanel/buff_frame.png", 2);
    m_effects = GUIEffectsList::create(m_buffStrip);
    m_effectsPanel = GUIListPanel::create(true, false);
    // Both arrows have to exist by now, because getEffectsPanelWidth() subtracts their widths and
    // skips those that are null.
    m_effectsPanel->setSize(getEffectsPanelWidth(), m_effectsRow->getInnerHeight());
    m_effectsPanel->setScrollBarMode(0);
    m_effectsPanel->setLeadingEdgeWidgets(nullptr, nullptr);
    m_effectsPanel->setEndShadows(nullptr, nullptr);
    m_effectsPanel->addItem(m_buffStrip);
    // The panel reports its scroll state to onWidgetEvent(), which shows or hides the arrows by
    // it.
    m_effectsPanel->setTarget(this, 0);
    m_effectsRow->addChild(m_leftArrow, 0.f, 0);
    m_effectsRow->addChild(m_effectsPanel, 0.f, 0);
    m_effectsRow->addChild(m_rightArrow, 0.f, 0);
    // 14.
    m_targetFrame->addChild(m_effectsRow, 0.f, 0);
    m_targetFrame->setVisible(false);
    addChild(m_targetFrame, 0.f, 0);
    // 15. and 16. The observe button.
    m_observeButton = GUISpriteButton::create("static/data/gui/fight/button_player_2.png");
    m_observeButton->setName("observe_" + m_team);
    placeObserveButton();
    m_observeButton->setVisible(false);
    m_observeButton->setStateTinting(true);
    m_observeButton->setTarget(this, 0);
    auto icon = GUISprite::create("static/data/gui/fight/icon_watch.png");
    // Half the button less half the icon centres it from the lower left corner: a button of 60 and
    // an icon of 40 give 10.
    icon->setPosition(m_observeButton->getWidth() / 2 - icon->getWidth() / 2,
                      m_observeButton->getHeight() / 2 - icon->getHeight() / 2, kAlignLeft | kAlignBottom);
    // Calls the cocos2d method directly, passing by any addChild() of the widget classes, so the
    // icon is a plain child node of the button.
    m_observeButton->cocos2d::CCNode::addChild(icon, 2);
    addChild(m_observeButton, -3.f, 0);
    // 17. The gear.
    m_gear = GUISimpleGear::create(180.f);
    m_gear->close();
    m_gear->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    addChild(m_gear, 0.f, 0);
    // 18. and 19.
    for (int id : {BusEvent::kFightObservedSet, BusEvent::kFightOpponentSet, BusEvent::kFightTargetRead,
                   BusEvent::kFightTargetReplaced, BusEvent::kFightObservedCleared, BusEvent::kFightTargetRequested})
        FightScreen::fightModel().addListener(id, this);
    // Covers a panel made when the model already has a target, for which no event would come. It
    // has to stay last: showTarget() calls clear(), which uses the hint, the gear, the strip and
    // the button. A null target returns at once and leaves the hint.
    showTarget(m_team == "my" ? FightScreen::fightModel().getAllyTarget() : FightScreen::fightModel().getEnemyTarget());
}

GUIFightTopControls::~GUIFightTopControls() {
    // Both widgets hold a plain pointer to this panel as their target and may be kept alive by
    // other owners, so it is withdrawn here.
    for (const auto& widget : std::initializer_list<std::shared_ptr<GUIWidget>>{m_effectsPanel, m_observeButton})
        if (widget) widget->setTarget(nullptr, 0);
}

std::shared_ptr<GUIFightTopControls> GUIFightTopControls::create(const std::string& team) {
    auto panel = std::make_shared<GUIFightTopControls>(team);
    panel->init();
    return panel;
}

std::string GUIFightTopControls::hintText() const {
    return m_team == "my" ? localize("Выберите цель из списка союзников")
                          : localize("Выберите цель из списка противников");
}

void GUIFightTopControls::placeTitle() {
    m_title->setPosition(getPaddingLeft() + getInnerWidth() / 2, getHeight() - S(6.f), kAlignCenterX | kAlignTop);
}

// The button sticks out of the panel's side with an overlap of S(8). At scale 1 and a size of 300
// by 240, "my" puts its left edge at x 292 and the other side puts its right edge at x 8, both
// centred at y 160.
void GUIFightTopControls::placeObserveButton() {
    const int y = static_cast<int>(getHeight() / 2 + scaleToScreen(40.f));
    if (m_team == "my") {
        m_observeButton->setPosition(getWidth() - S(8.f), y, kAlignLeft | kAlignCenterY);
        m_observeButton->setFlipX(true);
    } else {
        m_observeButton->setPosition(S(8.f), y, kAlignRight | kAlignCenterY);
    }
}

int GUIFightTopControls::targetLineWidth() const {
    // The target frame's inner width: the effects row's, the frame sizing to its content.
    m_effectsRow->updateLayout();
    return std::max(0, m_effectsRow->getWidth());
}

// isAlly() is relative to the player, so the panel of the other side takes those who are not
// allies. A null fighter belongs to neither side.
bool GUIFightTopControls::isOwnSide(const std::shared_ptr<FightUserVO>& fighter) const {
    if (!fighter) return false;
    return m_team == "my" ? fighter->isAlly() : !fighter->isAlly();
}

// What remains between the arrows: an inner width of 284 less 8 of frame padding and two arrows of
// 20 gives 236. The row has three children and therefore two gaps, hence the doubled spacing.
int GUIFightTopControls::getEffectsPanelWidth() const {
    int width = getInnerWidth();
    if (m_targetFrame) width -= m_targetFrame->getPaddingLeft() + m_targetFrame->getPaddingRight();
    if (m_effectsRow)
        width -= 2 * m_effectsRow->getSpacing() + m_effectsRow->getPaddingLeft() + m_effectsRow->getPaddingRight();
    if (m_leftArrow) width -= m_leftArrow->getWidth();
    if (m_rightArrow) width -= m_rightArrow->getWidth();
    return width;
}

void GUIFightTopControls::showTarget(const std::shared_ptr<FightUserVO>& fighter) {
    if (!fighter) return;
    // Releases the previous fighter's view and row and closes the gear. The steps below then undo
    // the hidden state it leaves, which is why the frame is both made visible and opened.
    clear();
    m_targetLine = GUITeamUser::create(fighter->getId(), false, true, false, 0);
    m_targetLine->setRowWidth(targetLineWidth());
    m_targetFrame->addChild(m_targetLine, 0.f, 0);
    // Needs m_targetLine to be set, since the button's state is worked out from its id.
    refreshObserveButton();
    if (auto shown = shownFighter(m_targetLine->getFighterId())) {
        // clear() has emptied the strip; attaching it does not rely on a later effect event, as
        // the refresh fills it right away.
        shown->setTopEffectsView(m_effects);
        shown->refreshEffectsViews();
    }
    m_hintFrame->close();
    m_targetFrame->setVisible(true);
    m_targetFrame->open();
}

void GUIFightTopControls::clear() {
    m_hintFrame->open();
    m_targetFrame->close();
    m_targetFrame->setVisible(false);
    m_gear->close();
    if (m_targetLine) {
        if (auto shown = shownFighter(m_targetLine->getFighterId()))
            if (shown->getTopEffectsView() == m_effects) shown->setTopEffectsView(nullptr);
        m_targetFrame->removeChild(m_targetLine, true);
        m_targetLine.reset();
    }
    m_effects->clear();
    m_observeButton->setVisible(false);
}

// The target must be neither observed already nor the player. Beyond that, the observed fighter
// must be absent, the player's opponent, or outside the player's pair and on another team than the
// target. The observed opponent must be absent, or outside the pair and on another team too. For
// example, with an outsider of team 1 observed and no opponent, a target of team 2 shows the
// button and one of team 1 hides it.
void GUIFightTopControls::refreshObserveButton() {
    const auto target = m_targetLine ? shownFighter(m_targetLine->getFighterId()) : nullptr;
    bool show = target && !target->isObserved() && !target->isMe();
    if (show) {
        const FightModel& model = FightScreen::fightModel();
        const auto observed = model.getObservedUser();
        show = !observed || observed->isMyOpponent() ||
               (!model.isInMyPair(observed->getId()) && observed->getTeam() != target->getTeam());
        const auto opponent = model.getObservedOpponent();
        show = show && (!opponent || (!model.isInMyPair(opponent->getId()) && opponent->getTeam() != target->getTeam()));
    }
    m_observeButton->setVisible(show);
}

// The gear stays open until clear() closes it, which also happens at the start of showTarget(). A
// request for a fighter of the other side is left to the other panel.
void GUIFightTopControls::onTargetRequested(const EventParams& params) {
    const int* persId = FightScreen::intParam(params, "persId");
    if (!persId) return;
    if (!isOwnSide(shownFighter(*persId))) return;
    m_hintFrame->close();
    m_gear->open();
}

void GUIFightTopControls::onTargetNew(const EventParams& params) {
    const core::Amf* amf = FightScreen::amfParam(params, "amf");
    if (!amf) return;
    const auto fighter = shownFighter(amf->get("id").toInt());
    // Also rejects a null fighter, so the id can be read below. A repeated message about the
    // fighter already shown keeps the existing row instead of building it again.
    if (!isOwnSide(fighter)) return;
    if (!m_targetLine || m_targetLine->getFighterId() != fighter->getId()) showTarget(fighter);
}

// Only sends the command, and only during a running fight with a target shown. The button is not
// touched here: it is worked out again when the model reports a change of the observed fighters.
void GUIFightTopControls::observeTarget() {
    const FightModel& model = FightScreen::fightModel();
    if (!model.isInProgress() || !m_targetLine || model.isFinished()) return;
    core::Amf options(core::AmfKind::Array);
    options["urgent"] = true;
    CommandsManager::getInstance()->applyEventFlags(FightSetObserveCmd::create(m_targetLine->getFighterId()),
                                                    options, {});
}

void GUIFightTopControls::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
    case BusEvent::kFightTargetReplaced:
        if (m_targetLine) {
            const auto shown = shownFighter(m_targetLine->getFighterId());
            // The event doesn't say which side's target changed, so the shown fighter is asked
            // whether it is still one.
            if (shown && !shown->isTarget()) clear();
        }
        break;
    // All three can alter the observed pair, on which the button's visibility depends.
    case BusEvent::kFightObservedCleared:
    case BusEvent::kFightObservedSet:
    case BusEvent::kFightOpponentSet:
        refreshObserveButton();
        break;
    case BusEvent::kFightTargetRequested:
        onTargetRequested(params);
        break;
    case BusEvent::kFightTargetRead:
        onTargetNew(params);
        break;
    default:
        break;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIFightTopControls::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    if (!sender) return;
    if (sender == m_effectsPanel.get() && code == GUIListPanel::kUiScrollState) {
        // Bit 1 shows the left arrow and bit 2 the right one: a value of 2 hides the left and
        // shows the right, 3 shows both and 0 neither.
        const int bits = static_cast<int>(point.value);
        m_leftArrow->setHidden((bits & 1) == 0);
        m_rightArrow->setHidden((bits & 2) == 0);
    } else if (sender == m_observeButton.get() && code == kUiClicked) {
        observeTarget();
    }
}

void GUIFightTopControls::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    // A null title means the children have not been made yet. Past this check the others are used
    // without tests of their own.
    if (!m_title) return;
    m_title->setText(localize("Цель"), getInnerWidth(), 1, false);
    placeTitle();
    // The frame is resized before its text is set, because the hint is laid out to the frame's
    // inner width.
    m_hintFrame->setSize(getInnerWidth(), getInnerHeight());
    m_hint->setText(hintText(), m_hintFrame->getInnerWidth(), 1, false);
    m_targetFrame->setHeight(getInnerHeight());
    // Has to precede the row's width below: targetLineWidth() measures the effects row, whose
    // width includes this panel.
    m_effectsPanel->setWidth(getEffectsPanelWidth());
    if (m_targetLine) m_targetLine->setRowWidth(targetLineWidth());
    placeObserveButton();
    m_gear->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
    m_separator->setPosition(getPaddingLeft(), getHeight() - getPaddingTop(), kAlignTop | kAlignLeft);
    m_separator->setLength(getInnerWidth());
}
