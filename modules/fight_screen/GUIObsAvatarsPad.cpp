/*
 * Shows up to two fighter cards, one for each side of the fight. The pad finds a fighter by id in
 * the fight model, picks the card by whether the fighter is an ally, fills it and unhides it. A
 * card builds its caption, effects row and close button once; changing the fighter replaces only
 * the fighter line and moves the card's effects list over as that fighter's effects view. The link
 * must be withdrawn through detachFighter before the line goes, because the line holds the id of
 * the fighter concerned. Clicks on the caption and close button come back to the card as their
 * target.
 */
#include "modules/fight_screen/GUIObsAvatarsPad.h"

#include <string>

#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight_screen/FightScreenParams.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/fight_screen/GUITeamUser.h"
#include "records/BotTpl.h"
#include "user/UserVO.h"

using Gui::Units::S;

namespace {

constexpr const char* kCardArrowImage = "static/data/gui/fight/arrowEffPanel.png";
constexpr PropertyBag::Field kCardBotTitle = 1;  // "botTpls" "title"

}  // namespace

// ---- the card ---------------------------------------------------------------------------------

GUIObsAvatar::GUIObsAvatar(bool left) {
    GUIFrame::setSize(S(420.f), S(234.f));
    setPadding(S(8.f), S(8.f), S(8.f), S(48.f));
    setLayout(kLayoutVertical, S(8.f));
    addDecoration(Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_yellow_", 9));
    const int inner = getWidth() - getPaddingRight() - getPaddingLeft();
    m_caption = GUILabel::create(localize("Вы наблюдаете за:"), "static/data/font/small_bold.fnt", getWidth(),
                                 1, false);
    m_caption->setColor(Gui::getNamedColor("title"));
    // The caption is placed by hand and left out of the vertical layout, which would otherwise
    // move it.
    m_caption->setPosition(getPaddingLeft() + inner / 2, getHeight() - S(8.f), kAlignCenterX | kAlignTop);
    m_caption->setLayoutIgnored(true);
    m_caption->setTarget(this, 0);
    addChild(m_caption, 0.f, 0);
    // The effects row: the strip in a scroll-less window between two arrows.
    m_effectsRow = GUIFrame::create(inner, S(70.f));
    m_effectsRow->setLayout(kLayoutHorizontal, 0);
    m_effectsRow->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_leftArrow = GUISprite::create(kCardArrowImage);
    m_leftArrow->setFlipX(true);
    m_rightArrow = GUISprite::create(kCardArrowImage);
    m_buffFrame = GUIBuffFrame::createFramedRow("static/data/gui/toppanel/buff_frame.png", 2);
    // The effects list and the scrolling panel share this one strip: the list fills it, the panel
    // shows it.
    m_effects = GUIEffectsList::create(m_buffFrame);
    m_effectsPanel = GUIListPanel::create(true, false);
    // The window takes what the two arrows and the two gaps leave. With a row 400 wide, arrows of
    // 20 and the present spacing of 0, it is 360 wide.
    m_effectsPanel->setSize(m_effectsRow->getInnerWidth() - 2 * m_effectsRow->getSpacing() -
                                m_leftArrow->getWidth() - m_rightArrow->getWidth(),
                            m_effectsRow->getInnerHeight());
    m_effectsPanel->setScrollBarMode(0);
    m_effectsPanel->setLeadingEdgeWidgets(nullptr, nullptr);
    m_effectsPanel->setEndShadows(nullptr, nullptr);
    m_effectsPanel->addItem(m_buffFrame);
    m_effectsPanel->setTarget(this, 0);
    m_effectsRow->addChild(m_leftArrow, 0.f, 0);
    m_effectsRow->addChild(m_effectsPanel, 0.f, 0);
    m_effectsRow->addChild(m_rightArrow, 0.f, 0);
    addChild(m_effectsRow, 0.f, 0);
    // The close button, just outside the card's edge towards the middle of the pad.
    m_closeButton = GUISpriteButton::create("static/data/gui/fight/obsAvatarCloseBtn.png");
    if (left)
        m_closeButton->setPosition(getWidth(), getHeight() - S(6.f), kAlignLeft | kAlignTop);
    else
        m_closeButton->setPosition(0, getHeight() - S(6.f), kAlignRight | kAlignTop);
    m_closeButton->setTarget(this, 0);
    m_closeButton->setLayoutIgnored(true);
    addChild(m_closeButton, 0.f, 0);
    FightModel& fight = FightScreen::fightModel();
    // Comes last because attaching needs the effects list made above. With nobody observed the
    // pointer is null and the card stays empty.
    attachFighter(left ? fight.getObservedUser() : fight.getObservedOpponent());
}

// The effects view is withdrawn first, while m_effects is still at hand. The targets are then
// cleared because they point at this card, and the widgets are held by shared pointers that can
// outlive it. The casts give the list a single element type.
GUIObsAvatar::~GUIObsAvatar() {
    detachFighter();
    for (const auto& widget : {std::static_pointer_cast<GUIWidget>(m_caption),
                               std::static_pointer_cast<GUIWidget>(m_effectsPanel),
                               std::static_pointer_cast<GUIWidget>(m_closeButton)})
        if (widget) widget->setTarget(nullptr, 0);
}

std::shared_ptr<GUIObsAvatar> GUIObsAvatar::create(bool left) {
    auto card = std::make_shared<GUIObsAvatar>(left);
    card->init();
    return card;
}

// A null fighter returns before anything is detached, so the card keeps whoever it showed. The
// effects view is set on the record the model holds under that id, because detachFighter looks the
// fighter up the same way.
void GUIObsAvatar::attachFighter(const std::shared_ptr<FightUserVO>& fighter) {
    if (!fighter) return;
    detachFighter();
    m_fighterLine = GUITeamUser::create(fighter->getId(), true, true, false, 0);
    m_fighterLine->setRowWidth(getInnerWidth());
    addChild(m_fighterLine, 0.f, 0);
    if (const auto shown = FightScreen::fightModel().getUsers().findUser(fighter->getId())) {
        shown->setEffectsView(m_effects);
        shown->refreshEffectsViews();
    }
}

void GUIObsAvatar::detachFighter() {
    if (m_fighterLine) {
        if (const auto shown = FightScreen::fightModel().getUsers().findUser(m_fighterLine->getFighterId()))
            if (shown->getEffectsView() == m_effects) shown->setEffectsView(nullptr);
        removeChild(m_fighterLine, true);
        m_fighterLine.reset();
    }
    setAltEnabled(false);
    if (m_effects) m_effects->clear();
}

// The Alt parameters are set after attachFighter, whose detach step turns Alt off. The name is the
// nick, or the bot template's title when the nick is empty. For the player's own dragon both are
// replaced by the dragon's nick from the player model, or its template title if that is empty.
void GUIObsAvatar::setFighter(const std::shared_ptr<FightUserVO>& fighter) {
    attachFighter(fighter);
    if (!fighter) return;
    std::string name = fighter->getNick();
    if (name.empty() && fighter->getBotTemplate()) name = fighter->getBotTemplate()->m_fields.getString(kCardBotTitle);
    if (fighter->isMyDragon()) {
        if (const UserVO* user = FightScreen::playerModel()) {
            name = user->getDragon().getNick();
            if (name.empty() && user->getDragon().getTemplate())
                name = user->getDragon().getTemplate()->m_fields.getString(kCardBotTitle);
        }
    }
    setAltParams(EventParams{{"type", std::string("fightUser")}, {"persId", fighter->getId()}, {"nick", name}});
    setAltEnabled(true);
    setIgnoreInput(false);
}

// Handled clicks return here and don't reach the base class; other events go on to it. Closing
// only sends the command and leaves the card showing, so hiding it is up to the pad.
void GUIObsAvatar::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked) {
        if (sender == m_closeButton.get()) {
            core::Amf flags = core::Amf(core::AmfKind::Array);
            flags["urgent"] = true;
            CommandsManager::getInstance()->applyEventFlags(FightSetObserveCmd::create(0), flags, {});
            return;
        }
        // The caption acts as a second handle for the fighter line, so a click on it selects the
        // same target.
        if (sender == m_caption.get()) {
            if (m_fighterLine) m_fighterLine->selectTarget();
            return;
        }
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

// ---- the pad ----------------------------------------------------------------------------------

GUIObsAvatarsPad::GUIObsAvatarsPad() {
    m_model = FightModel::getInstance();
    setLayout(kLayoutJustified, 0);
    setPadding(S(20.f), 0, S(20.f), 0);
    setAutoHeight(true);
    // Both cards exist from here on and are only hidden or shown, so cardFor never returns a null
    // card.
    m_leftAvatar = GUIObsAvatar::create(true);
    m_leftAvatar->setHidden(true);
    m_rightAvatar = GUIObsAvatar::create(false);
    m_rightAvatar->setHidden(true);
    addChild(m_leftAvatar, 0.f, 0);
    addChild(m_rightAvatar, 0.f, 0);
}

GUIObsAvatarsPad::~GUIObsAvatarsPad() = default;

std::shared_ptr<GUIObsAvatarsPad> GUIObsAvatarsPad::create() {
    auto pad = std::make_shared<GUIObsAvatarsPad>();
    pad->init();
    return pad;
}

const std::shared_ptr<GUIObsAvatar>& GUIObsAvatarsPad::cardFor(const FightUserVO& fighter) const {
    return fighter.isAlly() ? m_leftAvatar : m_rightAvatar;
}

// An unknown id leaves the pad unchanged. The close button appears only for a fighter marked as
// observed. The card is filled before it is unhidden, so it doesn't show the previous fighter.
void GUIObsAvatarsPad::showFighter(int persId) {
    const auto fighter = m_model->getUsers().findUser(persId);
    if (!fighter) return;
    const auto& card = cardFor(*fighter);
    card->getCloseButton()->setVisible(fighter->isObserved());
    card->setFighter(fighter);
    card->setHidden(false);
}

// Does nothing outside a running fight or when the player has no fighter in it. The card is chosen
// by side alone, so hiding one ally also hides the card when it shows another. The fighter stays
// attached, with its effects view, until the next showFighter on that side or clear.
void GUIObsAvatarsPad::hideFighter(int persId) {
    if (!m_model->isInProgress() || !m_model->getMyUser()) return;
    const auto fighter = m_model->getUsers().findUser(persId);
    if (!fighter) return;
    cardFor(*fighter)->setHidden(true);
}

// Unlike hideFighter this has no conditions and also detaches, so no fighter in the model keeps a
// card's effects list as its view.
void GUIObsAvatarsPad::clear() {
    for (const auto& card : {m_leftAvatar, m_rightAvatar}) {
        card->detachFighter();
        card->setHidden(true);
    }
}
