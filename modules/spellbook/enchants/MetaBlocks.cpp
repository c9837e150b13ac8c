/*
 * Builds one framed stat block per meta and appends it to a target frame. The item-level call
 * walks four socket maps, the pending ones before the installed ones; the map-level call resolves
 * each id to a template through World and hands it to the single-block builder. The shading flag
 * travels by return value and flips only after a block was really added, so metas that add nothing
 * leave the alternation intact.
 */
#include "modules/spellbook/enchants/MetaBlocks.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "gui/GUIFrame.h"
#include "gui/GuiUnits.h"
#include "modules/spellbook/enchants/SocketRules.h"
#include "modules/store/GUISkillsFrame.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kBlockDescription = 8;  // "description"
constexpr unsigned kBlockInactiveColour = 0xB10000;

// A missing stats field, or one that holds another type, gives an empty map rather than an error.
std::map<std::string, double> blockSkillsOf(const ItemTpl& meta) {
    std::map<std::string, double> skills;
    auto it = meta.m_fields.find(ItemTplBase::kSkills);
    if (it == meta.m_fields.end()) return skills;
    if (const auto* map = core::fieldCast<AmfMap<double>>(&it->second)) skills.insert(map->begin(), map->end());
    return skills;
}

}  // namespace

// The parts are or-ed together. An installed, unmet meta gives 8 | 22 = 30; 22 holds the same bits
// as 6 plus 16, so unmet only adds a bit to met.
int metaBlockFlags(bool pending, bool met, bool alternate, bool extra) {
    return (pending ? GUISkillsFrame::ShowDimmed : 8) | (met ? 6 : 22) | (alternate ? GUISkillsFrame::ShowTintedRows : 0) |
           (extra ? GUISkillsFrame::ShowGreyRows : 0);
}

bool appendMetaBlock(GUIFrame& target, const ItemTpl& meta, bool pending, bool alternate, bool extra) {
    auto block = GUIFrame::create(target.getInnerWidth(), 0);
    block->setLayout(GUIFrame::kLayoutVertical, S(4.f));
    block->setAutoHeight(true);

    const bool met = areMetaRequirementsMet(meta);
    const int flags = metaBlockFlags(pending, met, alternate, extra);
    auto skills = GUISkillsFrame::create(block->getInnerWidth());
    skills->setPadding(S(4.f), S(4.f), S(4.f), S(4.f));
    // The stats frame joins the block only when it has something to show, which makes the child
    // count below the sign of a meta with stats.
    if (skills->showSkills(blockSkillsOf(meta), std::string(), flags, 0)) block->addChild(skills);

    block->setIgnoreInput(false);
    std::string tooltip = "<b>" + meta.m_fields.getString(ItemTplBase::kTitle) + "</b>\n";
    if (!met) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "0x%06X", kBlockInactiveColour);
        tooltip += "<b>{sys " + localize("Мета не активна") + "," + colour + "}</b>";
    } else {
        tooltip += meta.m_fields.getString(kBlockDescription);
    }
    block->setAltText(tooltip, true);

    // The target is still untouched here, so an empty block is simply dropped with its pointer.
    if (block->getChildCount() == 0) return false;
    target.addChild(block, 0.f, target.getChildCount());
    return true;
}

bool appendMetaBlocks(GUIFrame& target, const AmfMap<int>& sockets, bool pending, bool alternate, bool extra) {
    World* world = World::getInstance();
    if (!world) return alternate;
    for (const auto& entry : sockets) {
        const ItemTpl* meta = world->getItemTpl(entry.second);
        // An id without a template is skipped and leaves the shading as it was.
        if (!meta) continue;
        if (appendMetaBlock(target, *meta, pending, alternate, extra)) alternate = !alternate;
    }
    return alternate;
}

void appendItemMetaBlocks(GUIFrame& target, const ItemData& item, const PropertyBag& pending, int, int, bool grey) {
    const PropertyBag& installed = item.getEnchantsInfo().m_fields;
    bool alternate = false;
    alternate = appendMetaBlocks(target, socketMapOf(pending, 0), true, alternate, grey);
    alternate = appendMetaBlocks(target, socketMapOf(pending, 1), true, alternate, grey);
    alternate = appendMetaBlocks(target, socketMapOf(installed, 0), false, alternate, grey);
    // The last flag is dropped because no further set follows.
    appendMetaBlocks(target, socketMapOf(installed, 1), false, alternate, grey);
}
