#include <memory>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/WidgetServices.h"
#include "gui/richtext/GUIRichTextView.h"

namespace {

/// Field `field` of the record, "" without the record.
std::string recordString(WidgetServices::Table table, int id, PropertyBag::Field field) {
    const PropertyBag* record = WidgetServices::get().getRecord(table, id);
    return record ? record->getString(field) : std::string();
}

}  // namespace

GUICustomRichTextView::GUICustomRichTextView(float width, float height)
    : GUIRichTextView(width, height, cocos2d::CCPoint()) {
    setTarget(this, 0);
}

std::shared_ptr<GUICustomRichTextView> GUICustomRichTextView::create(float width, float height) {
    auto view = std::make_shared<GUICustomRichTextView>(width, height);
    view->init();
    return view;
}

void GUICustomRichTextView::setText(const std::string& text, int lineSpacing, bool force) {
    m_smileCount = 0;
    GUIRichTextView::setText(text, lineSpacing, force);
}

// ---- elements ----

GUICustomRichTextView::ElementCall GUICustomRichTextView::parseElement(const std::string& inner) {
    ElementCall call;
    // The name runs up to the first blank or "<"; a blank before it leaves it empty.
    std::string name = getCommandLineValue(inner, "", " <");
    call.name = Utils::toLower(Utils::trim(name));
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
    static const std::vector<ElementEntry> table = {
        {"module", &V::addModuleElement, nullptr},
        {"selfnick", &V::addSelfNickElement, nullptr},
        {"achiev", &V::addAchievElement, nullptr},
        {"badge", &V::addBadgeElement, nullptr},
        {"img", &V::addImgElement, nullptr},
        {"helpimg", &V::addHelpImgElement, nullptr},
        {"item", &V::addItemElement, nullptr},
        {"itemicon", &V::addItemIconElement, nullptr},
        {"itempic", &V::addItemPicElement, nullptr},
        {"clear", &V::addClearElement, nullptr},
        {"aucitem", &V::addAucItemElement, nullptr},
        {"useritem", &V::addUserItemElement, nullptr},
        {"obj", &V::addObjElement, nullptr},
        {"bank", &V::addBankElement, nullptr},
        {"level", &V::addLevelElement, nullptr},
        {"money", &V::addMoneyElement, nullptr},
        {"real", &V::addRealElement, nullptr},
        {"exp", &V::addExpElement, nullptr},
        {"expnorm", &V::addExpNormElement, nullptr},
        {"honor", &V::addHonorElement, nullptr},
        {"honornorm", &V::addHonorNormElement, nullptr},
        {"honor2", &V::addHonor2Element, nullptr},
        {"honor2norm", &V::addHonor2NormElement, nullptr},
        {"repicon", nullptr, &V::getReputationIconPath},
        {"rankicon", nullptr, &V::getRankIconPath},
        {"rank2icon", nullptr, &V::getRank2IconPath},
        {"ship", &V::addShipElement, nullptr},
        {"queueicon", nullptr, &V::getQueueIconPath},
        {"rep", &V::addRepElement, nullptr},
        {"reprank", &V::addRepRankElement, nullptr},
        {"rank", &V::addRankElement, nullptr},
        {"rank2", &V::addRank2Element, nullptr},
        {"sys", &V::addSysElement, nullptr},
        {"event", &V::addEventElement, nullptr},
        {"invis", &V::addInvisElement, nullptr},
        {"botinfo", &V::addBotInfoElement, nullptr},
        {"bot", &V::addBotElement, nullptr},
        {"fight", &V::addFightElement, nullptr},
        {"userinfo", &V::addUserInfoElement, nullptr},
        {"usermenu", &V::addUserMenuElement, nullptr},
        {"user", &V::addUserElement, nullptr},
        {"users", &V::addUsersElement, nullptr},
        {"privateuser", &V::addPrivateUserElement, nullptr},
        {"privateusers", &V::addPrivateUsersElement, nullptr},
        {"info", &V::addInfoElement, nullptr},
        {"link", &V::addLinkElement, nullptr},
        {"period", &V::addPeriodElement, nullptr},
        {"party", &V::addPartyElement, nullptr},
        {"clan", &V::addClanElement, nullptr},
        {"collection", &V::addCollectionElement, nullptr},
    };
    return table;
}

bool GUICustomRichTextView::dispatchElement(const std::shared_ptr<GUIFrame>& container, WidgetList& widgets,
                                            const std::string& name, const std::vector<std::string>& args) {
    for (const ElementEntry& entry : getElementTable()) {
        if (name != entry.name) continue;
        if (entry.lookup) return addTemplateIconElement(container, widgets, args, entry.lookup);
        return (this->*entry.handler)(container, widgets, args);
    }
    return false;
}

WidgetList GUICustomRichTextView::addElement(const std::shared_ptr<GUIFrame>& container,
                                             const std::string& inner) {
    const ElementCall call = parseElement(inner);
    WidgetList widgets = std::make_shared<std::vector<std::shared_ptr<GUIWidget>>>();
    if (dispatchElement(container, widgets, call.name, call.args)) return widgets;
    // Not handled: the element shows as its text between brace words.
    WidgetList out = addPlainText(container, "{");
    out = joinWidgetLists(out, addMarkup(container, inner));
    return joinWidgetLists(out, addPlainText(container, "}"));
}

std::string GUICustomRichTextView::getReputationIconPath(int id) {
    return recordString(WidgetServices::Table::Reputations, id, 5);
}

std::string GUICustomRichTextView::getRankIconPath(int id) {
    return recordString(WidgetServices::Table::Ranks, id, 4);
}

std::string GUICustomRichTextView::getRank2IconPath(int id) {
    return recordString(WidgetServices::Table::Ranks2, id, 4);
}

std::string GUICustomRichTextView::getQueueIconPath(int id) {
    return recordString(WidgetServices::Table::QueueTpls, id, 8);
}

// ---- smiles ----

WidgetList GUICustomRichTextView::addSmile(const std::shared_ptr<GUIFrame>& container,
                                           const std::string& code) {
    if (m_smileLimit != 0 && m_smileCount >= m_smileLimit) return nullptr;
    const PropertyBag* smile =
        WidgetServices::get().getRecord(WidgetServices::NamedTable::Smiles, "(" + code + ")");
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
    frame->addChild(GUILazySprite::create(smile->getString(5), 0.f));
    addToLine(container, frame);
    if (m_smileTooltips) {
        EventParams alt;
        alt["type"] = std::string("text");
        alt["text"] = "<b>" + smile->getString(1) + "</b>\n" + smile->getString(2);
        alt["allowSmiles"] = false;
        EventParams params;
        params["tag"] = std::string("smile");
        params["code"] = code;
        params["altdata"] = alt;
        addLink(RichTextLink(frame, params));
    }
    ++m_smileCount;
    auto out = std::make_shared<std::vector<std::shared_ptr<GUIWidget>>>();
    out->push_back(frame);
    return out;
}

// ---- clicks ----

const RichTextLink* GUICustomRichTextView::findLinkAt(const cocos2d::CCPoint& point) const {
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
    setPadding(0, Gui::Units::S(8.f), Gui::Units::S(30.f), Gui::Units::S(8.f));  // left, bottom, right, top
    auto arrow = GUISprite::create(drop ? "static/data/gui/cells/cellButtonDrop.png"
                                        : "static/data/gui/cells/cellButtonChat.png");
    if (drop)
        arrow->setFlipY(true);
    else
        arrow->setFlipX(true);
    addChild(arrow);
}

PrivateMsgArrow::~PrivateMsgArrow() = default;

std::shared_ptr<PrivateMsgArrow> PrivateMsgArrow::create(const std::set<std::string>& nicks, bool drop) {
    auto arrow = std::make_shared<PrivateMsgArrow>(nicks, drop);
    arrow->init();
    return arrow;
}
