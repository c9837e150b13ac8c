#pragma once
// The store's subtype tabs and filter toggles. A tab stands for an item subtype (or one of the
// store's pseudo-subtypes): its picture on the left, its title on the right, the node tag its id.
// A toggle is a text button of the filter panel whose node tag is its value. Both report a click
// (310) to their target with the event id given to them. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "records/ItemClassRecords.h"

class GUILabel;
class GUILazySprite;
class Tileset;

class GUIStoreItemSubType : public GUIFrame {
public:
    static constexpr const char* kNormalTileset = "static/data/gui/tilesets/general/buttons/btn_light_yellow_h64_";
    static constexpr const char* kSelectedTileset = "static/data/gui/tilesets/general/buttons/btn_light_green_h64_";

    GUIStoreItemSubType(const ItemSubType& subtype, int width);
    ~GUIStoreItemSubType() override;

    /// The selected background shows exactly while selected.
    void setSelected(bool on) override;
    /// Both backgrounds are tinted (192, 192, 192) while pressed.
    void setPressed(bool on) override;

    const ItemSubType& getSubType() const { return m_subtype; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_title; }
    const std::shared_ptr<GUILazySprite>& getPicture() const { return m_picture; }
    const std::shared_ptr<Tileset>& getNormalBackground() const { return m_normal; }
    const std::shared_ptr<Tileset>& getSelectedBackground() const { return m_selected; }

private:
    ItemSubType m_subtype;
    std::shared_ptr<Tileset> m_normal;
    std::shared_ptr<Tileset> m_selected;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<GUILazySprite> m_picture;
};

class GUIStoreFilter : public GUIFrame {
public:
    static constexpr const char* kNormalTileset =
        "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h44_";
    static constexpr const char* kSelectedTileset =
        "static/data/gui/tilesets/general/buttons/btn_green_green_pressed_h44_";

    /// The text as given (already localized); the node tag becomes the value.
    GUIStoreFilter(const std::string& text, GUIWidget* target, int eventId, int value);
    ~GUIStoreFilter() override;

    void setSelected(bool on) override;

    const std::shared_ptr<GUILabel>& getLabel() const { return m_label; }

private:
    std::shared_ptr<GUILabel> m_label;
};
