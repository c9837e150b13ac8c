#pragma once
// The enchantment rows of an item: one label per stone set into it. Main thread only.

#include <memory>
#include <string>

#include "core/names/FontPaths.h"
#include "core/props/PropertyBag.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "records/AmfContainers.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"

/// Adds to the frame one label per entry of the item's "enchants" and "enchants2" maps, then of
/// the extra bag's (fields 0 and 1): the slot name and the stone's title. Grey tints the labels.
inline void addEnchantRows(GUIFrame& frame, const ItemData& item, const PropertyBag& extra, int /*width*/,
                           int /*style*/, bool grey) {
    auto addMaps = [&](const PropertyBag& bag) {
        for (PropertyBag::Field field : {PropertyBag::Field(0), PropertyBag::Field(1)}) {
            auto it = bag.find(field);
            const auto* map = it == bag.end() ? nullptr : core::fieldCast<AmfMap<int>>(&it->second);
            if (!map) continue;
            for (const auto& entry : *map) {
                const ItemTpl* stone = records::lookupItemTpl(entry.second);
                const std::string title =
                    stone ? stone->m_fields.getString(ItemTplBase::kTitle) : std::string();
                auto label =
                    GUILabel::create(entry.first + ": " + title, Gui::getNormalFontPath(), 0, 0, false);
                if (!label) continue;
                label->setColor(grey ? cocos2d::ccColor3B{128, 128, 128} : Gui::getNamedColor("green"));
                frame.addChild(label, 0.f, frame.getChildCount());
            }
        }
    };
    addMaps(item.getEnchantsInfo().m_fields);
    addMaps(extra);
}
