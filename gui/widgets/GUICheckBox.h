#pragma once
// A square box drawn with a nine-slice tileset that shows or hides a check mark. It is its own
// target, so a click flips it; owners that use it as an indicator take its target away
// (setTarget(nullptr, 0)) and set the state themselves. It reports nothing: owners read the
// state. Made with std::make_shared and init. Main thread only.

#include <memory>
#include <string>

#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"

class GUISprite;
class Tileset;

class GUICheckBox : public Gui::Button::ActionAdapter::Widget<GUIFrame> {
public:
    /// An empty box prefix: no box, and the square is as high as the check mark.
    GUICheckBox(const std::string& boxTilesetPrefix, const std::string& checkImage);
    ~GUICheckBox() override;

    /// An equal value changes nothing.
    void setChecked(bool checked);
    void toggle();
    bool isChecked() const { return m_checked; }

    const std::shared_ptr<GUISprite>& getCheckMark() const { return m_checkMark; }
    const std::shared_ptr<Tileset>& getBoxTileset() const { return m_boxTileset; }
    const std::shared_ptr<GUIFrame>& getBox() const { return m_box; }

private:
    bool m_checked = false;
    std::shared_ptr<GUISprite> m_checkMark;
    std::shared_ptr<Tileset> m_boxTileset;
    std::shared_ptr<GUIFrame> m_box;
};
