#pragma once
// The active gathering profession's details: its description and collection, its ranks with
// the items each rank brings under the farm captions. The rank item index is built once from the
// farm tables.

#include <string>
#include <unordered_map>
#include <vector>

#include "modules/professions/reputations/ReputationInfo.h"

struct Prof;

namespace Gui {
namespace Professions {
namespace Farm {

class Page;

class ActiveProfessionInfo : public Gui::Reputations::Info {
public:
    /// The professions are those of the page; the index is built from them.
    ActiveProfessionInfo(Page* page, const std::vector<const Prof*>& profs, int width, int height);
    ~ActiveProfessionInfo() override;

    /// Indexes the ranks of the professions' reputations: each rank's items are those of the
    /// profession's farms in the farm tables whose quality is the rank's, ascending, once each;
    /// each item keeps the caption of the last table that listed it, meat resources also their
    /// meat caption.
    void buildRankItems(const std::vector<const Prof*>& profs);
    /// The rank's items (none for a rank that was not indexed).
    IntRange getRankItems(const ReputationRank& rank);
    /// The item's farm caption ("" when it has none).
    std::string getItemCaption(int itemTplId) const;
    /// The item's meat caption ("" when it has none).
    std::string getMeatCaption(int itemTplId) const;
    bool isMeatItem(int itemTplId) const;

private:
    std::unordered_map<int, std::vector<int>> m_rankItems;
    std::unordered_map<int, std::string> m_itemCaptions;
    std::unordered_map<int, std::string> m_meatCaptions;
};

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
