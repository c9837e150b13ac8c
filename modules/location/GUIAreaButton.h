#pragma once
// A button placed on the location map (kind 4): a green or red frame button whose caption is the
// link's title, hanging below and to the right of the object's position.

#include <memory>
#include <string>

#include "modules/location/MapObject.h"

class GUIFrameButton;

class GUIAreaButton : public MapObject {
public:
    explicit GUIAreaButton(AreaMap* owner);
    ~GUIAreaButton() override;

    /// Position ("x:", minus "y:"), caption ("title:" 1: the link's "areaObjBtnTitle", else its
    /// "title") and style ("buttonType:"; none gives "Green", the size variants fold to "Green"
    /// and "Red"); false without the link.
    bool initFromLink(int linkId, const std::string& description) override;
    /// Strictly inside the button's rectangle below and right of the object's origin.
    bool hitTest(const cocos2d::CCPoint& point) override;
    void setSelected(bool on) override;
    void setHovered(bool on) override;

    /// The style a "buttonType:" value gives.
    static std::string styleFor(const std::string& buttonType);

    const std::shared_ptr<GUIFrameButton>& getButton() const { return m_button; }
    const std::string& getCaption() const { return m_caption; }
    const std::string& getStyle() const { return m_style; }

private:
    std::shared_ptr<GUIFrameButton> m_button;
    std::string m_caption;
    std::string m_style;
};
