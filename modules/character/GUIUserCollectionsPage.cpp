/*
 * Shows a player's reputation medals and achievements as two grids of cells in a list panel. The
 * page filters and sorts the medal ids of the profile and passes them to the medal pad, which
 * relies on that order to pick one medal per reputation and fills in an unavailable cell where
 * none is owned. The achievements pad does its own filtering and sorting. Both pads create their
 * cells while being constructed and receive the cells' events, which they pass on to a common info
 * function. The page's content is rebuilt on every show and released on hide.
 */
#include "modules/character/GUIUserCollectionsPage.h"

#include "modules/character/CharacterFields.h"

#include <vector>

#include "core/names/FontPaths.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/character/CharacterCellClick.h"
#include "modules/character/GUIUserAddPage.h"
#include "modules/item_cells/GUIGameSimpleCell.h"
#include "modules/quests/achievements/AchievementCell.h"
#include "records/ReputationRanks.h"
#include "user/UserVO.h"
#include "world/World.h"

using CharacterFields::flagOf;
using CharacterFields::intOf;
using CharacterFields::textOf;
using CharacterFields::timeOf;
using Gui::Units::S;

namespace {

const char* const kCollCollectionIcon = "static/data/gui/icons/tabCollectionInfo.png";
const char* const kCollCellFrame = "static/data/gui/cellFrameBig.png";
const char* const kCollCellOverlay = "static/data/gui/userInfo/item_info_overlay.png";
constexpr PropertyBag::Field kCollPubMedals = 27;
constexpr PropertyBag::Field kCollPubAchievements = 41;
constexpr PropertyBag::Field kCollPubAchievementsScore = 42;
// "reputations"
constexpr PropertyBag::Field kCollRepId = 0;
constexpr PropertyBag::Field kCollRepOrder = 7;
constexpr PropertyBag::Field kCollRepNotRep = 8;
constexpr PropertyBag::Field kCollRepIsClan = 9;
// "reputationRanks"
constexpr PropertyBag::Field kCollRankId = 0;
constexpr PropertyBag::Field kCollRankAttrValue = 2;
constexpr PropertyBag::Field kCollRankMedal = 5;
constexpr PropertyBag::Field kCollRankMedalDescription = 6;
constexpr PropertyBag::Field kCollRankMedalTitle = 7;
constexpr PropertyBag::Field kCollRankQuality = 8;
constexpr PropertyBag::Field kCollRankReputationId = 9;
// "achievements"
constexpr PropertyBag::Field kCollAchId = 0;
constexpr PropertyBag::Field kCollAchOrder = 8;
constexpr PropertyBag::Field kCollAchAdmin = 13;
// AchievementData
constexpr PropertyBag::Field kCollEntryId = 0;


World* collectionsWorld() { return World::getInstance(); }

/// The field's value when it holds that type; a shared empty one otherwise.
template <class T>
const T& typedField(const PropertyBag& bag, PropertyBag::Field field) {
    // Static, with one instance per type, so that the returned reference stays valid after the
    // call. Otherwise the result refers into the bag and lives only as long as the field does.
    static const T empty{};
    const auto it = bag.find(field);
    if (it == bag.end()) return empty;
    const T* value = it->second.template target<T>();
    return value ? *value : empty;
}

// A null record does not count, nor does one flagged as no reputation or as a clan's. The page's
// medals and the pad's list of reputations both use this test, so they agree on what is shown.
bool reputationCounts(const Reputation* reputation) {
    return reputation && !flagOf(reputation->m_fields, kCollRepNotRep) && !flagOf(reputation->m_fields, kCollRepIsClan);
}

// Accepts null, so a failed rank lookup can be passed straight in and comes out as null.
const Reputation* reputationOfRank(const ReputationRank* rank) {
    World* world = collectionsWorld();
    return rank && world ? world->getReputation(intOf(rank->m_fields, kCollRankReputationId)) : nullptr;
}

// A medal id is the id of a reputation rank, which leads to the reputation and its order. An id
// that cannot be resolved gets order 0.
int reputationOrderOfMedal(int medalId) {
    World* world = collectionsWorld();
    const Reputation* reputation = reputationOfRank(world ? world->getReputationRank(medalId) : nullptr);
    return reputation ? intOf(reputation->m_fields, kCollRepOrder) : 0;
}

std::shared_ptr<GUISimpleCell> medalCell(GUIWidget* pad, const ReputationRank& rank, bool missing) {
    const PropertyBag& r = rank.m_fields;
    auto cell = GUIGameSimpleCell::create(kCollCellFrame, 1, 2, kCollCellOverlay);
    cell->setIcon(textOf(r, kCollRankMedal));
    // The cell carries its own copy of the texts, so whoever handles the click can work from the
    // cell without looking up the rank again.
    GUISimpleCell::CustomData data;
    data["icon"] = textOf(r, kCollRankMedal);
    data["title"] = textOf(r, kCollRankMedalTitle);
    data["quality"] = intOf(r, kCollRankQuality);
    data["description"] = textOf(r, kCollRankMedalDescription);
    // Marks a medal the player does not have: the flag travels with the data and the cell itself
    // is disabled.
    if (missing) {
        data["unavailable"] = true;
        cell->setEnabled(false);
    }
    cell->setCustomData(data);
    // Every cell uses event id 0; the pad tells them apart by the sender.
    cell->setTarget(pad, 0);
    return cell;
}

// The width is fixed and the height grows with the number of cells.
void setupGrid(GUIFrame& grid, int width) {
    grid.setLayout(GUIFrame::kLayoutGrid, S(8.f));
    grid.setLayoutAlign(3);
    grid.setAutoHeight(true);
    grid.setWidth(width);
}

}  // namespace

// The id breaks ties, so the order does not depend on how the map was walked: with equal orders,
// id 4 comes before id 9. Both pointers must be non-null.
bool compareAchievementsByOrder(const Achievement* a, const Achievement* b) {
    const int oa = intOf(a->m_fields, kCollAchOrder);
    const int ob = intOf(b->m_fields, kCollAchOrder);
    if (oa != ob) return oa < ob;
    return intOf(a->m_fields, kCollAchId) < intOf(b->m_fields, kCollAchId);
}

// There is no tie-break here; std::list::sort is stable, so reputations with equal orders keep the
// sequence in which the world lists them.
bool compareReputationsByOrder(const Reputation* a, const Reputation* b) {
    return intOf(a->m_fields, kCollRepOrder) < intOf(b->m_fields, kCollRepOrder);
}

// Ascending, so the front of a sorted list is the rank with the lowest value, the one shown for a
// reputation without a medal.
bool compareRanksByAttrValue(const ReputationRank& a, const ReputationRank& b) {
    return intOf(a.m_fields, kCollRankAttrValue) < intOf(b.m_fields, kCollRankAttrValue);
}

// Within one order the higher id comes first: ids 12 and 14 of one reputation end up as 14, 12.
// The medal pad takes the first match and so shows 14.
bool compareMedalsByReputationOrder(int a, int b) {
    const int oa = reputationOrderOfMedal(a);
    const int ob = reputationOrderOfMedal(b);
    if (oa != ob) return oa < ob;
    return a > b;
}

// Expects the medals already sorted by compareMedalsByReputationOrder; in another order it would
// still fill the grid, but could pick a lower medal of a reputation.
GUIAllRanksMedalPad::GUIAllRanksMedalPad(int width, const std::list<int>& medals) {
    setupGrid(*this, width);
    World* world = collectionsWorld();
    if (!world) return;
    std::list<const Reputation*> reputations;
    // Only pointers are collected, so sorting moves no records and leaves the world's own order
    // alone.
    for (const auto& entry : world->getReputations())
        if (reputationCounts(&entry.second)) reputations.push_back(&entry.second);
    reputations.sort(&compareReputationsByOrder);
    for (const Reputation* reputation : reputations) {
        const int reputationId = intOf(reputation->m_fields, kCollRepId);
        const ReputationRank* owned = nullptr;
        // The search stops at the first medal of this reputation, so further ones are not shown.
        // Ids without a rank record are passed over.
        for (int medalId : medals) {
            const ReputationRank* rank = world->getReputationRank(medalId);
            if (rank && intOf(rank->m_fields, kCollRankReputationId) == reputationId) {
                owned = rank;
                break;
            }
        }
        if (owned) {
            addChild(medalCell(this, *owned, false), 0.f, 0);
            continue;
        }
        // A local copy, so the sort does not disturb the shared rank table.
        std::list<ReputationRank> ranks = world->getReputationRanks().getRanks(reputationId);
        ranks.sort(&compareRanksByAttrValue);
        // A reputation with neither an owned medal nor any rank gets no cell at all.
        if (!ranks.empty()) addChild(medalCell(this, ranks.front(), true), 0.f, 0);
    }
    // One layout pass after the last cell, not one per cell.
    updateLayout();
}

void GUIAllRanksMedalPad::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    (void)point;
    // The event code is passed on unfiltered, so the called function decides which events open the
    // info.
    openCharacterCellInfo(sender, code);
}

GUIAchievementsPad::GUIAchievementsPad(int width, const AmfLongMap<AchievementData>& achievements) {
    setupGrid(*this, width);
    World* world = collectionsWorld();
    UserVO* viewer = world ? world->getUserVO() : nullptr;
    if (!world) return;
    // Achievements flagged for admins are kept only if the user looked up here is an admin;
    // everyone else gets the list without them.
    const bool admin = viewer && viewer->isAdmin();
    std::list<const Achievement*> kept;
    for (const auto& entry : achievements) {
        // The record is found through the id inside the entry, not through the map's key. Entries
        // without a record are dropped, which also keeps null out of the comparison.
        const Achievement* record = world->getAchievement(intOf(entry.second.m_fields, kCollEntryId));
        if (record && (admin || !flagOf(record->m_fields, kCollAchAdmin))) kept.push_back(record);
    }
    kept.sort(&compareAchievementsByOrder);
    for (const Achievement* record : kept) {
        auto cell = createAchievementCell(record, 0, 0);
        // No cell may come back for a record; that achievement is skipped and the grid closes up.
        if (!cell) continue;
        cell->setTarget(this, 0);
        addChild(cell, 0.f, 0);
    }
    updateLayout();
}

void GUIAchievementsPad::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    (void)point;
    openCharacterCellInfo(sender, code);
}

GUIUserCollectionsPage::GUIUserCollectionsPage(std::shared_ptr<GUILabel> caption)
    : GUIPropertyPage(kCollCollectionIcon, "", nullptr), m_caption(std::move(caption)) {
    // Hidden and empty until onPageShown builds the content.
    clearFlags(kFlagOpen);
    setVisible(false);
}

// Releases the members along with the children, since both hold the widgets. The caption label
// came from outside and stays.
void GUIUserCollectionsPage::onPageHidden() {
    removeAllChildren();
    m_list.reset();
    m_medalPad.reset();
    m_achievementsPad.reset();
    m_counter.reset();
}

void GUIUserCollectionsPage::onPageShown() {
    // Clears the previous build first, so repeated shows do not pile up blocks, and a missing user
    // leaves the page empty.
    onPageHidden();
    World* world = collectionsWorld();
    UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return;
    const PropertyBag& pub = user->getPubData().m_fields;
    const std::string& bold = Gui::getNormalBoldFontPath();

    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), getInnerHeight());
    m_list->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
    m_list->setPadding(S(20.f), S(8.f), S(20.f), S(8.f));
    m_list->setSpacing(S(20.f));

    // Makes the frame shared by both blocks. It reads the item width from m_list, so it can only
    // be called once the list has its size and padding.
    auto block = [this] {
        auto frame = GUIFrame::create(m_list->getItemWidth(), 0);
        frame->setAutoHeight(true);
        frame->setPadding(S(20.f), S(20.f), S(8.f), S(20.f));
        frame->setLayout(kLayoutVertical, S(8.f));
        frame->setLayoutAlign(3);
        addPanelBackground(this, frame);
        return frame;
    };

    // Medals: the counting ones, sorted so that one reputation's medals run from the highest id.
    std::list<int> medals;
    // Only the keys matter, as they are the medal ids. If the field is missing the map is empty,
    // and the pad then shows each reputation's lowest rank as unavailable.
    for (const auto& entry : typedField<AmfLongMap<int>>(pub, kCollPubMedals)) {
        const ReputationRank* rank = world->getReputationRank(entry.first);
        if (rank && reputationCounts(reputationOfRank(rank))) medals.push_back(entry.first);
    }
    // Must come before the pad is made, because the pad chooses its medals in its constructor.
    medals.sort(&compareMedalsByReputationOrder);
    auto medalBlock = block();
    auto medalTitle = GUILabel::create(localizeCopy("Медали репутации"), bold, 0, 0, false);
    medalTitle->setColor(Gui::getNamedColor("red"));
    m_medalPad = std::make_shared<GUIAllRanksMedalPad>(medalBlock->getInnerWidth(), medals);
    // The pad is made with make_shared and not through a create function, so its init is called by
    // hand.
    m_medalPad->init();
    // A vertical frame places its first child lowest.
    medalBlock->addChild(m_medalPad, 0.f, 0);
    medalBlock->addChild(medalTitle, 0.f, 0);
    medalBlock->updateLayout();
    m_list->addItem(medalBlock);

    auto achievementBlock = block();
    auto header = GUIFrame::createAutoSized();
    header->setLayout(kLayoutHorizontal, S(16.f));
    auto headerLabel = GUILabel::create(localizeCopy("ДОСТИЖЕНИЯ") + ":", bold, 0, 0, false);
    headerLabel->setColor(Gui::getNamedColor("title"));
    header->addChild(headerLabel, 0.f, 0);
    m_counter = GUIPointsCounter::create();
    // The score comes from the profile and is not added up from the cells, so it can cover
    // achievements the grid leaves out. A missing field shows 0.
    m_counter->setValue(pub.count(kCollPubAchievementsScore) ? pub.getInt(kCollPubAchievementsScore) : 0);
    header->addChild(m_counter, 0.f, 0);
    header->updateLayout();
    m_achievementsPad = std::make_shared<GUIAchievementsPad>(
        achievementBlock->getInnerWidth(), typedField<AmfLongMap<AchievementData>>(pub, kCollPubAchievements));
    m_achievementsPad->init();
    // The grid goes in before the header so that the header stands above it. With no achievements
    // the block still appears, with its title and score.
    achievementBlock->addChild(m_achievementsPad, 0.f, 0);
    achievementBlock->addChild(header, 0.f, 0);
    achievementBlock->updateLayout();
    m_list->addItem(achievementBlock);

    addChild(m_list, 0.f, 0);
    if (m_caption) m_caption->setText(localizeCopy("Медали и достижения"));
}
