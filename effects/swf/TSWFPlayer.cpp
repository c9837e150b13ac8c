/*
 * Builds scene nodes around one movie animation each and turns node updates and draws into
 * animation steps. The factories attach the wanted symbol or clip to a fresh animation before any
 * node exists, so a missing name gives null and never a half-built node. From then on update
 * stores the time step and draw hands it to the animation, with m_state deciding whether it is
 * shown and whether it plays. The clip, symbol and label names are kept because playLabel and
 * setClipSymbol attach the clip again by name.
 */
#include "effects/swf/TSWFPlayer.h"

#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/render_handler_ogles.h"

namespace {

// The blend pair for premultiplied alpha. It matches the starting values of m_blendSrc and
// m_blendDst, and draw puts it back after a custom pair, so all three places must change together.
constexpr int kGlOne = 1;
constexpr int kGlOneMinusSrcAlpha = 0x303;

gameswf::sprite_instance* asClip(gameswf::character* ch) {
    return ch ? ch->cast_to_sprite() : nullptr;
}

}  // namespace

TSWFPlayer::TSWFPlayer(const std::shared_ptr<TSWFAnimation>& animation, const std::string& clip,
                       const std::string& symbol, const std::string& label)
    : m_animation(animation), m_clipName(clip), m_symbolName(symbol), m_label(label) {}

TSWFPlayer::TSWFPlayer(const std::shared_ptr<TSWFAnimation>& animation, const std::string& path)
    : m_animation(animation), m_clipName(path) {
    // The shown character's own name becomes the symbol name, which is why the symbol has to be
    // attached before the node is constructed.
    if (m_animation && m_animation->getCharacter()) m_symbolName = m_animation->getCharacter()->get_name();
}

TSWFPlayer::~TSWFPlayer() = default;

// Shared by both node types: T needs the same constructors as TSWFPlayer, which the button player
// inherits.
template <class T>
std::shared_ptr<T> TSWFPlayer::make(const std::shared_ptr<TSWFDefinition>& definition,
                                    const std::string& path) {
    if (!definition) return nullptr;
    auto animation = std::make_shared<TSWFAnimation>(definition);
    if (!animation->attachSymbol(path)) return nullptr;
    auto player = std::make_shared<T>(animation, path);
    player->scaleToStage();
    return player;
}

template <class T>
std::shared_ptr<T> TSWFPlayer::make(const std::shared_ptr<TSWFDefinition>& definition,
                                    const std::string& clip, const std::string& symbol,
                                    const std::string& label) {
    if (!definition) return nullptr;
    auto animation = std::make_shared<TSWFAnimation>(definition);
    if (!animation->attachClip(clip, false, true)) return nullptr;
    bool labelFound = true;
    // The label is applied before the child is looked up, because which children a clip holds can
    // differ from frame to frame. An empty label leaves labelFound true and the clip where it is.
    if (!label.empty()) labelFound = animation->getClip() && animation->getClip()->goto_labeled_frame(label);
    if (!symbol.empty() && !animation->attachChildOf(animation->getClip(), symbol, true)) return nullptr;
    if (!labelFound) return nullptr;
    auto player = std::make_shared<T>(animation, clip, symbol, label);
    player->scaleToStage();
    return player;
}

std::shared_ptr<TSWFPlayer> TSWFPlayer::create(const std::shared_ptr<TSWFDefinition>& definition,
                                               const std::string& path) {
    return make<TSWFPlayer>(definition, path);
}

std::shared_ptr<TSWFPlayer> TSWFPlayer::create(const std::shared_ptr<TSWFDefinition>& definition,
                                               const std::string& clip, const std::string& symbol,
                                               const std::string& label) {
    return make<TSWFPlayer>(definition, clip, symbol, label);
}

std::shared_ptr<TSWFButtonPlayer> TSWFButtonPlayer::create(const std::shared_ptr<TSWFDefinition>& definition,
                                                           const std::string& path) {
    return make<TSWFButtonPlayer>(definition, path);
}

std::shared_ptr<TSWFButtonPlayer> TSWFButtonPlayer::create(const std::shared_ptr<TSWFDefinition>& definition,
                                                           const std::string& clip, const std::string& symbol,
                                                           const std::string& label) {
    return make<TSWFButtonPlayer>(definition, clip, symbol, label);
}

// The scale is half the stage on each axis: a stage of 550 by 400 gives 275 and 200. It reads
// m_animation unchecked, so it may run only on a node that has one, as in make.
void TSWFPlayer::scaleToStage() {
    const auto stage = m_animation->getStageSize();
    setScaleX(stage.first * 0.5f);
    setScaleY(stage.second * 0.5f);
}

std::pair<float, float> TSWFPlayer::getSize() const {
    return m_animation ? m_animation->getSize() : std::pair<float, float>(0.f, 0.f);
}

// The step is kept, not summed: two updates before one draw leave only the second step.
void TSWFPlayer::update(float dt) {
    m_dt = dt;
}

void TSWFPlayer::draw() {
    if (!m_animation) return;
    render_handler_ogles* handler = TAnimationsManager::getInstance()->getRenderHandler();
    if (!handler) return;
    // The render handler is shared by the players, so whatever is set here for one node has to be
    // undone after its render, or the next node would be drawn with it.
    if (m_customBlend) handler->set_blend_factors(m_blendSrc, m_blendDst);
    if (m_customColour) handler->set_color_multiplier(m_colour[0], m_colour[1], m_colour[2], m_colour[3]);
    handler->set_whole_bitmap_fills(wholeBitmapFills);
    // State 0 matches neither branch, so the node stays invisible until play or playLabel sets 2.
    if (m_state == 1)
        m_animation->render(m_dt, false, m_loop != 0);
    else if (m_state == 2)
        m_animation->render(m_dt, true, m_loop != 0);
    handler->set_whole_bitmap_fills(false);
    if (m_customColour) handler->set_color_multiplier(1, 1, 1, 1);
    if (m_customBlend) handler->set_blend_factors(kGlOne, kGlOneMinusSrcAlpha);
}

void TSWFPlayer::restart() {
    if (m_animation) {
        if (gameswf::sprite_instance* clip = asClip(m_animation->getCharacter())) {
            // Only a sprite can be rewound; for another kind of character asClip gives null and
            // just the finished mark and the state are reset.
            clip->goto_and_play(0);
        }
        m_animation->setFinished(false);
    }
    m_state = 0;
}

// An empty label, or the one already current, needs no new attachment and counts as success. When
// a new label is not found, the loop flag, the state and m_label keep their values.
bool TSWFPlayer::playLabel(const std::string& label, int loop, bool randomStart) {
    bool result = true;
    if (!label.empty() && label != m_label && m_animation) {
        result = false;
        if (m_animation->attachClip(m_clipName, true, true) && m_animation->getClip() &&
            m_animation->getClip()->goto_labeled_frame(label)) {
            // Without a symbol the clip itself stays shown, as the factory leaves it.
            if (!m_symbolName.empty()) m_animation->attachChildOf(m_animation->getClip(), m_symbolName, true);
            m_label = label;
            result = true;
        }
    }
    if (result) {
        m_loop = loop;
        if (m_state == 0 || m_state == 1) m_state = 2;
    }
    if (randomStart && m_animation) m_animation->playFromRandomFrame();
    return result;
}

// The clip is attached anew first, and the child is then sought inside it. The name is stored only
// on success, since playLabel uses it to show the same child after a label change.
bool TSWFPlayer::setClipSymbol(const std::string& name) {
    if (!m_animation || !m_animation->attachClip(m_clipName, true, true)) return false;
    if (!m_animation->attachChildOf(m_animation->getClip(), name, true)) return false;
    m_symbolName = name;
    return true;
}

bool TSWFPlayer::setSymbol(const std::string& name) {
    if (!m_animation || !m_animation->attachChild(name, true)) return false;
    m_symbolName = name;
    return true;
}

void TSWFPlayer::setColor(float r, float g, float b, float a) {
    m_colour[0] = r;
    m_colour[1] = g;
    m_colour[2] = b;
    m_colour[3] = a;
    // Plain white switches the multiplier off, so draw leaves the handler's colour alone; (1, 1,
    // 1, 0.5) switches it on.
    m_customColour = !(r == 1.f && g == 1.f && b == 1.f && a == 1.f);
}

void TSWFPlayer::setBlendFunc(int src, int dst) {
    if (src == kGlOne && dst == kGlOneMinusSrcAlpha) {
        // The default pair: the handler's own factors are used again.
        m_customBlend = false;
        return;
    }
    m_customBlend = true;
    m_blendSrc = src;
    m_blendDst = dst;
}

void TSWFPlayer::setButtonState(int state) {
    if (!m_animation || !m_animation->getCharacter()) return;
    if (gameswf::button_character_instance* button = m_animation->getCharacter()->cast_to_button())
        button->set_state(state);
    // Another button state can show other shapes, so the bounds are measured after the switch.
    m_animation->updateBounds();
}
