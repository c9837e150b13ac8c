/*
 * Keeps the fights in one list and shows a filtered selection of it. The visible rows and the id
 * index hold iterators into that list, which stay valid while fights are appended. Adding a fight
 * first indexes its participants' upper-cased names, then tests it against the filter; a changed
 * filter or switch tests the stored fights again. The view hears of such changes as a full reset,
 * and of a new selection as an index.
 */
#include "modules/location/AreaBattlesProvider.h"

#include "base/PlatformFiles.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "modules/location/GUIFightListItem.h"
#include "protocol/events/PayloadRecords.h"
#include "records/AmfContainers.h"
#include "records/BotTpl.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const std::string& battleId(const PropertyBag& battle) {
    return battle.getString(AreaBattlesProvider::kId);
}

}  // namespace

void AreaBattlesProvider::forEachParticipant(const PropertyBag& battle,
                                             const std::function<void(const PropertyBag&)>& visit) {
    // The field can hold either of two map types, so each is tried in turn; an absent field means
    // no visits.
    const auto it = battle.find(kPersList);
    if (it == battle.end()) return;
    if (const auto* people = it->second.template target<Participants>()) {
        for (const auto& entry : *people) visit(entry.second);
    } else if (const auto* items = it->second.template target<AmfLongMap<PersListItem>>()) {
        for (const auto& entry : *items) visit(entry.second.m_fields);
    }
}

AreaBattlesProvider::AreaBattlesProvider(int rowWidth) : m_rowWidth(rowWidth) {}

int AreaBattlesProvider::getCount() {
    return static_cast<int>(m_visible.size());
}

std::shared_ptr<GUIWidget> AreaBattlesProvider::getItem(const int& index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_visible.size()) return nullptr;
    const PropertyBag& battle = *m_visible[static_cast<std::size_t>(index)];
    auto row = GUIFightListItem::create(battle, m_rowWidth);
    row->setTag(-1);
    // The mark is derived from the stored id each time a row is built, so it survives a reset that
    // recreates the rows.
    row->setSelected(battleId(row->getRecord()) == m_selectedId);
    return row;
}

// Changes the look of the row alone; the remembered fight id changes in setSelectedId.
void AreaBattlesProvider::selectItem(std::shared_ptr<GUIWidget>& row) {
    if (row) row->setSelected(true);
}

void AreaBattlesProvider::deselectItem(std::shared_ptr<GUIWidget>& row) {
    if (row) row->setSelected(false);
}

void AreaBattlesProvider::clear() {
    // The iterators go before the list they point into. The filter text, the three switches and
    // the selected id are kept and apply to the fights added next.
    m_visible.clear();
    m_battles.clear();
    m_battlesById.clear();
    m_namesById.clear();
}

void AreaBattlesProvider::indexNames(const PropertyBag& battle) {
    std::vector<std::u16string> names;
    forEachParticipant(battle, [&names](const PropertyBag& person) {
        std::string name = person.getString(kNick);
        // Bots may come without a nick, so the title of their template stands in. If that is not
        // found either, an empty name is stored, which no non-empty filter matches.
        if (name.empty()) {
            if (const BotTpl* tpl = records::lookupBotTpl(person.getInt(kBotTplId)))
                name = tpl->m_fields.getString(1);  // "title"
        }
        names.push_back(Utils::toUpperWide(utf8ToUtf16(name)));
    });
    // The newest list of a fight decides its names.
    m_namesById[battleId(battle)] = std::move(names);
}

bool AreaBattlesProvider::passes(const PropertyBag& battle) const {
    // A fight needs the switch of its own kind, and a closed one needs m_showClosed as well. With
    // m_showPvp off, a PvP fight fails at (m_showPvp || !pvp), while a PvE fight passes that part.
    const bool pvp = battle.getBool(kPvp);
    if (!((m_showPve || pvp) && (m_showPvp || !pvp) && (m_showClosed || !battle.getBool(kClosed))))
        return false;
    if (m_filter.empty()) return true;
    const auto found = m_namesById.find(battleId(battle));
    if (found == m_namesById.end()) return false;
    const UserVO* user = World::getInstance()->getUserVO();
    if (user && user->isInterfaceHiddenForBg()) {
        if (found->second.empty()) return false;
        const std::u16string hidden = Utils::toUpperWide(utf8ToUtf16(localizeCopy("Морок")));
        return hidden.find(m_filter) != std::u16string::npos;
    }
    for (const std::u16string& name : found->second)
        if (name.find(m_filter) != std::u16string::npos) return true;
    return false;
}

void AreaBattlesProvider::addBattle(const PropertyBag& record) {
    m_battles.push_back(record);
    const auto position = std::prev(m_battles.end());
    // Names must be indexed before passes() runs, since with a filter set a fight without an index
    // entry is rejected.
    indexNames(*position);
    const bool shown = passes(*position);
    if (shown) m_visible.push_back(position);
    // emplace keeps an existing entry: for a repeated id, getBattle goes on returning the first
    // copy, though the names are already those of the newest.
    m_battlesById.emplace(battleId(*position), position);
    if (shown) notifyChanged(CollectionChangesListener<int>::kReset, {});
}

PropertyBag AreaBattlesProvider::getBattle(const std::string& id) const {
    const auto found = m_battlesById.find(id);
    return found == m_battlesById.end() ? PropertyBag() : *found->second;
}

void AreaBattlesProvider::refilter() {
    m_visible.clear();
    for (auto it = m_battles.cbegin(); it != m_battles.cend(); ++it)
        if (passes(*it)) m_visible.push_back(it);
    notifyChanged(CollectionChangesListener<int>::kReset, {});
}

bool AreaBattlesProvider::setFilter(const std::u16string& text) {
    // Compared after upper-casing, so going from "ab" to "AB" is no change and costs no refilter.
    std::u16string upper = Utils::toUpperWide(text);
    if (upper == m_filter) return false;
    m_filter = std::move(upper);
    refilter();
    return true;
}

void AreaBattlesProvider::setShowPve(bool on) {
    if (on == m_showPve) return;
    m_showPve = on;
    refilter();
}

void AreaBattlesProvider::setShowPvp(bool on) {
    if (on == m_showPvp) return;
    m_showPvp = on;
    refilter();
}

void AreaBattlesProvider::setShowClosed(bool on) {
    if (on == m_showClosed) return;
    m_showClosed = on;
    refilter();
}

// Notifies even if the id is unchanged. The id is remembered also when its fight is filtered out,
// so the row is marked once it shows again.
void AreaBattlesProvider::setSelectedId(const std::string& id) {
    m_selectedId = id;
    int index = -1;
    for (std::size_t i = 0; i < m_visible.size(); ++i) {
        if (battleId(*m_visible[i]) == id) {
            index = static_cast<int>(i);
            break;
        }
    }
    notifyChanged(CollectionChangesListener<int>::kSelection, {index});
}
