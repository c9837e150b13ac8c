/*
 * Builds the widget for one tutorial tip and animates it. The base constructor reads the options
 * common to both kinds from the tip's key:value text, and targets are looked up by name on each
 * call instead of being kept. A shape block is drawn in two passes: normally its children show,
 * while in mask mode, which its owner switches on around visit(), it draws one shader quad. An
 * image block first takes its picture's size through the layout, then moves the picture by hand in
 * update().
 */
#include "modules/quests/GUITutorialBlocks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "effects/particles/MagicEmitter.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/CCShader.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/Tileset.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemTpl.h"
#include "records/Tutorial.h"
#include "world/World.h"

namespace {

using Field = PropertyBag::Field;
namespace TF = TutorialTipField;

constexpr std::uint32_t kAlignCentre = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;  // 3
constexpr std::uint32_t kAlignLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;  // 6
constexpr Field kItemTplWPicture = 22;
constexpr float kPi = 3.14159265358979f;

const char* const kAreaLinkPrefix = "area_link_";
const char* const kFightSpellPrefix = "fight_spell_";

std::string tipString(const TutorialTip& tip, int field) {
    return tip.m_fields.getString(static_cast<Field>(field));
}

int tipInt(const TutorialTip& tip, int field) {
    return tip.m_fields.getInt(static_cast<Field>(field));
}

double tipDouble(const TutorialTip& tip, int field) {
    return tip.m_fields.getDouble(static_cast<Field>(field));
}

float smoothstep(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

/// The target point of a tip on its target, converted into the space of the node.
cocos2d::CCPoint tipPointOn(const TutorialTip& tip, GUIWidget& target, cocos2d::CCNode& into) {
    // The point is a fraction of the target's size plus a doubled, scaled offset: with a target
    // 200 wide, a relative x of 0.5 and a delta of 10, the local x is 100 + scaleToScreen(20).
    const cocos2d::CCPoint local(
        static_cast<float>(target.getWidth() * tipDouble(tip, TF::kTargetRelativeX)) +
            scaleToScreen(2.f * static_cast<float>(tipInt(tip, TF::kTargetDeltaX))),
        static_cast<float>(target.getHeight() * tipDouble(tip, TF::kTargetRelativeY)) +
            scaleToScreen(2.f * static_cast<float>(tipInt(tip, TF::kTargetDeltaY))));
    return into.worldToNode(target.nodeToWorld(local));
}

}  // namespace

// ---- the base block ----------------------------------------------------------------------------

GUITutorialBaseBlock::GUITutorialBaseBlock(const TutorialTip& tip) : m_tip(tip) {
    m_areaLinkId = numberAfter(tipString(tip, TF::kTargetCode), kAreaLinkPrefix);
    m_action = dataValue("action:");
    m_glow = Utils::textInt(dataValue("glow:")) != 0;
    const std::string glowColor = dataValue("glowColor:");
    if (!glowColor.empty()) {
        // The number is split as 0xRRGGBB, so 0xFF8000 becomes 1.0, 0.50, 0.0. Since 0 is
        // ambiguous, it counts as black only when the text holds nothing but #, 0 and x.
        const std::uint32_t rgb = Utils::parseColor(glowColor);
        // A colour text that does not read leaves the default.
        if (rgb != 0 || glowColor.find_first_not_of("#0x") == std::string::npos)
            m_glowColor = {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
                           static_cast<float>(rgb & 0xFF) / 255.f, 1.f};
    }
    const std::string fade = dataValue("fadeSize:");
    if (!fade.empty()) m_fadeSize = static_cast<float>(std::atof(fade.c_str()));
}

std::string GUITutorialBaseBlock::dataValue(const char* key) const {
    return Tutorial::descriptorValue(tipString(m_tip, TF::kClientData), key);
}

// Reads at most nine digits, so the largest result, 999999999, fits an int. "area_link_42b" gives
// 42; a missing prefix, or one without digits after it, gives 0, which callers treat as no id.
int GUITutorialBaseBlock::numberAfter(const std::string& text, const char* prefix) {
    const std::size_t at = text.find(prefix);
    if (at == std::string::npos) return 0;
    std::size_t i = at + std::char_traits<char>::length(prefix);
    long long value = 0;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 9) {
        value = value * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    return static_cast<int>(value);
}

// An empty or unknown code falls back to the main screen, so null means only that there is no main
// screen. A caller that must not act on the whole screen has to compare the result with it.
std::shared_ptr<GUIWidget> GUITutorialBaseBlock::findTargetByCode(const std::string& code) {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!gui) return nullptr;
    if (!code.empty())
        if (std::shared_ptr<GUIWidget> found = gui->findChildByNameOrGroup(code, true, false)) return found;
    return gui;
}

// A location link has no widget. Without the early return the lookup would fall back to the main
// screen, and the pad would place the block there instead of at the linked object.
std::shared_ptr<GUIWidget> GUITutorialBaseBlock::findTarget() const {
    const std::string code = tipString(m_tip, TF::kTargetCode);
    if (code.find(kAreaLinkPrefix) != std::string::npos) return nullptr;
    return findTargetByCode(code);
}

// ---- the shape block ---------------------------------------------------------------------------

GUITutorialShapeBlock::GUITutorialShapeBlock(const TutorialTip& tip) : GUITutorialBaseBlock(tip) {
    // The target only supplies a missing size: a record width or height of 0 takes the target's,
    // or 0 for a location link. The size is fixed here and does not follow later changes of the
    // target.
    std::shared_ptr<GUIWidget> target = findTarget();
    const int width = tipInt(tip, TF::kWidth), height = tipInt(tip, TF::kHeight);
    // The tip's size comes from the tutorial table.
    const int w = width != 0 ? Utils::serverInt(scaleToScreen(2.f * static_cast<float>(width)))
                             : (target ? target->getWidth() : 0);
    const int h = height != 0 ? Utils::serverInt(scaleToScreen(2.f * static_cast<float>(height)))
                              : (target ? target->getHeight() : 0);
    setSize(w, h);
    const std::string shape = dataValue("shape:");
    if (shape == "circle") {
        auto circle = GUISprite::create(std::string(kCirclePicture));
        if (circle && circle->getImageWidth() > 0 && circle->getImageHeight() > 0) {
            circle->setIgnoreInput(true);
            circle->setLayoutIgnored(true);
            // The larger ratio makes the picture cover the box both ways without distortion: a 200
            // by 100 block with a 100 by 100 picture gets scale 2. The size test above prevents a
            // division by zero.
            circle->setScale(std::max(static_cast<float>(w) / static_cast<float>(circle->getImageWidth()),
                                      static_cast<float>(h) / static_cast<float>(circle->getImageHeight())));
            circle->setPosition(w / 2, h / 2, kAlignCentre);
            addChild(circle, 1.f);
        }
    } else if (shape == "rect") {
        auto frame = GUIWidget::create();
        frame->setSize(w, h);
        frame->setIgnoreInput(true);
        frame->setLayoutIgnored(true);
        if (auto tiles = Tileset::create(0, kRectTileset, 8)) frame->addDecoration(tiles);
        addChild(frame, 1.f);
    }
    m_animate = dataValue("animate:") == "true";
    const std::string effect = dataValue("effect:");
    if (!effect.empty()) {
        m_effect = MagicEmitter::create(effect, 0.f, 0.f);
        if (m_effect) {
            m_effect->setAnchorPoint(cocos2d::CCPoint(0.5f, 0.5f));
            m_effect->setPosition(cocos2d::CCPoint(static_cast<float>(w) / 2.f, static_cast<float>(h) / 2.f));
            const std::string scale = dataValue("effect_scale:");
            m_effect->setScale(scale.empty() ? scaleToScreen(2.f) : static_cast<float>(std::atof(scale.c_str())));
            cocos2d::CCNode::addChild(m_effect, 100.f);
        }
    }
}

// Lifts the flag set in onOpen(), without which the target would stay undrawn after the tutorial.
// The weak pointer allows for a target destroyed before the block.
GUITutorialShapeBlock::~GUITutorialShapeBlock() {
    if (!m_targetFlagged) return;
    if (std::shared_ptr<GUIWidget> target = m_flaggedTarget.lock()) target->clearFlags(kFlagNotDrawnByParent);
}

// Captures the target anew and centres the copy over it. The rectangle is in the target's space,
// so its centre goes through world space into the block's: 100 by 40 at 10, 20 gives 60, 40 before
// the conversion.
void GUITutorialShapeBlock::placeSnapshot(const std::shared_ptr<GUIWidget>& target) {
    cocos2d::CCRect rect;
    m_snapshot->capture(target, rect);
    const cocos2d::CCPoint centre(rect.x + rect.width / 2.f, rect.y + rect.height / 2.f);
    const cocos2d::CCPoint here = worldToNode(target->nodeToWorld(centre));
    m_snapshot->setPosition(static_cast<int>(here.x), static_cast<int>(here.y), kAlignCentre);
}

void GUITutorialShapeBlock::onOpen() {
    GUITutorialBaseBlock::onOpen();
    std::shared_ptr<GUIWidget> target = findTarget();
    // The lookup returns the main screen for an unknown code; without this test the whole screen
    // would be hidden and replaced by a pulsing copy.
    if (m_animate && target && target != World::getInstance()->getMainGUI()) {
        if (m_snapshot) removeChild(m_snapshot, true);
        m_snapshot = GUISurfaceSprite::create(false);
        m_snapshot->setIgnoreInput(true);
        m_snapshot->setLayoutIgnored(true);
        m_snapshot->setFlipY(true);
        m_snapshot->setScale(1.f);
        placeSnapshot(target);
        addChild(m_snapshot, 0.f);
        m_pulsePhase = 0.f;
        // From here on only the copy shows; otherwise the unscaled original would be visible
        // beneath the pulse.
        target->addFlags(kFlagNotDrawnByParent);
        m_targetFlagged = true;
        // Remembered because a lookup by name in the destructor could find a different widget from
        // the one flagged here.
        m_flaggedTarget = target;
    }
    if (m_effect) m_effect->setState(1, true);
}

void GUITutorialShapeBlock::update(float dt) {
    GUITutorialBaseBlock::update(dt);
    if (!isOpen() || !m_snapshot) return;
    if (std::shared_ptr<GUIWidget> target = findTarget()) placeSnapshot(target);
    m_pulsePhase += dt * 3.f;
    // The absolute sine keeps the scale between 1.0 and 1.1, so the copy never shrinks below its
    // normal size. At 3 radians per second one pulse takes pi / 3, about 1.05 seconds.
    m_snapshot->setScale(std::fabs(std::sin(m_pulsePhase)) * 0.1f + 1.f);
}

// In the normal pass draw() returns at once, so the quad does not reach the screen directly. The
// mask pass bypasses the base visit and therefore tests visibility and applies the block's offset
// itself, undoing it afterwards for the next block.
void GUITutorialShapeBlock::visit() {
    if (!m_maskMode) {
        GUITutorialBaseBlock::visit();
        return;
    }
    if (!isVisible() || isHidden()) return;
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    const float left = static_cast<float>(getLeft()), bottom = static_cast<float>(getBottom());
    gl.translate(left, bottom, 0.f);
    draw();
    gl.translate(-left, -bottom, 0.f);
}

void GUITutorialShapeBlock::draw() {
    if (!m_maskMode) return;
    // Batched sprites must go out before this raw draw call, or they would be drawn after the
    // quad.
    cocos2d::CCDrawBatch::flushPending();
    cocos2d::CCGLState& gl = cocos2d::CCGLState::getInstance();
    std::shared_ptr<cocos2d::CCShader> program = gl.getProgram(m_glow ? kOutlineProgram : kProgram);
    if (!program) return;
    // At least 1, because the reciprocals are passed to the shader as well.
    const float w = static_cast<float>(std::max(1, getWidth()));
    const float h = static_cast<float>(std::max(1, getHeight()));
    if (int at = program->getUniformLocation("quadSize"); at != -1) program->setUniform4f(at, w, h, 1.f / w, 1.f / h);
    if (int at = program->getUniformLocation("gradientSize"); at != -1)
        program->setUniform2f(at, m_fadeSize, m_fadeSize);
    if (int at = program->getUniformLocation("backgroundColor"); at != -1)
        program->setUniform4f(at, m_maskColor.r, m_maskColor.g, m_maskColor.b, m_maskColor.a);
    if (m_glow)
        if (int at = program->getUniformLocation("outlineColor"); at != -1)
            program->setUniform4f(at, m_glowColor.r, m_glowColor.g, m_glowColor.b, m_glowColor.a);
    const int pos = program->getAttribLocation("vPosition");
    if (pos != -1) {
        const float vertices[8] = {0.f, 0.f, w, 0.f, 0.f, h, w, h};
        // With a buffer bound, the vertex pointer would be read as an offset into it instead of as
        // the address of the local array.
        if (qmgl::glBindBufferARB) qmgl::glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
        qmgl::glEnableVertexAttribArray(static_cast<GLuint>(pos));
        qmgl::glVertexAttribPointer(static_cast<GLuint>(pos), 2, GL_FLOAT, GL_FALSE, 0, vertices);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // The array lives on the stack, so an attribute left enabled would let a later draw read
        // through a dead pointer.
        qmgl::glDisableVertexAttribArray(static_cast<GLuint>(pos));
    }
    gl.unuseProgram();
}

// ---- the image block ---------------------------------------------------------------------------

const std::array<GUITutorialSimpleImageBlock::ArrowFrame, GUITutorialSimpleImageBlock::kArrowFrames>&
GUITutorialSimpleImageBlock::arrowFrames() {
    // Frames 0 to 9 fade in at the centre while the scale falls from 2.0 to 1.1, 10 to 108 fly,
    // and 109 to 118 fade out at the aim while it rises back to 2.0. Alpha is 0 in the first and
    // last frame, which hides the jump back.
    static const std::array<ArrowFrame, kArrowFrames> frames = [] {
        std::array<ArrowFrame, kArrowFrames> out{};
        // Tenths counted in whole numbers, so the ends are exact.
        for (int i = 0; i < 10; ++i) out[i] = {0.f, 0.f, static_cast<float>(20 - i) / 10.f, static_cast<float>(i) / 10.f};
        // The flight: an ease-in-out from about 0.001 to about 0.994, y a little behind x.
        for (int i = 10; i <= 108; ++i) {
            const float t = static_cast<float>(i - 10) / 98.f;
            const float fx = 0.001f + 0.993f * smoothstep(t);
            const float fy = 0.001f + 0.993f * smoothstep(t - 0.012f);
            out[i] = {fx, fy, 1.f, 1.f};
        }
        for (int i = 109; i < kArrowFrames; ++i)
            out[i] = {1.f, 1.f, static_cast<float>(i - 98) / 10.f, static_cast<float>(118 - i) / 10.f};
        return out;
    }();
    return frames;
}

GUITutorialSimpleImageBlock::GUITutorialSimpleImageBlock(const TutorialTip& tip) : GUITutorialBaseBlock(tip) {
    // Degrees per second for the bobbing modes, so one swing takes a second. The flight mode
    // replaces it with 80 frames per second, about 1.5 seconds for its 119 frames.
    m_animSpeed = 360.f;
    m_animAmplitude = scaleToScreen(20.f);
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    m_image = GUILazySprite::create(tipString(tip, TF::kPicture), 0.f);
    m_image->setRotation(static_cast<float>(tipDouble(tip, TF::kPictureAngle)));
    m_image->setIgnoreInput(true);
    addChild(m_image, 0.f);
    const std::string animate = dataValue("animate:");
    if (animate == "horizontal") {
        m_animMode = 2;
    } else if (animate == "vertical") {
        m_animMode = 1;
    } else if (animate == "target") {
        m_animMode = 3;
        m_endPoint = cocos2d::CCPoint(static_cast<float>(std::atof(dataValue("endX:").c_str())),
                                      static_cast<float>(std::atof(dataValue("endY:").c_str())));
        m_targetName = dataValue("targetName:");
        m_animSpeed = 80.f;
        const std::string code = tipString(tip, TF::kTargetCode);
        if (code.find(kFightSpellPrefix) != std::string::npos) {
            const int tplId = numberAfter(code, kFightSpellPrefix);
            if (const ItemTpl* tpl = tplId > 0 ? World::getInstance()->getItemTpl(tplId) : nullptr) {
                m_spellIcon = GUILazySprite::create(tpl->m_fields.getString(kItemTplWPicture), 0.f);
                m_spellIcon->setScreenScale(1.17f);
                m_spellIcon->setIgnoreInput(true);
                m_spellIcon->setLayoutIgnored(true);
                addChild(m_spellIcon, 1.5f);
            }
        }
    }
}

// Aims at another tip's target, using that tip's own fraction and offset. It also fails without a
// main screen, and on failure leaves the output untouched. An unknown target code still succeeds,
// with a point on the main screen.
bool GUITutorialSimpleImageBlock::getTargetPoint(cocos2d::CCPoint& out) const {
    const TutorialTip* tip = World::getInstance()->getClientTutorialTip(m_targetName);
    if (!tip) return false;
    const std::string code = tipString(*tip, TF::kTargetCode);
    std::shared_ptr<GUIWidget> target = findTargetByCode(code);
    if (!target) return false;
    out = tipPointOn(*tip, *target, *const_cast<GUITutorialSimpleImageBlock*>(this));
    return true;
}

void GUITutorialSimpleImageBlock::update(float dt) {
    if (getWidth() > 0 && getHeight() > 0 && m_image) {
        // The layout is needed only until the picture has given the block a size; left on, it
        // would compete with the positions set below.
        setLayout(kLayoutNone, 0);
        const float w = static_cast<float>(getWidth()), h = static_cast<float>(getHeight());
        if (m_animMode == 3) {
            cocos2d::CCPoint point;
            if (!getTargetPoint(point)) point = worldToNode(m_endPoint);
            m_animPhase += dt * m_animSpeed;
            const int frame = static_cast<int>(m_animPhase) % kArrowFrames;
            const ArrowFrame& f = arrowFrames()[static_cast<std::size_t>(frame)];
            // Interpolates from the block's centre to the aim: with a width of 100, a point at 300
            // and an fx of 0.5, x is 50 + 250 * 0.5 = 175.
            const int x = static_cast<int>(w / 2.f + (point.x - w / 2.f) * f.fx);
            const int y = static_cast<int>(h / 2.f + (point.y - h / 2.f) * f.fy);
            m_image->setPosition(x, y, kAlignLeftMiddle);
            m_image->setScale(scaleToScreen(f.scale));
            m_image->setOpacity(static_cast<std::uint8_t>(f.alpha * 255.f));
            if (m_spellIcon) {
                m_spellIcon->setPosition(x, y, kAlignCentre);
                m_spellIcon->setOpacity(static_cast<std::uint8_t>(f.alpha * 192.f));
            }
        } else if (m_animMode == 1 || m_animMode == 2) {
            m_animPhase += dt * m_animSpeed;
            if (m_animPhase > 360.f) m_animPhase -= 360.f;
            // The swing is shifted to one side of the centre: with an amplitude of 20 the vertical
            // mode moves between 0 and 40 above it, the horizontal mode between 40 and 0 to its
            // left.
            const float s = std::sin(m_animPhase * kPi / 180.f);
            if (m_animMode == 1)
                m_image->setPosition(static_cast<int>(w / 2.f),
                                     static_cast<int>(h / 2.f) + static_cast<int>(s * m_animAmplitude + m_animAmplitude),
                                     kAlignCentre);
            else
                m_image->setPosition(static_cast<int>(s * m_animAmplitude) - static_cast<int>(m_animAmplitude) +
                                         static_cast<int>(w / 2.f),
                                     static_cast<int>(h / 2.f), kAlignCentre);
        }
    }
    GUITutorialBaseBlock::update(dt);
}
