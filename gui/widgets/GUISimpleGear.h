#pragma once
// The loading spinner: a frame showing a wheel that turns while the spinner is open and shown.

#include <memory>

#include "gui/GUIFrame.h"

class GUISprite;

class GUISimpleGear : public GUIFrame {
public:
    /// speed: degrees per second.
    explicit GUISimpleGear(float speed);
    ~GUISimpleGear() override;

    static std::shared_ptr<GUISimpleGear> create(float speed);

    void update(float dt) override;

    float getSpeed() const { return m_speed; }
    std::shared_ptr<GUISprite> getWheel() const { return m_wheel; }

private:
    float m_speed;
    std::shared_ptr<GUISprite> m_wheel;
};
