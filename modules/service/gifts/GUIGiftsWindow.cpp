/*
 * Builds the gifts window from a tab strip, a heading bar, the gift list and the sending panel,
 * and fills it anew at each opening. The widgets are built at initialisation and survive closing;
 * the tabs, the cells and the recipient last for one opening. Showing the window stores the
 * recipient and the clan flag first, since the opening step reads them. The initial choice and a
 * pressed tab both go through selectType, which keeps the list, the heading and the strip on the
 * same type.
 */
#include "modules/service/gifts/GUIGiftsWindow.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/service/gifts/GUIGiftPanel.h"
#include "modules/service/gifts/GUIGiftsList.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// "giftTypes" fields.
constexpr PropertyBag::Field kWindowTypeId = 0;
constexpr PropertyBag::Field kWindowTypeTitle = 1;
constexpr PropertyBag::Field kWindowTypeOrder = 2;
constexpr PropertyBag::Field kWindowTypePicture = 3;
constexpr PropertyBag::Field kWindowTypeEmptyText = 5;
constexpr PropertyBag::Field kWindowTypeHideInStore = 6;
constexpr PropertyBag::Field kWindowTypeClan = 7;

constexpr std::uint32_t kWindowAlign = GUIWidget::kAlignCenterX | GUIWidget::kAlignTop;   // 0x11
constexpr std::uint32_t kWindowContentAlign = GUIWidget::kAlignLeft | GUIWidget::kAlignTop;     // 0x14
constexpr std::uint32_t kWindowCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;   // 3
constexpr const char* kWindowSeparatorImage = "static/data/gui/panels/defaultV.png";

// An absent field reads as 0, so a type without an order sorts as if its order were 0.
int giftTypeInt(const GiftType& type, PropertyBag::Field field) {
    return type.m_fields.count(field) ? type.m_fields.getInt(field) : 0;
}
bool giftTypeFlag(const GiftType& type, PropertyBag::Field field) {
    return type.m_fields.count(field) && type.m_fields.getBool(field);
}
const std::string& giftTypeText(const GiftType& type, PropertyBag::Field field) { return type.m_fields.getString(field); }

}  // namespace

GUIGiftsWindow::GUIGiftsWindow() : RecordableWindow<GUIWindow2>("GUIGiftsWindow", "giftsWindow", 2, 0) {}

GUIGiftsWindow::~GUIGiftsWindow() {
    m_typeTabs.reset();
    m_captionPanel.reset();
    m_typeTitle.reset();
    m_panel.reset();
    m_list.reset();
    m_content.reset();
}

void GUIGiftsWindow::init() {
    RecordableWindow<GUIWindow2>::init();
    setSubtitle(localize("Подарки"));
    setExclusive(true);
    setHelpVisible(true);
    build();
}

// Also runs at the start of the first build, when no part exists yet, hence the null test. The
// list and the panel are children of the content frame and leave the window with it.
void GUIGiftsWindow::teardown() {
    setLayout(kLayoutNone, 0);
    setAutoHeight(false);
    // The cast gives the elements one common type, which the braced list needs for its type to be
    // deduced.
    for (const std::shared_ptr<GUIFrame>& part :
         {std::static_pointer_cast<GUIFrame>(m_typeTabs), m_captionPanel, m_content})
        if (part) removeChild(std::static_pointer_cast<GUIWidget>(part), true);
    m_typeTabs.reset();
    m_captionPanel.reset();
    m_typeTitle.reset();
    m_panel.reset();
    m_list.reset();
    m_content.reset();
}

// The order matters: the window is fitted to the screen before its inner size is read, and the
// strip and the heading must exist before the height left for the content can be computed.
void GUIGiftsWindow::build() {
    teardown();
    fitToScreen(2.f);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kWindowAlign);

    m_typeTabs = GUITabPanel::createBig(getInnerWidth());
    m_typeTabs->setTarget(this, kTabsEventId);
    addChild(m_typeTabs, 1.f, 1);

    m_captionPanel = createTabCaption(getWidth() - S(8.f), false);
    m_typeTitle = GUILabel::create(std::string(), Gui::getLargeBoldFontPath(), 0, 0, false);
    m_typeTitle->setColor(Gui::getNamedColor("title"));
    auto previewTitle = GUILabel::create(localize("Просмотр"), Gui::getLargeBoldFontPath(), 0, 0, false);
    previewTitle->setColor(Gui::getNamedColor("title"));
    m_captionPanel->addChild(m_typeTitle);
    m_captionPanel->addChild(previewTitle);
    addChild(m_captionPanel, 0.f, 2);

    m_content = GUIFrame::create(getInnerWidth(), 0);
    m_content->setLayout(kLayoutHorizontal, 0);
    m_content->setLayoutAlign(kWindowContentAlign);
    m_content->setAutoHeight(true);
    addChild(m_content, 0.f, 3);

    auto separator = GUISeparator::create(kWindowSeparatorImage, 0, true);
    // What remains of the inner height below the strip and the heading, less the two gaps between
    // the three stacked parts. With 1000 inside, no spacing, a strip of 120 and a heading of 60,
    // the panel gets 820.
    const int panelHeight =
        std::max(0, getInnerHeight() - 2 * getSpacing() - m_typeTabs->getHeight() - m_captionPanel->getHeight());
    // A third of the width goes to the panel, and the list takes the rest less the separator: of
    // 1500, the panel gets 500 and, with a separator of 10, the list gets 990.
    const int panelWidth = getInnerWidth() / 3;
    m_panel = std::make_shared<GUIGiftPanel>(panelWidth, panelHeight);
    m_panel->init();
    m_list = std::make_shared<GUIGiftsList>(
        std::max(0, m_content->getInnerWidth() - separator->getWidth() - panelWidth), panelHeight);
    m_list->init();
    // The separator was created with length 0 because its width was needed for the list before its
    // final length was set.
    separator->setLength(panelHeight);
    m_content->addChild(m_list);
    m_content->addChild(separator);
    m_content->addChild(m_panel);
    m_content->updateLayout();

    // Each title is centred over its own part of the content. With a heading 1500 wide and a panel
    // of 500, the preview title is centred at 1250 and the type title at 500, the middle of the
    // remaining 1000.
    const int headingWidth = m_captionPanel->getWidth();
    const int headingMiddle = m_captionPanel->getHeight() / 2;
    previewTitle->setPosition(headingWidth - panelWidth / 2, headingMiddle, kWindowCentred);
    m_typeTitle->setPosition((headingWidth - panelWidth) / 2, headingMiddle, kWindowCentred);

    setAutoHeight(true);
    updateLayout();
    // The window now takes its height from its content, which can bring its lower edge to the
    // bottom of the screen or past it; it is then centred on the screen.
    if (getBottom() <= 0) {
        const cocos2d::CCSize screen = cocos2d::CCDirector::getInstance()->getWinSize();
        setPosition(static_cast<int>(screen.width / 2.f), static_cast<int>(screen.height / 2.f), kWindowCentred);
    }
}

void GUIGiftsWindow::show(const std::string& recipient, bool forClan) {
    logCall("show", recipient + "," + arg(forClan));
    m_recipient = recipient;
    m_forClan = forClan;
    open();
}

// The catalogue must be ready before the tabs are filled, because filling them ends by showing a
// type from it. The base class is told last, when the content is in place.
void GUIGiftsWindow::onOpen() {
    if (m_panel) m_panel->setup(m_recipient);
    if (m_list) m_list->buildCatalogue();
    fillTypeTabs();
    RecordableWindow<GUIWindow2>::onOpen();
}

std::list<GiftType> GUIGiftsWindow::collectGiftTypes() {
    World* world = World::getInstance();
    std::list<GiftType> types;
    for (const auto& typeEntry : world->getGiftTypes()) {
        const GiftType& type = typeEntry.second;
        // A type with a text for the empty case is taken at once, and the template search below is
        // skipped for it.
        bool taken = !giftTypeText(type, kWindowTypeEmptyText).empty();
        for (auto it = world->getGiftTpls().begin(); !taken && it != world->getGiftTpls().end(); ++it)
            taken = Gifts::tplType(it->second) == giftTypeInt(type, kWindowTypeId) && Gifts::isOffered(it->second);
        if (taken) types.push_back(type);
    }
    // std::list::sort is stable, so types of equal order stay in the order in which the world
    // lists them.
    types.sort([](const GiftType& a, const GiftType& b) { return giftTypeInt(a, kWindowTypeOrder) < giftTypeInt(b, kWindowTypeOrder); });
    return types;
}

void GUIGiftsWindow::fillTypeTabs() {
    if (!m_typeTabs) return;
    // The clan type of this opening's tabs: a type seen at an earlier opening may be gone.
    m_clanType = 0;
    for (const GiftType& type : collectGiftTypes()) {
        // Hidden types are skipped before either id is noted, so they become neither the clan type
        // nor the default choice.
        if (giftTypeFlag(type, kWindowTypeHideInStore)) continue;
        const int id = giftTypeInt(type, kWindowTypeId);
        if (giftTypeFlag(type, kWindowTypeClan)) m_clanType = id;
        // Closing sets the choice back to 0, so the first visible type becomes the default.
        if (m_selectedType == 0) m_selectedType = id;
        m_typeTabs->addTab(GUILazySprite::create(giftTypeText(type, kWindowTypePicture), 0.f), id, false, 0.f);
        m_typeTabs->setTabAltText(id, giftTypeText(type, kWindowTypeTitle));
    }
    // With visible types 4, 7 and 9, where 7 is the clan type, an opening for a player shows 4 and
    // one for a clan shows 7. Without a visible clan type, a clan opening also falls back to the
    // default.
    selectType(m_forClan && m_clanType != 0 ? m_clanType : m_selectedType);
}

void GUIGiftsWindow::selectType(int giftTypeId) {
    m_selectedType = giftTypeId;
    if (m_list) m_list->showType(giftTypeId);
    if (const GiftType* type = World::getInstance()->getGiftType(giftTypeId))
        if (m_typeTitle) m_typeTitle->setText(giftTypeText(*type, kWindowTypeTitle));
    if (m_typeTabs) m_typeTabs->selectTab(giftTypeId, false);
}

void GUIGiftsWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // The tab panel has selected the pressed tab; its tag is read there, as the event's point
    // holds only 16 bits of it.
    if (sender && sender == m_typeTabs.get() && code == GUITabPanel::kUiTabSelected && m_typeTabs->getSelectedTab())
        selectType(m_typeTabs->getSelectedTab()->getTag());
    // The base class gets every event, including the tab presses already handled here.
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

void GUIGiftsWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    m_recipient.clear();
    // Without this the next opening would keep the last chosen type instead of taking its first
    // tab.
    m_selectedType = 0;
    if (m_panel) m_panel->reset();
    if (m_list) m_list->clear();
    // Filling only adds tabs, so those of this opening have to go or the next one would add its
    // own after them.
    if (m_typeTabs) m_typeTabs->clearTabs();
}
