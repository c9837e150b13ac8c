/*
 * Groups item ids by caption and hands each group to a callback. packItems() runs the main pass
 * over all ids, then the meat pass over the ids the filter accepts, so a meat id goes through
 * both. The callbacks decide captions and output; the passes keep only the grouping.
 */
#include "modules/professions/farm/FarmItemPacker.h"

#include <algorithm>

#include <boost/range/adaptor/filtered.hpp>

#include "modules/professions/farm/ActiveProfessionInfo.h"

namespace Gui {
namespace Professions {
namespace Farm {

bool ItemPacker::Pass::pack(const IntRange& ids) {
    groups.clear();
    for (int id : ids) {
        std::vector<int>& group = groups[caption ? caption(id) : std::string()];
        // Repeats are dropped within a group and first-seen order is kept: 5, 3, 5 under one
        // caption gives 5, 3.
        if (std::find(group.begin(), group.end(), id) == group.end()) group.push_back(id);
    }
    bool added = false;
    // Every group is emitted, even after one has returned true.
    for (const auto& [title, group] : groups)
        if (emit && emit(title, IntRange(group))) added = true;
    return added;
}

// The callbacks hold the raw panel pointer, so the panel must outlive the packer.
ItemPacker::ItemPacker(ActiveProfessionInfo* info)
    : ItemPacker(Pass{[info](const std::string& caption, const IntRange& ids) { return info->addItemCells(caption, ids); },
                      [info](int id) { return info->getItemCaption(id); },
                      {}},
                 Pass{[info](const std::string& caption, const IntRange& ids) { return info->addItemCells(caption, ids); },
                      [info](int id) { return info->getMeatCaption(id); },
                      {}},
                 [info](int id) { return info->isMeatItem(id); }) {}

ItemPacker::ItemPacker(Pass mainPass, Pass meatPass, MeatFilter meatFilter)
    : m_mainPass(std::move(mainPass)), m_meatPass(std::move(meatPass)), m_meatFilter(std::move(meatFilter)) {}

bool ItemPacker::packItems(const IntRange& ids) {
    const bool mainAdded = m_mainPass.pack(ids);
    bool meatAdded = false;
    const auto isMeat = [this](int id) { return m_meatFilter && m_meatFilter(id); };
    if (std::any_of(ids.begin(), ids.end(), isMeat))
        meatAdded = m_meatPass.pack(IntRange(ids | boost::adaptors::filtered(isMeat)));
    return mainAdded || meatAdded;
}

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
