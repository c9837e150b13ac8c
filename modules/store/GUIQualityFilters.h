#pragma once
// The quality filter of item lists: a toggled button captioned "Качество предметов" that lists the
// titles of the chosen qualities, and the chooser it opens (one toggle per "qualities" record and
// "Любое качество", which clears them). Least form, header only so that other windows use it
// without linking the store. Main thread only.

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "gui/CheckBox.h"
#include "gui/GUIFrame.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "world/World.h"

namespace QualityFilters {

/// The titles of the qualities, comma separated, in the list's order; unknown ids are skipped.
inline std::string titlesOf(const std::list<int>& qualities) {
    std::string out;
    World* world = World::getInstance();
    for (int id : qualities) {
        const Quality* quality = world ? world->getQuality(id) : nullptr;
        if (!quality) continue;
        if (!out.empty()) out += ", ";
        out += localizeCopy(quality->getTitle());
    }
    return out;
}

}  // namespace QualityFilters

class GUIQualityFiltersButton : public GUIFrameButton {
public:
    GUIQualityFiltersButton() {
        using Gui::Units::S;
        m_column = GUIFrame::createAutoSized();
        m_column->setLayout(kLayoutVertical, S(2.f));
        m_column->setLayoutAlign(kAlignCenterX | kAlignCenterY);
        m_caption = GUILabel::create(localizeCopy("Качество предметов"), "static/data/font/normal_bold.fnt", 0, 1,
                                     false);
        m_caption->setColor(Gui::getNamedColor("title"));
        m_list = GUILabel::create(localizeCopy("Любое качество"), "static/data/font/normal.fnt", 0, 1, false);
        m_list->setColor(Gui::getNamedColor("standart"));
        m_column->addChild(m_list);
        m_column->addChild(m_caption);
        setContent("static/data/gui/tilesets/auction/yellow_small_", m_column);
    }

    /// Shows the titles of the qualities ("Любое качество" for none).
    void setQualities(const std::list<int>& qualities) {
        m_qualities = qualities;
        const std::string titles = QualityFilters::titlesOf(qualities);
        m_list->setText(titles.empty() ? localizeCopy("Любое качество") : titles);
        m_column->updateLayout();
        updateLayout();
    }
    const std::list<int>& getQualities() const { return m_qualities; }
    const std::shared_ptr<GUILabel>& getListLabel() const { return m_list; }

private:
    std::shared_ptr<GUIFrame> m_column;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUILabel> m_list;
    std::list<int> m_qualities;
};

class GUIQualityFiltersFrame : public GUIFrame {
public:
    /// The change report sent to the owner (code 310).
    static constexpr int kChangedId = -49;

    /// owner: told of every click; may be null. The second argument is not used.
    GUIQualityFiltersFrame(GUIWidget* owner, int /*mode*/) : m_owner(owner) {
        using Gui::Units::S;
        setLayout(kLayoutVertical, S(6.f));
        setLayoutAlign(kAlignCenterX | kAlignCenterY);
        setAutoWidth(true);
        setAutoHeight(true);
        setPadding(S(10.f), S(14.f), S(10.f), S(10.f));
        if (auto face = Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_dark_yellow_", 8))
            addDecoration(face);
        m_anyButton = Gui::Default::createLightYellowTextButton(localizeCopy("Любое качество"));
        m_anyButton->setTarget(this, 0);
        addChild(m_anyButton);
        World* world = World::getInstance();
        if (world)
            for (auto it = world->getQualities().rbegin(); it != world->getQualities().rend(); ++it) {
                auto box = Gui::Default::createYellowCheckBox(localizeCopy(it->second.getTitle()));
                box->setTag(it->second.getId());
                box->setTarget(this, 0);
                box->setAutoWidth(true);
                m_boxes.insert(m_boxes.begin(), box);
                addChild(box);
            }
        auto title = GUILabel::create(localizeCopy("Выберите качество отображаемых предметов"),
                                      "static/data/font/normal_bold.fnt", 0, 1, false);
        title->setColor(Gui::getNamedColor("standart"));
        addChild(title);
        m_arrow = GUISprite::create("static/data/gui/map/back_teleport_arrow_up.png");
        if (m_arrow) {
            m_arrow->setLayoutIgnored(true);
            addChild(m_arrow);
        }
    }

    /// The checked qualities, in record order.
    std::list<int> copyQualities() const {
        std::list<int> out;
        for (const auto& box : m_boxes)
            if (box->isChecked()) out.push_back(box->getTag());
        return out;
    }
    /// Checks exactly the listed qualities.
    void setQualities(const std::list<int>& qualities) {
        for (const auto& box : m_boxes)
            box->setChecked(std::find(qualities.begin(), qualities.end(), box->getTag()) != qualities.end());
    }

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override {
        if (code != kUiClicked || !sender) return;
        if (sender == m_anyButton.get()) {
            setQualities({});
        } else {
            auto* box = dynamic_cast<Gui::Default::CheckBox*>(sender);
            if (!box) return;
            box->onWidgetEvent(box, eventId, code, point);
        }
        if (m_owner) notifyTarget(m_owner, getSharedPtr(), kChangedId, kUiClicked, UiEventPoint{0, 0, 0.f});
    }

    const std::vector<std::shared_ptr<Gui::Default::CheckBox>>& getBoxes() const { return m_boxes; }
    const std::shared_ptr<GUIWidget>& getAnyButton() const { return m_anyButton; }
    const std::shared_ptr<GUISprite>& getArrow() const { return m_arrow; }

private:
    GUIWidget* m_owner;
    std::shared_ptr<GUIWidget> m_anyButton;
    std::vector<std::shared_ptr<Gui::Default::CheckBox>> m_boxes;
    std::shared_ptr<GUISprite> m_arrow;
};
