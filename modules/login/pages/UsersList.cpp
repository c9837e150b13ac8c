/*
 * Turns the account's characters into foldable groups, one for each shard that has some.
 * setUsers() sorts the records by shard and builds a group frame for each, and that frame builds a
 * button for the folded state and the character items for the open one. Selecting a group opens
 * it, and deselecting it folds it and drops the chosen character. A click on a character goes to
 * the page's selectCharacter(), which calls selectItem() here. The groups of one setUsers() call
 * share one vector holding the items of the open group.
 */
#include "modules/login/pages/UsersList.h"

#include <algorithm>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/login/FrameBase.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/PageHelpers.h"
#include "modules/login/pages/Users.h"

namespace Modules::Login::Page::Users {

namespace {

using Varnok::Login::User;

const char* const kListLargeFont = "static/data/font/large.fnt";
const char* const kListNormalFont = "static/data/font/normal.fnt";
const char* const kListBoldFont = "static/data/font/normal_bold.fnt";

int listScaled(float length) {
    // The cast cuts off the fraction towards zero: 24.9 becomes 24, and -6.7 becomes -6.
    return static_cast<int>(scaleToScreen(length));
}

std::shared_ptr<GUILabel> label(const std::string& text, const char* font, const cocos2d::ccColor3B& colour) {
    auto made = GUILabel::create(text, font, 0, 0, false);
    made->setColor(colour);
    return made;
}

/// A server-given picture (clan icon, rank icons): only for a path that is there.
void addPicture(GUIFrame& row, const std::string& path) {
    // No child is added for an empty path, so the row has no gap where a picture would be.
    if (path.empty()) return;
    auto sprite = GUILazySprite::create(path, 0.f);
    sprite->setScreenScale(1.5f);
    row.addChild(sprite);
}

std::string clanIconOf(const PropertyBag& record) {
    try {
        // The try covers the whole chain, so a clan or an icon held with another type gives an
        // empty path, and addPicture() then adds nothing.
        return record.get<Varnok::Login::Clan>(User::kClan).m_fields.getString(Varnok::Login::Clan::kIcon);
    } catch (const boost::bad_any_cast&) {
        return std::string();
    }
}

}  // namespace

// ---- a character ---------------------------------------------------------------------------------

ItemFrame::ItemFrame(Frame* page, const PropertyBag& record, int width)
    : ShardButton(
          nullptr, "static/data/gui/tilesets/login/user_panel_light_yellow_",
          Gui::Button::PressedLook(std::string("static/data/gui/tilesets/login/user_panel_light_green_"))),
      m_page(page) {
    // Fields of another type fall back to 0 or an empty string, so one odd record still gives an
    // item and does not stop the list from being built.
    m_userId = Helpers::fieldOr([&] { return record.getInt(User::kUid); }, 0);
    m_shardCode = Helpers::fieldOr([&] { return record.getString(User::kShard); }, std::string());
    // The shared pointer is fetched at the click, not here, since no shared pointer owns the item
    // while its constructor runs. The captured this is fine because the item holds the action
    // itself.
    m_action = [this] {
        if (m_page) m_page->selectCharacter(std::static_pointer_cast<ItemFrame>(getSharedPtr()));
    };
    setLayout(kLayoutHorizontal, listScaled(10.f));
    setLayoutAlign(6);
    setSize(width, listScaled(100.f));
    setPadding(listScaled(40.f), 0, listScaled(40.f), 0);

    const cocos2d::ccColor3B colour =
        getKindColor(Helpers::fieldOr([&] { return record.getInt(User::kKind); }, 0));
    // The children are added in the order of the row: clan icon, nick, both rank icons, level.
    addPicture(*this, clanIconOf(record));
    addChild(label(Helpers::fieldOr([&] { return record.getString(User::kNick); }, std::string()),
                   kListLargeFont, colour));
    addPicture(*this, Helpers::fieldOr([&] { return record.getString(User::kRankIcon); }, std::string()));
    addPicture(*this, Helpers::fieldOr([&] { return record.getString(User::kRank2Icon); }, std::string()));
    addChild(
        label("(" + std::to_string(Helpers::fieldOr([&] { return record.getInt(User::kLevel); }, 0)) + ")",
              kListBoldFont, colour));
}

// ---- a shard group -------------------------------------------------------------------------------

ShardItemOrUserItemsFrame::ShardItemOrUserItemsFrame(const std::shared_ptr<GUIListPanel>& list, Frame* page,
                                                     const std::shared_ptr<Items>& openItems, int width,
                                                     const std::pair<std::string, std::string>& key,
                                                     const std::vector<PropertyBag>& records, bool readOnly)
    : m_key(key), m_listPanel(list), m_page(page), m_openItems(openItems) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x14);
    setAutoHeight(true);
    setWidth(width);
    const cocos2d::ccColor3B standart = Gui::getNamedColor("standart");

    // The server button: the name at the left, the count badge and the flags at the right.
    m_shardButton = std::make_shared<ShardButton>(
        nullptr, Gui::Default::getLightYellowShadowButtonTilesetH44Ref(),
        Gui::Button::PressedLook(Gui::Default::getGreenGreenPressedButtonTilesetH44Ref()));
    m_shardButton->init();
    m_shardButton->setLayout(kLayoutHorizontal, 0);
    m_shardButton->setLayoutAlign(6);
    m_shardButton->setPadding(listScaled(40.f), 0, listScaled(40.f), 0);
    // Read after the group's own width is set, as the inner width follows from it.
    m_shardButton->setWidth(getInnerWidth());
    m_shardButton->addChild(label(localize("Сервер") + " " + key.first, kListLargeFont, standart));
    auto spacer = GUIFrame::create();
    m_shardButton->addChild(spacer);
    auto right = GUIFrame::createAutoSized();
    right->setLayout(kLayoutHorizontal, listScaled(10.f));
    right->setLayoutAlign(6);
    auto count = GUIFrame::createAutoSized();
    count->setLayout(kLayoutHorizontal, 0);
    count->setLayoutAlign(6);
    count->addChild(label(localize("персонажей") + ": ", kListNormalFont, standart));
    auto badge = GUIFrame::create();
    badge->setLayout(kLayoutVertical, 0);
    badge->setLayoutAlign(3);
    badge->setPadding(listScaled(-4.f), 0, 0, listScaled(-4.f));
    auto back = GUISprite::create("static/data/gui/login/user_number_back.png");
    // Left out of the layout so that the number lies over the picture and not beside it. The badge
    // takes the picture's size.
    back->setLayoutIgnored(true);
    badge->setSize(back->getWidth(), back->getHeight());
    badge->addChild(back);
    badge->addChild(label(std::to_string(records.size()), kListBoldFont, Gui::getNamedColor("lightYellow")));
    count->addChild(badge);
    right->addChild(count);
    auto flagFiller = GUIFrame::create();
    right->addChild(flagFiller);
    const ShardList::Shards& shards = getShardList().getShards();
    const auto shard = shards.find(key.second);
    // A shard the directory lacks gets no flags, but the group is still built.
    if (shard != shards.end()) right->addChild(createLanguageFlags(shard->second));
    m_shardButton->addChild(right);
    // The width is handed out through these two functions because the common width is known only
    // when all groups exist; ListPanel::setUsers() calls them afterwards.
    m_getCountPartWidth = [right] { return right->getWidth(); };
    // The part is widened first, then the filler inside it takes the gain, then the outer spacer
    // shrinks to what is left. With a natural width of 150 and a common width of 180, the filler
    // gets the extra 30 and the counts of all groups start at the same place.
    m_setCountPartWidth = [right, flagFiller, spacer](int w) {
        right->setAutoWidth(false);
        right->setWidth(w);
        Gui::fillRemainingWidth(flagFiller);
        Gui::fillRemainingWidth(spacer);
    };
    // The click just selects the group in the list, and the opening follows from setSelected().
    // The list is held weakly because it holds the groups.
    m_shardButton->setAction([this] {
        auto listPanel = m_listPanel.lock();
        if (listPanel) listPanel->selectItem(std::static_pointer_cast<GUIWidget>(getSharedPtr()));
    });

    // The characters under their caption.
    m_userItemsFrame = GUIFrame::create();
    m_userItemsFrame->setLayout(kLayoutVertical, listScaled(16.f));
    m_userItemsFrame->setLayoutAlign(0x14);
    m_userItemsFrame->setAutoHeight(true);
    m_userItemsFrame->setWidth(getInnerWidth());
    // Walked backwards because the first child lies lowest: records A, B, C are added as C, B, A,
    // so A stands on top. m_items has the same reversed order.
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        auto item = std::make_shared<ItemFrame>(m_page, *record, m_userItemsFrame->getInnerWidth());
        item->init();
        // In a read-only list the characters can be seen but not chosen.
        if (readOnly) item->setInteractive(false);
        m_userItemsFrame->addChild(item);
        m_items.push_back(item);
    }
    auto caption = GUIFrame::create();
    caption->setLayout(kLayoutVertical, 0);
    caption->setLayoutAlign(3);
    caption->setAutoHeight(true);
    caption->setWidth(m_userItemsFrame->getInnerWidth());
    caption->addChild(
        label(formatString(localize("Ваши персонажи на сервере %s:"), key.first), kListLargeFont, standart));
    // Added last so that it stands above the characters.
    m_userItemsFrame->addChild(caption);

    addChild(m_shardButton);
    addChild(m_userItemsFrame);
    // A read-only group starts open, showing its characters without a click. The others start
    // folded through setSelected(), which also clears the page's choice.
    if (readOnly)
        setExpanded(true);
    else
        setSelected(false);
}

void ShardItemOrUserItemsFrame::setExpanded(bool open) {
    // Exactly one of the two parts is visible, so the open characters take the place of the
    // button.
    m_shardButton->setVisible(!open);
    m_userItemsFrame->setVisible(open);
    if (!m_openItems) return;
    // The vector is shared with the other groups, so opening replaces its contents and does not
    // add to them.
    if (open)
        *m_openItems = m_items;
    else
        m_openItems->clear();
}

void ShardItemOrUserItemsFrame::setSelected(bool on) {
    GUIFrame::setSelected(on);
    // Uses the state the base class has stored, not the argument, so the fold always matches
    // isSelected().
    setExpanded(isSelected());
    if (isSelected()) return;
    // A character in a folded group must not stay chosen, or the page would still offer to enter
    // with it while it is hidden.
    m_userItemsFrame->selectChild(nullptr);
    if (m_page) m_page->selectCharacter(nullptr);
}

// ---- the list ------------------------------------------------------------------------------------

ListPanel::ListPanel(Frame* page) : m_page(page) {}

std::shared_ptr<ListPanel> ListPanel::create(Frame* page, int width, int height) {
    auto list = std::make_shared<ListPanel>(page);
    // The sized init comes first: it creates m_listPanel, which the other methods use without a
    // check.
    list->init(width, height);
    list->init();
    return list;
}

void ListPanel::init(int width, int height) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x14);
    setSize(width, height);
    m_listPanel = GUIListPanel::create(false, false);
    m_listPanel->setSize(getInnerWidth(), getInnerHeight());
    m_listPanel->setSpacing(listScaled(16.f));
    addChild(m_listPanel);
}

void ListPanel::setUsers(const AmfLongMap<Varnok::Login::User>& users, bool readOnly) {
    // The old items, the shared vector and the page's choice are dropped before the empty check,
    // so an account without characters leaves none of them behind.
    m_listPanel->clear();
    m_openItems.reset();
    if (m_page) m_page->selectCharacter(nullptr);
    if (users.empty()) return;
    m_openItems = std::make_shared<Items>();
    m_groups.clear();
    const ShardList::Shards& shards = getShardList().getShards();
    for (const auto& entry : users) {
        const PropertyBag& record = entry.second.m_fields;
        const std::string code =
            Helpers::fieldOr([&] { return record.getString(User::kShard); }, std::string());
        const auto shard = shards.find(code);
        // Characters on a shard the directory does not know are left out, so an account with
        // characters can still give an empty list.
        if (shard == shards.end()) continue;
        // The code is part of the key so that two shards with the same nick stay separate groups.
        m_groups[{shard->second.getString(Varnok::Shard::Description::kNick), code}].push_back(record);
    }
    std::vector<std::shared_ptr<ShardItemOrUserItemsFrame>> groups;
    for (const auto& group : m_groups) {
        auto frame = std::make_shared<ShardItemOrUserItemsFrame>(m_listPanel, m_page, m_openItems,
                                                                 m_listPanel->getItemWidth(), group.first,
                                                                 group.second, readOnly);
        frame->init();
        m_listPanel->addItem(frame);
        groups.push_back(frame);
    }
    // Runs after all groups are built: widths of 150, 180 and 165 give 180 for each. With no
    // groups both loops do nothing.
    int widest = -1;
    for (const auto& group : groups) widest = std::max(widest, group->getCountPartWidth());
    for (const auto& group : groups) group->setCountPartWidth(widest);
}

void ListPanel::reload() {
    // Without a page or a host the list stays as it is.
    if (m_page && m_page->getHost()) setUsers(m_page->getHost()->getAccount().userAmfLongMap, false);
}

void ListPanel::selectItem(const std::shared_ptr<ItemFrame>& item) {
    if (item) {
        // The mark is set by the frame that holds the item, so it moves between the characters of
        // that group. A null item just clears the stored choice.
        if (GUIFrame* parent = item->getParentFrame()) parent->selectChild(item);
    }
    m_selectedItem = item;
}

void ListPanel::setPanelHeight(int height) {
    // The outer height is set first, because the inner list is sized from getInnerHeight(). Its
    // width does not change.
    setHeight(height);
    m_listPanel->setSize(m_listPanel->getWidth(), getInnerHeight());
}

std::vector<std::shared_ptr<ShardItemOrUserItemsFrame>> ListPanel::getGroups() const {
    std::vector<std::shared_ptr<ShardItemOrUserItemsFrame>> groups;
    // A vertical list keeps its newest item first among the content's children (at the bottom).
    for (int i = m_listPanel->getItemCount() - 1; i >= 0; --i)
        if (auto group = std::dynamic_pointer_cast<ShardItemOrUserItemsFrame>(m_listPanel->getItemAt(i)))
            groups.push_back(group);
    // Groups added as A, B, C are stored as C, B, A, so the backward walk returns them in the
    // order they were added. Items of another type are skipped.
    return groups;
}

}  // namespace Modules::Login::Page::Users
