/*
 * Builds the popup that the derived windows fill: a ribbon and a picture made once in the
 * constructor, and a content frame that fill throws away and makes again. A derived show gathers
 * the texts, calls fill and then opens. Within fill the factories make the icon and the title, the
 * header is measured, and the parts are stacked. The ribbon and picture are positioned last,
 * because they hang from the inner area, whose height the content decides.
 */
#include "modules/quests/UpgradeWindowBase.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "world/ItemGrouping.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/style/StylePresets.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/location/ModalVeil.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

using Gui::Units::S;

namespace Modules {
namespace Upgrade {
namespace {

constexpr std::uint32_t kUpgradeAlignCentred = 3, kUpgradeAlignTopCentre = 17;
constexpr cocos2d::ccColor3B kUpgradeTitleColour{55, 37, 24};
constexpr const char* kUpgradeTitleFont = "static/data/font/large.fnt";

// A width of 0 or less lets the view take the natural width of the text, which richTitle uses for
// measuring; a positive width is fixed and makes longer text wrap.
std::shared_ptr<GUICustomRichTextView> upgradeRichText(const std::string& text, int width, int align) {
    auto view = GUICustomRichTextView::create(static_cast<float>(width), 0.f);
    if (width <= 0) view->setAutoWidth(true);
    RichTextStyle style;
    style.setFont(kUpgradeTitleFont);
    style.m_color = kUpgradeTitleColour;
    style.m_hAlign = align;
    view->pushStyle(style);
    view->setText(text);
    return view;
}

}  // namespace

void addItemGroupBlocks(const std::shared_ptr<GUIListPanel>& list, const AmfLongMap<int>& items) {
    World* world = World::getInstance();
    // The group record is checked for existence alone; the block's heading comes from the template
    // titles.
    for (const auto& group : Gui::groupItemTplsByGroup(items))
        if (world->getItemGroup(group.first))
            Gui::Item::addItemBlock(list, group.second, world->getTemplateTitle("itemGroups", group.first));
}

const AmfLongMap<int>& itemsField(const PropertyBag& fields, PropertyBag::Field field) {
    // Static, because the function returns a reference, which must stay valid after the call for
    // records without the field.
    static const AmfLongMap<int> kNone;
    return fields.find(field) != fields.end() ? fields.getIntMap<AmfLongMap<int>>(field) : kNone;
}

std::function<std::shared_ptr<GUIWidget>(bool&, int)> labelTitle(const std::string& title) {
    // The title is captured as a copy, so the factory does not depend on the caller's string.
    return [title](bool& fits, int width) -> std::shared_ptr<GUIWidget> {
        auto label = GUILabel::create(title, kUpgradeTitleFont, 0, 0, false);
        // The first label has its natural width. With 400 left, a label of 400 stays on one line,
        // while one of 401 clears the flag and is made again at 400.
        if (width < label->getWidth()) {
            fits = false;
            label = GUILabel::create(title, kUpgradeTitleFont, width, 1, false);
        }
        label->setColor(kUpgradeTitleColour);
        return label;
    };
}

std::function<std::shared_ptr<GUIWidget>(bool&, int)> richTitle(const std::string& text) {
    return [text](bool& fits, int width) -> std::shared_ptr<GUIWidget> {
        // Width 0 measures the text unwrapped; the second view is made for a text wider than the
        // room left.
        auto view = upgradeRichText(text, 0, 0);
        if (view->getWidth() > width) {
            fits = false;
            view = upgradeRichText(text, width, 2);
        }
        return view;
    };
}

WindowBase::WindowBase(const std::string& className, const std::string& picturePath)
    : RecordableWindow<GUIWindow2>(className, "upgradeWindow", 0, 0) {
    setReleaseWithoutPress(true);
    setCloseButtonVisible(false);
    setHelpVisible(false);
    setDeferOpenDuringFight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kUpgradeAlignCentred);
    setAutoHeight(true);
    setSize(S(1330.f), getHeight());
    m_ribbon = GUIBatchSprite::create("static/data/gui/quests/ribbonWideRed.png", 1);
    m_picture = GUISprite::create(picturePath);
    // Both are made once and stay outside the content frame, so clearContent leaves them alone.
    // Ignoring the layout keeps them out of the vertical stack, and adding the ribbon first at the
    // same order keeps the picture above it.
    for (const std::shared_ptr<GUIWidget>& part : {std::static_pointer_cast<GUIWidget>(m_ribbon),
                                                   std::static_pointer_cast<GUIWidget>(m_picture)}) {
        part->setLayoutIgnored(true);
        addChild(part, 2.f, 0);
    }
}

WindowBase::~WindowBase() {
    clearContent();
}

void WindowBase::visit() {
    // Drawn before the window itself, so the veil darkens what lies behind and not the popup.
    if (isVisible()) Location::drawModalVeil(*this, getPopTime());
    RecordableWindow<GUIWindow2>::visit();
}

void WindowBase::clearContent() {
    // There is no frame before the first fill or right after a clear; a repeated call then just
    // resets empty members. The frame is detached before its pointer is dropped, since removeChild
    // needs it.
    if (m_content) {
        m_content->removeAllChildren(true);
        removeChild(m_content, true);
    }
    m_content.reset();
    m_continue.reset();
    m_itemList.reset();
    m_headerRow.reset();
    m_titleColumn.reset();
    m_titleWidget.reset();
    m_icon.reset();
    m_details.reset();
    m_caption.reset();
    m_noItems.reset();
    m_link.clear();
    m_titleWrapped = false;
}

void WindowBase::fill(const std::string& title, const std::string& link, const TitleFactory& titleFactory,
                      const IconFactory& iconFactory, const std::string& noItemsText,
                      const AmfLongMap<int>& items) {
    clearContent();
    m_link = link;
    m_content = GUIFrame::create(getInnerWidth(), 0);
    m_content->setLayout(kLayoutVertical, S(20.f));
    m_content->setLayoutAlign(kUpgradeAlignCentred);
    m_content->setAutoHeight(true);
    m_content->setPadding(0, S(20.f), 0, S(40.f));

    // The callback holds a plain this; the button is part of the content that the window's
    // destructor clears.
    m_continue = Gui::Default::createLightGreenTextButton(localize(std::string("Продолжить")), [this] { close(); });

    auto caption = GUILabel::create(localize(std::string("Теперь Вам доступны новые предметы")) + ":",
                                    Gui::getNormalFontPath(), 0, 0, false);
    caption->setColor(Gui::getNamedColor("standart"));
    m_caption = caption;

    m_headerRow = GUIFrame::create(m_content->getInnerWidth(), 0);
    m_headerRow->setLayout(kLayoutHorizontal, S(10.f));
    m_headerRow->setLayoutAlign(kUpgradeAlignCentred);
    m_headerRow->setAutoHeight(true);
    m_headerRow->setPadding(S(60.f), 0, S(60.f), 0);
    // A missing factory and a factory that returns null both mean a header without an icon.
    m_icon = iconFactory ? iconFactory() : nullptr;
    m_titleColumn = GUIFrame::create(0, 0);
    m_titleColumn->setLayout(kLayoutVertical, 0);
    m_titleColumn->setLayoutAlign(kUpgradeAlignCentred);
    m_titleColumn->setAutoHeight(true);
    // Title and link are captured as copies, as the click comes long after the caller's strings
    // may be gone.
    auto details = Gui::Default::createTabCaptionButton(localize(std::string("Подробнее")), [title, link] {
        if (link.empty()) return;
        MainGUI::openUrl(World::getInstance()->getMainGUI(), title, link, false, true);
    });
    details->setAutoWidth(true);
    // Laid out now, because the button's width is needed for the room left to the title before the
    // button joins the row.
    details->updateLayout();
    details->setVisible(!link.empty());
    m_details = details;

    // The title takes what the row leaves: its other visible children and one spacing each.
    int left = m_headerRow->getInnerWidth();
    // With an inner width of 1000, an icon of 120, a visible button of 150 and a spacing of 10,
    // the title gets 1000 - 130 - 160 = 710. A hidden button takes nothing.
    for (const std::shared_ptr<GUIWidget>& other : {m_icon, m_details})
        if (other && other->isVisible()) left -= other->getWidth() + S(10.f);
    left = std::max(left, 0);
    m_titleColumn->setSize(left, 0);
    bool fits = true;
    m_titleWidget = titleFactory ? titleFactory(fits, left) : nullptr;
    m_titleWrapped = !fits;
    // A title on one line shrinks its column, so the row centres icon, title and button as one
    // group; a wrapped title keeps the whole width left.
    if (fits) m_titleColumn->setAutoWidth(true);
    if (m_titleWidget) m_titleColumn->addChild(m_titleWidget);
    m_titleColumn->updateLayout();
    // Equal orders keep the adding order: left to right.
    if (m_icon) m_headerRow->addChild(m_icon, 0.f, 0);
    m_headerRow->addChild(m_titleColumn, 0.f, 0);
    m_headerRow->addChild(m_details, 0.f, 0);
    m_headerRow->updateLayout();
    // Without its details button the row keeps the button's height: the title stays centred below
    // the ribbon's lower edge, which a title as tall as the row would touch.
    if (!m_details->isVisible() && m_headerRow->getHeight() < m_details->getHeight()) {
        // Auto height goes off first, or the layout would size the row from its children again.
        m_headerRow->setAutoHeight(false);
        m_headerRow->setSize(m_headerRow->getWidth(), m_details->getHeight());
        m_headerRow->updateLayout();
    }

    m_itemList = GUIListPanel::create(false, false);
    m_itemList->setSpacing(S(8.f));
    m_itemList->setSize(S(1000.f), S(360.f));

    m_noItems = GUIFrame::create(0, 0);
    m_noItems->setLayout(kLayoutVertical, 0);
    m_noItems->setLayoutAlign(kUpgradeAlignCentred);
    m_noItems->setAutoWidth(true);
    m_noItems->setAutoHeight(true);
    m_noItems->setPadding(0, S(20.f), 0, S(20.f));
    auto noItems = GUILabel::create(noItemsText, Gui::getNormalBoldFontPath(), 0, 0, false);
    noItems->setColor(kUpgradeTitleColour);
    m_noItems->addChild(noItems);
    m_noItems->updateLayout();

    // Both variants are built and visibility picks one: caption and list, or the line without
    // items. The choice goes by the map, not by the number of blocks added.
    if (!items.empty()) {
        m_noItems->setVisible(false);
        addItemGroupBlocks(m_itemList, items);
    } else {
        m_caption->setVisible(false);
        m_itemList->setVisible(false);
    }
    // A vertical frame stacks upwards: the continue button lowest, the header row on top.
    m_content->addChild(m_continue);
    m_content->addChild(m_noItems);
    m_content->addChild(m_itemList);
    m_content->addChild(m_caption);
    m_content->addChild(m_headerRow);
    m_content->updateLayout();
    addChild(m_content);
    // The positions below read the inner height, which is final once this layout has run.
    updateLayout();

    // Measured from the inner area, where the content stands: the ribbon's lower edge meets the
    // header row (the content's top padding) and the picture lies on the ribbon.
    const int x = getPaddingLeft() + getInnerWidth() / 2;
    const int innerTop = getPaddingBottom() + getInnerHeight();
    // Both hang by their top edge: the ribbon starts 120 units above the inner area and the
    // picture 90, so the picture begins 30 units below the ribbon's top.
    m_ribbon->setPosition(x, innerTop + S(120.f), kUpgradeAlignTopCentre);
    m_picture->setPosition(x, innerTop + S(90.f), kUpgradeAlignTopCentre);
    // Centred again on each fill, as the height changes with the content.
    centerOnScreen(getSharedPtr(), kUpgradeAlignCentred);
}

}  // namespace Upgrade
}  // namespace Modules
