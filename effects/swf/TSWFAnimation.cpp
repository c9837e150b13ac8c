/*
 * Puts one character of a definition's movie on a kit root of its own, then advances, draws and
 * measures it. The attach methods go through place and finish by refreshing the cached size and
 * offset with updateBounds. attachClip sets both m_clip and m_character, while the symbol and
 * child methods change only m_character; playback acts on m_character, but label listing and
 * attachClipChild start from m_clip. Kit lengths are twips, 20 to a pixel, so values cross that
 * factor on the way in and out.
 */
#include "effects/swf/TSWFAnimation.h"

#include <algorithm>
#include <cmath>

#include "core/utils/Format.h"
#include "effects/swf/TAnimationsManager.h"
#include "effects/swf/kit/gameswf_bitmaps.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "effects/swf/kit/tu_random.h"
#include "engine/cache/ImageService.h"
#include "engine/gl/CCGLState.h"

namespace {

constexpr int kShownDepth = 1;
constexpr float kFrameRate = 31.f;
// After a hitch of 0.5 s the movie moves by 0.1 s, about 3 frames at 31 per second.
constexpr float kMaxStep = 0.1f;

gameswf::movie_def_impl* movieOf(const std::shared_ptr<TSWFDefinition>& definition) {
    return definition ? definition->getMovie() : nullptr;
}

void enterSymbol(std::map<std::string, SWFSymbolInfo>& symbols, const std::string& key,
                 gameswf::character* ch) {
    SWFSymbolInfo info;
    info.characterId = ch->get_id();
    info.depth = ch->get_depth();
    info.matrix = ch->get_matrix();
    symbols.emplace(key, info);  // the first entry for a key wins
}

// Enters everything below the clip, depth first. A child with labels is sent to each label in
// turn, since its display list can differ there, and the label joins the path: with prefix
// "hero.", child "arm" gives "hero.arm", and a "hand" inside it at label "up" gives
// "hero.arm.up.hand".
void walk(std::map<std::string, SWFSymbolInfo>& symbols, gameswf::sprite_instance* clip,
          const std::string& prefix) {
    // The list is copied: sending a child to a label rebuilds only that child's own list.
    const std::vector<gameswf::smart_ptr<gameswf::character>> entries = clip->get_display_list();
    for (const auto& entry : entries) {
        if (!entry) continue;
        const std::string& name = entry->get_name();
        enterSymbol(symbols, prefix + name, entry.get());
        gameswf::sprite_instance* child = entry->cast_to_sprite();
        if (!child) continue;
        const auto& labels = child->get_sprite_def()->get_labels();
        if (labels.empty()) {
            walk(symbols, child, formatString("%s.", prefix + name));
            continue;
        }
        for (const auto& label : labels)
            if (child->goto_labeled_frame(label.m_name))
                walk(symbols, child, formatString("%s.%s.", prefix + name, label.m_name));
    }
}

// Length of the first matrix column, negative when the determinant shows a mirroring. A flip on
// either axis lands here: a = 1, d = -1 gives -1, while scaleY gives 1.
float scaleX(const gameswf::matrix& m) {
    const float a = m.m_[0][0], b = m.m_[0][1], c = m.m_[1][0], d = m.m_[1][1];
    const float s = std::sqrt(a * a + c * c);
    return a * d - c * b < 0 ? -s : s;
}

float scaleY(const gameswf::matrix& m) {
    const float b = m.m_[0][1], d = m.m_[1][1];
    return std::sqrt(b * b + d * d);
}

}  // namespace

TSWFAnimation::TSWFAnimation(const std::shared_ptr<TSWFDefinition>& definition) : m_definition(definition) {
    if (!definition) return;
    m_player = definition->getPlayer();
    gameswf::movie_def_impl* movie = definition->getMovie();
    if (!movie) return;
    m_root = movie->create_instance();
    // The first animation of a definition shares its root with the definition and the player;
    // later ones find a root there and keep their own to themselves.
    if (!definition->getRoot()) {
        definition->setRoot(m_root);
        if (m_player) m_player->set_root(m_root);
    }
    m_root->set_frame_rate(kFrameRate);
    m_root->set_background_alpha(0.f);
}

TSWFAnimation::~TSWFAnimation() = default;

std::pair<float, float> TSWFAnimation::getStageSize() const {
    gameswf::movie_def_impl* movie = movieOf(m_definition);
    if (!movie) return {0.f, 0.f};
    return {static_cast<float>(movie->get_width_pixels()), static_cast<float>(movie->get_height_pixels())};
}

// Null without a root movie or for an id outside 0 to 65535, which the 16-bit cast would wrap onto
// another character: 65537 would become 1.
gameswf::character* TSWFAnimation::place(int characterId, const gameswf::matrix& m, uint16_t clipDepth,
                                         uint8_t blendMode) {
    if (!m_root || !m_root->get_root_movie()) return nullptr;
    if (characterId < 0 || characterId > 0xFFFF) return nullptr;
    return m_root->get_root_movie()->add_display_object(static_cast<uint16_t>(characterId), std::string(), m,
                                                        gameswf::cxform(), 0, clipDepth, blendMode,
                                                        kShownDepth, true);
}

// Records the placement authored in the movie without moving the shown instance. The six floats
// are the 2x2 part row by row, then the translation in pixels: (200, -40) twips become 10 and -2.
void TSWFAnimation::takeMatrix(const gameswf::matrix& m) {
    m_position = {m.m_[0][2] / 20.f, m.m_[1][2] / 20.f};
    m_scaleX = scaleX(m);
    m_scaleY = scaleY(m);
    m_authoredMatrix = m;
    m_authoredPlacement[0] = m.m_[0][0];
    m_authoredPlacement[1] = m.m_[0][1];
    m_authoredPlacement[2] = m.m_[1][0];
    m_authoredPlacement[3] = m.m_[1][1];
    m_authoredPlacement[4] = m.m_[0][2] / 20.f;
    m_authoredPlacement[5] = m.m_[1][2] / 20.f;
}

// Without force, asking again for the attached name keeps the running instance and its frame. The
// clip gets a default matrix instead of the stage centre, and the authored scale and position stay
// as they were. An export that is no sprite gives false.
bool TSWFAnimation::attachClip(const std::string& name, bool force, bool runClasses) {
    gameswf::movie_def_impl* movie = movieOf(m_definition);
    if (!movie || !m_root || !m_root->get_root_movie()) return false;
    if (m_clip) {
        if (!force && name == m_attachedName) return true;
        m_root->get_root_movie()->remove_display_object(kShownDepth);
    }
    const auto& exports = movie->get_exports();
    auto it = std::find_if(exports.begin(), exports.end(),
                           [&](const gameswf::export_entry& e) { return e.m_name == name; });
    if (it == exports.end()) return false;
    gameswf::character* ch = place(it->m_character_id, gameswf::matrix(), 0, 0);
    m_attachedName = name;
    m_clip = ch ? ch->cast_to_sprite() : nullptr;
    if (!m_clip) return false;
    m_character = ch;
    m_depth = kShownDepth;
    updateBounds();
    if (runClasses) runClass(m_clip.get());
    return true;
}

// Shows the character at the stage centre. Its authored matrix and depth are only recorded for the
// getters, and m_clip is not touched.
bool TSWFAnimation::attachSymbol(const std::string& path) {
    if (!m_definition) return false;
    const SWFSymbolInfo* info = m_definition->findSymbol(path);
    if (!info) return false;
    const gameswf::matrix authored = info->matrix;
    const int characterId = info->characterId;
    const int depth = info->depth;
    const auto stage = getStageSize();
    // Half the stage in twips: a width of 640 pixels gives 640 * 20 * 0.5 = 6400.
    gameswf::matrix m;
    m.m_[0][2] = stage.first * 20.f * 0.5f;
    m.m_[1][2] = stage.second * 20.f * 0.5f;
    gameswf::character* ch = place(characterId, m, 0, 0);
    if (!ch) return false;
    takeMatrix(authored);
    m_character = ch;
    m_depth = depth;
    updateBounds();
    m_attachedName = path;
    return true;
}

// The lookup comes first so that an unknown path changes nothing. The removal then keeps
// attachSymbol from reusing a shown instance of the same character.
bool TSWFAnimation::setRootSymbol(const std::string& path) {
    if (!m_definition || !m_definition->findSymbol(path)) return false;
    if (m_root && m_root->get_root_movie()) m_root->get_root_movie()->remove_display_object(kShownDepth);
    return attachSymbol(path);
}

// Takes the first child with that name and carries over its clip depth and blend mode;
// m_attachedName stays as it was.
bool TSWFAnimation::attachChildOf(gameswf::sprite_instance* parent, const std::string& name,
                                  bool runClasses) {
    if (!parent) return false;
    gameswf::character* found = nullptr;
    for (const auto& entry : parent->get_display_list()) {
        if (entry && entry->get_name() == name) {
            found = entry.get();
            break;
        }
    }
    if (!found) return false;
    // Copied before the placement, which may replace the parent (and the child with it).
    const gameswf::matrix authored = found->get_matrix();
    const int characterId = found->get_id();
    const int depth = found->get_depth();
    const uint16_t clipDepth = found->get_clip_depth();
    const uint8_t blendMode = found->get_blend_mode();
    const gameswf::smart_ptr<gameswf::sprite_instance> keepParent(parent);
    const auto stage = getStageSize();
    gameswf::matrix m;
    m.m_[0][2] = stage.first * 20.f * 0.5f;
    m.m_[1][2] = stage.second * 20.f * 0.5f;
    gameswf::character* ch = place(characterId, m, clipDepth, blendMode);
    if (!ch) return false;
    takeMatrix(authored);
    m_character = ch;
    m_depth = depth;
    updateBounds();
    // The character's class runs before those of its direct children. Under a button, child
    // sprites are followed all the way down; under a sprite this stops after one level.
    if (runClasses) {
        runClass(ch);
        if (gameswf::sprite_instance* clip = ch->cast_to_sprite()) {
            for (const auto& entry : clip->get_display_list())
                if (entry) runClass(entry.get());
        } else if (gameswf::button_character_instance* button = ch->cast_to_button()) {
            for (const auto& child : button->get_children()) {
                if (!child) continue;
                runClass(child.get());
                if (gameswf::sprite_instance* clip = child->cast_to_sprite()) runClassConstructors(clip);
            }
        }
    }
    return true;
}

// Starts from the attached clip, not the shown character, so its children can be shown one after
// another. m_clip keeps the clip alive once it is off the stage.
bool TSWFAnimation::attachClipChild(const std::string& name) {
    if (!m_clip) return false;
    return attachChildOf(m_clip.get(), name, true);
}

// Starts from the shown character, so repeated calls go one level deeper each time.
bool TSWFAnimation::attachChild(const std::string& name, bool runClasses) {
    gameswf::sprite_instance* clip = m_character ? m_character->cast_to_sprite() : nullptr;
    if (!clip) return false;
    const gameswf::smart_ptr<gameswf::sprite_instance> keep(clip);
    return attachChildOf(clip, name, runClasses);
}

void TSWFAnimation::runClass(gameswf::character* ch) {
    gameswf::movie_def_impl* movie = movieOf(m_definition);
    if (movie && ch) movie->instantiate_class(ch);
}

// Runs the classes below the clip, parents before children; the clip's own class is left to the
// caller.
void TSWFAnimation::runClassConstructors(gameswf::sprite_instance* clip) {
    if (!clip || !movieOf(m_definition)) return;
    for (const auto& entry : clip->get_display_list()) {
        if (!entry) continue;
        runClass(entry.get());
        if (gameswf::sprite_instance* child = entry->cast_to_sprite()) runClassConstructors(child);
    }
}

// Uses this animation as the stage, replacing what it showed. Export "hero" with label "idle" and
// child "arm" gives "hero" and "hero.idle.arm". In a clip with labels, characters absent from the
// labelled frames get no entry.
void TSWFAnimation::buildSymbolTable(std::map<std::string, SWFSymbolInfo>& symbols) {
    gameswf::movie_def_impl* movie = movieOf(m_definition);
    if (!movie) return;
    const std::vector<gameswf::export_entry> exports = movie->get_exports();
    for (const auto& e : exports) {
        if (!attachClip(e.m_name, false, false)) continue;
        gameswf::sprite_instance* clip = m_clip.get();
        SWFSymbolInfo info;
        info.characterId = e.m_character_id;
        info.depth = kShownDepth;
        symbols.emplace(e.m_name, info);
        const auto& labels = clip->get_sprite_def()->get_labels();
        if (labels.empty()) {
            walk(symbols, clip, formatString("%s.", e.m_name));
            continue;
        }
        for (const auto& label : labels)
            if (clip->goto_labeled_frame(label.m_name))
                walk(symbols, clip, formatString("%s.%s.", e.m_name, label.m_name));
    }
}

// The offset is the top left corner seen from the stage centre. On a stage 640 wide, x from 6000
// to 7000 twips gives width 50 and offset 300 - 320 = -20. render does not call this, so the
// values do not follow later frames.
void TSWFAnimation::updateBounds() {
    if (!m_character) return;
    gameswf::rect local;
    m_character->get_bound(local);
    const gameswf::rect r = local.is_empty() ? local : m_character->get_matrix().transform(local);
    const auto stage = getStageSize();
    m_size = {(r.m_x_max - r.m_x_min) / 20.f, (r.m_y_max - r.m_y_min) / 20.f};
    m_offset = {r.m_x_min / 20.f - stage.first * 0.5f, r.m_y_min / 20.f - stage.second * 0.5f};
}

// Both matrix stacks are saved around the kit's drawing and the default blend function is set
// after it. The root is drawn even when advance is false.
void TSWFAnimation::render(float dt, bool advance, bool loop) {
    auto& gl = cocos2d::CCGLState::getInstance();
    gl.setMatrixMode(cocos2d::CCGLState::kProjection);
    gl.pushMatrix();
    gl.setMatrixMode(cocos2d::CCGLState::kModelView);
    gl.pushMatrix();
    if (m_root) {
        if (advance) m_root->advance(std::min(dt, kMaxStep), loop);
        // Checked after the advance, so the end is noticed in the call that reaches it. The mark
        // then holds until restart or setFinished clears it.
        if (!loop && !m_finished && m_character) {
            if (gameswf::sprite_instance* clip = m_character->cast_to_sprite())
                m_finished = clip->has_reached_end();
        }
        m_root->display();
    }
    gl.setMatrixMode(cocos2d::CCGLState::kProjection);
    gl.popMatrix();
    gl.setMatrixMode(cocos2d::CCGLState::kModelView);
    gl.popMatrix();
    gl.setDefaultBlendFunc();
}

// Like the other playback calls, leaves the timeline alone when the shown character is not a
// sprite.
void TSWFAnimation::play() {
    if (gameswf::sprite_instance* clip = m_character ? m_character->cast_to_sprite() : nullptr)
        clip->set_play_state(gameswf::sprite_instance::PLAY);
}

void TSWFAnimation::stop() {
    if (gameswf::sprite_instance* clip = m_character ? m_character->cast_to_sprite() : nullptr)
        clip->set_play_state(gameswf::sprite_instance::STOP);
}

void TSWFAnimation::restart() {
    if (gameswf::sprite_instance* clip = m_character ? m_character->cast_to_sprite() : nullptr) {
        clip->goto_frame(0);
        clip->set_play_state(gameswf::sprite_instance::PLAY);
    }
    m_finished = false;
}

void TSWFAnimation::gotoAndStop(int frame) {
    if (gameswf::sprite_instance* clip = m_character ? m_character->cast_to_sprite() : nullptr) {
        clip->goto_frame(frame);
        clip->set_play_state(gameswf::sprite_instance::STOP);
    }
}

bool TSWFAnimation::gotoLabel(const std::string& label) {
    gameswf::sprite_instance* clip = m_character ? m_character->cast_to_sprite() : nullptr;
    return clip && clip->goto_labeled_frame(label);
}

// With 40 frames the remainder lies in 0 to 39. A count of zero skips the jump, as the modulo
// would divide by zero.
void TSWFAnimation::playFromRandomFrame() {
    gameswf::sprite_instance* clip = m_character ? m_character->cast_to_sprite() : nullptr;
    if (!clip) return;
    const int count = clip->get_frame_count();
    if (count > 0)
        clip->goto_frame(static_cast<int>(tu_random::next_random() % static_cast<uint32_t>(count)));
    clip->set_play_state(gameswf::sprite_instance::PLAY);
}

// Shifts SWF blend numbers 2 to 14 down to 1 to 13. SWF treats both 0 and 1 as normal, so they
// give 0, as do larger numbers and a missing character.
int TSWFAnimation::getBlendMode() const {
    if (!m_character) return 0;
    const int mode = m_character->get_blend_mode();
    return mode >= 2 && mode <= 14 ? mode - 1 : 0;
}

// Reads the attached clip, not a symbol or child shown since; on false the vector is empty.
bool TSWFAnimation::getLabels(std::vector<std::string>& labels) const {
    labels.clear();
    if (!m_clip || !m_clip->get_sprite_def()) return false;
    for (const auto& label : m_clip->get_sprite_def()->get_labels()) labels.push_back(label.m_name);
    return !labels.empty();
}

// Needs a sprite whose first child is a shape. Of its first two fill styles, the first with a
// bitmap wins, and the texture is fetched under a name made from the movie and the bitmap id.
std::shared_ptr<cocos2d::CCTexture2D> TSWFAnimation::getBitmapTexture() const {
    gameswf::sprite_instance* clip = m_character ? m_character->cast_to_sprite() : nullptr;
    if (!clip || clip->get_display_list().empty()) return nullptr;
    const auto& first = clip->get_display_list().front();
    auto* shape = first ? dynamic_cast<gameswf::shape_character_def*>(first->get_def()) : nullptr;
    if (!shape) return nullptr;
    gameswf::bitmap_character* bitmap = nullptr;
    for (std::size_t i = 0; i < shape->m_fill_styles.size() && i < 2 && !bitmap; ++i)
        bitmap = shape->m_fill_styles[i].m_bitmap_character.get();
    if (!bitmap) return nullptr;
    const std::string name = make_bitmap_name(movieOf(m_definition), bitmap->get_id());
    if (name.empty()) return nullptr;
    return Image::getCachedTexture(name);
}
