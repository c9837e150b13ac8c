#pragma once
// One running copy of a movie definition: a kit root on which exactly one character is shown at
// depth 1 (an exported clip, a symbol of the definition's table, or a named child of a clip),
// centred on the stage. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "effects/swf/kit/gameswf_types.h"

namespace cocos2d {
class CCTexture2D;
}

namespace gameswf {
class character;
class player;
class root;
class sprite_instance;
}  // namespace gameswf

class TSWFDefinition;
struct SWFSymbolInfo;

class TSWFAnimation {
public:
    explicit TSWFAnimation(const std::shared_ptr<TSWFDefinition>& definition);
    ~TSWFAnimation();
    TSWFAnimation(const TSWFAnimation&) = delete;
    TSWFAnimation& operator=(const TSWFAnimation&) = delete;

    // Placement, always at depth 1 of the root movie, replacing what is there.
    bool attachSymbol(const std::string& path);
    /// A fresh instance of the symbol, also when that symbol is already shown (attachSymbol keeps
    /// a shown instance of the same character, as a timeline's move does); false when the
    /// definition lacks it (nothing changes then).
    bool setRootSymbol(const std::string& path);
    bool attachClip(const std::string& name, bool force, bool runClasses);
    bool attachChildOf(gameswf::sprite_instance* parent, const std::string& name, bool runClasses);
    bool attachClipChild(const std::string& name);
    bool attachChild(const std::string& name, bool runClasses);
    void runClassConstructors(gameswf::sprite_instance* clip);
    /// Enters every placed character reachable from the exports (no class constructor runs).
    void buildSymbolTable(std::map<std::string, SWFSymbolInfo>& symbols);

    /// Advances (step capped at 0.1 s) when asked and draws the root.
    void render(float dt, bool advance, bool loop);
    void updateBounds();

    void play();
    void stop();
    void restart();
    void gotoAndStop(int frame);
    bool gotoLabel(const std::string& label);
    void playFromRandomFrame();

    gameswf::character* getCharacter() const { return m_character.get(); }
    gameswf::sprite_instance* getClip() const { return m_clip.get(); }
    bool isFinished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    int getDepth() const { return m_depth; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    std::pair<float, float> getSize() const { return m_size; }
    std::pair<float, float> getOffset() const { return m_offset; }
    std::pair<float, float> getPosition() const { return m_position; }
    std::pair<float, float> getStageSize() const;
    int getBlendMode() const;
    bool getLabels(std::vector<std::string>& labels) const;
    std::shared_ptr<cocos2d::CCTexture2D> getBitmapTexture() const;
    const std::string& getAttachedName() const { return m_attachedName; }
    const std::shared_ptr<TSWFDefinition>& getDefinition() const { return m_definition; }
    const std::shared_ptr<gameswf::root>& getRoot() const { return m_root; }
    const gameswf::matrix& getAuthoredMatrix() const { return m_authoredMatrix; }
    const float* getAuthoredPlacement() const { return m_authoredPlacement; }

private:
    void takeMatrix(const gameswf::matrix& m);
    gameswf::character* place(int characterId, const gameswf::matrix& m, uint16_t clipDepth,
                              uint8_t blendMode);
    void runClass(gameswf::character* ch);

    gameswf::smart_ptr<gameswf::sprite_instance> m_clip;
    std::string m_attachedName;
    gameswf::smart_ptr<gameswf::character> m_character;
    bool m_finished = false;
    int32_t m_depth = 0;
    std::pair<float, float> m_size{0.f, 0.f};
    std::pair<float, float> m_offset{0.f, 0.f};
    std::pair<float, float> m_position{0.f, 0.f};
    std::shared_ptr<gameswf::player> m_player;
    std::shared_ptr<gameswf::root> m_root;
    float m_scaleX = 1.f;
    float m_scaleY = 1.f;
    std::shared_ptr<TSWFDefinition> m_definition;
    float m_authoredPlacement[6] = {1, 0, 0, 1, 0, 0};
    gameswf::matrix m_authoredMatrix;
};
