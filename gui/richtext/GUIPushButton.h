#pragma once
// A button of two pictures, one shown at a time: the pressed picture while the button is pressed
// or (for a toggle button) selected, else the normal one. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUISprite;

class GUIPushButton : public GUIFrame {
public:
    GUIPushButton(const std::string& normalImage, const std::string& pressedImage, bool toggle);
    ~GUIPushButton() override;

    static std::shared_ptr<GUIPushButton> create(const std::string& normalImage,
                                                 const std::string& pressedImage, bool toggle);

    void setSelected(bool on) override;
    void setPressed(bool on) override;

    /// Whether the pressed picture is the one shown.
    bool isDown() const;
    bool isToggle() const { return m_toggle; }
    const std::shared_ptr<GUISprite>& getNormalImage() const { return m_normalImage; }
    const std::shared_ptr<GUISprite>& getPressedImage() const { return m_pressedImage; }

private:
    void showImages();

    std::shared_ptr<GUISprite> m_normalImage;
    std::shared_ptr<GUISprite> m_pressedImage;
    bool m_toggle;
};
