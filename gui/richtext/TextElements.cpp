// Element handlers of items, users, links, modules, system texts, money, periods and levels.
// Showing an element never sends anything: a click only posts the link's parameters (bus
// event 353) and the main screen acts on its "tag".

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIMoney.h"
#include "gui/GUITimer.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const cocos2d::ccColor3B kBlack{0, 0, 0};

std::string argOrEmpty(const std::vector<std::string>& args, std::size_t index) {
    return index < args.size() ? args[index] : std::string();
}

std::string trimmed(std::string text) {
    Utils::trim(text);
    return text;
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
        const int sadar = World::getInstance()->getEnumValue("kind", "sadar");
        return parsedColor(std::atoi(code.c_str()) == sadar ? "0xA40001" : "0x385D83");
    }
    return parsedColor(code);
}

bool isOwnNick(const std::string& nick) {
    return World::getInstance()->getUserVO()->isMyNick(nick);
}

/// The colour of the item template's quality; the fallback when the quality is unknown.
cocos2d::ccColor3B qualityColor(const ItemTpl& tpl, const cocos2d::ccColor3B& fallback) {
    const Quality* quality = World::getInstance()->getQuality(tpl.m_fields.getInt(25));
    return quality ? Utils::colorFromInt(quality->getColor().value) : fallback;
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
    if (args.empty()) return false;
    const int id = std::atoi(args[0].c_str());
    const ItemTpl* tpl = World::getInstance()->getItemTpl(id);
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
    const int id = std::atoi(args[0].c_str());
    const std::string itemId = trimmed(argOrEmpty(args, 1));
    const ItemTpl* tpl = World::getInstance()->getItemTpl(id);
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
    const int id = args.empty() ? 0 : static_cast<int>(std::atof(args[0].c_str()));
    if (!World::getInstance()->getItemTpl(id)) return true;
    auto cell =
        GUIItemCell::create("static/data/gui/bottom/bottom_cell.png", "", Gui::getItemInfoOverlayPath());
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
    return addUserInfoLink(container, widgets, World::getInstance()->getUserVO()->getData().name);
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
    widgets = joinWidgetLists(widgets, addInlineWidget(container, money));
    return true;
}

bool GUICustomRichTextView::addRealElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    RichTextStyle style;
    style.setOutlined(true);
    auto money = GUIMoney::createWithStyle(false, style);
    money->setReal(std::atoi(argOrEmpty(args, 0).c_str()));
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
    const Level* record = World::getInstance()->findLevel(level);
    if (record) {
        params["tag"] = std::string("link");
        params["url"] = record->m_fields.getString(6);
    }
    widgets = joinWidgetLists(widgets, addStyledText(container, style, text, record ? &params : nullptr));
    return true;
}
