/*
 * Shows gifts as a sorted, filtered grid of cells, taken from the player's own gifts or, in module
 * mode, from the public data. The page keeps no copy of the gifts: each rebuild fetches them,
 * sorts them, merges stackable ones, applies the filter and makes new cells. Showing the page
 * rebuilds it and, outside module mode, subscribes it to the gift events, each of which triggers
 * another rebuild; hiding it drops the widgets and the subscription. The finished page reports its
 * title through the host or the caption label, whichever it was given.
 */
#include "modules/character/GUIGiftsPage.h"

#include "core/utils/ServerNumbers.h"
#include "modules/character/CharacterFields.h"

#include <algorithm>
#include <list>
#include <map>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/MarkupText.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/character/CharacterCellClick.h"
#include "modules/character/GUIUserInfoInterface.h"
#include "modules/item_cells/GUIGameSimpleCell.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using CharacterFields::flagOf;
using CharacterFields::intOf;
using CharacterFields::textOf;
using CharacterFields::timeOf;
using Gui::Units::S;

namespace {

const char* const kGiftsGiftsTabIcon = "static/data/gui/icons/tabGiftsBox.png";
const char* const kGiftsCellFrame = "static/data/gui/cellFrameBig.png";
const char* const kGiftsCellOverlay = "static/data/gui/userInfo/item_info_overlay.png";
constexpr int kGiftsPubGifts = 26;

// "giftTpls" fields.
constexpr PropertyBag::Field kGiftsTplTitle = 1;
constexpr PropertyBag::Field kGiftsTplDescription = 3;
constexpr PropertyBag::Field kGiftsTplPicture = 4;
constexpr PropertyBag::Field kGiftsTplQuality = 5;
constexpr PropertyBag::Field kGiftsTplPrice = 6;
constexpr PropertyBag::Field kGiftsTplMoneyType = 7;
constexpr PropertyBag::Field kGiftsTplPersonal = 8;
constexpr PropertyBag::Field kGiftsTplDenyDrop = 12;
constexpr PropertyBag::Field kGiftsTplStacked = 15;
// Gift fields.
constexpr PropertyBag::Field kGiftsGiftId = 0;
constexpr PropertyBag::Field kGiftsGiftTplId = 1;
constexpr PropertyBag::Field kGiftsGiftCreateTime = 2;
constexpr PropertyBag::Field kGiftsGiftExpireTime = 3;
constexpr PropertyBag::Field kGiftsGiftAuthor = 4;
constexpr PropertyBag::Field kGiftsGiftNote = 5;

World* giftsWorld() { return World::getInstance(); }

// Null when there is no world, when the gift has no template field, or when the world knows no
// such template; callers must check.
const GiftTpl* tplOf(const PropertyBag& gift) {
    World* world = giftsWorld();
    return world && gift.count(kGiftsGiftTplId) ? world->getGiftTpl(gift.getInt(kGiftsGiftTplId)) : nullptr;
}


int moneyKind(const char* name) {
    World* world = giftsWorld();
    return world ? world->getEnumValue("moneyType", name) : 0;
}

/// What the order reads of one gift, looked up once per sort.
struct GiftSortKey {
    const PropertyBag* gift = nullptr;
    const GiftTpl* tpl = nullptr;
    int quality = 0;
    int moneyType = 0;
    int price = 0;
    double createTime = 0.0;
};

GiftSortKey sortKeyOf(const PropertyBag& gift) {
    GiftSortKey key;
    // The key only points at the gift, so the bag must outlive the key and must not move while
    // keys are in use.
    key.gift = &gift;
    key.tpl = tplOf(gift);
    key.createTime = timeOf(gift, kGiftsGiftCreateTime);
    if (key.tpl) {
        key.quality = intOf(key.tpl->m_fields, kGiftsTplQuality);
        key.moneyType = intOf(key.tpl->m_fields, kGiftsTplMoneyType);
        key.price = intOf(key.tpl->m_fields, kGiftsTplPrice);
    }
    return key;
}

/// Equal quality: real money before game money; 0 when this does not decide.
int compareGiftsByMoney(const GiftSortKey& a, const GiftSortKey& b, int real, int game) {
    if (a.moneyType == real && b.moneyType == game) return -1;
    if (a.moneyType == game && b.moneyType == real) return 1;
    return 0;
}

bool compareGiftsByPrice(const GiftSortKey& a, const GiftSortKey& b) {
    // Dearer gifts come first, then titles in ascending order, then the newest. Both templates
    // must be present here; compareGiftKeys has already dealt with gifts that lack one.
    if (a.price != b.price) return a.price > b.price;
    const std::string& titleA = a.tpl->m_fields.count(kGiftsTplTitle) ? a.tpl->m_fields.getString(kGiftsTplTitle)
                                                                        : std::string();
    const std::string& titleB = b.tpl->m_fields.count(kGiftsTplTitle) ? b.tpl->m_fields.getString(kGiftsTplTitle)
                                                                        : std::string();
    if (titleA != titleB) return titleA < titleB;
    return a.createTime > b.createTime;
}

bool compareGiftKeys(const GiftSortKey& a, const GiftSortKey& b, int real, int game) {
    // Gifts without a template go last (and are never shown): a strict weak ordering.
    if (!a.tpl || !b.tpl) return a.tpl && !b.tpl;
    if (a.quality != b.quality) return a.quality > b.quality;
    if (const int money = compareGiftsByMoney(a, b, real, game)) return money < 0;
    return compareGiftsByPrice(a, b);
}

// Only the text is converted, so the filter has to be in upper case already: "Rose" becomes
// "ROSE", which contains "ROS" but not "ros".
bool containsUpper(const std::string& text, const std::string& filter) {
    return !text.empty() && Utils::toUpper(text).find(filter) != std::string::npos;
}

}  // namespace

GUIGiftsPage::GUIGiftsPage(GUIUserInfoInterface* host, bool module)
    : GUIPropertyPage(kGiftsGiftsTabIcon, "", nullptr), m_module(module), m_host(host) {
    clearFlags(kFlagOpen);
    setVisible(false);
}

GUIGiftsPage::GUIGiftsPage(std::shared_ptr<GUILabel> caption, bool module)
    : GUIPropertyPage(kGiftsGiftsTabIcon, "", nullptr), m_module(module), m_caption(std::move(caption)) {
    clearFlags(kFlagOpen);
    setVisible(false);
}

// Unsubscribes a page destroyed while shown, so the Model does not keep a pointer to a dead
// listener; it does nothing when the page is not listening.
GUIGiftsPage::~GUIGiftsPage() { listen(false); }

// Looks up both templates and both money kinds on every call. The sort in rebuild prepares these
// once and shares compareGiftKeys, so the order is the same.
bool GUIGiftsPage::compareGifts(const PropertyBag& a, const PropertyBag& b) {
    return compareGiftKeys(sortKeyOf(a), sortKeyOf(b), moneyKind("real"), moneyKind("game"));
}

std::vector<PropertyBag> GUIGiftsPage::gifts() const {
    std::vector<PropertyBag> out;
    World* world = giftsWorld();
    UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return out;
    if (!m_module) {
        for (const auto& entry : user->getGifts()) out.push_back(entry.second);
    } else {
        const PropertyBag& pub = user->getPubData().m_fields;
        if (pub.count(kGiftsPubGifts)) {
            // The field is read as a map of gifts; any other stored type gives a null pointer and
            // an empty result.
            const auto* map = pub.find(kGiftsPubGifts)->second.template target<AmfLongMap<BaseUserGift>>();
            if (map)
                for (const auto& entry : *map) out.push_back(entry.second.m_fields);
        }
    }
    return out;
}

void GUIGiftsPage::rebuild() {
    removeAllChildren();
    m_list.reset();
    m_grid.reset();
    m_emptyLabel.reset();
    // This vector owns the gift bags for the whole rebuild. The sort keys and the groups below
    // point into it, so it must not be changed or released before the cells are made.
    const std::vector<PropertyBag> all = gifts();
    World* world = giftsWorld();
    UserVO* user = world ? world->getUserVO() : nullptr;

    // Emptiness is judged before the filter, so a filter that matches nothing shows an empty grid
    // and not this label.
    if (all.empty()) {
        setLayoutAlign(3);
        setLayout(kLayoutVertical, 0);
        m_emptyLabel = GUILabel::create(localizeCopy(m_module ? "У игрока нет подарков" : "У Вас нет подарков"),
                                        Gui::getNormalBoldFontPath(), 0, 0, false);
        m_emptyLabel->setColor(Gui::getNamedColor("title"));
        addChild(m_emptyLabel, 0.f, 0);
        updateLayout();
    } else {
        setLayout(kLayoutNone, 0);
        m_list = GUIListPanel::create(false, false);
        m_list->setSize(getInnerWidth(), getInnerHeight());
        m_list->setPadding(S(20.f), S(8.f), S(20.f), S(8.f));
        m_list->setSpacing(S(20.f));
        m_list->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
        m_grid = GUIFrame::create(m_list->getItemWidth(), 0);
        m_grid->setAutoHeight(true);
        m_grid->setLayout(kLayoutGrid, S(8.f));
        m_grid->setLayoutAlign(kAlignLeft | kAlignTop);

        std::list<GiftSortKey> sorted;
        for (const PropertyBag& gift : all) sorted.push_back(sortKeyOf(gift));
        const int real = moneyKind("real");
        const int game = moneyKind("game");
        sorted.sort([real, game](const GiftSortKey& a, const GiftSortKey& b) { return compareGiftKeys(a, b, real, game); });
        struct Group {
            const PropertyBag* gift;
            int count;
        };
        std::vector<Group> groups;
        // Holds indices and not pointers, because groups may reallocate as it grows.
        std::map<int, std::size_t> stackOfTpl;  // stacked template -> its group
        for (const GiftSortKey& key : sorted) {
            // Gifts of one stacked template share a single group. They differ in the sort only by
            // creation time, so the newest comes first and stands for the group. Two gifts of a
            // stacked template 7 and two of an unstacked template 9 give three cells: one with
            // count 2 and two single ones.
            if (key.tpl && flagOf(key.tpl->m_fields, kGiftsTplStacked)) {
                const int tplId = key.gift->getInt(kGiftsGiftTplId);
                const auto it = stackOfTpl.find(tplId);
                if (it != stackOfTpl.end()) {
                    ++groups[it->second].count;
                    continue;
                }
                // The size before push_back is the index the new group is about to take, so this
                // must stay ahead of the push.
                stackOfTpl[tplId] = groups.size();
            }
            groups.push_back({key.gift, 1});
        }

        // The time is read once, so all cells measure their remaining time from the same moment.
        const double now = Utils::serverTime();
        for (const Group& group : groups) {
            const GiftTpl* tpl = tplOf(*group.gift);
            // Gifts without a template were sorted and grouped like the rest, but they have no
            // title or picture and end here.
            if (!tpl) continue;
            const PropertyBag& t = tpl->m_fields;
            const PropertyBag& g = *group.gift;
            const std::string author = textOf(g, kGiftsGiftAuthor);
            const std::string note = textOf(g, kGiftsGiftNote);
            // A match in any one of title, author, note or description keeps the gift; an empty
            // filter keeps them all.
            if (!m_filter.empty() && !containsUpper(textOf(t, kGiftsTplTitle), m_filter) &&
                !containsUpper(author, m_filter) && !containsUpper(note, m_filter) &&
                !containsUpper(textOf(t, kGiftsTplDescription), m_filter))
                continue;

            auto cell = GUIGameSimpleCell::create(kGiftsCellFrame, 1, 2, kGiftsCellOverlay);
            cell->setIcon(textOf(t, kGiftsTplPicture));
            cell->setTarget(this, 0);
            if (group.count > 1) cell->setCount(group.count, false);

            // Optional entries are left out of the card data when they do not apply, so a reader
            // of this map must test for "expireTime", "price", "moneyType", "dropGift" and
            // "replyGift" before using them.
            GUISimpleCell::CustomData data;
            data["icon"] = textOf(t, kGiftsTplPicture);
            data["title"] = textOf(t, kGiftsTplTitle);
            data["quality"] = intOf(t, kGiftsTplQuality);
            // Authors and notes are other players' texts: the card shows them as markup.
            data["author"] = author.empty() ? localizeCopy("скрыт") : RichText::markupNick(author);
            const double expire = timeOf(g, kGiftsGiftExpireTime);
            // An expiry time at or before now adds no entry, so a remaining time of zero or less
            // is never formatted.
            if (expire > now)
                data["expireTime"] = Utils::formatDuration(Utils::secondsUntil(expire, now), false, 2);
            const int price = intOf(t, kGiftsTplPrice);
            if (price > 0) {
                data["price"] = price;
                data["moneyType"] = intOf(t, kGiftsTplMoneyType);
            }
            data["description"] = textOf(t, kGiftsTplDescription);
            data["note"] = RichText::markupPlain(note);
            // Dropping and replying are offered only for the player's own gifts. "dropGift"
            // carries the id of this one gift, not of its template, so for a stack it names the
            // gift that stands for the group.
            if (!m_module) {
                if (!flagOf(t, kGiftsTplDenyDrop)) data["dropGift"] = intOf(g, kGiftsGiftId);
                const int tplId = intOf(g, kGiftsGiftTplId);
                // A reply needs a known author and a gift that can be sent: one that is not
                // personal, or a personal one that isGiftAvailable accepts. The name goes in as
                // plain text, unlike "author" above, which holds markup.
                if (!author.empty() && (!flagOf(t, kGiftsTplPersonal) || (user && user->isGiftAvailable(tplId))))
                    data["replyGift"] = author;
            }
            cell->setCustomData(data);
            m_grid->addChild(cell, 0.f, 0);
        }
        // The grid starts with height 0 and grows with its cells, so it is laid out before the
        // list takes it in.
        m_grid->updateLayout();
        m_list->addItem(m_grid);
        addChild(m_list, 0.f, 0);
    }

    if (m_host) m_host->setPageKind(UserInfoPageKind::kGifts, true, false);
    if (m_caption) m_caption->setText(localizeCopy("Подарки"));
}

void GUIGiftsPage::setFilter(const std::string& filter) {
    // An unchanged filter returns early, which spares making every cell again.
    if (filter == m_filter) return;
    m_filter = filter;
    rebuild();
}

void GUIGiftsPage::listen(bool on) {
    // A module page never subscribes. For the others the flag keeps adding and removing in pairs,
    // so showing the page twice registers it once.
    if (m_module || on == m_listening) return;
    m_listening = on;
    for (int id : {BusEvent::kGiftsChanged, BusEvent::kGiftAdded, BusEvent::kGiftDropped}) {
        if (on) Model::getInstance()->addListener(id, this);
        else Model::getInstance()->removeListener(id, this);
    }
}

void GUIGiftsPage::onPageShown() {
    // Gift events are not heard while the page is hidden, so the rebuild on showing is what picks
    // up changes made in the meantime.
    rebuild();
    listen(true);
}

void GUIGiftsPage::onPageHidden() {
    removeAllChildren();
    // The members share ownership of the widgets, so removing the children alone would keep them
    // alive until the next rebuild.
    m_list.reset();
    m_grid.reset();
    m_emptyLabel.reset();
    listen(false);
}

void GUIGiftsPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Each of the three events rebuilds the whole grid, because one added or dropped gift can
    // change the order and the stack counts. The base class receives every event as well.
    if (eventId == BusEvent::kGiftAdded || eventId == BusEvent::kGiftDropped || eventId == BusEvent::kGiftsChanged)
        rebuild();
    GUIPropertyPage::onEvent(eventId, sender, params);
}

void GUIGiftsPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The cells target this page, so their events arrive here; the helper decides whether the code
    // opens a card, and anything it declines is dropped without reaching the base class.
    if (openCharacterCellInfo(sender, code)) return;
    (void)eventId;
    (void)point;
}
