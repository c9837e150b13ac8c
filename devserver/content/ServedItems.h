#pragma once
// The double's one record of each item template: the "itemTpls" record of the world it serves,
// made by the generator's own writers (built once, on first use). The double's rules about a
// template (its kind, whether units of it stack and how many, whether it may change hands, go up
// for auction, be sold, thrown away or destroyed, its price, where it is worn and from which
// level, how it wears and what its repair costs, what an auction search matches and sorts it by,
// whether it goes to a belt and what it weighs there, whether it is used and used automatically)
// read this record, so that none of them can say other than the table the client reads.

#include <string>

namespace qm::devcontent {

struct ServedItemTemplate {
    std::string title;      // "title"
    int kindId = 0;         // "kindId": an "itemKinds" id
    int categoryId = 0;     // the kind's "categoryId"; 0 for a kind the world does not write
    int level = 0;          // "level"
    int quality = 0;        // "quality"
    int trend = 0;          // "trend"
    int price = 0;          // "price" in game money; 0: none
    int maxDurability = 0;  // "maxDurability"; 0: the template does not wear
    int repairCost = 0;     // "repairCost" in game money
    int slotMask = 0;       // the "mask" of its "slotId" record; 0: the hero does not wear it
    bool stacked = false;   // "stacked": units given join the stack held in the bag
    bool tradable = false;  // "tradable": may change hands (an item's own "tradable" overrides it)
    bool denyDrop = false;  // "denyDrop": may be neither sold nor dropped
    bool noWeight = false;  // "noWeight": not counted in the bag, kept out of chests
    bool canDestruct = false;  // "canDestruct": may be destroyed
    int weight = 0;            // "weight": what a unit weighs in a belt
    bool toBelt = false;       // "toBelt": may go to the belt
    bool morok = false;        // "morok": may go to the moroks belt
    bool usable = false;       // "usable": may be used from the bag
    bool fightUsable = false;  // "fightUsable": used in a fight too (a potion)
    int autoUseGroupId = 0;    // "autoUseGroupId": may be used automatically; 0: not
};

/// The most units one stack of a stacked template holds in one place (the served records name no
/// bound of their own); units beyond it start another stack.
constexpr int kStackMaxUnits = 9999;

/// The served template of the id; null for an id the world does not write.
const ServedItemTemplate* servedItemTemplate(int itemTplId);
/// The served template's "kindId"; 0 for an id the world does not write.
int itemTemplateKind(int itemTplId);
/// The served template's "stacked"; false for an id the world does not write.
bool itemStacked(int itemTplId);
/// The units one stack of the template holds at most: kStackMaxUnits for a stacked template, 1
/// for any other.
int itemStackMax(int itemTplId);
/// The durability a new item of the template starts with: its "maxDurability" (0 for a template
/// that does not wear).
int itemStartDurability(int itemTplId);

}  // namespace qm::devcontent
