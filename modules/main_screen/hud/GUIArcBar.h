#pragma once
// A pie-shaped gauge: a filled circular sector over a back sprite, covering value percent of a
// full turn from the top, counter-clockwise. Owners write value and color directly.

#include <memory>

#include "base/ccTypes.h"
#include "gui/GUIFrame.h"

class GUIArcBar : public GUIFrame {
public:
    GUIArcBar() = default;
    ~GUIArcBar() override;

    static std::shared_ptr<GUIArcBar> create();

    void init() override;
    void draw() override;

    /// The filled share in percent; nothing is drawn while it is not above 0.
    float value = 0.f;
    float startAngle = 90.f;
    float endAngle = 450.f;
    cocos2d::ccColor3B color{178, 0, 0};
};
