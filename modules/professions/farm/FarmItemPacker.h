#pragma once
// The gathering ranks' item packer: a rank's items grouped under their farm captions (tools,
// seeds, nets, improvements, resources), the captions in byte order, then the meat resources
// under their meat captions. Each group is handed to the active profession's panel.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "modules/professions/reputations/ReputationItemPackerBase.h"

namespace Gui {
namespace Professions {
namespace Farm {

class ActiveProfessionInfo;

class ItemPacker : public Gui::Reputations::ItemPackerBase {
public:
    /// One grouping: ids under their captions, every group handed to `emit`.
    struct Pass {
        using Emit = std::function<bool(const std::string& caption, const IntRange& ids)>;
        using Caption = std::function<std::string(int id)>;
        Emit emit;
        Caption caption;
        /// Byte-ordered captions (a prefix before the longer caption).
        std::map<std::string, std::vector<int>> groups;

        /// Groups the ids (each id once per group) and emits every group in caption order; true
        /// when any emit returned true.
        bool pack(const IntRange& ids);
    };
    using MeatFilter = std::function<bool(int id)>;

    explicit ItemPacker(ActiveProfessionInfo* info);
    ItemPacker(Pass mainPass, Pass meatPass, MeatFilter meatFilter);
    bool packItems(const IntRange& ids) override;

    const Pass& getMainPass() const { return m_mainPass; }
    const Pass& getMeatPass() const { return m_meatPass; }

private:
    Pass m_mainPass;
    Pass m_meatPass;
    MeatFilter m_meatFilter;
};

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
