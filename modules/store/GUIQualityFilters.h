#pragma once
// The quality drop-down of item lists: a button captioned "Качество предметов" that shows the
// chosen qualities as a small quality row, and the frame it opens (a large quality row and
// "Любое качество", which clears it). The widgets only report changes; their owner filters.
// Main thread only.

#include <list>
#include <memory>

#include "gui/GUIFrame.h"

class GUIFilterQualities;
class GUILabel;
class GUISprite;
class Tileset;

/// The any-quality button of the frame: "Любое качество", tinted (192, 192, 192) while pressed.
class GUIQualityFilterAll : public GUIFrame {
public:
    GUIQualityFilterAll();
    ~GUIQualityFilterAll() override;
    void setPressed(bool on) override;
    const std::shared_ptr<Tileset>& getBackground() const { return m_background; }
    const std::shared_ptr<GUILabel>& getLabel() const { return m_label; }

private:
    std::shared_ptr<Tileset> m_background;
    std::shared_ptr<GUILabel> m_label;
};

class GUIQualityFiltersButton : public GUIFrame {
public:
    GUIQualityFiltersButton();
    ~GUIQualityFiltersButton() override;

    /// Shows the selected background exactly while selected.
    void setSelected(bool on) override;
    /// The small row shows exactly these qualities as chosen; nothing without a row.
    void setQualities(const std::list<int>& qualities);
    /// The qualities the small row shows as chosen; a shared empty list without a row.
    const std::list<int>& getQualities() const;

    const std::shared_ptr<GUIFilterQualities>& getRow() const { return m_row; }
    const std::shared_ptr<GUILabel>& getCaption() const { return m_caption; }
    const std::shared_ptr<Tileset>& getNormalBackground() const { return m_normal; }
    const std::shared_ptr<Tileset>& getSelectedBackground() const { return m_selected; }

private:
    std::shared_ptr<Tileset> m_normal;
    std::shared_ptr<Tileset> m_selected;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUIFilterQualities> m_row;
};

class GUIQualityFiltersFrame : public GUIFrame {
public:
    /// The change report sent to the owner (code 310).
    static constexpr int kChangedId = -49;

    /// owner: told of every change; may be null. With anchorRight the arrow stands at the
    /// frame's width + offset (offset already scaled), else at half the width.
    GUIQualityFiltersFrame(GUIWidget* owner, bool anchorRight = false, int offset = 0);
    ~GUIQualityFiltersFrame() override;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// A copy of the chosen quality codes; empty without a row.
    std::list<int> copyQualities() const;
    static std::list<int> copyQualities(const GUIQualityFiltersFrame& frame) { return frame.copyQualities(); }
    /// Chooses exactly these codes; no notification.
    void setQualities(const std::list<int>& qualities);
    /// Lays the frame out again and puts the arrow back on its top edge.
    void placeArrow();

    const std::shared_ptr<GUIFilterQualities>& getRow() const { return m_row; }
    const std::shared_ptr<GUIQualityFilterAll>& getAnyButton() const { return m_anyButton; }
    const std::shared_ptr<GUISprite>& getArrow() const { return m_arrow; }

private:
    void notifyOwner();

    GUIWidget* m_owner;
    bool m_anchorRight;
    int m_offset;
    std::shared_ptr<GUIFilterQualities> m_row;
    std::shared_ptr<GUIQualityFilterAll> m_anyButton;
    std::shared_ptr<GUISprite> m_arrow;
};
