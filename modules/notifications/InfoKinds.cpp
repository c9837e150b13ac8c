/*
 * Fills four notices that only inform: an achievement, a collection piece, a curse and a server
 * message. The first three keep an id and look the record up in World when init() runs; if it is
 * not found they stay without content. The server message carries its own record, and its text may
 * hold item tags that are cut out and shown as cells. A click on an achievement or a collection
 * leads to the matching window. Collection notices also share a map with its owner and take
 * themselves out of it on leaving the list.
 */
#include "modules/notifications/InfoKinds.h"

#include <algorithm>
#include <map>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace Modules::Notifications {

namespace {

using Gui::Units::S;
using Gui::Notification::Item::Lifetime;

// These numbers are field positions inside one record type each, so equal numbers are not
// interchangeable: kAchievementTitle, kInjuryTitle and kNotificationTitle are all 1 but are read
// from different records.
constexpr PropertyBag::Field kAchievementTitle = 1;
constexpr PropertyBag::Field kAchievementSubGroup = 7;
constexpr PropertyBag::Field kSubGroupGroup = 4;
constexpr PropertyBag::Field kCollectionId = 2;
constexpr PropertyBag::Field kCollectionItems = 4;
constexpr PropertyBag::Field kCollectionTarget = 5;
constexpr PropertyBag::Field kCollectionTitle = 7;
constexpr PropertyBag::Field kItemTplPicture = 21;
constexpr PropertyBag::Field kInjuryTitle = 1;
constexpr PropertyBag::Field kInjuryItemTpl = 4;
constexpr PropertyBag::Field kNotificationType = 0;
constexpr PropertyBag::Field kNotificationTitle = 1;
constexpr PropertyBag::Field kNotificationPicture = 2;
constexpr PropertyBag::Field kNotificationTimeOut = 3;

constexpr const char* kCellBackground = "static/data/gui/icons/notification/iconbg.png";
constexpr const char* kCellOverlay = "static/data/gui/userInfo/item_info_overlay_41_41.png";
// The trailing space is part of the match: a text with "{QUESTITEMS 5}" holds no tag. Both the
// extraction and the later reading of a tag's value use this prefix.
constexpr const char* kQuestTagPrefix = "QUESTITEM ";

// Can return null, so callers test the label before adding it. A width of 0 is passed where the
// text has no column to fit.
std::shared_ptr<GUILabel> makeLabel(const std::string& text, const std::string& font, int width,
                                    const char* colour) {
    auto label = GUILabel::create(text, font, width, 0, false);
    if (label) label->setColor(Gui::getNamedColor(colour));
    return label;
}

// Works on a copy of the view's current style and pushes the changed copy; callers set the text
// afterwards. A width of 0 is meant to go with setAutoWidth, as the quest title does.
std::shared_ptr<GUICustomRichTextView> makeTextView(float width, bool secondFace) {
    auto view = GUICustomRichTextView::create(width, 0.f);
    RichTextStyle style = view->currentStyle();
    style.setFont("static/data/font/normal.fnt");
    style.m_color = Gui::getNamedColor("standart");
    if (secondFace) style.setBold(true);
    view->pushStyle(style);
    view->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    view->setAutoHeight(true);
    return view;
}

/// An int read from the whole text; the fallback when it does not read.
int readInt(const std::string& text, int fallback) {
    // Both ends are trimmed here because strtol skips leading blanks only, and a trailing one
    // would fail the end-of-text test below. So " 12 " reads as 12, while "12a" and a blank text
    // give the fallback.
    std::size_t begin = text.find_first_not_of(" \t\r\n");
    std::size_t end = text.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos) return fallback;
    const std::string trimmed = text.substr(begin, end - begin + 1);
    char* stop = nullptr;
    // strtol sets errno on overflow but never clears it, so a value left by an earlier call would
    // make a good number look bad.
    errno = 0;
    const long value = std::strtol(trimmed.c_str(), &stop, 10);
    // The explicit range test matters where long has 64 bits: 3000000000 then parses without an
    // error but does not fit an int. Where long has 32 bits, errno reports it.
    if (stop == trimmed.c_str() || *stop != '\0' || errno != 0 || value < INT32_MIN || value > INT32_MAX)
        return fallback;
    return static_cast<int>(value);
}

}  // namespace

// ---- Achievement ----

namespace Achievement {

// The base is initialised before the members, so it still gets the full picture path; only then is
// the string moved into m_picture.
ItemFrame::ItemFrame(int achievementId, std::string picture)
    : Frame({}, Lifetime{true, kLifetime}, true, picture),
      m_achievementId(achievementId),
      m_picture(std::move(picture)) {}

void ItemFrame::init() {
    Frame::init();
    auto content = getContent();
    content->setLayout(kLayoutVertical, S(10));
    content->setLayoutAlign(kAlignLeft | kAlignCenterY);
    const ::Achievement* record = World::getInstance()->getAchievement(m_achievementId);
    // Leaving here also skips setTarget below, so a notice without a record gets no click handling
    // from this method.
    if (!record) return;
    const int width = static_cast<int>(content->getInnerWidth());
    auto title = makeLabel(Utils::localizeText("Получено достижение"), "static/data/font/normal_bold.fnt", width,
                           "title");
    auto name = makeLabel(record->m_fields.getString(kAchievementTitle), "static/data/font/large_bold.fnt", width,
                          "green");
    // The vertical layout stacks upward: the name stands lowest, the title above it.
    if (name) content->addChild(name, 0.f, 0);
    if (title) content->addChild(title, 0.f, 0);
    // Directs the content frame's events to this item; onWidgetEvent() relies on it when it
    // compares the sender with the content.
    content->setTarget(this, 0);
    content->updateLayout();
}

// A click opens the achievements module even when the record can't be found; only the selection
// event that follows needs it. Clicks from other widgets are left to the base.
void ItemFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender && sender == getContent().get()) {
        openModule("achievements", EventParams());
        World* world = World::getInstance();
        if (const ::Achievement* record = world->getAchievement(m_achievementId)) {
            const int subgroupId = record->m_fields.getInt(kAchievementSubGroup);
            const auto* subgroup = world->getAchievementsSubGroup(subgroupId);
            // The achievement names only its subgroup, so the group comes from the subgroup's
            // record; an unknown subgroup gives group 0.
            const int groupId = subgroup ? subgroup->m_fields.getInt(kSubGroupGroup) : 0;
            Model::getInstance()->post(
                BusEvent::kAchievementSelect,
                {{"groupId", groupId}, {"subgroupId", subgroupId}, {"achievementId", m_achievementId}});
        }
    }
    // The base receives every event, including the click handled above.
    Frame::onWidgetEvent(sender, eventId, code, point);
}

}  // namespace Achievement

// ---- Collections ----

namespace Collections {

// The map is kept as a plain pointer and not owned, so unless it is null it must outlive every
// notice that still has to leave the list.
ItemFrame::ItemFrame(NoticeMap* notices, int collectionId, std::vector<int> received)
    : Frame({}, Lifetime{true, kLifetime}, true, kIcon),
      m_notices(notices),
      m_collectionId(collectionId),
      m_received(std::move(received)) {}

void ItemFrame::init() {
    Frame::init();
    World* world = World::getInstance();
    const Template::Collection* collection = world->getCollection(m_collectionId);
    if (!collection) return;
    const PropertyBag& fields = collection->m_fields;
    const Bag& bag = world->getUserVO()->getBag();
    auto content = getContent();

    const int collectionId = fields.getInt(kCollectionId);
    // The id is captured by value, so a click doesn't go back to the record. The raw this relies
    // on the widget not being clicked after the item is gone; the widget is placed inside the
    // item's own content.
    auto action = std::make_shared<Gui::Button::ActionAdapter::Widget<GUIFrame>>(
        [this, collectionId]() {
            if (auto gui = World::getInstance()->getMainGUI()) gui->openCollections(collectionId);
            close();
        });
    action->init();
    action->setSize(content->getInnerWidth(), content->getInnerHeight());
    action->setLayout(kLayoutHorizontal, 0);
    action->setLayoutAlign(kAlignLeft | kAlignTop);

    auto column = GUIFrame::create();
    column->setSize(0, action->getInnerHeight());
    column->setLayout(kLayoutVertical, 0);
    column->setLayoutAlign(kAlignLeft | kAlignCenterY);
    column->setAutoWidth(true);

    // Decided once, while the content is built; pieces gained later don't change the text. A
    // record without the items field counts as not complete, and hasAllTemplates() isn't asked.
    const bool complete = fields.find(kCollectionItems) != fields.end() && bag.hasAllTemplates(fields);
    m_status = makeLabel(Utils::localizeText(complete ? "Собрана вся коллекция" : "Получен элемент коллекции"),
                         "static/data/font/normal.fnt", 0, "standart");
    m_title = GUILabel::create(fields.getString(kCollectionTitle), "static/data/font/normal_bold.fnt", 0, 0, false);
    if (m_title) {
        // The title takes the quality colour of the collection's target item. If the item or its
        // quality is unknown, the label keeps the colour it was created with.
        if (const ItemTpl* target = world->getItemTpl(fields.getInt(kCollectionTarget)))
            if (const Quality* quality = world->getQuality(target->m_fields.getInt(ItemTplBase::kQuality)))
                m_title->setColor(Utils::colorFromInt(quality->getColor().value));
        column->addChild(m_title, 0.f, 0);
    }
    if (m_status) column->addChild(m_status, 0.f, 0);

    m_cells = GUIFrame::create();
    m_cells->setLayout(kLayoutHorizontal, S(8));
    m_cells->setLayoutAlign(kAlignRight | kAlignTop);
    m_cells->setAutoHeight(true);
    if (fields.find(kCollectionItems) != fields.end()) {
        for (const auto& entry : fields.getIntMap(kCollectionItems)) {  // string-key order
            const int tplId = entry.second;
            auto cell = GUIItemCell::create(kCellBackground, "collections", kCellOverlay);
            if (!cell) continue;
            cell->setTarget(this, 0);
            // The selected frame and the bag lookup are independent: a received piece is framed
            // even if the bag doesn't hold it at this moment. A template id listed twice gets two
            // cells.
            const ItemData* item = bag.findByTemplate(tplId, "");
            if (std::find(m_received.begin(), m_received.end(), tplId) != m_received.end())
                cell->showSelectedFrame();
            if (item) {
                // An owned piece shows the real bag item; a missing one is shown from its template
                // alone, under a white overlay.
                cell->setItemData(*item, item->getPlace("bag"), 0.f);
            } else {
                cell->showOverlay(cocos2d::ccColor3B{255, 255, 255});
                cell->setItemId(tplId, 0.f);
            }
            m_cells->addChild(cell, 0.f, 0);
        }
    }
    action->addChild(column, 0.f, 0);
    action->addChild(m_cells, 0.f, 0);
    // Runs after both parts have been added: the text column sizes itself to its labels and the
    // row of cells gets the width left, packed to the right.
    Gui::fillRemainingWidth(m_cells);
    content->addChild(action, 0.f, 0);
    content->updateLayout();
}

// The pointer comparison protects a newer notice. If notice A for collection 7 has been replaced
// in the map by B, then A leaving the list finds B under key 7 and leaves that entry alone. The
// map entry is handled before the base removes the item.
void ItemFrame::removeFromList() {
    if (m_notices) {
        auto it = m_notices->find(m_collectionId);
        if (it != m_notices->end() && it->second.get() == this) m_notices->erase(it);
    }
    Frame::removeFromList();
}

}  // namespace Collections

// ---- Curse ----

namespace Curse {

// No icon is passed to the base; the picture depends on a record lookup and is added to the row in
// init().
ItemFrame::ItemFrame(int injuryId) : Frame({}, Lifetime{true, kLifetime}, true, ""), m_injuryId(injuryId) {}

void ItemFrame::init() {
    Frame::init();
    setTarget(this, 0);
    setAutoHeight(true);
    auto content = getContent();
    content->setLayout(kLayoutHorizontal, S(20));
    content->setLayoutAlign(kAlignLeft | kAlignCenterY);
    content->setAutoHeight(true);
    World* world = World::getInstance();
    // Two lookups in a chain: the injury record gives an item template id, and that template gives
    // the picture. If either is missing, the row stays empty, with no text either.
    const Template::InjuryTpl* injury = world->getInjuryTpl(m_injuryId);
    if (!injury) return;
    const ItemTpl* tpl = world->getItemTpl(injury->m_fields.getInt(kInjuryItemTpl));
    if (!tpl) return;
    auto picture = GUILazySprite::create(tpl->m_fields.getString(kItemTplPicture), 0.f);
    auto label = makeLabel(formatString(Utils::localizeText("Вас поразили порчей \"%s\""),
                                        injury->m_fields.getString(kInjuryTitle)),
                           "static/data/font/normal_bold.fnt", 0, "standart");
    if (picture) content->addChild(picture, 0.f, 0);
    if (label) content->addChild(label, 0.f, 0);
    content->updateLayout();
}

}  // namespace Curse

// ---- Quests ----

namespace Quests {

void extractQuestItems(std::string& text, std::vector<std::string>& tags) {
    // One pass: the text is copied to `out`, and whenever `out` ends in "{QUESTITEM " the tag
    // runs to the next "}" of the rest, which is skipped. A tag that the removal of an earlier
    // one joins together is found as well, as when each tag is removed from the front in turn.
    static const std::string kOpen = std::string("{") + kQuestTagPrefix;
    // Without an opening the text is left untouched and nothing is copied. Tags are appended, so
    // whatever the caller already has in the vector stays.
    if (text.find(kOpen) == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        out.push_back(text[i++]);
        // Tests the end of the output rather than the input, which is what finds joined tags. In
        // "{QUEST{QUESTITEM 1}ITEM 2}" the inner tag goes first and leaves "{QUEST"; adding "ITEM
        // " then completes a second opening, so the tags are "QUESTITEM 1" and "QUESTITEM 2" and
        // the text ends up empty.
        if (out.size() < kOpen.size() || out.compare(out.size() - kOpen.size(), kOpen.size(), kOpen) != 0) continue;
        const std::size_t end = text.find('}', i);
        // The opening already copied stays in the output and the rest is appended after the loop,
        // so an unclosed tag remains in the text as written.
        if (end == std::string::npos) break;
        // Drops only the brace from the opening and keeps the prefix, so "{QUESTITEM 12,3}" is
        // stored as "QUESTITEM 12,3". The text around a tag isn't tidied: "Get {QUESTITEM 12,3}
        // now" keeps both spaces.
        tags.push_back(kOpen.substr(1) + text.substr(i, end - i));
        out.resize(out.size() - kOpen.size());
        i = end + 1;
    }
    out.append(text, i, std::string::npos);
    text = std::move(out);
}

// Static, like iconOf(), because the constructor needs the result for the base before any member
// exists.
float ItemFrame::lifetimeOf(const PropertyBag& notification) {
    const int timeOut = notification.getInt(kNotificationTimeOut);
    return timeOut == 0 ? Frame::defaultLifetime() : static_cast<float>(timeOut);
}

// A quest text with at least one tag gives an empty icon, since the row of cells stands in its
// place. Only a copy is stripped here; the description must keep its tags for init() to extract
// them again.
std::string ItemFrame::iconOf(const PropertyBag& notification, const std::string& description) {
    if (notification.getString(kNotificationType) == "quest") {
        std::string copy = description;
        std::vector<std::string> tags;
        extractQuestItems(copy, tags);
        if (!tags.empty()) return std::string();
    }
    const std::string& picture = notification.getString(kNotificationPicture);
    return picture.empty() ? std::string(kDefaultIcon) : picture;
}

// lifetimeOf() and iconOf() read the parameters while the base is being initialised, before they
// are moved into the members.
ItemFrame::ItemFrame(PropertyBag notification, std::string description)
    : Frame({}, Lifetime{true, lifetimeOf(notification)}, true, iconOf(notification, description)),
      m_notification(std::move(notification)),
      m_description(std::move(description)) {}

void ItemFrame::init() {
    Frame::init();
    setAutoHeight(true);
    auto content = getContent();
    content->setLayout(kLayoutHorizontal, S(10));
    content->setLayoutAlign(kAlignLeft | kAlignCenterY);
    content->setAutoHeight(true);

    m_textColumn = GUIFrame::create();
    m_textColumn->setLayout(kLayoutVertical, S(10));
    m_textColumn->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_textColumn->setAutoHeight(true);

    m_cells = GUIFrame::create();
    m_cells->setAutoWidth(true);
    m_cells->setAutoHeight(true);
    m_cells->setLayout(kLayoutHorizontal, S(8));
    m_cells->setLayoutAlign(kAlignLeft | kAlignCenterY);

    // The row of cells is added for every record type; unless the record is a quest it simply
    // stays empty to the left of the text.
    content->addChild(m_cells, 0.f, 0);
    content->addChild(m_textColumn, 0.f, 0);

    m_shownText = m_description;
    if (m_notification.getString(kNotificationType) == "quest") {
        std::vector<std::string> tags;
        extractQuestItems(m_shownText, tags);
        // The row holds the cells that fit across the notice (at least one).
        const int room = content->getInnerWidth();
        // Width taken so far, gaps included. With a room of 100, cells 40 wide and a gap of 8, two
        // cells take 88; a third would bring it to 136, so the loop stops there.
        int used = 0;
        for (const std::string& tag : tags) {
            const std::string value = getCommandLineValue(tag, kQuestTagPrefix, "}");
            if (value.empty()) continue;
            const std::vector<std::string> parts = Utils::split(value, ',');
            // A value of "12,3" gives template 12 and count 3. The count is read only when there
            // are exactly two parts, so "12" and "12,3,4" both show one; a count that isn't a
            // number also falls back to 1.
            const int tplId = parts.empty() ? 0 : readInt(parts[0], 0);
            const int count = parts.size() == 2 ? readInt(parts[1], 1) : 1;
            auto cell = GUIItemCell::create(kCellBackground, "repUp", kCellOverlay);
            if (!cell) continue;
            const int needed = (m_cells->getChildCount() > 0 ? S(8) : 0) + cell->getWidth();
            // The first cell is placed even if it is wider than the room. Once one doesn't fit,
            // the remaining tags get no cell, though all of them are already gone from the shown
            // text.
            if (m_cells->getChildCount() > 0 && used + needed > room) break;
            used += needed;
            cell->setItemId(tplId, 0.f);
            cell->setCount(count);
            m_cells->addChild(cell, 0.f, 0);
        }
    }
    // The order counts: this pass settles the row of cells, then the text column takes the
    // remaining width, and only then can the text view be created with that width.
    content->updateLayout();
    Gui::fillRemainingWidth(m_textColumn);

    auto text = makeTextView(m_textColumn->getInnerWidth(), false);
    text->setText(m_shownText);
    auto title = makeTextView(0.f, true);
    title->setAutoWidth(true);
    title->setText(m_notification.getString(kNotificationTitle));
    // Stacked upward: the text lowest, the title above it.
    m_textColumn->addChild(text, 0.f, 0);
    m_textColumn->addChild(title, 0.f, 0);
    // The column is laid out first, so that the outer row works with its final height.
    m_textColumn->updateLayout();
    content->updateLayout();
}

}  // namespace Quests

}  // namespace Modules::Notifications
