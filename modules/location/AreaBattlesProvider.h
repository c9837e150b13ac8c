#pragma once
// The row source of the location's fight list: the fights of the location, filtered by kind
// (PvE, PvP, closed) and by a participant's name (upper-cased, any part of it), one of them
// marked as the selected fight. A fight is a field bag: "id" (0), "pvp" (5), "closed" (12) and
// "persList" (14, the participants by id, each with "botTplId" (2) and "nick" (5)). Main thread
// only.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/props/PropertyBag.h"
#include "gui/widgets/ItemsProvider.h"

class GUIWidget;

class AreaBattlesProvider final : public ItemsProvider<int, std::shared_ptr<GUIWidget>> {
public:
    static constexpr PropertyBag::Field kId = 0;
    static constexpr PropertyBag::Field kPvp = 5;
    static constexpr PropertyBag::Field kClosed = 12;
    static constexpr PropertyBag::Field kPersList = 14;
    static constexpr PropertyBag::Field kBotTplId = 2;
    static constexpr PropertyBag::Field kNick = 5;
    /// The participants of "persList", by id.
    using Participants = std::map<std::string, PropertyBag>;

    explicit AreaBattlesProvider(int rowWidth);

    /// Calls visit with each participant's fields in key order. "persList" holds the reply's map
    /// of participant records or a plain map of field bags; anything else has no participants.
    static void forEachParticipant(const PropertyBag& battle,
                                   const std::function<void(const PropertyBag&)>& visit);

    int getCount() override;
    /// A fight row (tag -1), selected when its fight is the selected one.
    std::shared_ptr<GUIWidget> getItem(const int& index) override;
    void selectItem(std::shared_ptr<GUIWidget>& row) override;
    void deselectItem(std::shared_ptr<GUIWidget>& row) override;
    /// Forgets every fight and their names; no notification.
    void clear() override;

    /// Adds the fight and indexes its participants' names (replacing those of an earlier copy).
    void addBattle(const PropertyBag& record);
    /// A copy of the fight; an empty record when there is none.
    PropertyBag getBattle(const std::string& id) const;
    /// False when the upper-cased text is the current filter.
    bool setFilter(const std::u16string& text);
    void setShowPve(bool on);
    void setShowPvp(bool on);
    void setShowClosed(bool on);
    /// Notifies the visible index of the fight, -1 when it is not shown.
    void setSelectedId(const std::string& id);
    const std::string& getSelectedId() const { return m_selectedId; }

private:
    using Battles = std::list<PropertyBag>;

    bool passes(const PropertyBag& battle) const;
    void indexNames(const PropertyBag& battle);
    void refilter();

    std::vector<Battles::const_iterator> m_visible;
    Battles m_battles;
    std::u16string m_filter;
    std::unordered_map<std::string, Battles::const_iterator> m_battlesById;
    std::unordered_map<std::string, std::vector<std::u16string>> m_namesById;
    bool m_showPve = true;
    bool m_showPvp = true;
    bool m_showClosed = true;
    int m_rowWidth;
    std::string m_selectedId;
};
