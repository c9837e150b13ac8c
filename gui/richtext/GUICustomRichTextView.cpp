/*
 * Turns the brace elements and smile codes of a rich text into widgets and reports clicks on its
 * links. An element is split into a name and arguments, then looked up in the built-in table and
 * after that in the installed vocabulary; what nobody handles is shown as text. Smiles come from
 * the same vocabulary and count towards a limit that starts afresh with each setText. A click is
 * matched against the stored link rectangles and posted to the bus with the link's parameters. A
 * small arrow widget holding a set of nicks completes the code.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"

GUICustomRichTextView::GUICustomRichTextView(float width, float height)
    : GUIRichTextView(width, height, cocos2d::CCPoint()) {
    // The view is its own target, so its clicks arrive in its own onWidgetEvent.
    setTarget(this, 0);
}

std::shared_ptr<GUICustomRichTextView> GUICustomRichTextView::create(float width, float height) {
    auto view = std::make_shared<GUICustomRichTextView>(width, height);
    view->init();
    return view;
}

void GUICustomRichTextView::setText(const std::string& text, int lineSpacing, bool force) {
    // Reset before the base class takes the text, so smiles of the previous text do not use up the
    // limit of the new one.
    m_smileCount = 0;
    GUIRichTextView::setText(text, lineSpacing, force);
}

// ---- elements ----

GUICustomRichTextView::ElementCall GUICustomRichTextView::parseElement(const std::string& inner) {
    // "Money 5,10" gives the name "money" and the arguments "5" and "10".
    ElementCall call;
    // The name runs up to the first blank or "<"; a blank before it leaves it empty.
    std::string name = getCommandLineValue(inner, "", " <");
    call.name = Utils::toLower(Utils::trim(name));
    // The length of the name serves as the offset into the text, so the rest begins at the
    // separator. With an empty name the whole text becomes arguments.
    std::string args = call.name.size() < inner.size() ? inner.substr(call.name.size()) : std::string();
    Utils::trim(args);
    // A tag in the arguments keeps them whole, commas included.
    if (args.find('<') != std::string::npos)
        call.args.push_back(args);
    else
        call.args = Utils::split(args, ',');
    return call;
}

const std::vector<GUICustomRichTextView::ElementEntry>& GUICustomRichTextView::getElementTable() {
    using V = GUICustomRichTextView;
    // Names must be in lower case here, because parseElement lowers the name before the lookup and
    // the comparison is exact. These entries have no icon lookup, so each goes to its handler.
    static const std::vector<ElementEntry> table = {
        {"module", &V::addModuleElement, nullptr},
        {"clear", &V::addClearElement, nullptr},
        {"bank", &V::addBankElement, nullptr},
        {"money", &V::addMoneyElement, nullptr},
        {"real", &V::addRealElement, nullptr},
        {"ship", &V::addShipElement, nullptr},
        {"sys", &V::addSysElement, nullptr},
        {"invis", &V::addInvisElement, nullptr},
        {"fight", &V::addFightElement, nullptr},
        {"userinfo", &V::addUserInfoElement, nullptr},
        {"users", &V::addUsersElement, nullptr},
        {"privateusers", &V::addPrivateUsersElement, nullptr},
        {"info", &V::addInfoElement, nullptr},
        {"link", &V::addLinkElement, nullptr},
        {"period", &V::addPeriodElement, nullptr},
        {"party", &V::addPartyElement, nullptr},
    };
    return table;
}

namespace {

/// The first entry of the table with that name, null when none has it.
const GUICustomRichTextView::ElementEntry* findElementEntry(
    const std::vector<GUICustomRichTextView::ElementEntry>& table, const std::string& name) {
    for (const GUICustomRichTextView::ElementEntry& entry : table)
        if (name == entry.name) return &entry;
    return nullptr;
}

}  // namespace

bool GUICustomRichTextView::dispatchElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::string& name, const std::vector<std::string>& args) {
    // The built-in table is asked first, so a vocabulary entry of the same name cannot replace a
    // built-in element.
    const ElementEntry* entry = findElementEntry(getElementTable(), name);
    if (!entry) {
        // The vocabulary is needed only for names outside the built-in table. Its absence is
        // reported, and the element then falls back to text.
        const RichTextVocabulary* vocabulary = getVocabulary();
        if (!vocabulary) {
            vocabularyNotInstalled("element \"" + name + "\"");
            return false;
        }
        entry = findElementEntry(vocabulary->elements, name);
        if (!entry) return false;
    }
    // An entry with an icon lookup goes to the shared template handler, even if it has a handler
    // of its own.
    if (entry->lookup) return addTemplateIconElement(container, widgets, args, entry->lookup);
    // An entry with neither counts as not handled.
    return entry->handler && entry->handler(*this, container, widgets, args);
}

WidgetList GUICustomRichTextView::addElement(const std::shared_ptr<GUIFrame>& container,
                                             const std::string& inner) {
    const ElementCall call = parseElement(inner);
    WidgetList widgets = std::make_shared<std::vector<std::shared_ptr<GUIWidget>>>();
    // A handler that returns false should not have put anything into the container: only the
    // widget list is dropped here, and the text version is added after whatever the container
    // holds.
    if (dispatchElement(container, widgets, call.name, call.args)) return widgets;
    // Not handled: the element shows as its text between brace words.
    WidgetList out = addPlainText(container, "{");
    // The element's text is passed on as written, not with the lowered name, so its case and tags
    // are kept.
    out = joinWidgetLists(out, addMarkup(container, inner));
    return joinWidgetLists(out, addPlainText(container, "}"));
}

// ---- smiles ----

WidgetList GUICustomRichTextView::addSmile(const std::shared_ptr<GUIFrame>& container,
                                           const std::string& code) {
    // A limit of 0 means no limit. With a limit of 3 the fourth smile yields a null list and is
    // left out, not shown as text.
    if (m_smileLimit != 0 && m_smileCount >= m_smileLimit) return nullptr;
    const RichTextVocabulary* vocabulary = getVocabulary();
    if (!vocabulary) vocabularyNotInstalled("smile \"(" + code + ")\"");
    // The vocabulary's codes include the parentheses, so they are put back for the lookup. A
    // missing vocabulary or a missing findSmile gives no smile, and the code appears as text.
    const std::optional<RichTextSmile> smile =
        vocabulary && vocabulary->findSmile ? vocabulary->findSmile("(" + code + ")") : std::nullopt;
    if (!smile) {
        WidgetList out = addPlainText(container, "(");
        out = joinWidgetLists(out, addMarkup(container, code));
        return joinWidgetLists(out, addPlainText(container, ")"));
    }
    auto frame = GUIFrame::create();
    frame->setLayout(kLayoutHorizontal, 0);
    frame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    frame->setAutoWidth(true);
    frame->setAutoHeight(true);
    frame->setPadding(Gui::Units::S(4.f), 0, Gui::Units::S(4.f), 0);  // left, bottom, right, top
    frame->addChild(GUILazySprite::create(smile->picturePath, 0.f));
    addToLine(container, frame);
    if (m_smileTooltips) {
        // The tooltip data is nested in the link's parameters, so it travels with the link. The
        // code is stored without its parentheses.
        EventParams alt;
        alt["type"] = std::string("text");
        alt["text"] = "<b>" + smile->title + "</b>\n" + smile->description;
        alt["allowSmiles"] = false;
        EventParams params;
        params["tag"] = std::string("smile");
        params["code"] = code;
        params["altdata"] = alt;
        addLink(RichTextLink(frame, params));
    }
    // Only smiles that were found and placed count towards the limit.
    ++m_smileCount;
    auto out = std::make_shared<std::vector<std::shared_ptr<GUIWidget>>>();
    out->push_back(frame);
    return out;
}

// ---- clicks ----

const RichTextLink* GUICustomRichTextView::findLinkAt(const cocos2d::CCPoint& point) const {
    // Edges belong to the rectangle, so on a border shared by two links the earlier one wins. The
    // result points into m_links and must be used before that list changes.
    for (const RichTextLink& link : m_links) {
        if (point.x >= link.m_x && point.x <= link.m_x + link.m_width && point.y >= link.m_y &&
            point.y <= link.m_y + link.m_height)
            return &link;
    }
    return nullptr;
}

void GUICustomRichTextView::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code,
                                          const UiEventPoint& point) {
    if (code != kUiClicked || sender != this) return;
    // Link rectangles are in the content frame's coordinates, which are the view's: the content
    // frame has the view's size and flags, so it fills the view.
    const RichTextLink* link = findLinkAt(worldToNode(cocos2d::CCPoint(point.x, point.y)));
    if (!link) return;
    // Works on a copy, so the "item" entry goes out with the event and is not stored in the link.
    EventParams params = link->m_params;
    params["item"] = std::shared_ptr<GUIWidget>(link->m_widget);
    Model::getInstance()->post(BusEvent::kRichTextLinkClicked, params);
}

// ---- PrivateMsgArrow ----

PrivateMsgArrow::PrivateMsgArrow(const std::set<std::string>& nicks, bool drop) : m_nicks(nicks) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
    // The wide right padding keeps a gap between the arrow and whatever follows it.
    setPadding(0, Gui::Units::S(8.f), Gui::Units::S(30.f), Gui::Units::S(8.f));  // left, bottom, right, top
    auto arrow = GUISprite::create(drop ? "static/data/gui/cells/cellButtonDrop.png"
                                        : "static/data/gui/cells/cellButtonChat.png");
    // Each picture is mirrored to turn its arrow: the drop one top to bottom, the chat one left to
    // right.
    if (drop)
        arrow->setFlipY(true);
    else
        arrow->setFlipX(true);
    addChild(arrow);
}

PrivateMsgArrow::~PrivateMsgArrow() = default;

std::shared_ptr<PrivateMsgArrow> PrivateMsgArrow::create(const std::set<std::string>& nicks, bool drop) {
    auto arrow = std::make_shared<PrivateMsgArrow>(nicks, drop);
    // As with the view, init() waits until a shared_ptr owns the widget.
    arrow->init();
    return arrow;
}
