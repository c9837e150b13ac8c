// Element handlers of the custom rich-text view.
// Showing an element never sends anything: a click only posts the link's parameters (bus
// event 353) and the main screen acts on its "tag".

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <list>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include <boost/lexical_cast.hpp>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GUITimer.h"
#include "gui/NamedColors.h"
#include "gui/WidgetServices.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"

namespace {

using Table = WidgetServices::Table;
using NamedTable = WidgetServices::NamedTable;

const cocos2d::ccColor3B kBlack{0, 0, 0};

WidgetServices& elementServices() {
    return WidgetServices::get();
}

std::string argOrEmpty(const std::vector<std::string>& args, std::size_t index) {
    return index < args.size() ? args[index] : std::string();
}

std::string trimmed(std::string text) {
    Utils::trim(text);
    return text;
}

/// The element argument's leading decimal int, after spaces and a sign, as std::atoi reads it (0
/// without digits); false when the number does not fit an int, which refuses the element as
/// malformed.
bool elementInt(const std::string& arg, int& value) {
    const char* first = arg.c_str();
    const char* last = first + arg.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::invalid_argument) value = 0;
    return result.ec != std::errc::result_out_of_range;
}

/// The element argument's leading decimal number truncated to an int ("17.9" is 17; 0 without a
/// number), as std::atof reads it; false when it is infinite, not a number or its whole part does
/// not fit an int.
bool elementTruncatedInt(const std::string& arg, int& value) {
    const char* first = arg.c_str();
    const char* last = first + arg.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    double number = 0.0;
    const auto result = std::from_chars(first, last, number);
    value = 0;
    if (result.ec == std::errc::invalid_argument) return true;
    if (result.ec != std::errc()) return false;
    const double whole = std::trunc(number);
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) return false;
    value = Utils::serverInt(whole);
    return true;
}

cocos2d::ccColor3B parsedColor(const std::string& text) {
    return Utils::colorFromInt(Utils::parseColor(text));
}

/// The nick colour of user, usermenu and privateuser: argument 3 is a player kind code ("1" or
/// "2") or a colour text; black without it.
cocos2d::ccColor3B userColor(const std::vector<std::string>& args) {
    if (args.size() < 3) return kBlack;
    const std::string code = trimmed(args[2]);
    if (code == "1" || code == "2") {
        const int sadar = elementServices().getEnumValue("kind", "sadar");
        return parsedColor(std::atoi(code.c_str()) == sadar ? "0xA40001" : "0x385D83");
    }
    return parsedColor(code);
}

bool isOwnNick(const std::string& nick) {
    return elementServices().isOwnNick(nick);
}

/// The colour of the item template's quality; the fallback when the quality is unknown.
cocos2d::ccColor3B qualityColor(const ItemTpl& tpl, const cocos2d::ccColor3B& fallback) {
    const auto quality = elementServices().getQualityColours(tpl.m_fields.getInt(25));
    return quality ? Utils::colorFromInt(quality->colour) : fallback;
}

}  // namespace

WidgetList GUICustomRichTextView::addStyledText(const std::shared_ptr<GUIFrame>& container,
                                                const RichTextStyle& style, const std::string& text,
                                                const EventParams* linkParams) {
    pushStyle(style);
    WidgetList made = addMarkup(container, text);
    popStyle();
    if (linkParams && made) {
        for (const auto& widget : *made) addLink(RichTextLink(widget, EventParams(*linkParams)));
    }
    return made;
}

// ---- items ----

bool GUICustomRichTextView::addItemElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    int id = 0;
    if (args.empty() || !elementInt(args[0], id)) return false;
    const ItemTpl* tpl = records::lookupItemTpl(id);
    if (!tpl) {
        widgets = joinWidgetLists(widgets, addMarkup(container, "item not found"));
        return true;
    }
    const RichTextStyle style(true, qualityColor(*tpl, currentStyle().m_color), currentStyle().m_fontPath);
    const std::string caption = args.size() >= 2 ? args[1] : tpl->m_fields.getString(1);
    EventParams alt;
    alt["type"] = std::string("cell");
    alt["itemTplId"] = id;
    EventParams params;
    params["tag"] = std::string("iteminfo");
    params["itemTplId"] = id;
    params["altdata"] = alt;
    widgets = joinWidgetLists(widgets, addStyledText(container, style, caption, &params));
    return true;
}

bool GUICustomRichTextView::addUserItemElement(const std::shared_ptr<GUIFrame>& container,
                                               WidgetList& widgets, const std::vector<std::string>& args) {
    if (args.empty()) return true;
    int id = 0;
    if (!elementInt(args[0], id)) return false;
    const std::string itemId = trimmed(argOrEmpty(args, 1));
    const ItemTpl* tpl = records::lookupItemTpl(id);
    if (!tpl) {
        widgets = joinWidgetLists(widgets, addMarkup(container, "item not found"));
        return true;
    }
    const RichTextStyle style(true, qualityColor(*tpl, currentStyle().m_color), currentStyle().m_fontPath);
    EventParams alt;
    alt["type"] = std::string("cell");
    alt["itemTplId"] = id;
    alt["itemId"] = itemId;
    EventParams params;
    params["tag"] = std::string("iteminfo");
    params["itemTplId"] = id;
    params["itemId"] = itemId;
    params["altdata"] = alt;
    widgets = joinWidgetLists(widgets, addStyledText(container, style, tpl->m_fields.getString(1), &params));
    return true;
}

bool GUICustomRichTextView::addItemPicElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                              const std::vector<std::string>& args) {
    int id = 0;
    if (!args.empty() && !elementTruncatedInt(args[0], id)) return false;
    if (!records::lookupItemTpl(id)) return true;
    auto cell = elementServices().makeItemCell("static/data/gui/bottom/bottom_cell.png");
    if (!cell) return true;
    cell->setItemId(id, 0.f);
    widgets = joinWidgetLists(widgets, addInlineWidget(container, cell));
    return true;
}

// ---- users ----

bool GUICustomRichTextView::addNickElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args, const char* tag,
                                           bool linkOwnNick) {
    const std::string nick = argOrEmpty(args, 0);
    RichTextStyle style = currentStyle();
    style.m_color = userColor(args);
    style.setBold(true);
    EventParams params;
    params["tag"] = std::string(tag);
    params["nick"] = nick;
    const bool linked = linkOwnNick || !isOwnNick(nick);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, nick, linked ? &params : nullptr));
    return true;
}

bool GUICustomRichTextView::addUserElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    return addNickElement(container, widgets, args, "user", false);
}

bool GUICustomRichTextView::addUserMenuElement(const std::shared_ptr<GUIFrame>& container,
                                               WidgetList& widgets, const std::vector<std::string>& args) {
    return addNickElement(container, widgets, args, "usermenu", true);
}

bool GUICustomRichTextView::addPrivateUserElement(const std::shared_ptr<GUIFrame>& container,
                                                  WidgetList& widgets, const std::vector<std::string>& args) {
    return addNickElement(container, widgets, args, "privateuser", false);
}

bool GUICustomRichTextView::addUserInfoLink(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::string& nick) {
    RichTextStyle style = currentStyle();
    style.m_color = Gui::getNamedColor("link");
    style.setBold(true);
    EventParams params;
    params["tag"] = std::string("userinfo");
    params["nick"] = nick;
    widgets = joinWidgetLists(widgets, addStyledText(container, style, nick, &params));
    return true;
}

bool GUICustomRichTextView::addUserInfoElement(const std::shared_ptr<GUIFrame>& container,
                                               WidgetList& widgets, const std::vector<std::string>& args) {
    return addUserInfoLink(container, widgets, argOrEmpty(args, 0));
}

bool GUICustomRichTextView::addSelfNickElement(const std::shared_ptr<GUIFrame>& container,
                                               WidgetList& widgets,
                                               const std::vector<std::string>& /*args*/) {
    return addUserInfoLink(container, widgets, elementServices().getPlayerName());
}

bool GUICustomRichTextView::addNickSetElement(const std::shared_ptr<GUIFrame>& container,
                                              const std::vector<std::string>& args, bool isPrivate) {
    std::set<std::string> nicks;
    for (const std::string& nick : args)
        if (!nick.empty()) nicks.insert(nick);
    auto arrow = PrivateMsgArrow::create(nicks, isPrivate);
    addToLine(container, arrow);
    EventParams params;
    params["tag"] = std::string("users");
    params["nicks"] = nicks;
    params["private"] = isPrivate;
    addLink(RichTextLink(arrow, params));
    return true;
}

bool GUICustomRichTextView::addUsersElement(const std::shared_ptr<GUIFrame>& container,
                                            WidgetList& /*widgets*/, const std::vector<std::string>& args) {
    return addNickSetElement(container, args, false);
}

bool GUICustomRichTextView::addPrivateUsersElement(const std::shared_ptr<GUIFrame>& container,
                                                   WidgetList& /*widgets*/,
                                                   const std::vector<std::string>& args) {
    return addNickSetElement(container, args, true);
}

bool GUICustomRichTextView::addPartyElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    const bool hasLeader = !args.empty();
    const std::string leader = hasLeader ? args[0] : localize("Морок");
    RichTextStyle style = currentStyle();
    style.m_color = kBlack;
    style.setBold(true);
    EventParams params;
    params["tag"] = std::string("user");
    params["nick"] = leader;
    widgets =
        joinWidgetLists(widgets, addStyledText(container, style, formatString("Группа во главе с %s", leader),
                                               hasLeader ? &params : nullptr));
    return true;
}

// ---- links, modules and system texts ----

bool GUICustomRichTextView::addLinkElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    RichTextStyle style = currentStyle();
    style.setBold(true);
    style.m_color = parsedColor(args.size() >= 3 ? args[2] : std::string("#163384"));
    EventParams params;
    params["tag"] = std::string("link");
    params["url"] = argOrEmpty(args, 1);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, argOrEmpty(args, 0), &params));
    return true;
}

bool GUICustomRichTextView::addModuleElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                             const std::vector<std::string>& args) {
    const std::string description = argOrEmpty(args, 0);
    const std::string separators = ",{}<>\n";
    auto value = [&](const char* key) { return trimmed(getCommandLineValue(description, key, separators)); };
    const std::string moduleId = value("moduleId:");
    const std::string subtypeId = value("subtypeId:");
    const std::string kindId = value("kindId:");
    const std::string text = value("text:");
    const std::string color = value("color:");
    const RichTextStyle style(true, color.empty() ? currentStyle().m_color : parsedColor(color),
                              currentStyle().m_fontPath);
    EventParams params;
    params["tag"] = moduleId;
    params["subtypeId"] = subtypeId;
    params["kindId"] = kindId;
    widgets = joinWidgetLists(widgets, addStyledText(container, style, text, &params));
    return true;
}

bool GUICustomRichTextView::addSysElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                          const std::vector<std::string>& args) {
    if (args.empty()) return true;
    RichTextStyle style = currentStyle();
    style.setBold(true);
    if (args.size() >= 2) style.m_color = parsedColor(trimmed(args[1]));
    widgets = joinWidgetLists(widgets, addStyledText(container, style, args[0], nullptr));
    return true;
}

// ---- money, periods and levels ----

bool GUICustomRichTextView::addMoneyElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    RichTextStyle style;
    style.setOutlined(true);
    auto money = GUIMoney::createWithStyle(false, style);
    money->setMoney(std::atoi(argOrEmpty(args, 0).c_str()), true);
    if (m_platedMoney) money->addPlate();
    widgets = joinWidgetLists(widgets, addInlineWidget(container, money));
    return true;
}

bool GUICustomRichTextView::addRealElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    RichTextStyle style;
    style.setOutlined(true);
    auto money = GUIMoney::createWithStyle(false, style);
    money->setReal(std::atoi(argOrEmpty(args, 0).c_str()));
    if (m_platedMoney) money->addPlate();
    widgets = joinWidgetLists(widgets, addInlineWidget(container, money));
    return true;
}

bool GUICustomRichTextView::addPeriodElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                             const std::vector<std::string>& args) {
    RichTextStyle style = currentStyle();
    style.setBold(true);
    auto period = GUITimePeriod::create(std::atoi(argOrEmpty(args, 0).c_str()), style);
    addToLine(container, period);
    auto made = std::make_shared<std::vector<std::shared_ptr<GUIWidget>>>();
    made->push_back(period);
    widgets = joinWidgetLists(widgets, made);
    return true;
}

bool GUICustomRichTextView::addLevelElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    const int level = std::atoi(argOrEmpty(args, 0).c_str());
    const RichTextStyle style(true, Gui::getNamedColor("title"), currentStyle().m_fontPath);
    const std::string text = formatString(localize("%d уровень"), level);
    EventParams params;
    const PropertyBag* record = elementServices().findLevel(level);
    if (record) {
        params["tag"] = std::string("link");
        params["url"] = record->getString(6);
    }
    widgets = joinWidgetLists(widgets, addStyledText(container, style, text, record ? &params : nullptr));
    return true;
}

// ---- achievements, collections and item templates ----

bool GUICustomRichTextView::addAchievElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                             const std::vector<std::string>& args) {
    int id = 0;
    if (args.empty() || !elementInt(args[0], id)) return false;
    const PropertyBag* achievement = elementServices().getRecord(Table::Achievements, id);
    if (!achievement) return false;
    const PropertyBag& fields = *achievement;
    const std::string description = elementServices().describeAchievement(fields);
    EventParams custom;
    custom["icon"] = fields.getString(2);
    custom["title"] = fields.getString(1);
    custom["description"] = description;
    custom["reward"] = fields.getString(6);
    custom["stars"] = fields.getInt(12);
    custom["id"] = id;
    EventParams alt;
    alt["type"] = std::string("simpleCell");
    alt["customData"] = custom;
    EventParams params;
    params["tag"] = std::string("achievement");
    params["achievId"] = id;
    params["altdata"] = alt;
    const RichTextStyle style(true, Gui::getNamedColor("title"), currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, fields.getString(1), &params));
    return true;
}

bool GUICustomRichTextView::addAucItemElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                              const std::vector<std::string>& args) {
    const int id = args.empty() ? 0 : std::atoi(args[0].c_str());
    std::string caption;
    bool auction = false;
    for (std::size_t i = 1; i < 3 && i < args.size(); ++i) {
        const std::string word = trimmed(args[i]);
        if (word == "auc")
            auction = true;
        else
            caption = word;
    }
    const ItemTpl* tpl = records::lookupItemTpl(id);
    if (!tpl) return true;
    if (caption.empty()) caption = tpl->m_fields.getString(1);
    const RichTextStyle style(true, qualityColor(*tpl, currentStyle().m_color), currentStyle().m_fontPath);
    EventParams alt;
    alt["type"] = std::string("cell");
    alt["itemTplId"] = id;
    EventParams params;
    params["tag"] = std::string(auction ? "auction" : "iteminfo");
    params["itemTplId"] = id;
    params["altdata"] = alt;
    widgets = joinWidgetLists(widgets, addStyledText(container, style, caption, &params));
    return true;
}

bool GUICustomRichTextView::addCollectionElement(const std::shared_ptr<GUIFrame>& container,
                                                 WidgetList& widgets, const std::vector<std::string>& args) {
    int id = 0;
    if (args.empty() || !elementInt(args[0], id)) return false;
    const PropertyBag* collection = elementServices().getRecord(Table::Collections, id);
    if (!collection) return false;
    const ItemTpl* tpl = records::lookupItemTpl(collection->getInt(5));
    if (!tpl) return false;
    const std::string caption = args.size() >= 2 ? args[1] : tpl->m_fields.getString(1);
    const RichTextStyle style(true, qualityColor(*tpl, Gui::getNamedColor("title")),
                              currentStyle().m_fontPath);
    EventParams alt;
    alt["type"] = std::string("cell");
    alt["itemTplId"] = tpl->m_fields.getInt(0);
    EventParams params;
    params["tag"] = std::string("collection");
    params["collectionId"] = id;
    params["altdata"] = alt;
    widgets = joinWidgetLists(widgets, addStyledText(container, style, caption, &params));
    return true;
}

bool GUICustomRichTextView::addItemIconElement(const std::shared_ptr<GUIFrame>& container,
                                               WidgetList& widgets, const std::vector<std::string>& args) {
    int id = 0;
    if (!args.empty() && !elementTruncatedInt(args[0], id)) return false;
    if (!records::lookupItemTpl(id)) return true;
    auto cell = elementServices().makeItemCell("static/data/gui/bank/cell_small.png");
    if (!cell) return true;
    cell->setItemId(id, 0.f);
    cell->setActionMask(0);
    cell->setDefaultButtonStyle(localize("инф."), "Cyan");
    widgets = joinWidgetLists(widgets, addInlineWidget(container, cell));
    return true;
}

bool GUICustomRichTextView::addBadgeElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    int badgeId = 0, count = 0;
    if (args.size() < 2 || args[0].empty() || args[1].empty()) return false;
    if (!elementInt(args[0], badgeId) || !elementInt(args[1], count)) return false;
    auto badge = GUIBadge::create(badgeId, count, false);
    widgets = joinWidgetLists(widgets, addInlineWidget(container, badge));
    return true;
}

// ---- experience and honor counters ----

namespace {

/// The norm field of the player's level times the factor, truncated; false without a record.
bool normAmount(const std::vector<std::string>& args, int normField, int& amount) {
    // The factor keeps a float's precision, as the texts' authors saw it.
    const float factor =
        args.empty() ? 0.f : static_cast<float>(Utils::serverDouble(std::strtod(args[0].c_str(), nullptr)));
    const PropertyBag* level = elementServices().findLevel(elementServices().getPlayerLevel());
    if (!level) return false;
    amount = Utils::serverInt(level->getDouble(normField) * static_cast<double>(factor));
    return true;
}

int amountArg(const std::vector<std::string>& args) {
    return args.empty() ? 0 : std::atoi(args[0].c_str());
}

}  // namespace

WidgetList GUICustomRichTextView::addCounter(const std::shared_ptr<GUIFrame>& container, CounterKind kind,
                                             int amount) {
    RichTextStyle style = currentStyle();
    style.setBold(true);
    if (kind == CounterKind::Exp) {
        auto exp = GUIExp::create(true, style.m_fontPath);
        exp->setValue(amount);
        return addInlineWidget(container, exp);
    }
    auto honor = GUIHonor::create(true, kind == CounterKind::Honor2, style);
    honor->setValue(amount);
    return addInlineWidget(container, honor);
}

bool GUICustomRichTextView::addExpElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                          const std::vector<std::string>& args) {
    widgets = joinWidgetLists(widgets, addCounter(container, CounterKind::Exp, amountArg(args)));
    return true;
}

bool GUICustomRichTextView::addHonorElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    widgets = joinWidgetLists(widgets, addCounter(container, CounterKind::Honor, amountArg(args)));
    return true;
}

bool GUICustomRichTextView::addHonor2Element(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                             const std::vector<std::string>& args) {
    widgets = joinWidgetLists(widgets, addCounter(container, CounterKind::Honor2, amountArg(args)));
    return true;
}

bool GUICustomRichTextView::addExpNormElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                              const std::vector<std::string>& args) {
    int amount = 0;
    if (!normAmount(args, 9, amount)) return false;
    widgets = joinWidgetLists(widgets, addCounter(container, CounterKind::Exp, amount));
    return true;
}

bool GUICustomRichTextView::addHonorNormElement(const std::shared_ptr<GUIFrame>& container,
                                                WidgetList& widgets, const std::vector<std::string>& args) {
    int amount = 0;
    if (!normAmount(args, 10, amount)) return false;
    widgets = joinWidgetLists(widgets, addCounter(container, CounterKind::Honor, amount));
    return true;
}

bool GUICustomRichTextView::addHonor2NormElement(const std::shared_ptr<GUIFrame>& container,
                                                 WidgetList& widgets, const std::vector<std::string>& args) {
    int amount = 0;
    if (!normAmount(args, 11, amount)) return false;
    widgets = joinWidgetLists(widgets, addCounter(container, CounterKind::Honor2, amount));
    return true;
}

// ---- pages: fights, events, monsters, the bank and help ----

namespace {

/// A bold copy of the current style in that colour.
RichTextStyle boldIn(RichTextStyle style, const cocos2d::ccColor3B& color) {
    style.setBold(true);
    style.m_color = color;
    return style;
}

}  // namespace

bool GUICustomRichTextView::addFightElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    const std::string fightId = argOrEmpty(args, 0);
    EventParams params;
    params["tag"] = std::string("fight");
    params["fightId"] = fightId;
    widgets = joinWidgetLists(widgets,
                              addStyledText(container, boldIn(currentStyle(), Gui::getNamedColor("standart")),
                                            argOrEmpty(args, 1), fightId.empty() ? nullptr : &params));
    return true;
}

bool GUICustomRichTextView::addEventElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    if (args.size() < 2 || args.size() > 3) return true;
    std::string title;
    if (args.size() == 3 && trimmed(Utils::toUpper(args[2])) == "CLANWAR") {
        title = args[1];
    } else {
        const PropertyBag* tpl = elementServices().getRecord(Table::BgTpls, std::atoi(args[1].c_str()));
        title = tpl ? tpl->getString(1) : localize("Сражение не найдено");
    }
    EventParams params;
    params["tag"] = std::string("event");
    params["url"] = args[0];
    widgets =
        joinWidgetLists(widgets, addStyledText(container, boldIn(currentStyle(), kBlack), title, &params));
    return true;
}

bool GUICustomRichTextView::addBotInfoElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                              const std::vector<std::string>& args) {
    const PropertyBag* tpl =
        elementServices().getRecord(Table::BotTpls, args.empty() ? 0 : std::atoi(args[0].c_str()));
    if (!tpl) return true;
    // Relative: the main screen completes it with the game site's address.
    std::string url = "/library/monsters/";
    if (const PropertyBag* botInfo = elementServices().getRecord(NamedTable::Urls, "botInfo")) {
        const std::string& pattern = botInfo->getString(3);
        if (pattern.find("%s") != std::string::npos)
            url = formatString(pattern, Utils::intToString(tpl->getInt(0)));
    }
    const std::string caption =
        formatString("%s [%ld]", argOrEmpty(args, 1), static_cast<long>(tpl->getInt(4)));
    const RichTextStyle style(true, Gui::getNamedColor("red"), currentStyle().m_fontPath);
    EventParams params;
    params["tag"] = std::string("link");
    params["url"] = url;
    widgets = joinWidgetLists(widgets, addStyledText(container, style, caption, &params));
    return true;
}

bool GUICustomRichTextView::addBankElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& /*args*/) {
    const RichTextStyle style(true, cocos2d::ccColor3B{255, 0, 0}, currentStyle().m_fontPath);
    EventParams params;
    params["tag"] = std::string("bank");
    widgets = joinWidgetLists(widgets, addStyledText(container, style, "BANK", &params));
    return true;
}

bool GUICustomRichTextView::addInfoElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    EventParams params;
    params["tag"] = std::string("helpInfo");
    params["partId"] = std::atoi(argOrEmpty(args, 0).c_str());
    params["chapterId"] = std::atoi(argOrEmpty(args, 1).c_str());
    pushStyle(boldIn(currentStyle(), parsedColor("#163384")));
    auto icon = GUISprite::create("static/data/gui/icons/info.png");
    icon->setScreenScale(0.6f);
    WidgetList made =
        joinWidgetLists(addInlineWidget(container, icon), addMarkup(container, localize("Инфо")));
    popStyle();
    if (made)
        for (const auto& widget : *made) addLink(RichTextLink(widget, EventParams(params)));
    widgets = joinWidgetLists(widgets, made);
    return true;
}

// ---- names and labels ----

bool GUICustomRichTextView::addBotElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                          const std::vector<std::string>& args) {
    const PropertyBag* tpl =
        elementServices().getRecord(Table::BotTpls, args.empty() ? 0 : std::atoi(args[0].c_str()));
    if (!tpl) return true;
    RichTextStyle base = currentStyle();
    base.setBold(true);
    const RichTextStyle style(true, Gui::getNamedColor("standart"), base.m_fontPath);
    const std::string caption =
        formatString("%s [%ld]", tpl->getString(1), static_cast<long>(tpl->getInt(4)));
    widgets = joinWidgetLists(widgets, addStyledText(container, style, caption, nullptr));
    return true;
}

bool GUICustomRichTextView::addInvisElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& /*args*/) {
    RichTextStyle base = currentStyle();
    base.setBold(true);
    const RichTextStyle style(true, Gui::getNamedColor("standart"), base.m_fontPath);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, localize("Морок"), nullptr));
    return true;
}

bool GUICustomRichTextView::addClanElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    const std::size_t n = args.size();
    RichTextStyle centred = currentStyle();
    centred.m_vAlign = 0;
    if (n >= 4) {
        if (const PropertyBag* emblem =
                elementServices().getRecord(Table::ClanEmblems, std::atoi(args[3].c_str()))) {
            pushStyle(centred);
            widgets = joinWidgetLists(widgets, addImage(container, emblem->getString(3)));
            popStyle();
        }
    }
    if (n >= 2) {
        const char* colorName = n >= 3 ? (args[2] == "1" ? "sadar" : "valor") : "standart";
        widgets = joinWidgetLists(
            widgets, addStyledText(container, boldIn(currentStyle(), Gui::getNamedColor(colorName)), args[0],
                                   nullptr));
        const int level = std::atoi(args[1].c_str());
        std::shared_ptr<GUIWidget> picture =
            level > 0 ? elementServices().makeClanLevelPicture(level) : nullptr;
        if (picture) {
            pushStyle(centred);
            widgets = joinWidgetLists(widgets, addInlineWidget(container, picture));
            popStyle();
        }
    }
    return true;
}

bool GUICustomRichTextView::addClearElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    // Shown only: the player's custom data is never cleared by a text.
    if (!args.empty() && args[0] == "cd")
        widgets = joinWidgetLists(widgets, addMarkup(container, "clear custom data"));
    return true;
}

// ---- pictures ----

bool GUICustomRichTextView::addImgElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                          const std::vector<std::string>& args) {
    const PropertyBag* row = elementServices().getRecord(NamedTable::ChatPictures, argOrEmpty(args, 0));
    if (!row) return false;
    const std::string text = argOrEmpty(args, 1);
    const std::string url = argOrEmpty(args, 2);
    auto frame = GUIFrame::create(row->getInt(2), row->getInt(3));
    frame->addChild(GUILazySprite::create(row->getString(1), 0.f), 0, 0);
    widgets = joinWidgetLists(widgets, addInlineWidget(container, frame));
    if (!text.empty() || !url.empty()) {
        EventParams alt;
        alt["type"] = std::string("text");
        alt["text"] = text;
        EventParams params;
        params["tag"] = std::string("link");
        params["url"] = url;
        params["altdata"] = alt;
        addLink(RichTextLink(frame, params));
    }
    return true;
}

bool GUICustomRichTextView::addHelpImgElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                              const std::vector<std::string>& args) {
    const PropertyBag* row = elementServices().getRecord(NamedTable::HelpPictures, argOrEmpty(args, 0));
    if (!row) return false;
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(GUIFrame::kLayoutHorizontal, 0);
    frame->addChild(GUILazySprite::create(row->getString(1), 0.f), 0, 0);
    widgets = joinWidgetLists(widgets, addInlineWidget(container, frame));
    return true;
}

bool GUICustomRichTextView::addTemplateIconElement(const std::shared_ptr<GUIFrame>& container,
                                                   WidgetList& widgets, const std::vector<std::string>& args,
                                                   IconLookup getIconPathForId) {
    const std::string path = getIconPathForId(args.empty() ? 0 : std::atoi(args[0].c_str()));
    if (path.empty()) return false;
    widgets = joinWidgetLists(widgets, addImage(container, path));
    return true;
}

// ---- ranks, reputations, templates and ships ----

namespace {

/// An optional sign and decimal digits within int, nothing else; 0 otherwise.
int strictId(const std::string& text) {
    try {
        return boost::lexical_cast<int>(text);
    } catch (const boost::bad_lexical_cast&) {
        return 0;
    }
}

}  // namespace

bool GUICustomRichTextView::addRankElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const PropertyBag* rank = elementServices().getRecord(Table::Ranks, strictId(args[0]));
    if (!rank) return true;
    const RichTextStyle style(true, kBlack, currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, rank->getString(3), nullptr));
    return true;
}

bool GUICustomRichTextView::addRank2Element(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const PropertyBag* rank = elementServices().getRecord(Table::Ranks2, strictId(args[0]));
    if (!rank) return true;
    const RichTextStyle style(true, kBlack, currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, rank->getString(3), nullptr));
    return true;
}

bool GUICustomRichTextView::addRepElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                          const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const PropertyBag* reputation = elementServices().getRecord(Table::Reputations, strictId(args[0]));
    if (!reputation) return true;
    std::string text = reputation->getString(1);
    cocos2d::ccColor3B color = Gui::getNamedColor("standart");
    if (args.size() >= 2) {
        const auto rank = elementServices().getReputationRankTitle(strictId(args[1]));
        if (!rank) return true;
        color = Utils::colorFromInt(rank->colour);
        text += "(" + rank->title + ")";
    }
    const RichTextStyle style(true, color, currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, text, nullptr));
    return true;
}

bool GUICustomRichTextView::addRepRankElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                              const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const auto rank = elementServices().getReputationRankTitle(strictId(args[0]));
    if (!rank) return true;
    const RichTextStyle style(true, Utils::colorFromInt(rank->colour), currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, rank->title, nullptr));
    return true;
}

bool GUICustomRichTextView::addObjElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                          const std::vector<std::string>& args) {
    if (args.empty()) return true;
    const std::string key = trimmed(args[0]);
    const int id = args.size() >= 2 ? std::atoi(trimmed(args[1]).c_str()) : 0;
    const RichTextStyle style(true, kBlack, currentStyle().m_fontPath);
    EventParams params;
    params["tag"] = std::string("obj");
    params["tplId"] = key;
    params["elementId"] = id;
    widgets = joinWidgetLists(
        widgets, addStyledText(container, style, elementServices().getTemplateTitle(key, id), &params));
    return true;
}

bool GUICustomRichTextView::addShipElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    if (args.size() < 2) return true;
    const RichTextStyle style(true, Gui::getNamedColor("standart"), currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, args[0], nullptr));
    return true;
}
