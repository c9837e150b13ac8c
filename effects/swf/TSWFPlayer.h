#pragma once
// The scene node that shows a movie: it owns one animation, keeps the node update's time step and
// in its draw advances and draws the animation through the kit's render handler, with an optional
// colour multiplier, blend function and the whole-bitmap-fill option. Main thread only.

#include <memory>
#include <string>
#include <utility>

#include "engine/nodes/CCNode.h"

class TSWFAnimation;
class TSWFDefinition;

class TSWFPlayer : public cocos2d::CCNode {
public:
    TSWFPlayer(const std::shared_ptr<TSWFAnimation>& animation, const std::string& clip,
               const std::string& symbol, const std::string& label);
    TSWFPlayer(const std::shared_ptr<TSWFAnimation>& animation, const std::string& path);
    ~TSWFPlayer() override;

    /// A symbol of the definition's table; null when the definition or the path is missing.
    static std::shared_ptr<TSWFPlayer> create(const std::shared_ptr<TSWFDefinition>& definition,
                                              const std::string& path);
    /// An exported clip, optionally at a label and showing a named child; null when any is missing.
    static std::shared_ptr<TSWFPlayer> create(const std::shared_ptr<TSWFDefinition>& definition,
                                              const std::string& clip, const std::string& symbol,
                                              const std::string& label);

    void draw() override;
    void update(float dt) override;

    std::shared_ptr<TSWFAnimation> getAnimation() const { return m_animation; }
    std::pair<float, float> getSize() const;
    void play() { m_state = 2; }
    void restart();
    bool playLabel(const std::string& label, int loop, bool randomStart);
    /// The loop flag the next draws advance with (0: the clip stops at its end).
    void setLoop(int loop) { m_loop = loop; }
    int getLoop() const { return m_loop; }
    bool setClipSymbol(const std::string& name);
    bool setSymbol(const std::string& name);
    void setColor(float r, float g, float b, float a);
    /// The colour multiplier (red, green, blue, alpha); white until set.
    const float* getColor() const { return m_colour; }
    void setBlendFunc(int src, int dst);
    void setButtonState(int state);

    int getState() const { return m_state; }
    const std::string& getLabel() const { return m_label; }
    const std::string& getSymbolName() const { return m_symbolName; }

    /// Bitmap fills drawn as the bitmap's own quad (the bot map object sets it).
    bool wholeBitmapFills = false;

protected:
    template <class T>
    static std::shared_ptr<T> make(const std::shared_ptr<TSWFDefinition>& definition,
                                   const std::string& path);
    template <class T>
    static std::shared_ptr<T> make(const std::shared_ptr<TSWFDefinition>& definition, const std::string& clip,
                                   const std::string& symbol, const std::string& label);

private:
    void scaleToStage();

    int32_t m_state = 0;
    int32_t m_loop = 1;
    std::shared_ptr<TSWFAnimation> m_animation;
    std::string m_clipName;
    std::string m_symbolName;
    std::string m_label;
    float m_dt = 0.f;
    bool m_customBlend = false;
    int32_t m_blendSrc = 1;
    int32_t m_blendDst = 0x303;
    float m_colour[4] = {1, 1, 1, 1};
    bool m_customColour = false;
};

/// The same node made for button movies; callers tell it apart by its type.
class TSWFButtonPlayer : public TSWFPlayer {
public:
    using TSWFPlayer::TSWFPlayer;
    static std::shared_ptr<TSWFButtonPlayer> create(const std::shared_ptr<TSWFDefinition>& definition,
                                                    const std::string& path);
    static std::shared_ptr<TSWFButtonPlayer> create(const std::shared_ptr<TSWFDefinition>& definition,
                                                    const std::string& clip, const std::string& symbol,
                                                    const std::string& label);
};
