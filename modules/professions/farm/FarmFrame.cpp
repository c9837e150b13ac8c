/*
 * Lists the gathering professions in groups, the player's active one apart from the others, and
 * decides what a toggled group shows. The base class gets makeGroups as a callback, which splits
 * the list by m_activeProfId, the profession id remembered at construction and at each
 * rebuildList. onGroupToggled compares the group's reputation with that id and with the player's
 * present profession, then either leaves the work to the base class or shows the panel with no
 * ranks.
 */
#include "modules/professions/farm/FarmFrame.h"

#include <boost/range/adaptor/filtered.hpp>

#include "engine/platform/Platform.h"
#include "modules/professions/farm/FarmInfo.h"
#include "modules/professions/farm/FarmPage.h"
#include "modules/professions/reputations/ReputationGroupItem.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Gui {
namespace Professions {
namespace Farm {

namespace {

constexpr PropertyBag::Field kFarmFrameProfReputation = 5;

// Without a user the answer is 0, the same as for no active profession.
int activeFarmProf() {
    const UserVO* user = World::getInstance()->getUserVO();
    return user ? user->getActiveFarmProf() : 0;
}

/// The reputation of the profession, 0 when the profession is missing.
int reputationOfProf(int profId) {
    const Prof* prof = World::getInstance()->getProf(profId);
    return prof ? prof->m_fields.getInt(kFarmFrameProfReputation) : 0;
}

// Predicate for the second group; it also drops null entries, which the first group's search skips
// too.
struct OtherThan {
    int reputationId;
    bool operator()(const Reputation* reputation) const {
        return reputation && reputation->m_fields.getInt(0) != reputationId;
    }
};

}  // namespace

// The base class is built before m_activeProfId is set, so the groups callback must not run inside
// the base constructor.
Frame::Frame(Page* page, std::vector<const Reputation*> reputations, int width, int height)
    : Gui::Reputations::Frame(
          nullptr, std::move(reputations), width, height, false,
          [page](int w, int h) {
              auto info = std::make_shared<Info>(page, w, h);
              info->init();
              return std::static_pointer_cast<Gui::Reputations::InfoBase>(info);
          },
          [page] { page->updateHeader(); }, [this] { return makeGroups(); }, Selection()),
      m_activeProfId(activeFarmProf()) {}

std::vector<Frame::ReputationGroupPack> Frame::makeGroups() const {
    std::vector<ReputationGroupPack> packs;
    if (World::getInstance()->getProf(m_activeProfId)) {
        const int active = reputationOfProf(m_activeProfId);
        // The first listed reputation of the active profession (none when it is not listed).
        auto first = std::find_if(m_reputations.begin(), m_reputations.end(),
                                  [active](const Reputation* r) { return r && r->m_fields.getInt(0) == active; });
        // The range holds one element, or none when the search failed; stepping past end() would
        // be undefined. With reputations 4, 9, 6 and 9 active, the first group gets 9 and the
        // second 4 and 6.
        const auto end = first == m_reputations.end() ? first : std::next(first);
        packs.push_back({localize("Активная добывающая профессия"),
                         ReputationRangeOfPointers(boost::make_iterator_range(first, end))});
        packs.push_back({localize("Другие добывающие профессии"),
                         ReputationRangeOfPointers(m_reputations | boost::adaptors::filtered(OtherThan{active}))});
    } else {
        packs.push_back({localize("Список добывающих профессий"), ReputationRangeOfPointers(m_reputations)});
    }
    return packs;
}

void Frame::rebuildList() {
    // Must come before the base rebuild, since makeGroups groups by this member.
    m_activeProfId = activeFarmProf();
    Gui::Reputations::Frame::rebuildList();
}

void Frame::onGroupToggled(std::shared_ptr<Gui::Expand::GroupItem::Frame> group) {
    auto content = group ? std::dynamic_pointer_cast<Gui::Reputations::List::GroupItem>(group->getHeader()) : nullptr;
    if (!content) return;
    const int rep = content->getReputationId();
    // This is the profession the list was last built with. Its group goes to the base class even
    // if the player's profession has changed since.
    if (m_activeProfId != 0 && World::getInstance()->getProf(m_activeProfId) && reputationOfProf(m_activeProfId) == rep) {
        Gui::Reputations::Frame::onGroupToggled(group);
        return;
    }
    const Prof* current = World::getInstance()->getProf(activeFarmProf());
    // A group being collapsed, or one that belongs to the player's present profession, falls
    // through to the base class.
    if (group->isExpanded() && (!current || current->m_fields.getInt(kFarmFrameProfReputation) != rep)) {
        // Another profession: its change panel, no rank rows.
        static const Gui::Reputations::RankVector none;
        showInfo(Gui::Reputations::ReputationRange(World::getInstance()->getReputation(rep), none.begin(),
                                                   none.end(), none.end()),
                 0, false);
        return;
    }
    Gui::Reputations::Frame::onGroupToggled(group);
}

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
