/*
 * Runs the tutorial overlay: a darkened screen with holes, a text window and the tips' blocks,
 * revealed one after another. showTutorial() and addTip() feed one queue, so the order of the
 * calls decides what appears first; update() opens the current item, waits the interval and moves
 * on. It also moves the blocks onto their targets, and draw() repaints the mask from the open
 * shape blocks. Taps arrive in onWidgetEvent(), which carries out a block's action and asks the
 * TutorialManager for the next step.
 */
#include "modules/quests/GUITutorialPad.h"

#include <algorithm>
#include <cmath>

#include "core/log/Logger.h"
#include "core/utils/ServerNumbers.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/location/GUIMainArea.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/quests/GUITutorialBlocks.h"
#include "modules/quests/TutorialManager.h"
#include "records/Settings.h"
#include "records/Tutorial.h"
#include "resources/RenderTextureFactory.h"
#include "world/World.h"

namespace {

using Field = PropertyBag::Field;
namespace TF = TutorialTipField;

// Alignments are sums of bits: 1 and 2 centre horizontally and vertically, 4 is left, 8 right and
// 32 bottom, so 36 is left and bottom. They name the point of the widget that is put on the
// position.
constexpr std::uint32_t kPadAlignCentre = 3;
constexpr std::uint32_t kPadAlignCentreBottom = 33;
constexpr std::uint32_t kPadAlignLeftBottom = 36;
constexpr std::uint32_t kPadAlignRightBottom = 40;
constexpr std::uint32_t kPadBottomBit = GUIWidget::kAlignBottom;
constexpr std::uint32_t kPadTopBit = GUIWidget::kAlignTop;
constexpr Field kSettingsTutorialBackground = 92;
constexpr float kPadTwoPi = 6.28318530717959f;
const char* const kFightPreloader = "fightPreloader";

/// The scaled length of a record value (record offsets and sizes are doubled first).
float scaledRecord(int value) {
    return scaleToScreen(2.f * static_cast<float>(value));
}

}  // namespace

// ---- the text window ---------------------------------------------------------------------------

GUITutorialMainWindow::GUITutorialMainWindow(const Tutorial& record) : m_record(record) {}

void GUITutorialMainWindow::init() {
    GUIFrame::init();
    close();  // invisible until the pad reveals it
    setAlwaysOnTop(true);
    m_bobSpeed = 2.f;
    m_bobAmplitude = scaleToScreen(12.f);
    m_hideBubble = m_record.m_fields.getBool(Tutorial::kTextHideBubble);
    setIgnoreInput(true);

    const std::string description = m_record.m_fields.getString(Tutorial::kDescription);
    if (!description.empty()) {
        const int textWidth = m_record.m_fields.getInt(Tutorial::kTextWidth);
        const int textHeight = m_record.m_fields.getInt(Tutorial::kTextHeight);
        // A record width of 0 means the default of 600, and a height of 0 lets the panel grow with
        // its text.
        m_textPanel = GUIFrame::create(textWidth != 0 ? Utils::serverInt(scaledRecord(textWidth))
                                                      : static_cast<int>(scaleToScreen(600.f)),
                                       textHeight != 0 ? Utils::serverInt(scaledRecord(textHeight)) : 0);
        if (textHeight == 0) m_textPanel->setAutoHeight(true);
        m_textPanel->setLayout(kLayoutVertical, 0);
        m_textPanel->setPadding(static_cast<int>(scaleToScreen(40.f)), static_cast<int>(scaleToScreen(100.f)),
                                static_cast<int>(scaleToScreen(40.f)), static_cast<int>(scaleToScreen(100.f)));
        // Hidden until the picture's size is known, since the panel is placed by the picture's
        // edges; placeTextPanel() shows it.
        m_textPanel->setHidden(true);
        m_textPanel->setIgnoreInput(true);
        m_textPanel->setLayoutIgnored(true);
        // The padding can be wider than a narrow panel from the record, which would make the inner
        // width negative.
        m_text = GUICustomRichTextView::create(static_cast<float>(std::max(0, m_textPanel->getInnerWidth())), 0.f);
        RichTextStyle style = m_text->currentStyle();
        style.m_color = Gui::getNamedColor("textTutorial");
        m_text->pushStyle(style);
        m_text->setText(description);
        m_text->setTarget(nullptr, 0);
        m_textPanel->addChild(m_text, 2.f);
        if (!m_hideBubble)
            if (auto tiles = Tileset::create(0, kPanelTileset, 8)) m_textPanel->addDecoration(tiles);
        addChild(m_textPanel, 2.f);
    }

    // Created empty and loaded last, so that the listener is in place before an image can arrive.
    m_picture = std::make_shared<GUILazySprite>();
    m_picture->setLayoutIgnored(true);
    m_picture->setPosition(0, 0, kPadAlignCentre);
    m_picture->setIgnoreInput(true);
    if (m_record.m_fields.getBool(Tutorial::kPictureFlipX)) m_picture->setFlipX(true);
    addChild(m_picture, 1.f);
    m_picture->addListener(GUISprite::kImageChangedEvent, this);
    const std::string picture = m_record.m_fields.getString(Tutorial::kPicture);
    if (!picture.empty()) {
        m_picture->load(picture, 0.f);
    } else {
        m_picture->setScreenScale(2.f);
        m_picture->load(kHeroPicture, 0.f);
    }
    // A picture shown at once has reported before the listener could hear it.
    if (m_picture->getImageWidth() > 0) placeTextPanel();
}

// The picture is centred on the window's origin, so half its size gives its edges. For a 200 by
// 300 picture the panel's lower left corner goes to 100, 150; with kTextLeft its lower right
// corner goes to -100, 150, and with kTextBottom its top edge to y -150. The record's offset is
// added. Repeated calls do no harm, as nothing accumulates.
void GUITutorialMainWindow::placeTextPanel() {
    if (!m_textPanel || !m_picture) return;
    const int pictureWidth = m_picture->getWidth(), pictureHeight = m_picture->getHeight();
    const bool left = m_record.m_fields.getBool(Tutorial::kTextLeft);
    const bool bottom = m_record.m_fields.getBool(Tutorial::kTextBottom);
    int x = left ? -(pictureWidth / 2) : pictureWidth / 2;
    std::uint32_t alignment = left ? kPadAlignRightBottom : kPadAlignLeftBottom;
    int y = pictureHeight / 2;
    if (bottom) {
        y = -(pictureHeight / 2);
        alignment = (alignment & ~kPadBottomBit) | kPadTopBit;
    }
    // Summed in double: the record's offset may lie at the end of the int range.
    const int panelX = Utils::serverInt(scaledRecord(m_record.m_fields.getInt(Tutorial::kPanelX)));
    const int panelY = Utils::serverInt(scaledRecord(m_record.m_fields.getInt(Tutorial::kPanelY)));
    m_textPanel->setPosition(Utils::serverInteger<int>(static_cast<double>(panelX) + x),
                             Utils::serverInteger<int>(static_cast<double>(panelY) + y), alignment);
    m_textPanel->setHidden(false);
    m_picture->setTarget(nullptr, 0);
}

void GUITutorialMainWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUISprite::kImageChangedEvent && m_picture && sender == m_picture.get()) {
        placeTextPanel();
        return;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUITutorialMainWindow::update(float dt) {
    if (m_picture) {
        // At 2 radians per second a full swing takes about 3.14 seconds, evenly above and below
        // the centre. The text panel stays still, being placed from the picture's size and not its
        // position.
        m_bobPhase += dt * m_bobSpeed;
        if (m_bobPhase > kPadTwoPi) m_bobPhase -= kPadTwoPi;
        m_picture->setPosition(0, static_cast<int>(std::sin(m_bobPhase) * m_bobAmplitude), kPadAlignCentre);
    }
    GUIFrame::update(dt);
}

// ---- the pad -----------------------------------------------------------------------------------

GUITutorialPad::GUITutorialPad() : RecordableWindow<GUIFrame>("GUITutorialPad") {}

int GUITutorialPad::tipOrder(const TutorialTip& tip) {
    return tip.m_fields.getInt(static_cast<Field>(TF::kOrder));
}

void GUITutorialPad::init() {
    RecordableWindow<GUIFrame>::init();
    setReleaseWithoutPress(true);
    setIgnoreInput(false);
    GUIWidget::close();
    setHidden(true);
    setName("tutorialPad");
    const cocos2d::CCSize screen = MainGUI::screenSize();
    setSize(static_cast<int>(screen.width), static_cast<int>(screen.height));
    // Both the mask's opacity and its switch: with 0 syncMask() makes no texture and draw()
    // returns early.
    m_maskAlpha = static_cast<float>(World::getInstance()->getSettings().m_fields.getDouble(kSettingsTutorialBackground));

    auto glow = GUISprite::create(std::string(kTapPanelImage));
    m_tapPanel = GUIFrame::create(glow->getWidth(), glow->getHeight());
    m_tapPanel->setIgnoreInput(true);
    glow->setIgnoreInput(true);
    glow->setLayoutIgnored(true);
    glow->setPosition(m_tapPanel->getWidth() / 2, m_tapPanel->getHeight() / 2, kPadAlignCentre);
    m_tapPanel->addChild(glow, 0.f);
    m_tapLabel = GUILabel::create(std::string(), kTapFont, 0, 1, false);
    m_tapLabel->setColor(Gui::getNamedColor("yellow"));
    m_tapLabel->setIgnoreInput(true);
    m_tapLabel->setLayoutIgnored(true);
    m_tapLabel->setPosition(m_tapPanel->getWidth() / 2, m_tapPanel->getHeight() / 2, kPadAlignCentre);
    m_tapPanel->addChild(m_tapLabel, 1.f);
    m_tapPanel->setLayoutIgnored(true);
    m_tapPanel->setPosition(getWidth() / 2, static_cast<int>(scaleToScreen(300.f)), kPadAlignCentreBottom);
    m_tapPanel->setHidden(true);
    addChild(m_tapPanel, 3.f);

    m_blocksFrame = GUIFrame::create(getWidth(), getHeight());
    m_blocksFrame->setLayoutIgnored(true);
    m_blocksFrame->setIgnoreInput(false);
    addChild(m_blocksFrame, 2.f);

    // The screen-sized mask is made while the pad is open (syncMask).
}

// Brings the mask in line with the open state and does nothing when they already agree. If the
// texture cannot be created the pointer stays null, draw() skips the mask, and the next update
// tries again.
void GUITutorialPad::syncMask() {
    const bool wanted = isOpen() && m_maskAlpha > 0.f;
    if (wanted && !m_mask) {
        const cocos2d::CCSize screen = MainGUI::screenSize();
        m_mask = createRenderTexture(kMaskName, screen.width, screen.height, cocos2d::CCTexture2D::kFormatRGBA8888);
        if (m_mask) {
            m_mask->setVisible(true);
            if (auto sprite = m_mask->getSprite())
                sprite->setBlendFunc(cocos2d::ccBlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA});
            // At 1 the mask lies under the blocks and the text window, both at 2, and the tap
            // panel at 3.
            cocos2d::CCNode::addChild(m_mask, 1.f);
        }
    } else if (!wanted && m_mask) {
        // A closed pad keeps no screen-sized texture: the cache lets it go once nothing holds it.
        cocos2d::CCNode::removeChild(m_mask);
        m_mask.reset();
    }
}

// Replaces the window but keeps the tips' blocks. closeMainWindow() also closes an open pad, hence
// the open() near the end. Tips with an action belong after this call: addTip() stops the pad from
// being its own tap target, and setTarget() below would make it that again.
void GUITutorialPad::showTutorial(const Tutorial& record) {
    closeMainWindow();
    m_mainWindow = std::make_shared<GUITutorialMainWindow>(record);
    m_mainWindow->init();
    m_mainWindow->setLayoutIgnored(true);
    addChild(m_mainWindow, 2.f);
    const float x = static_cast<float>(getWidth() * record.m_fields.getDouble(Tutorial::kRelativeX)) +
                    scaledRecord(record.m_fields.getInt(Tutorial::kDeltaX));
    const float y = static_cast<float>(getHeight() * record.m_fields.getDouble(Tutorial::kRelativeY)) +
                    scaledRecord(record.m_fields.getInt(Tutorial::kDeltaY));
    m_mainWindow->setPosition(Utils::serverInt(x), Utils::serverInt(y), kPadAlignCentre);
    // The window waits behind tips queued earlier. If nothing is current it takes the turn at
    // once, and the next update() opens it.
    m_revealQueue.push_back(m_mainWindow);
    m_revealTimer = kRevealInterval;
    if (!m_currentItem) revealNext();
    const bool tap = record.m_fields.getBool(Tutorial::kShowTapText);
    m_tapPanel->setHidden(!tap);
    m_tapLabel->setText(tap ? localizeCopy("Коснитесь экрана") : std::string());
    m_tapLabel->setPosition(m_tapPanel->getWidth() / 2, m_tapPanel->getHeight() / 2, kPadAlignCentre);
    setHidden(false);
    open();
    setTarget(this, 0);
    setIgnoreInput(false);
}

void GUITutorialPad::addTip(const TutorialTip& tip) {
    const std::string code = tip.m_fields.getString(static_cast<Field>(TF::kCode));
    // A second tip with the same code is ignored, so the first block stays until clear().
    if (m_blocks.count(code)) return;
    std::shared_ptr<GUITutorialBaseBlock> block;
    if (!tip.m_fields.getString(static_cast<Field>(TF::kPicture)).empty()) {
        block = std::make_shared<GUITutorialSimpleImageBlock>(tip);
    } else {
        block = std::make_shared<GUITutorialShapeBlock>(tip);
        block->setMaskColor(0.f, 0.f, 0.f, m_maskAlpha);
        block->setMaskMode(false);
    }
    block->setLayoutIgnored(true);
    m_blocksFrame->addChild(block, 0.f);
    block->close();
    // A block with an action takes over the taps: the pad stops being its own target, so a tap
    // beside the block no longer leads to the next step. This needs something to act on, a widget
    // or a location link.
    if (!block->getAction().empty() && (block->findTarget() || block->getAreaLinkId() != 0)) {
        setTarget(nullptr, 0);
        setIgnoreInput(false);
        block->setTarget(this, 0);
        block->setIgnoreInput(false);
        block->setName("tutorialTarget");
    }
    m_blocks[code] = block;
    m_revealQueue.push_back(block);
    // Restarting the interval also prolongs the wait of the item that is current now.
    m_revealTimer = kRevealInterval;
    if (!m_currentItem) revealNext();
}

// Passes the turn on without closing the previous item, which stays on screen. With an empty queue
// nothing is current, and the next item added gets the turn directly.
void GUITutorialPad::revealNext() {
    m_revealTimer = kRevealInterval;
    m_currentItem.reset();
    if (m_revealQueue.empty()) return;
    m_currentItem = m_revealQueue.front();
    m_revealQueue.pop_front();
}

std::shared_ptr<GUITutorialBaseBlock> GUITutorialPad::findBlockByAction(const std::string& action) const {
    for (const auto& [code, block] : m_blocks)
        if (block->getAction() == action) return block;
    return nullptr;
}

// Runs for each block on every update, so a block keeps up with a moving target. If a linked
// object is not found on the map, or there is neither target nor link, the block keeps its last
// position.
void GUITutorialPad::positionBlock(GUITutorialBaseBlock& block) {
    const TutorialTip& tip = block.getTip();
    const float dx = scaledRecord(tip.m_fields.getInt(static_cast<Field>(TF::kTargetDeltaX)));
    const float dy = scaledRecord(tip.m_fields.getInt(static_cast<Field>(TF::kTargetDeltaY)));
    cocos2d::CCPoint point;
    if (std::shared_ptr<GUIWidget> target = block.findTarget()) {
        const cocos2d::CCPoint local(
            static_cast<float>(target->getWidth() * tip.m_fields.getDouble(static_cast<Field>(TF::kTargetRelativeX))) + dx,
            static_cast<float>(target->getHeight() * tip.m_fields.getDouble(static_cast<Field>(TF::kTargetRelativeY))) + dy);
        point = m_blocksFrame->worldToNode(target->nodeToWorld(local));
    } else if (block.getAreaLinkId() != 0) {
        std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
        std::shared_ptr<GUIMainArea> area = gui ? gui->getAreaMap() : nullptr;
        cocos2d::CCPoint onScreen;
        if (!area || !area->getObjectPositionById(block.getAreaLinkId(), onScreen)) return;
        // The offset is added in the main screen's space, before the conversion into the frame's.
        onScreen.x += dx;
        onScreen.y += dy;
        point = m_blocksFrame->worldToNode(gui->nodeToWorld(onScreen));
    } else {
        return;
    }
    block.setPosition(static_cast<int>(point.x), static_cast<int>(point.y), kPadAlignCentre);
}

void GUITutorialPad::update(float dt) {
    syncMask();
    if (m_currentItem) {
        // An item opens on the update after it became current, and its interval runs only while it
        // is open.
        if (!m_currentItem->isOpen()) m_currentItem->open();
        if (m_currentItem->isOpen() && m_revealTimer > 0.f) {
            m_revealTimer -= dt;
            if (m_revealTimer < 0.f) {
                m_revealTimer = kRevealInterval;
                revealNext();
            }
        }
    }
    // Closed blocks are moved too, so that they open in the right place.
    for (const auto& [code, block] : m_blocks) positionBlock(*block);
    // Repeated on each update, because a window opened later could otherwise cover the pad.
    if (isOpen())
        if (GUIFrame* parent = getParentFrame()) parent->bringToFront(getSharedPtr());
    RecordableWindow<GUIFrame>::update(dt);
}

// Paints only into the mask texture, which is then drawn as a child of the pad. Nothing is
// repainted while the fight preloader is showing.
void GUITutorialPad::draw() {
    if (!isOpen() || !m_mask) return;
    if (std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI()) {
        std::shared_ptr<GUIWidget> preloader = gui->findChildByName(kFightPreloader, false, false);
        if (preloader && preloader->isVisible() && !preloader->isHidden()) return;
    }
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    m_mask->beginWithClear(0.f, 0.f, 0.f, m_maskAlpha);
    const float left = static_cast<float>(m_blocksFrame->getLeft());
    const float bottom = static_cast<float>(m_blocksFrame->getBottom());
    gl.translate(left, bottom, 0.f);
    for (const auto& [code, block] : m_blocks) {
        if (!block->isOpen() || !block->drawsIntoMask()) continue;
        // Replaces the texture's content instead of blending with it. Over a mask of 0.7 a source
        // alpha of 0 has to leave 0; the usual blending would give 0 * 0 + 0.7 * 1 = 0.7 and no
        // hole. Where two quads overlap, the later one decides.
        gl.setBlendFunc(GL_ONE, GL_ZERO);
        block->setMaskColor(0.f, 0.f, 0.f, m_maskAlpha);
        block->setMaskMode(true);
        block->visit();
        // Must be off again before the normal pass, in which the block would otherwise leave out
        // its children.
        block->setMaskMode(false);
        gl.setBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    gl.translate(-left, -bottom, 0.f);
    m_mask->end();
}

void GUITutorialPad::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiPressed || !sender) return;
    // While a block with the action "drop" exists, presses are ignored here and the step has to be
    // ended from elsewhere.
    if (isOpen() && findBlockByAction("drop")) return;
    if (sender != this) {
        for (const auto& [tipCode, block] : m_blocks) {
            if (block.get() != sender) continue;
            const std::string& action = block->getAction();
            if (std::shared_ptr<GUIWidget> target = block->findTarget()) {
                // The target gets a made-up event, a click for "push" and a press for "touch",
                // since the tap itself landed on the block. An unknown action does nothing to the
                // target, but the tap still counts below.
                if (action == "push")
                    target->postUiEvent(kUiClicked, UiEventPoint{0, 1, 0.f});
                else if (action == "touch")
                    target->postUiEvent(kUiPressed, UiEventPoint{0, 1, 0.f});
                else if (action == "open")
                    target->open();
                else if (action == "close")
                    target->close();
            } else if (block->getAreaLinkId() != 0 && action == "push") {
                std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
                if (std::shared_ptr<GUIMainArea> area = gui ? gui->getAreaMap() : nullptr)
                    area->clickObjectById(block->getAreaLinkId());
            }
            break;
        }
    }
    // Without a window, or before its turn in the queue has opened it, a tap does not advance the
    // tutorial.
    if (m_mainWindow && m_mainWindow->isOpen()) TutorialManager::getInstance()->nextStep();
}

void GUITutorialPad::closeMainWindow() {
    if (m_mainWindow) {
        // The window must leave both the current slot and the queue, or update() would open it
        // again after its removal.
        if (m_currentItem == m_mainWindow) m_currentItem.reset();
        m_revealQueue.remove(std::static_pointer_cast<GUIWidget>(m_mainWindow));
        m_mainWindow->removeAllChildren(true);
        removeChild(m_mainWindow, true);
        m_mainWindow.reset();
    }
    if (m_tapPanel) m_tapPanel->setHidden(true);
    if (m_tapLabel) m_tapLabel->setText(std::string());
    setHidden(false);
    // Closing leads to onClose(), which releases the mask; the blocks remain in m_blocks.
    if (isOpen()) close();
}

// Blocks are held by the queue, m_currentItem, m_blocks and the frame. A shape block's destructor,
// which makes its target visible again, runs only once the last of these has let go, so they have
// to be emptied together.
void GUITutorialPad::clear() {
    m_currentItem.reset();
    m_revealQueue.clear();
    closeMainWindow();
    m_blocks.clear();
    if (m_blocksFrame) m_blocksFrame->removeAllChildren(true);
}

void GUITutorialPad::onOpen() {
    RecordableWindow<GUIFrame>::onOpen();
    // Makes the mask at once instead of on the next update, so that the first draw already has it.
    syncMask();
    Varnok::Log::Logger::getInstance()->write(2, "GUITutorialPad", "onOpen");
}

void GUITutorialPad::onClose() {
    RecordableWindow<GUIFrame>::onClose();
    syncMask();
    Varnok::Log::Logger::getInstance()->write(2, "GUITutorialPad", "onClose");
}
