// The game's element handlers of the rich-text views, read from the world: its tables, the
// player and the game widgets a text shows. Showing an element never sends anything: a click
// only posts the link's parameters (bus event 353) and the main screen acts on its "tag".

#include "world/WorldTextElements.h"

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/ElementArgs.h"
#include "modules/clans/LevelIndicator.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/quests/achievements/AchievementCell.h"
#include "protocol/session/SessionDescriptor.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "resources/FileCache.h"
#include "user/UserVO.h"
#include "world/World.h"
#include "world/widgets/GUIBadge.h"
#include "world/widgets/GUIExp.h"
#include "world/widgets/GUIHonor.h"

namespace WorldText {

using namespace RichTextArgs;

namespace {

// Turns the elements of a rich text into styled text, pictures and game widgets. The element table
// pairs each element name with a handler or an icon path function, and the vocabulary hands that
// table to the views together with the smile and game site lookups. A handler parses its text
// arguments, looks up a record by them, has the view create the widgets and joins these to the
// caller's list. It returns false to leave the element's braces in the text, and true when the
// element is dealt with, even if it draws nothing. Record fields are read by number, so the
// numbers here must follow the tables.
const cocos2d::ccColor3B kTextBlack{0, 0, 0};

// The instance is dereferenced straight away, so the world must exist before any handler runs.
World& gameWorld() {
    return *World::getInstance();
}

/// The record's fields, or null without a record.
template <class Record>
const PropertyBag* fieldsOf(const Record* record) {
    // A null record passes through as null, so a lookup can be wrapped directly and tested once.
    // The result points inside the record and lives no longer than it does.
    return record ? &record->m_fields : nullptr;
}

/// Field `field` of the record, "" without the record.
std::string fieldOrEmpty(const PropertyBag* record, PropertyBag::Field field) {
    return record ? record->getString(field) : std::string();
}

/// An optional sign and decimal digits within int, nothing else; 0 otherwise.
int strictId(const std::string& text) {
    try {
        // The cast takes the whole text or throws: "12" gives 12, while "12a", " 12" and an empty
        // text end as 0. Callers pass that 0 on as an id, so a malformed id is looked up as record
        // 0.
        return boost::lexical_cast<int>(text);
    } catch (const boost::bad_lexical_cast&) {
        return 0;
    }
}

/// The nick colour of user, usermenu and privateuser: argument 3 is a player kind code ("1" or
/// "2") or a colour text; black without it.
cocos2d::ccColor3B userColor(const std::vector<std::string>& args) {
    if (args.size() < 3) return kTextBlack;
    const std::string code = trimmed(args[2]);
    if (code == "1" || code == "2") {
        // The number of the "sadar" kind comes from the enum and is not fixed here. If it is 1,
        // code "1" gives 0xA40001 and code "2" gives 0x385D83; if it is 2, the two swap.
        const int sadar = gameWorld().getEnumValue("kind", "sadar");
        return parsedColor(Utils::textInt(code) == sadar ? "0xA40001" : "0x385D83");
    }
    // Whatever is not a kind code, an empty third argument included, is read as a colour text.
    return parsedColor(code);
}

bool isOwnNick(const std::string& nick) {
    return gameWorld().getUserVO()->isMyNick(nick);
}

/// The colour of the item template's quality; the fallback when the quality is unknown.
cocos2d::ccColor3B qualityColor(const ItemTpl& tpl, const cocos2d::ccColor3B& fallback) {
    // Field 25 of an item template is the id of its quality record.
    const Quality* quality = gameWorld().getQuality(tpl.m_fields.getInt(25));
    return quality ? Utils::colorFromInt(quality->getColor().value) : fallback;
}

/// A reputation rank as a text shows it: its title in its quality's colour.
struct ReputationRankTitle {
    std::string title;
    cocos2d::ccColor3B colour;
};

/// The title and colour of the reputation rank of that id; none when the rank or its quality is
/// unknown.
std::optional<ReputationRankTitle> reputationRankTitle(int rankId) {
    const World& world = gameWorld();
    const ReputationRank* rank = world.getReputationRank(rankId);
    // An unknown rank leaves the quality null as well, so the single test below covers both cases
    // and the rank is read only when it exists.
    const Quality* quality =
        rank ? world.getQuality(rank->m_fields.getInt(ReputationRank::kQuality)) : nullptr;
    if (!quality) return std::nullopt;
    return ReputationRankTitle{rank->m_fields.getString(1), Utils::colorFromInt(quality->getColor().value)};
}

/// itempic and itemicon: the cell of the first argument's item template on that background,
/// dressed by the element, inline; the braces for a malformed id, nothing for an unknown template.
bool addItemCell(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                 const std::vector<std::string>& args, const char* backgroundPath,
                 const std::function<void(GUICell&)>& dress) {
    // Without arguments the id stays 0 and goes to the lookup like any other, so only a written
    // but malformed id keeps the braces.
    int id = 0;
    if (!args.empty() && !elementTruncatedInt(args[0], id)) return false;
    // Checked before the cell is created, so an unknown template leaves the line as it was.
    if (!records::lookupItemTpl(id)) return true;
    auto cell = GUIItemCell::create(backgroundPath, "", Gui::getItemInfoOverlayPath());
    cell->setItemId(id, 0.f);
    // An empty function means the cell stays as created. The dressing is done before the cell is
    // handed to the view.
    if (dress) dress(*cell);
    // The joined list is returned, not written in place, so it has to be assigned back; otherwise
    // the new widgets would be missing from the caller's list. The other handlers follow the same
    // pattern.
    widgets = joinWidgetLists(widgets, view.addInlineWidget(container, cell));
    return true;
}

/// The norm field of the player's level times the factor, truncated; false without a record.
bool normAmount(const std::vector<std::string>& args, int normField, int& amount) {
    // The factor keeps a float's precision, as the texts' authors saw it.
    const float factor =
        args.empty() ? 0.f : static_cast<float>(Utils::serverDouble(std::strtod(args[0].c_str(), nullptr)));
    // The norm comes from the level of the player who reads the text; the element itself names no
    // level.
    const PropertyBag* level = fieldsOf(gameWorld().findLevel(gameWorld().getUserVO()->getLevel()));
    if (!level) return false;
    // The float factor can lower the result: 0.7 is held as about 0.69999999, so a norm of 10
    // gives 6.9999999 and is truncated to 6, where a double factor would give 7.
    amount = Utils::serverInt(level->getDouble(normField) * static_cast<double>(factor));
    return true;
}

/// The session's game site without its scheme and final "/" ("" without a session).
std::string gameSite() {
    const std::unique_ptr<SessionDescriptor>& session = CommandSender::getInstance()->getSession();
    if (!session) return std::string();
    std::string site = session->getString(SessionDescriptor::InfoDomain);
    // Only one final slash is removed; a second one would stay.
    if (!site.empty() && site.back() == '/') site.pop_back();
    return Engine::Resources::FileCache::stripUrlScheme(site);
}

/// The smile of the "smiles" record of that code: picture (field 5), title (1) and text (2).
std::optional<RichTextSmile> findSmile(const std::string& code) {
    const PropertyBag* smile = fieldsOf(gameWorld().getSmile(code));
    if (!smile) return std::nullopt;
    return RichTextSmile{smile->getString(5), smile->getString(1), smile->getString(2)};
}

/// user, usermenu, privateuser: the nick in the kind colour, linked with the tag unless it is the
/// player's own and linkOwnNick is false.
bool addNickElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                    WidgetList& widgets, const std::vector<std::string>& args, const char* tag,
                    bool linkOwnNick) {
    const std::string nick = argOrEmpty(args, 0);
    // Works on a copy, so the colour and the bold face apply to this nick and not to the text
    // after it.
    RichTextStyle style = view.currentStyle();
    style.m_color = userColor(args);
    style.setBold(true);
    EventParams params;
    params["tag"] = std::string(tag);
    params["nick"] = nick;
    // Passing null instead of the parameters is what makes the nick plain text without a link.
    const bool linked = linkOwnNick || !isOwnNick(nick);
    widgets =
        joinWidgetLists(widgets, view.addStyledText(container, style, nick, linked ? &params : nullptr));
    return true;
}

}  // namespace

const std::vector<GUICustomRichTextView::ElementEntry>& getElementTable() {
    // Built once, on the first call, and kept for the rest of the run, so the reference returned
    // stays valid. Each row fills exactly one of its two function slots: a handler that adds
    // widgets, or a function that turns an id into an icon path.
    static const std::vector<GUICustomRichTextView::ElementEntry> table = {
        {"selfnick", &addSelfNickElement, nullptr},
        {"achiev", &addAchievElement, nullptr},
        {"img", &addImgElement, nullptr},
        {"helpimg", &addHelpImgElement, nullptr},
        {"item", &addItemElement, nullptr},
        {"itemicon", &addItemIconElement, nullptr},
        {"itempic", &addItemPicElement, nullptr},
        {"aucitem", &addAucItemElement, nullptr},
        {"useritem", &addUserItemElement, nullptr},
        {"obj", &addObjElement, nullptr},
        {"level", &addLevelElement, nullptr},
        {"badge", &addBadgeElement, nullptr},
        {"exp", &addExpElement, nullptr},
        {"honor", &addHonorElement, nullptr},
        {"honor2", &addHonor2Element, nullptr},
        {"expnorm", &addExpNormElement, nullptr},
        {"honornorm", &addHonorNormElement, nullptr},
        {"honor2norm", &addHonor2NormElement, nullptr},
        {"repicon", nullptr, &getReputationIconPath},
        {"rankicon", nullptr, &getRankIconPath},
        {"rank2icon", nullptr, &getRank2IconPath},
        {"queueicon", nullptr, &getQueueIconPath},
        {"rep", &addRepElement, nullptr},
        {"reprank", &addRepRankElement, nullptr},
        {"rank", &addRankElement, nullptr},
        {"rank2", &addRank2Element, nullptr},
        {"event", &addEventElement, nullptr},
        {"botinfo", &addBotInfoElement, nullptr},
        {"bot", &addBotElement, nullptr},
        {"usermenu", &addUserMenuElement, nullptr},
        {"user", &addUserElement, nullptr},
        {"privateuser", &addPrivateUserElement, nullptr},
        {"clan", &addClanElement, nullptr},
        {"collection", &addCollectionElement, nullptr},
    };
    return table;
}

// The vocabulary is filled here and returned as pointer to const, so the views that share it
// cannot change it through that pointer.
std::shared_ptr<const RichTextVocabulary> makeVocabulary() {
    auto vocabulary = std::make_shared<RichTextVocabulary>();
    vocabulary->elements = getElementTable();
    vocabulary->findSmile = &findSmile;
    vocabulary->gameSite = &gameSite;
    return vocabulary;
}

// The icon functions only give a path and add no widget themselves. An unknown id gives an empty
// path, because the missing record passes through both helpers.
std::string getReputationIconPath(int id) {
    return fieldOrEmpty(fieldsOf(gameWorld().getReputation(id)), 5);
}

std::string getRankIconPath(int id) {
    return fieldOrEmpty(fieldsOf(gameWorld().getRank(id)), 4);
}

std::string getRank2IconPath(int id) {
    return fieldOrEmpty(fieldsOf(gameWorld().getRank2(id)), 4);
}

std::string getQueueIconPath(int id) {
    return fieldOrEmpty(fieldsOf(gameWorld().getQueueTpl(id)), 8);
}

bool addItemElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                    WidgetList& widgets, const std::vector<std::string>& args) {
    int id = 0;
    // A missing or malformed id keeps the braces, while a well-formed id without a template is
    // answered below with a visible text.
    if (args.empty() || !elementInt(args[0], id)) return false;
    const ItemTpl* tpl = records::lookupItemTpl(id);
    if (!tpl) {
        widgets = joinWidgetLists(widgets, view.addMarkup(container, "item not found"));
        return true;
    }
    // A new style takes only the bold flag, the colour and the font from here, so other settings
    // of the current style do not carry over. The current colour serves when the item's quality is
    // unknown.
    const RichTextStyle style(true, qualityColor(*tpl, view.currentStyle().m_color),
                              view.currentStyle().m_fontPath);
    // A second argument replaces the item's name as it is written, even when it is empty.
    const std::string caption = args.size() >= 2 ? args[1] : tpl->m_fields.getString(1);
    // The link carries two maps: the outer one tells the click what to do, and this one, nested as
    // "altdata", describes an item cell.
    EventParams alt;
    alt["type"] = std::string("cell");
    alt["itemTplId"] = id;
    EventParams params;
    params["tag"] = std::string("iteminfo");
    params["itemTplId"] = id;
    params["altdata"] = alt;
    widgets = joinWidgetLists(widgets, view.addStyledText(container, style, caption, &params));
    return true;
}

bool addUserItemElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                        WidgetList& widgets, const std::vector<std::string>& args) {
    // Unlike the plain item element, this one draws nothing when it has no arguments; only a
    // malformed id keeps the braces.
    if (args.empty()) return true;
    int id = 0;
    if (!elementInt(args[0], id)) return false;
    // The id of the particular item stays a text and is not checked; it is empty when the second
    // argument is missing. It goes into both maps, next to the template id.
    const std::string itemId = trimmed(argOrEmpty(args, 1));
    const ItemTpl* tpl = records::lookupItemTpl(id);
    if (!tpl) {
        widgets = joinWidgetLists(widgets, view.addMarkup(container, "item not found"));
        return true;
    }
    const RichTextStyle style(true, qualityColor(*tpl, view.currentStyle().m_color),
                              view.currentStyle().m_fontPath);
    EventParams alt;
    alt["type"] = std::string("cell");
    alt["itemTplId"] = id;
    alt["itemId"] = itemId;
    EventParams params;
    params["tag"] = std::string("iteminfo");
    params["itemTplId"] = id;
    params["itemId"] = itemId;
    params["altdata"] = alt;
    widgets =
        joinWidgetLists(widgets, view.addStyledText(container, style, tpl->m_fields.getString(1), &params));
    return true;
}

bool addItemPicElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args) {
    // No dressing is passed, so the cell keeps the looks and the actions it was created with.
    return addItemCell(view, container, widgets, args, "static/data/gui/bottom/bottom_cell.png", nullptr);
}

bool addUserElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                    WidgetList& widgets, const std::vector<std::string>& args) {
    // The player's own nick is shown without a link here, as it is for privateuser.
    return addNickElement(view, container, widgets, args, "user", false);
}

bool addUserMenuElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                        WidgetList& widgets, const std::vector<std::string>& args) {
    // The one nick element that links the player's own nick too.
    return addNickElement(view, container, widgets, args, "usermenu", true);
}

bool addPrivateUserElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                           WidgetList& widgets, const std::vector<std::string>& args) {
    return addNickElement(view, container, widgets, args, "privateuser", false);
}

bool addSelfNickElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                        WidgetList& widgets, const std::vector<std::string>& /*args*/) {
    // The arguments are ignored: the name is read from the player's data each time the element is
    // laid out.
    return view.addUserInfoLink(container, widgets, gameWorld().getUserVO()->getData().name);
}

bool addLevelElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                     WidgetList& widgets, const std::vector<std::string>& args) {
    const int level = Utils::textInt(argOrEmpty(args, 0));
    const RichTextStyle style(true, Gui::getNamedColor("title"), view.currentStyle().m_fontPath);
    // Translations of this text must keep a single %d, since the level is passed to it as an int.
    const std::string text = formatString(localize("%d уровень"), level);
    EventParams params;
    const PropertyBag* record = fieldsOf(gameWorld().findLevel(level));
    // A level without a record is still shown, but as plain text, because the link's address comes
    // from field 6 of that record.
    if (record) {
        params["tag"] = std::string("link");
        params["url"] = record->getString(6);
    }
    widgets =
        joinWidgetLists(widgets, view.addStyledText(container, style, text, record ? &params : nullptr));
    return true;
}

bool addAchievElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                      WidgetList& widgets, const std::vector<std::string>& args) {
    int id = 0;
    if (args.empty() || !elementInt(args[0], id)) return false;
    const PropertyBag* achievement = fieldsOf(gameWorld().getAchievement(id));
    // An unknown achievement keeps the braces, where an unknown item would show a text instead.
    if (!achievement) return false;
    const PropertyBag& fields = *achievement;
    const std::string description = buildAchievementDescription(fields);
    // The data is nested three deep: this map holds the contents of the card, the next one gives
    // its type, and the outermost one carries the click's tag and the achievement id.
    EventParams custom;
    custom["icon"] = fields.getString(2);
    custom["title"] = fields.getString(1);
    custom["description"] = description;
    custom["reward"] = fields.getString(6);
    custom["stars"] = fields.getInt(12);
    custom["id"] = id;
    EventParams alt;
    // A "simpleCell" brings its picture and texts along in "customData", while the "cell" type of
    // the item elements names only the item.
    alt["type"] = std::string("simpleCell");
    alt["customData"] = custom;
    EventParams params;
    params["tag"] = std::string("achievement");
    params["achievId"] = id;
    params["altdata"] = alt;
    const RichTextStyle style(true, Gui::getNamedColor("title"), view.currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, view.addStyledText(container, style, fields.getString(1), &params));
    return true;
}

bool addAucItemElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args) {
    // The number is read leniently and this handler never returns false, so a bad id ends as an
    // unknown template at worst and draws nothing.
    const int id = args.empty() ? 0 : Utils::textInt(args[0]);
    std::string caption;
    bool auction = false;
    // The second and third arguments may come in either order: "auc" then "Sword" and "Sword" then
    // "auc" both give an auction link with the caption "Sword". Of two other words the later one
    // wins, and arguments after the third are ignored.
    for (std::size_t i = 1; i < 3 && i < args.size(); ++i) {
        const std::string word = trimmed(args[i]);
        if (word == "auc")
            auction = true;
        else
            caption = word;
    }
    const ItemTpl* tpl = records::lookupItemTpl(id);
    if (!tpl) return true;
    // Reached when no caption was written or the last one was blank; the template's name then
    // stands in.
    if (caption.empty()) caption = tpl->m_fields.getString(1);
    const RichTextStyle style(true, qualityColor(*tpl, view.currentStyle().m_color),
                              view.currentStyle().m_fontPath);
    EventParams alt;
    alt["type"] = std::string("cell");
    alt["itemTplId"] = id;
    EventParams params;
    // The word "auc" changes only where the click leads; the text, its colour and "altdata" are
    // the same either way.
    params["tag"] = std::string(auction ? "auction" : "iteminfo");
    params["itemTplId"] = id;
    params["altdata"] = alt;
    widgets = joinWidgetLists(widgets, view.addStyledText(container, style, caption, &params));
    return true;
}

bool addCollectionElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                          WidgetList& widgets, const std::vector<std::string>& args) {
    int id = 0;
    if (args.empty() || !elementInt(args[0], id)) return false;
    const PropertyBag* collection = fieldsOf(gameWorld().getCollection(id));
    if (!collection) return false;
    // Field 5 is the collection's target item. That item gives the element its name and colour, so
    // a collection whose target has no template cannot be shown and keeps the braces.
    const ItemTpl* tpl = records::lookupItemTpl(collection->getInt(5));
    if (!tpl) return false;
    const std::string caption = args.size() >= 2 ? args[1] : tpl->m_fields.getString(1);
    // With an unknown quality this falls back to the "title" colour, not to the colour of the
    // surrounding text as the item elements do.
    const RichTextStyle style(true, qualityColor(*tpl, Gui::getNamedColor("title")),
                              view.currentStyle().m_fontPath);
    EventParams alt;
    alt["type"] = std::string("cell");
    // "altdata" describes the target item, while the click parameters below carry the collection's
    // own id.
    alt["itemTplId"] = tpl->m_fields.getInt(0);
    EventParams params;
    params["tag"] = std::string("collection");
    params["collectionId"] = id;
    params["altdata"] = alt;
    widgets = joinWidgetLists(widgets, view.addStyledText(container, style, caption, &params));
    return true;
}

bool addItemIconElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                        WidgetList& widgets, const std::vector<std::string>& args) {
    return addItemCell(view, container, widgets, args, "static/data/gui/bank/cell_small.png",
                       [](GUICell& cell) {
                           // This small cell differs from the itempic one by its background and by
                           // this dressing: the action mask is set to 0 and a default button with
                           // a localised caption is added.
                           cell.setActionMask(0);
                           cell.setDefaultButtonStyle(localize("инф."), "Cyan");
                       });
}

namespace {

// Chooses the widget of a counter: Exp makes a GUIExp, while Honor and Honor2 share GUIHonor and
// differ by one flag of its create call.
enum class CounterKind { Exp, Honor, Honor2 };

/// The counter of that kind with the big icon, in the bold copy of the current style, inline.
WidgetList addCounter(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                      CounterKind kind, int amount) {
    // A copy again, so the bold face does not leak into the text that follows.
    RichTextStyle style = view.currentStyle();
    style.setBold(true);
    if (kind == CounterKind::Exp) {
        // The experience counter takes only the font path, while the honor counter below takes the
        // whole style.
        auto exp = GUIExp::create(true, style.m_fontPath);
        exp->setValue(amount);
        return view.addInlineWidget(container, exp);
    }
    auto honor = GUIHonor::create(true, kind == CounterKind::Honor2, style);
    honor->setValue(amount);
    return view.addInlineWidget(container, honor);
}

/// exp, honor and honor2: the counter of the kind for the amount written; 0 without one.
bool addAmountCounter(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                      WidgetList& widgets, const std::vector<std::string>& args, CounterKind kind) {
    // The amount is shown as written in the text; the norm elements go through normAmount instead
    // and multiply a field of the level record.
    const int amount = args.empty() ? 0 : Utils::textInt(args[0]);
    widgets = joinWidgetLists(widgets, addCounter(view, container, kind, amount));
    return true;
}

/// expnorm, honornorm and honor2norm: the counter of the kind for the amount the level's norm
/// field gives; the braces without the player's level record.
bool addNormCounter(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                    WidgetList& widgets, const std::vector<std::string>& args, int normField,
                    CounterKind kind) {
    int amount = 0;
    // On failure nothing has been added to the list yet, so the element can keep its braces.
    if (!normAmount(args, normField, amount)) return false;
    widgets = joinWidgetLists(widgets, addCounter(view, container, kind, amount));
    return true;
}

}  // namespace

bool addBadgeElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                     WidgetList& widgets, const std::vector<std::string>& args) {
    int badgeId = 0, count = 0;
    // Both the badge id and the count are required. The size test has to come first, since the
    // other tests read both arguments.
    if (args.size() < 2 || args[0].empty() || args[1].empty()) return false;
    if (!elementInt(args[0], badgeId) || !elementInt(args[1], count)) return false;
    auto badge = GUIBadge::create(badgeId, count, false);
    widgets = joinWidgetLists(widgets, view.addInlineWidget(container, badge));
    return true;
}

bool addExpElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                   WidgetList& widgets, const std::vector<std::string>& args) {
    return addAmountCounter(view, container, widgets, args, CounterKind::Exp);
}

bool addHonorElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                     WidgetList& widgets, const std::vector<std::string>& args) {
    return addAmountCounter(view, container, widgets, args, CounterKind::Honor);
}

bool addHonor2Element(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                      WidgetList& widgets, const std::vector<std::string>& args) {
    return addAmountCounter(view, container, widgets, args, CounterKind::Honor2);
}

bool addExpNormElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args) {
    // Fields 9, 10 and 11 of the level record are the norms for experience, honor and the second
    // honor. With 500 in field 9, a factor of 2 shows 1000.
    return addNormCounter(view, container, widgets, args, 9, CounterKind::Exp);
}

bool addHonorNormElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                         WidgetList& widgets, const std::vector<std::string>& args) {
    return addNormCounter(view, container, widgets, args, 10, CounterKind::Honor);
}

bool addHonor2NormElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                          WidgetList& widgets, const std::vector<std::string>& args) {
    return addNormCounter(view, container, widgets, args, 11, CounterKind::Honor2);
}

bool addEventElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                     WidgetList& widgets, const std::vector<std::string>& args) {
    // The element needs an address and a second argument, with a third one optional; with any
    // other number of arguments it draws nothing.
    if (args.size() < 2 || args.size() > 3) return true;
    std::string title;
    // Case and surrounding blanks do not matter, so " clanwar " counts too. The second argument is
    // then the title itself; otherwise it is the id of a battle template.
    if (args.size() == 3 && trimmed(Utils::toUpper(args[2])) == "CLANWAR") {
        title = args[1];
    } else {
        const PropertyBag* tpl = fieldsOf(gameWorld().getBgTpl(Utils::textInt(args[1])));
        // An unknown battle is still shown and still clickable, only with this text as its title.
        title = tpl ? tpl->getString(1) : localize("Сражение не найдено");
    }
    EventParams params;
    params["tag"] = std::string("event");
    // The address is passed on as written, without a check here.
    params["url"] = args[0];
    widgets = joinWidgetLists(
        widgets, view.addStyledText(container, boldIn(view.currentStyle(), kTextBlack), title, &params));
    return true;
}

bool addBotInfoElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args) {
    // Without arguments the lookup uses id 0; an unknown bot draws nothing.
    const PropertyBag* tpl = fieldsOf(gameWorld().getBotTpl(args.empty() ? 0 : Utils::textInt(args[0])));
    if (!tpl) return true;
    // Relative: the main screen completes it with the game site's address.
    std::string url = "/library/monsters/";
    // The address pattern is field 3 of the "botInfo" row. Without that row the general path above
    // stays.
    if (const PropertyBag* botInfo = fieldsOf(gameWorld().getUrl("botInfo"))) {
        const std::string& pattern = botInfo->getString(3);
        // Without %s the pattern has no place for the id, so it is not used. With a pattern of
        // "/m/%s", bot 12 gives "/m/12".
        if (pattern.find("%s") != std::string::npos)
            url = formatString(pattern, Utils::intToString(tpl->getInt(0)));
    }
    // The name comes from the second argument, not from the record, and is empty without one; the
    // number in brackets is field 4. The cast to long belongs to %ld, so the two must change
    // together.
    const std::string caption =
        formatString("%s [%ld]", argOrEmpty(args, 1), static_cast<long>(tpl->getInt(4)));
    const RichTextStyle style(true, Gui::getNamedColor("red"), view.currentStyle().m_fontPath);
    EventParams params;
    params["tag"] = std::string("link");
    params["url"] = url;
    widgets = joinWidgetLists(widgets, view.addStyledText(container, style, caption, &params));
    return true;
}

bool addBotElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                   WidgetList& widgets, const std::vector<std::string>& args) {
    // Differs from botinfo in that the name comes from the record, the colour is "standart" and no
    // link is made.
    const PropertyBag* tpl = fieldsOf(gameWorld().getBotTpl(args.empty() ? 0 : Utils::textInt(args[0])));
    if (!tpl) return true;
    RichTextStyle base = view.currentStyle();
    base.setBold(true);
    const RichTextStyle style(true, Gui::getNamedColor("standart"), base.m_fontPath);
    const std::string caption =
        formatString("%s [%ld]", tpl->getString(1), static_cast<long>(tpl->getInt(4)));
    widgets = joinWidgetLists(widgets, view.addStyledText(container, style, caption, nullptr));
    return true;
}

bool addClanElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                    WidgetList& widgets, const std::vector<std::string>& args) {
    const std::size_t n = args.size();
    // Used only around the pictures, so that the emblem and the level indicator get this vertical
    // alignment while the name keeps the current one.
    RichTextStyle centred = view.currentStyle();
    centred.m_vAlign = 0;
    // The emblem is the fourth argument but is added first, so it stands before the name. An
    // unknown emblem is skipped and the rest is still shown.
    if (n >= 4) {
        if (const PropertyBag* emblem = fieldsOf(gameWorld().getClanEmblem(Utils::textInt(args[3])))) {
            // The picture call takes no style of its own, so the alignment is set through the
            // view's style stack. Each push needs its pop, or the text after the element would
            // keep this style.
            view.pushStyle(centred);
            widgets = joinWidgetLists(widgets, view.addImage(container, emblem->getString(3)));
            view.popStyle();
        }
    }
    // The name is drawn only when a level argument comes with it; a single argument shows nothing.
    if (n >= 2) {
        // With a third argument, "1" selects "sadar" and anything else, even an empty text,
        // selects "valor". With only two arguments the neutral "standart" is used.
        const char* colorName = n >= 3 ? (args[2] == "1" ? "sadar" : "valor") : "standart";
        widgets = joinWidgetLists(
            widgets, view.addStyledText(container, boldIn(view.currentStyle(), Gui::getNamedColor(colorName)),
                                        args[0], nullptr));
        const int level = Utils::textInt(args[1]);
        // A level of 0 or below makes no indicator. The test that follows covers this case and a
        // create call that returns nothing.
        std::shared_ptr<GUIWidget> picture = level > 0 ? LevelIndicator::create(level) : nullptr;
        if (picture) {
            view.pushStyle(centred);
            widgets = joinWidgetLists(widgets, view.addInlineWidget(container, picture));
            view.popStyle();
        }
    }
    return true;
}

bool addImgElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                   WidgetList& widgets, const std::vector<std::string>& args) {
    // The picture is looked up by the text of the first argument, not by a number; an unknown or
    // missing one keeps the braces.
    const PropertyBag* row = fieldsOf(gameWorld().getChatPicture(argOrEmpty(args, 0)));
    if (!row) return false;
    const std::string text = argOrEmpty(args, 1);
    const std::string url = argOrEmpty(args, 2);
    // The size comes from fields 2 and 3 of the record, so the place taken in the line does not
    // depend on the sprite put inside.
    auto frame = GUIFrame::create(row->getInt(2), row->getInt(3));
    frame->addChild(GUILazySprite::create(row->getString(1), 0.f), 0, 0);
    widgets = joinWidgetLists(widgets, view.addInlineWidget(container, frame));
    // Either a text or an address is enough for a link. With only a text the link has an empty
    // "url" and carries the text in "altdata".
    if (!text.empty() || !url.empty()) {
        EventParams alt;
        alt["type"] = std::string("text");
        alt["text"] = text;
        EventParams params;
        params["tag"] = std::string("link");
        params["url"] = url;
        params["altdata"] = alt;
        // The link is bound to the same frame that was placed in the line above, which makes the
        // picture itself the clickable area.
        view.addLink(RichTextLink(frame, params));
    }
    return true;
}

bool addHelpImgElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args) {
    const PropertyBag* row = fieldsOf(gameWorld().getHelpPicture(argOrEmpty(args, 0)));
    if (!row) return false;
    // No size is read from the help picture's record, so the frame takes its size from its
    // contents. Unlike img, this element makes no link.
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(GUIFrame::kLayoutHorizontal, 0);
    frame->addChild(GUILazySprite::create(row->getString(1), 0.f), 0, 0);
    widgets = joinWidgetLists(widgets, view.addInlineWidget(container, frame));
    return true;
}

namespace {

/// rank and rank2: the rank's title (field 3) in bold black; nothing without an id or a record.
template <class Rank>
bool addRankTitle(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                  WidgetList& widgets, const std::vector<std::string>& args,
                  const Rank* (World::*find)(int) const) {
    if (args.empty()) return true;
    // The member pointer selects the table, so rank and rank2 share this code and differ only in
    // the World getter they pass. An id that is not a plain number is looked up as 0.
    const PropertyBag* rank = fieldsOf((gameWorld().*find)(strictId(args[0])));
    if (!rank) return true;
    const RichTextStyle style(true, kTextBlack, view.currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, view.addStyledText(container, style, rank->getString(3), nullptr));
    return true;
}

}  // namespace

bool addRankElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                    WidgetList& widgets, const std::vector<std::string>& args) {
    return addRankTitle(view, container, widgets, args, &World::getRank);
}

bool addRank2Element(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                     WidgetList& widgets, const std::vector<std::string>& args) {
    return addRankTitle(view, container, widgets, args, &World::getRank2);
}

bool addRepElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                   WidgetList& widgets, const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const PropertyBag* reputation = fieldsOf(gameWorld().getReputation(strictId(args[0])));
    if (!reputation) return true;
    std::string text = reputation->getString(1);
    cocos2d::ccColor3B color = Gui::getNamedColor("standart");
    if (args.size() >= 2) {
        const auto rank = reputationRankTitle(strictId(args[1]));
        // A second argument with an unknown rank, or a rank of unknown quality, drops the whole
        // element, the reputation's name included.
        if (!rank) return true;
        color = rank->colour;
        // No space is put before the bracket: "Guard" with the rank "Friend" becomes
        // "Guard(Friend)". The whole text takes the rank's colour, not only the part in brackets.
        text += "(" + rank->title + ")";
    }
    const RichTextStyle style(true, color, view.currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, view.addStyledText(container, style, text, nullptr));
    return true;
}

bool addRepRankElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                       WidgetList& widgets, const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const auto rank = reputationRankTitle(strictId(args[0]));
    // The colour comes from the rank's quality, so a rank whose quality is unknown is not shown at
    // all, not even in a default colour.
    if (!rank) return true;
    const RichTextStyle style(true, rank->colour, view.currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, view.addStyledText(container, style, rank->title, nullptr));
    return true;
}

bool addObjElement(GUICustomRichTextView& view, const std::shared_ptr<GUIFrame>& container,
                   WidgetList& widgets, const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const std::string key = trimmed(args[0]);
    // Without a second argument the element id is 0, and that 0 goes both to the title lookup and
    // into the link.
    const int id = args.size() >= 2 ? Utils::textInt(trimmed(args[1])) : 0;
    const RichTextStyle style(true, kTextBlack, view.currentStyle().m_fontPath);
    EventParams params;
    params["tag"] = std::string("obj");
    // The key stays a text while the element id is a number; whoever reads these parameters has to
    // expect the two types.
    params["tplId"] = key;
    params["elementId"] = id;
    // The caption is the title the world finds for the same key and id that the link carries, so
    // the text and the click refer to the same object.
    widgets = joinWidgetLists(
        widgets, view.addStyledText(container, style, gameWorld().getTemplateTitle(key, id), &params));
    return true;
}

}  // namespace WorldText
