/*
 * Shows one of several prebuilt faces for the battle button and switches between them by
 * visibility alone. Three values decide which: journey mode, the number of detected ships and
 * whether the player is waiting. init() builds all faces once; the mode and waiting methods then
 * pick a face, and update() blinks between a plain and a highlighted one during a wait. Input
 * state works separately, through a tint applied to every face's sprite, so a face already has the
 * right colour when it appears.
 */
#include "modules/main_screen/GUIBattleButton.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const char* const kFightImage = "static/data/gui/toppanel/btn_top_fight_active.png";
const char* const kFlashImage = "static/data/gui/toppanel/btn_top_fight_flash.png";
const char* const kDiceImage = "static/data/gui/dice/button_dice_unactive.png";
const char* const kDiceActiveImage = "static/data/gui/dice/button_dice_active.png";
const char* const kHintImage = "static/data/gui/toppanel/hint_top_fight.png";
const char* const kSmallGradientFont = "static/data/font/small_gradient.fnt";
// Seconds between two changes of face while waiting.
constexpr float kBlinkStep = 0.5f;
constexpr float kCaptionMargin = 80.f;  // the face's left part the caption keeps clear of
constexpr float kCaptionRightGap = 12.f;

// Counts as zero when there is no user yet, which gives the dice face in journey mode.
int detectedShipCount() {
    UserVO* user = World::getInstance()->getUserVO();
    return user ? static_cast<int>(user->getDock().getDetectedShips().size()) : 0;
}

// Accepts a null frame, so a face that has not been built is skipped.
void show(const std::shared_ptr<GUIFrame>& frame, bool on) {
    if (frame) frame->setVisible(on);
}

}  // namespace

GUIBattleButton::GUIBattleButton() : RecordableWindow<GUIFrame>("GUIBattleButton") {
    setName("GUIBattleButton");
}

GUIBattleButton::~GUIBattleButton() = default;

// Wraps a sprite in a frame that sizes itself to it. The layout is updated at once because
// addCaption reads the face's width and height straight afterwards.
std::shared_ptr<GUIFrame> GUIBattleButton::makeFace(const std::shared_ptr<GUISprite>& sprite,
                                                    int bottomPadding) {
    auto face = GUIFrame::create();
    face->setLayout(kLayoutVertical, 0);
    face->setLayoutAlign(Gui::Units::kCentre);
    face->setAutoWidth(true);
    face->setAutoHeight(true);
    face->setPadding(0, bottomPadding, 0, 0);
    face->addChild(sprite);
    face->updateLayout();
    return face;
}

std::shared_ptr<GUILabel> GUIBattleButton::addCaption(GUIFrame& face, const std::string& text) {
    using Gui::Units::S;
    // The text area is what remains between the two margins. With a face 292 pixels wide and a
    // scale of 1, that is 292 - 80 - 12 = 200, and the caption's centre lies at 80 + 100 = 180.
    const int width = face.getWidth() - S(kCaptionMargin) - S(kCaptionRightGap);
    auto label = GUILabel::create(localize(std::string(text)), Gui::getNormalBoldFontPath(), width, 1, false);
    label->setLineSpacing(S(-8.f));
    label->setColor(Gui::getNamedColor("lightYellow"));
    // Taken out of the layout so that the caption lies over the sprite; otherwise the vertical
    // layout would stack it and make the face grow.
    label->setLayoutIgnored(true);
    label->setPosition(S(kCaptionMargin) + width / 2, face.getHeight() / 2, Gui::Units::kCentre);
    face.addChild(label);
    return label;
}

void GUIBattleButton::init() {
    RecordableWindow<GUIFrame>::init();
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(Gui::Units::kCentre);
    setAutoWidth(true);
    setAutoHeight(true);

    m_fightSprite = GUISprite::create(kFightImage);
    m_battleFrame = makeFace(m_fightSprite, 0);
    m_battleCaption = addCaption(*m_battleFrame, "Сражения");

    m_diceSprite = GUISprite::create(kDiceImage);
    m_diceFrame = makeFace(m_diceSprite, Gui::Units::S(-4.f));
    addCaption(*m_diceFrame, "Кости");

    // Collects the hint and the four waiting faces under one parent, so hiding this frame hides
    // them all without changing their own flags.
    m_waitingFrame = GUIFrame::create();
    m_waitingFrame->setLayout(kLayoutVertical, 0);
    m_waitingFrame->setLayoutAlign(Gui::Units::kCentre);
    m_waitingFrame->setAutoWidth(true);
    m_waitingFrame->setAutoHeight(true);
    m_waitingFrame->setVisible(false);

    // The waiting faces need sprites of their own, even where the image repeats, because a widget
    // has one parent.
    m_waitSprite = GUISprite::create(kFightImage);
    m_waitFrame = makeFace(m_waitSprite, 0);
    m_waitCaption = addCaption(*m_waitFrame, "Ожидание");
    m_flashSprite = GUISprite::create(kFlashImage);
    m_flashFrame = makeFace(m_flashSprite, 0);
    m_flashCaption = addCaption(*m_flashFrame, "Ожидание");
    m_flashFrame->setVisible(false);

    m_diceWaitSprite = GUISprite::create(kDiceImage);
    m_diceWaitFrame = makeFace(m_diceWaitSprite, Gui::Units::S(-4.f));
    addCaption(*m_diceWaitFrame, "Ожидание");
    m_diceWaitActiveSprite = GUISprite::create(kDiceActiveImage);
    m_diceWaitActiveFrame = makeFace(m_diceWaitActiveSprite, Gui::Units::S(-4.f));
    addCaption(*m_diceWaitActiveFrame, "Ожидание");
    m_diceWaitActiveFrame->setVisible(false);

    auto hintImage = GUISprite::create(kHintImage);
    // Left out of the layout so the two text lines are arranged over the picture instead of beside
    // it; the frame takes its size from the picture.
    hintImage->setLayoutIgnored(true);
    m_hintFrame = GUIFrame::create(hintImage->getWidth(), hintImage->getHeight());
    m_hintFrame->setLayout(kLayoutVertical, 0);
    m_hintFrame->setLayoutAlign(Gui::Units::kCentre);
    m_hintFrame->setLayoutIgnored(true);
    m_hintLine1 = GUILabel::create(std::string(), kSmallGradientFont, 0, 0, false);
    m_hintLine2 = GUILabel::create(std::string(), kSmallGradientFont, 0, 0, false);
    m_hintLine1->setVisible(false);
    m_hintLine2->setVisible(false);
    // Added before the lines so that it is drawn behind them.
    m_hintFrame->addChild(hintImage);
    m_hintFrame->addChild(m_hintLine2);
    m_hintFrame->addChild(m_hintLine1);

    m_waitingFrame->addChild(m_hintFrame);
    m_waitingFrame->addChild(m_waitFrame);
    m_waitingFrame->addChild(m_flashFrame);
    m_waitingFrame->addChild(m_diceWaitActiveFrame);
    m_waitingFrame->addChild(m_diceWaitFrame);
    m_diceWaitFrame->setVisible(false);
    m_diceWaitActiveFrame->setVisible(false);
    m_waitingFrame->updateLayout();
    // The hint is ignored by the layout, so it keeps this position while the waiting faces are
    // arranged.
    m_hintFrame->setPosition(Gui::Units::S(20.f), Gui::Units::S(4.f), kAlignLeft | kAlignTop);

    addChild(m_battleFrame);
    addChild(m_waitingFrame);
    addChild(m_diceFrame);
    updateLayout();
}

// Sets the captions and, in journey mode, the visible faces as well. It needs init() to have run,
// since the captions are used without a check.
void GUIBattleButton::updateCaptions() {
    if (m_journeyMode) {
        const std::string text = localize("Атаковать корабли") + " " + std::to_string(m_shipCount);
        m_waitCaption->setText(text);
        m_flashCaption->setText(text);
        // Ships in range replace everything with the highlighted face carrying their number, for
        // example "Атаковать корабли 3", and the hint and dice are hidden.
        if (m_shipCount != 0) {
            show(m_diceWaitFrame, false);
            show(m_diceWaitActiveFrame, false);
            show(m_hintFrame, false);
            show(m_waitingFrame, true);
            show(m_battleFrame, false);
            show(m_diceFrame, false);
            show(m_waitFrame, false);
            show(m_flashFrame, true);
        } else {
            show(m_hintFrame, true);
            show(m_battleFrame, false);
            // Only the parent frame is shown here; which dice face is visible inside it is left to
            // showWaitingFaces and the blinking.
            if (m_waiting) {
                show(m_waitingFrame, true);
            } else {
                show(m_diceFrame, true);
                show(m_waitingFrame, false);
            }
        }
    } else {
        // Restores the captions that journey mode overwrote. The choice between the battle face
        // and the waiting frame is not made here but in showIdleFace and showWaitingFaces.
        m_battleCaption->setText(localize("Сражения"));
        m_waitCaption->setText(localize("Ожидание"));
        m_flashCaption->setText(localize("Ожидание"));
        show(m_hintFrame, true);
        show(m_diceFrame, false);
    }
    if (m_waitingFrame) m_waitingFrame->updateLayout();
    updateLayout();
}

void GUIBattleButton::showWaitingFaces() {
    // Dice are offered only in journey mode with no ships; the fight faces serve every other wait.
    // Both pairs begin with the plain face.
    const bool dice = m_journeyMode && m_shipCount == 0;
    show(m_diceWaitFrame, dice);
    show(m_diceWaitActiveFrame, false);
    show(m_waitFrame, !dice);
    show(m_flashFrame, false);
    show(m_battleFrame, false);
    show(m_diceFrame, false);
    show(m_waitingFrame, true);
}

void GUIBattleButton::showIdleFace() {
    // With ships present the attack face set by updateCaptions has to stay, so the idle face must
    // not replace it.
    if (journeyWithShips()) return;
    show(m_diceFrame, m_journeyMode);
    show(m_battleFrame, !m_journeyMode);
    show(m_waitingFrame, false);
}

void GUIBattleButton::setJourneyMode(bool on) {
    m_journeyMode = on;
    if (on) {
        // The ships are counted when the mode is set and the number is then kept; calling this
        // again with true refreshes it.
        m_shipCount = detectedShipCount();
        updateCaptions();
    } else {
        m_shipCount = 0;
    }
    // A wait survives the switch and merely changes its faces, unless there are ships to attack,
    // in which case it is dropped.
    if (m_waiting && !journeyWithShips()) {
        showWaitingFaces();
    } else {
        m_waiting = false;
        showIdleFace();
    }
    // Runs last so that its captions, and the attack face when there are ships, have the final
    // word over the faces chosen above.
    updateCaptions();
}

void GUIBattleButton::startWaiting() {
    logCall("startWaiting");
    m_waiting = true;
    showWaitingFaces();
    updateLayout();
}

void GUIBattleButton::stopWaiting() {
    logCall("stopWaiting");
    // Cleared first, so that update() no longer swaps faces behind the idle one.
    m_waiting = false;
    showIdleFace();
    updateLayout();
}

void GUIBattleButton::setHintLine1(const std::string& text) {
    m_hintLine1->setText(text);
    // An empty text hides the line, and the frame is laid out again because both the text and the
    // visibility may have changed.
    m_hintLine1->setVisible(!text.empty());
    m_hintFrame->updateLayout();
}

void GUIBattleButton::setHintLine2(const std::string& text) {
    m_hintLine2->setText(text);
    m_hintLine2->setVisible(!text.empty());
    m_hintFrame->updateLayout();
}

void GUIBattleButton::update(float dt) {
    if (m_waiting) {
        // The timer restarts from the full step and does not carry over the excess. With dt 0.3 it
        // goes 0.5, 0.2, -0.1, flips and is 0.5 again, so one long frame causes a single flip.
        m_blinkTimer -= dt;
        if (m_blinkTimer <= 0.f) {
            // The phase flips first, so the other face shows half a second after the wait starts.
            m_blinkPhase = !m_blinkPhase;
            // Each branch also hides the other pair, so a change of mode during the wait cannot
            // leave two kinds of face showing.
            if (m_journeyMode && m_shipCount <= 0) {
                show(m_diceWaitFrame, !m_blinkPhase);
                show(m_diceWaitActiveFrame, m_blinkPhase);
                show(m_waitFrame, false);
                show(m_flashFrame, false);
            } else {
                show(m_waitFrame, !m_blinkPhase);
                show(m_flashFrame, m_blinkPhase);
                show(m_diceWaitFrame, false);
                show(m_diceWaitActiveFrame, false);
            }
            m_blinkTimer = kBlinkStep;
        }
    }
    RecordableWindow<GUIFrame>::update(dt);
}

void GUIBattleButton::setColor(const cocos2d::ccColor3B& color) {
    // The base stores the colour before the tint is worked out, because applyTint reads it back
    // through getColor; the three setters below follow the same order.
    RecordableWindow<GUIFrame>::setColor(color);
    applyTint();
}

void GUIBattleButton::setInteractive(bool on) {
    RecordableWindow<GUIFrame>::setInteractive(on);
    applyTint();
}

void GUIBattleButton::setPressed(bool on) {
    RecordableWindow<GUIFrame>::setPressed(on);
    applyTint();
}

void GUIBattleButton::setHovered(bool on) {
    RecordableWindow<GUIFrame>::setHovered(on);
    applyTint();
}

// The strongest state wins: disabled over pressed, pressed over hovered, and the button's own
// colour when none applies. A button both pressed and hovered gets 164, and once disabled it gets
// 128.
void GUIBattleButton::applyTint() {
    cocos2d::ccColor3B tint = getColor();
    if (isPressed())
        tint = cocos2d::ccColor3B{164, 164, 164};
    else if (isHovered())
        tint = cocos2d::ccColor3B{192, 192, 192};
    if (!isInteractive()) tint = cocos2d::ccColor3B{128, 128, 128};
    // Covers hidden faces too, so a blink or a change of mode needs no new tint. The null check
    // lets the setters run before init() has created the sprites.
    for (const auto* sprite : {&m_waitSprite, &m_fightSprite, &m_flashSprite, &m_diceWaitSprite,
                               &m_diceWaitActiveSprite, &m_diceSprite})
        if (*sprite) (*sprite)->setColor(tint);
}
