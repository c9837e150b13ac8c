#pragma once
// A small "+N" gain that rises and fades out over the stances panel: a frame holding one outlined
// label, red or blue, moved and faded along two fixed 42-entry tables at 26 steps a second. Its
// owner adds it to a panel, updates it every frame and removes it once it has finished.

#include <memory>
#include <vector>

#include "gui/GUIFrame.h"

class GUILabel;
class Tileset;

class FlightSymbolSmall : public GUIFrame {
public:
    /// Seconds between two steps.
    static constexpr float kStepTime = 1.f / 26.f;

    static std::shared_ptr<FlightSymbolSmall> create(int value, bool red);
    FlightSymbolSmall(int value, bool red);
    ~FlightSymbolSmall() override;

    /// One step of the rise when due, then the widget's own update.
    void update(float dt) override;

    /// A flag kept for the owner (set when it adds the symbol to a panel).
    virtual bool isShown() const { return m_shown; }
    virtual void setShown(bool shown) { m_shown = shown; }

    bool isFinished() const { return m_finished; }
    bool isRed() const { return m_red; }
    int getStep() const { return m_step; }
    float getTimer() const { return m_timer; }
    const std::shared_ptr<GUILabel>& getLabel() const { return m_label; }

private:
    bool m_shown = false;
    std::vector<float> m_offsets;
    std::vector<float> m_alphas;
    std::shared_ptr<GUILabel> m_label;
    int m_step = 0;
    float m_timer = 0.f;
    bool m_finished = false;
    bool m_red = false;
    std::shared_ptr<Tileset> m_plate;  // the dark plate under the figure
};
