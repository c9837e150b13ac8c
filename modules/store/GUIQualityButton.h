#pragma once
// The picture button of one item quality, large or small, selected or not: its picture is named
// after the quality's enum name ("quality_" or "small_" + name + "0.png", "1.png" while selected).
// Its node tag is the quality code.

#include <memory>
#include <string>

#include "gui/GUISprite.h"
#include "records/ItemClassRecords.h"

class GUIQualityButton : public GUISprite {
public:
    GUIQualityButton(const Quality& quality, bool small);
    ~GUIQualityButton() override;

    /// Shows the chosen or the plain picture.
    void setSelected(bool selected) override;
    bool isSelected() const { return m_selected; }
    bool isSmall() const { return m_small; }
    const Quality& getQuality() const { return m_quality; }
    const std::string& getQualityName() const { return m_name; }
    /// The picture shown for the state.
    std::string imageName(bool selected) const;

private:
    Quality m_quality;
    std::string m_name;
    bool m_selected = false;
    bool m_small;
};
