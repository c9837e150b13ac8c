#pragma once
// A sea-fight notice floating up over the screen and fading: the damage of a shot (a minus, the
// digits and a cannon or fire icon) or a banner with its caption and optional digits.

#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "gui/GUIFrame.h"

class GUIDamage : public GUIFrame {
public:
    /// The notice: {"x", "y"} with {"dmg", "colorize", "dot"} or {"picture", "digits"}.
    explicit GUIDamage(const core::Amf& notice);
    ~GUIDamage() override;

    void update(float dt) override;
    /// Shows the current step: its opacity on the pictures, its offset above the anchor.
    void applyStep();
    bool isFinished() const { return m_finished; }
    int getStep() const { return m_step; }
    /// The pictures of the children, in adding order.
    const std::vector<std::string>& getPictures() const { return m_pictures; }

    static constexpr int kSteps = 42;
    static constexpr float kStepSeconds = 1.f / 26.f;

private:
    void buildDamage(int dmg, const core::Amf& notice);
    void buildPicture(const core::Amf& notice);

    std::shared_ptr<GUIWidget> addPicture(std::shared_ptr<GUIWidget> picture, const std::string& path);

    std::vector<std::string> m_pictures;
    std::vector<float> m_offsets;
    std::vector<float> m_alphas;
    int m_step = 0;
    float m_x = 0.f;
    float m_y = 0.f;
    float m_timer = 0.f;
    bool m_finished = false;
};
