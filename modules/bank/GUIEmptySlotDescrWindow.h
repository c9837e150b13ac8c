#pragma once
// The popup of an empty equipment slot: the titles of the slot templates that describe what can
// be worn there, one line each. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "core/names/FontPaths.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "records/ItemClassRecords.h"

class GUIEmptySlotDescrWindow : public GUIFrame {
public:
    explicit GUIEmptySlotDescrWindow(std::vector<Slot> slots) : m_slots(std::move(slots)) {
        const int width = Gui::Units::S(220.f);
        setSize(width, 0);
        setAutoHeight(true);
        setPadding(Gui::Units::S(8.f), Gui::Units::S(8.f), Gui::Units::S(8.f), Gui::Units::S(8.f));
        setLayout(kLayoutVertical, Gui::Units::S(4.f));
        // The vertical layout stacks from the bottom: the first template goes on top.
        int order = static_cast<int>(m_slots.size());
        for (const Slot& slot : m_slots) {
            auto label = GUILabel::create(slot.getTitle(), Gui::getNormalFontPath(),
                                          width - Gui::Units::S(16.f), 0, false);
            if (!label) continue;
            label->setColor(Gui::getNamedColor("standart"));
            addChild(label, 0.f, order--);
        }
        updateLayout();
    }

    const std::vector<Slot>& getSlots() const { return m_slots; }

private:
    std::vector<Slot> m_slots;
};
