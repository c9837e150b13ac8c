// The toolkit's own element handlers of the custom rich-text view, and the readers of element
// arguments they share with the game's handlers.
// Showing an element never sends anything: a click only posts the link's parameters (bus
// event 353) and the main screen acts on its "tag".

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GUITimePeriod.h"
#include "gui/NamedColors.h"
#include "gui/richtext/ElementArgs.h"
#include "gui/richtext/GUIRichTextView.h"

namespace RichTextArgs {

// A missing argument reads as an empty string, so handlers treat "not given" and "given empty"
// alike and need no bounds check of their own.
std::string argOrEmpty(const std::vector<std::string>& args, std::size_t index) {
    return index < args.size() ? args[index] : std::string();
}

// Works on its own copy because the trim is done in place; the caller's string stays as it was.
std::string trimmed(std::string text) {
    Utils::trim(text);
    return text;
}

// Reads the leading integer and ignores what follows it: " 12abc" gives 12. Text without a number
// counts as a successful 0; only a number that does not fit an int returns false.
bool elementInt(const std::string& arg, int& value) {
    const char* first = arg.c_str();
    const char* last = first + arg.size();
    while (first != last && std::isspace(static_cast<unsigned char>(*first))) ++first;
    // std::from_chars accepts no leading plus, so it is skipped here: "+5" gives 5. "+-5" keeps
    // its plus, fails to parse and ends as 0 rather than -5.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-') ++first;
    // std::from_chars leaves the value untouched on failure, so this zero is what the caller finds
    // after an out-of-range number.
    value = 0;
    const auto result = std::from_chars(first, last, value);
    if (result.ec == std::errc::invalid_argument) value = 0;
    return result.ec != std::errc::result_out_of_range;
}

// Reads a decimal or exponent form and cuts it toward zero: "2.9" gives 2, "-2.9" gives -2 and
// "1e3" gives 1000. As in elementInt, text without a number is a successful 0, and a false return
// leaves 0 in the value.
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
    // The test is a negated "inside the range" so that NaN, which std::from_chars reads from "nan"
    // and which fails both comparisons, is refused like the infinities. Testing the truncated
    // number lets 2147483647.5 pass, since its whole part still fits.
    if (!(whole >= std::numeric_limits<int>::min() && whole <= std::numeric_limits<int>::max())) return false;
    value = Utils::serverInt(whole);
    return true;
}

cocos2d::ccColor3B parsedColor(const std::string& text) {
    return Utils::colorFromInt(Utils::parseColor(text));
}

// Changes a copy, so a style passed straight from the stack stays as it is. Alignment, smile
// setting and the outlined flag carry over, and an outlined style keeps its outlined face despite
// the bold flag.
RichTextStyle boldIn(RichTextStyle style, const cocos2d::ccColor3B& color) {
    style.setBold(true);
    style.m_color = color;
    return style;
}

}  // namespace RichTextArgs

namespace {

using namespace RichTextArgs;

const cocos2d::ccColor3B kBlack{0, 0, 0};

}  // namespace

// The style is on the stack only while the text is added, so whatever follows the element is drawn
// in the earlier style again. Null link parameters show the text without links.
WidgetList GUICustomRichTextView::addStyledText(const std::shared_ptr<GUIFrame>& container,
                                                const RichTextStyle& style, const std::string& text,
                                                const EventParams* linkParams) {
    pushStyle(style);
    WidgetList made = addMarkup(container, text);
    popStyle();
    if (linkParams && made) {
        // Links come after the markup because RichTextLink takes its rectangle from the widget's
        // place on its line. Each widget gets its own link, so a click on any word of a longer
        // caption works.
        for (const auto& widget : *made) addLink(RichTextLink(widget, EventParams(*linkParams)));
    }
    return made;
}

// ---- items ----

// ---- users ----

bool GUICustomRichTextView::addUserInfoLink(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::string& nick) {
    RichTextStyle style = currentStyle();
    style.m_color = Gui::getNamedColor("link");
    style.setBold(true);
    EventParams params;
    params["tag"] = std::string("userinfo");
    // The link carries the whole nick even when the caption breaks into several words, so each of
    // them reports the same user.
    params["nick"] = nick;
    // The caption is read as markup, so a nick typed by a player must have been through markupNick
    // before it gets here. The new widgets are appended, which keeps those already reported in the
    // list.
    widgets = joinWidgetLists(widgets, addStyledText(container, style, nick, &params));
    return true;
}

bool GUICustomRichTextView::addUserInfoElement(const std::shared_ptr<GUIFrame>& container,
                                               WidgetList& widgets, const std::vector<std::string>& args) {
    return addUserInfoLink(container, widgets, argOrEmpty(args, 0));
}

bool GUICustomRichTextView::addNickSetElement(const std::shared_ptr<GUIFrame>& container,
                                              const std::vector<std::string>& args, bool isPrivate) {
    // The set drops duplicates and sorts the nicks: "b", "", "a", "b" becomes "a", "b". An element
    // without nicks still shows its arrow, with an empty set in the link.
    std::set<std::string> nicks;
    for (const std::string& nick : args)
        if (!nick.empty()) nicks.insert(nick);
    auto arrow = PrivateMsgArrow::create(nicks, isPrivate);
    // The arrow must be on its line before the link is made, as the link's rectangle adds the
    // line's edges. It is left out of the reported widgets, so an enclosing addStyledText does not
    // link it a second time.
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
    // The arguments are the caption, the address and, when there is a third, the colour. A missing
    // address still gives a link, with an empty "url".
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
    // All five fields are looked up by key in the first argument; further arguments are not read.
    auto value = [&](const char* key) { return trimmed(getCommandLineValue(description, key, separators)); };
    const std::string moduleId = value("moduleId:");
    const std::string subtypeId = value("subtypeId:");
    const std::string kindId = value("kindId:");
    const std::string text = value("text:");
    const std::string color = value("color:");
    // A fresh style takes over only the font path and, without a colour of its own, the current
    // colour; alignment and smile setting return to their defaults. Its outlined flag is clear, so
    // an outlined current font turns into the bold face of the same family.
    const RichTextStyle style(true, color.empty() ? currentStyle().m_color : parsedColor(color),
                              currentStyle().m_fontPath);
    EventParams params;
    // The module id itself serves as the tag, where the other links made here use a fixed word.
    params["tag"] = moduleId;
    params["subtypeId"] = subtypeId;
    params["kindId"] = kindId;
    widgets = joinWidgetLists(widgets, addStyledText(container, style, text, &params));
    return true;
}

bool GUICustomRichTextView::addSysElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                          const std::vector<std::string>& args) {
    // Returning true with nothing shown consumes the element; false would put it on screen as text
    // in braces.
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
    // Starts from the default style, not the current one, so amounts look the same whatever colour
    // or font the surrounding text has.
    RichTextStyle style;
    style.setOutlined(true);
    auto money = GUIMoney::createWithStyle(false, style);
    money->setMoney(Utils::textInt(argOrEmpty(args, 0)), true);
    // The flag is read while the element is built, so switching it later leaves amounts already
    // shown unchanged.
    if (m_platedMoney) money->addPlate();
    widgets = joinWidgetLists(widgets, addInlineWidget(container, money));
    return true;
}

bool GUICustomRichTextView::addRealElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    // Takes the same steps as addMoneyElement, default style and plate included; only the amount
    // goes in through setReal.
    RichTextStyle style;
    style.setOutlined(true);
    auto money = GUIMoney::createWithStyle(false, style);
    money->setReal(Utils::textInt(argOrEmpty(args, 0)));
    if (m_platedMoney) money->addPlate();
    widgets = joinWidgetLists(widgets, addInlineWidget(container, money));
    return true;
}

bool GUICustomRichTextView::addPeriodElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                             const std::vector<std::string>& args) {
    RichTextStyle style = currentStyle();
    style.setBold(true);
    auto period = GUITimePeriod::create(Utils::textInt(argOrEmpty(args, 0)), style);
    addToLine(container, period);
    // The period is a single widget and is reported as a list of one, the same result
    // addInlineWidget gives.
    auto made = std::make_shared<std::vector<std::shared_ptr<GUIWidget>>>();
    made->push_back(period);
    widgets = joinWidgetLists(widgets, made);
    return true;
}

// ---- pages: fights, events, monsters, the bank and help ----

bool GUICustomRichTextView::addFightElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    const std::string fightId = argOrEmpty(args, 0);
    EventParams params;
    params["tag"] = std::string("fight");
    params["fightId"] = fightId;
    // The first argument is the fight's id and the second the caption. With an empty id the
    // caption is still shown in the same style, but without a link.
    widgets = joinWidgetLists(widgets,
                              addStyledText(container, boldIn(currentStyle(), Gui::getNamedColor("standart")),
                                            argOrEmpty(args, 1), fightId.empty() ? nullptr : &params));
    return true;
}

bool GUICustomRichTextView::addBankElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& /*args*/) {
    // The arguments are ignored: the element is a fixed red word in the bold face of the current
    // font's family.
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
    params["partId"] = Utils::textInt(argOrEmpty(args, 0));
    params["chapterId"] = Utils::textInt(argOrEmpty(args, 1));
    // The style is pushed by hand instead of through addStyledText because the icon has to join
    // the caption's widgets before the links are made. The push needs its popStyle below, or the
    // rest of the text would stay bold and coloured.
    pushStyle(boldIn(currentStyle(), parsedColor("#163384")));
    auto icon = GUISprite::create("static/data/gui/icons/info.png");
    icon->setScreenScale(0.6f);
    WidgetList made =
        joinWidgetLists(addInlineWidget(container, icon), addMarkup(container, localize("Инфо")));
    popStyle();
    // The icon and each caption widget get a link with their own copy of the parameters, so the
    // whole element reacts to a click.
    if (made)
        for (const auto& widget : *made) addLink(RichTextLink(widget, EventParams(params)));
    widgets = joinWidgetLists(widgets, made);
    return true;
}

// ---- names and labels ----

bool GUICustomRichTextView::addInvisElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& /*args*/) {
    RichTextStyle base = currentStyle();
    base.setBold(true);
    // The new style has its outlined flag clear, so the name appears in the bold face even where
    // the current style is outlined. Null parameters below leave it without a link.
    const RichTextStyle style(true, Gui::getNamedColor("standart"), base.m_fontPath);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, localize("Морок"), nullptr));
    return true;
}

// Consumes the element whatever its argument is, so an unknown one shows nothing rather than its
// braces. The words appear in the current style, without a link.
bool GUICustomRichTextView::addClearElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::vector<std::string>& args) {
    // Shown only: the player's custom data is never cleared by a text.
    if (!args.empty() && args[0] == "cd")
        widgets = joinWidgetLists(widgets, addMarkup(container, "clear custom data"));
    return true;
}

// ---- pictures ----

bool GUICustomRichTextView::addTemplateIconElement(const std::shared_ptr<GUIFrame>& container,
                                                   WidgetList& widgets, const std::vector<std::string>& args,
                                                   IconLookup getIconPathForId) {
    // A missing argument asks the look-up for id 0.
    const std::string path = getIconPathForId(args.empty() ? 0 : Utils::textInt(args[0]));
    // Decided before anything is placed, so declining leaves the line untouched for the text in
    // braces.
    if (path.empty()) return false;
    widgets = joinWidgetLists(widgets, addImage(container, path));
    return true;
}

// ---- ships ----

bool GUICustomRichTextView::addShipElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                           const std::vector<std::string>& args) {
    // Fewer than two arguments consume the element without showing anything. The second is only
    // counted; the caption is the first.
    if (args.size() < 2) return true;
    const RichTextStyle style(true, Gui::getNamedColor("standart"), currentStyle().m_fontPath);
    widgets = joinWidgetLists(widgets, addStyledText(container, style, args[0], nullptr));
    return true;
}
