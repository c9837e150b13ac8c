#pragma once
// A horizontal bar: a background tileset (whose border height is the bar's height) and a fill
// tileset sized to the percentage.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class Tileset;

class GUIProgressBar : public GUIFrame {
public:
    GUIProgressBar();
    ~GUIProgressBar() override;

    /// third: an optional third tileset prefix (empty: none).
    static std::shared_ptr<GUIProgressBar> createWithTilesets(float width, const std::string& background,
                                                              const std::string& fill,
                                                              const std::string& third);

    /// Clamped to 0..100; rebuilds the fill.
    void setPercent(int percent, bool force);
    int getPercent() const { return m_percent; }
    void setFillColor(const cocos2d::ccColor3B& colour);
    void setSize(int width, int height) override;

    std::shared_ptr<Tileset> getFill() const { return m_fill; }

private:
    void layoutFill();

    std::shared_ptr<Tileset> m_background;
    std::shared_ptr<Tileset> m_fill;
    int m_percent = 0;
};
