#pragma once
// The loading spinner: a back picture that turns and a still hub drawn over it. It turns while it
// is interactive, visible and not hidden in place, and resumes from its angle afterwards.

#include <memory>

#include "gui/GUIFrame.h"

class GUISprite;

class GUISimpleGear : public GUIFrame {
public:
    /// degreesPerSecond: the turning speed (every window passes 180, half a turn a second).
    explicit GUISimpleGear(float degreesPerSecond);
    ~GUISimpleGear() override;

    static std::shared_ptr<GUISimpleGear> create(float degreesPerSecond);

    void update(float dt) override;

    float getAngle() const { return m_angle; }
    float getDegreesPerSecond() const { return m_degreesPerSecond; }
    const std::shared_ptr<GUISprite>& getBackSprite() const { return m_backSprite; }
    const std::shared_ptr<GUISprite>& getCenterSprite() const { return m_centerSprite; }

private:
    std::shared_ptr<GUISprite> m_centerSprite;
    std::shared_ptr<GUISprite> m_backSprite;
    float m_angle = 0.f;
    float m_degreesPerSecond;
};
