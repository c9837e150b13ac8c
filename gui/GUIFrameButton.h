#pragma once
// The caption button of the panels: a nine-slice background chosen by a colour style around one
// centred content widget (a label, or a label with a price), tinted by state, grey while
// disabled under state tinting, optionally pulsing; its click action runs from the main-thread
// queue. And the separator: one stretched edge piece, horizontal or vertical. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class Tileset;

class GUIFrameButton : public GUIFrame {
public:
    GUIFrameButton();
    ~GUIFrameButton() override;

    static std::shared_ptr<GUIFrameButton> create();
    static std::shared_ptr<GUIFrameButton> create(const std::string& tilesetPrefix,
                                                  const std::shared_ptr<GUIWidget>& widget);
    static std::shared_ptr<GUIFrameButton> createWithWidget(const std::shared_ptr<GUIWidget>& widget,
                                                            const std::string& style);
    static std::shared_ptr<GUIFrameButton> createWithText(const std::string& text, const std::string& style);
    static std::shared_ptr<GUIFrameButton> createWithLabel(const std::string& text,
                                                           const cocos2d::ccColor3B& colour,
                                                           const std::string& fontPath,
                                                           const std::string& tilesetPrefix);

    /// The tileset prefix of a style ("Green", "Blue", "DarkGreen", "Red", "Split"; else yellow).
    static const std::string& getStyleTileset(const std::string& style);

    void setContent(const std::string& tilesetPrefix, const std::shared_ptr<GUIWidget>& widget);
    void setContent(const std::string& tilesetPrefix, const std::shared_ptr<GUIWidget>& widget,
                    int contentWidth, int bottomPadding);
    void setContent(const std::shared_ptr<GUIWidget>& widget, const std::string& style);
    void setText(const std::string& text, const std::string& style);
    void setPriceContent(const std::string& style, const std::string& text, bool textFirst, int amount,
                         bool real);
    void clearContent();
    /// The action of a click; the button becomes its own target.
    void setAction(std::function<void()> action);

    virtual void setFrameColor(const cocos2d::ccColor3B& colour);
    virtual void setFrameOpacity(int opacity);
    virtual void setFrameBlendFunc(std::uint32_t source, std::uint32_t destination);
    void setStateTinting(bool on);
    void setShader(const std::string& name);
    void setPulse(bool on);
    bool isPulsing() const { return m_pulse; }
    void updateLook();

    void update(float dt) override;
    void setInteractive(bool on) override;
    void setPressed(bool on) override;
    void setHovered(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    std::shared_ptr<Tileset> getBackground() const;
    float getPulsePhase() const { return m_pulsePhase; }

private:
    bool m_stateTinting = false;
    bool m_pulse = false;
    float m_pulsePhase = 0.f;
    cocos2d::ccColor3B m_frameColour{255, 255, 255};
    int m_frameOpacity = 255;
    std::uint32_t m_blendSource = 770;
    std::uint32_t m_blendDestination = 771;
    std::string m_shader;
    std::function<void()> m_action;
};

class GUISeparator : public GUIWidget {
public:
    GUISeparator();
    ~GUISeparator() override;

    static std::shared_ptr<GUISeparator> create(const std::string& imageName, int length, bool vertical);

    /// Horizontal: piece 2 (bottom edge) is the image; vertical: piece 4 (left edge).
    bool setImage(const std::string& imageName, int length, bool vertical);
    void setLength(int length);
    virtual void setLineOpacity(int value);
    /// Tints the line only; getColor keeps the widget's own colour.
    void setColor(const cocos2d::ccColor3B& colour) override;
    using GUIWidget::setColor;
    /// A stretched line (length 0) takes the parent's inner width (horizontal) or height.
    void fitLayoutSize(int innerWidth, int innerHeight) override;

    std::shared_ptr<Tileset> getTileset() const { return m_tileset; }
    int getLength() const { return m_length; }
    bool isVertical() const { return m_vertical; }

private:
    std::shared_ptr<Tileset> m_tileset;
    int m_length = 0;
    bool m_vertical = false;
    cocos2d::ccColor3B m_lineColour{255, 255, 255};
    int m_lineOpacity = 255;
};
