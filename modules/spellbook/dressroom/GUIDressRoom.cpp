/*
 * Runs the window where the player edits looks, building its widgets at each opening and dropping
 * them at closing. onOpen copies the player's looks into the shared edited looks before build
 * makes the tab strip, the captions, the looks list with its preview, and the hidden fashion
 * viewer. Tab clicks reach onWidgetEvent and go on to showTab, which switches visibility and
 * rebuilds nothing here. The look container is registered on the bus by raw pointer, so clear
 * unregisters it before releasing it. clear leaves m_currentTab alone, and the next build shows
 * that tab again.
 */
#include "modules/spellbook/dressroom/GUIDressRoom.h"

#include <algorithm>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUITab.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/dressroom/GUIFashionViewer.h"
#include "modules/spellbook/dressroom/GUILookContainer.h"
#include "modules/spellbook/dressroom/GUILooksList.h"
#include "user/UserLooks.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

namespace LookGroupField {
constexpr PropertyBag::Field kTitle = 1, kPictureMobile = 2, kOrder = 3;
}

const char* const kDressRoomTitle = "Цирюльня";
const char* const kDressRoomBackground = "static/data/gui/userInfo/dressRoomBg.jpg";
const char* const kSeparatorImage = "static/data/gui/panels/defaultV.png";

struct FixedTab {
    int tag;
    const char* icon;
    const char* title;
};
// build walks this table after the look groups, so its order is the order of the last tabs.
const FixedTab kFixedTabs[] = {
    {GUIDressRoom::kHairColorTab, "static/data/gui/icons/haircolor.png", "Цвет волос"},
    {GUIDressRoom::kSkinTintTab, "static/data/gui/icons/skintint.png", "Оттенок кожи"},
    {GUIDressRoom::kFashionsTab, "static/data/gui/dressroom/fashionsTabIcon.png", "Образы"},
};

const FixedTab* fixedTab(int tag) {
    for (const FixedTab& t : kFixedTabs)
        if (t.tag == tag) return &t;
    return nullptr;
}

/// Missing groups compare as equal.
bool compareLookGroups(int a, int b) {
    World* world = World::getInstance();
    const LookGroup* ga = world->getLookGroup(a);
    const LookGroup* gb = world->getLookGroup(b);
    if (!ga || !gb) return false;
    return ga->m_fields.getInt(LookGroupField::kOrder) < gb->m_fields.getInt(LookGroupField::kOrder);
}

/// A look group's picture in its tab: at its natural size, or scaled down to the height the tab
/// leaves it where it is taller, so that it stays inside the tab strip. The picture may be read
/// later: it is fitted whenever it changes.
class GroupTabIcon final : public GUILazySprite {
public:
    void fitInto(int height) {
        m_room = height;
        fit();
    }
    bool setImage(const std::string& path, bool keepOld) override {
        const bool shown = GUILazySprite::setImage(path, keepOld);
        fit();
        return shown;
    }
    bool setTexture(const std::shared_ptr<cocos2d::CCTexture2D>& texture, bool silent) override {
        const bool shown = GUILazySprite::setTexture(texture, silent);
        fit();
        return shown;
    }

private:
    void fit() {
        // With no room set or no picture read yet there is nothing to work out; fitInto or the
        // next image change calls this again.
        if (m_room <= 0 || getImageHeight() <= 0) return;
        // The natural size first, then smaller where that does not fit.
        setScreenScale(1.f);
        // The reset above keeps reductions from piling up: a picture 60 high in a room of 48 gets
        // 0.8 of its scale, and a later one 40 high keeps its natural size.
        if (getHeight() > m_room) setScale(getScale() * static_cast<float>(m_room) / static_cast<float>(getHeight()));
    }

    int m_room = 0;
};

std::shared_ptr<GUILabel> titleLabel(const std::string& text) {
    auto label = GUILabel::create(text, Gui::getLargeBoldFontPath(), 0, 0, false);
    label->setColor(Gui::getNamedColor("title"));
    // These labels are placed with setPosition, so the panel's layout must leave them out.
    label->setLayoutIgnored(true);
    return label;
}

}  // namespace

GUIDressRoom::GUIDressRoom() : GUIWindow2("dressroom", 2, 0) {
    setExclusive(true);
    fitToScreen(2.f);
    setSubtitle(localize(std::string(kDressRoomTitle)));
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(17);
}

GUIDressRoom::~GUIDressRoom() = default;

void GUIDressRoom::onOpen() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (user->getBotTplId() != 0) {
        // Refused before anything shows: no open hook, no open event; the next request asks again.
        clearFlags(kFlagOpen);
        if (auto gui = world->getMainGUI())
            gui->showAlert(localize(std::string(kDressRoomTitle)),
                           localize(std::string("В перевоплощенном состоянии, цирюльня не доступна")), {}, false,
                           true, nullptr);
        return;
    }
    DressRoom::editedLooks().readFromAmf(user->getLooks().getSource());
    build();
    GUIWindow2::onOpen();
}

void GUIDressRoom::onClose() {
    GUIWindow2::onClose();
    DressRoom::editedLooks().clear();
    clear();
}

void GUIDressRoom::clear() {
    setAutoHeight(false);
    // The titles, the looks list and the look container go with their parents, the caption panel
    // and the content. On a first call the pointers are null and nothing is removed.
    for (const std::shared_ptr<GUIWidget>& w : std::vector<std::shared_ptr<GUIWidget>>{
             m_tabs, m_captionPanel, m_content, m_fashionViewer})
        if (w) removeChild(w, true);
    if (m_lookContainer) {
        Model* bus = Model::getInstance();
        // The ids must match those registered at the end of build: the bus was given a bare
        // pointer, and the reset below may destroy the container.
        for (int id : {BusEvent::kLookChosen, BusEvent::kLooksChanged, BusEvent::kHairColorChosen,
                       BusEvent::kSkinTintChosen})
            bus->removeListener(id, m_lookContainer.get());
    }
    m_tabs.reset();
    m_captionPanel.reset();
    m_title.reset();
    m_previewTitle.reset();
    m_lookContainer.reset();
    m_looksList.reset();
    m_content.reset();
    m_fashionViewer.reset();
}

void GUIDressRoom::build() {
    clear();
    fitToScreen(2.f);

    m_tabs = GUITabPanel::createBig(getInnerWidth());
    m_tabs->setTarget(this, kTabsEventId);
    addChild(m_tabs, 1.f, 1);

    m_captionPanel = createTabCaption(getWidth() - S(8.f), false);
    m_title = titleLabel(std::string());
    m_previewTitle = titleLabel(localize(std::string("Просмотр")));
    m_captionPanel->addChild(m_title, 0.f, 0);
    m_captionPanel->addChild(m_previewTitle, 0.f, 0);
    addChild(m_captionPanel, 0.f, 2);

    m_content = GUIFrame::create(getInnerWidth(), 0);
    m_content->setLayout(kLayoutHorizontal, 0);
    m_content->setLayoutAlign(0x14);
    m_content->setAutoHeight(true);
    addChild(m_content, 0.f, 3);

    auto separator = GUISeparator::create(kSeparatorImage, 0, true);
    // Three parts are stacked with two gaps between them; the fashion viewer takes the content's
    // place and is not counted. An inner height of 600 with no spacing, tabs of 60 and a caption
    // of 30 leaves 510.
    const int height =
        std::max(0, getInnerHeight() - 2 * getSpacing() - m_tabs->getHeight() - m_captionPanel->getHeight());
    // The container is made before the list because the list gets the width it leaves and takes
    // over its height, though it is added last to stand on the right.
    m_lookContainer = std::make_shared<GUILookContainer>(height);
    m_lookContainer->init();
    m_looksList = std::make_shared<GUILooksList>(
        std::max(0, m_content->getInnerWidth() - separator->getWidth() - m_lookContainer->getWidth()),
        m_lookContainer->getHeight());
    m_looksList->init();
    m_content->addChild(m_looksList, 0.f, 0);
    m_content->addChild(separator, 0.f, 0);
    m_content->addChild(m_lookContainer, 0.f, 0);

    const int cw = m_captionPanel->getWidth(), ch = m_captionPanel->getHeight();
    m_previewTitle->setPosition(cw - m_lookContainer->getWidth() / 2, ch / 2, kAlignCenterX | kAlignCenterY);
    placeTitle(true);

    m_fashionViewer = std::make_shared<GUIMiniFashionViewer>(m_content->getWidth(), m_content->getHeight());
    m_fashionViewer->init();
    m_fashionViewer->setVisible(false);
    addChild(m_fashionViewer, 0.f, 3);

    // Automatic height is on just here, with the children in place, and off again before showTab
    // starts hiding and showing them.
    setAutoHeight(true);
    setAutoHeight(false);
    if (getBottom() <= 0)
        if (auto gui = World::getInstance()->getMainGUI())
            setPosition(gui->getWidth() / 2, gui->getHeight() / 2, kAlignCenterX | kAlignCenterY);

    m_looksList->build();
    // The group ids are read after the list's own build, and a copy is sorted. Groups with equal
    // order keep the sequence in which the list gave them.
    std::vector<int> groups(m_looksList->getGroupIds().begin(), m_looksList->getGroupIds().end());
    std::stable_sort(groups.begin(), groups.end(), compareLookGroups);
    for (int id : groups) addTab(id);
    for (const FixedTab& t : kFixedTabs) addTab(t.tag);
    // Zero here means that no look group could be added on a first opening: addTab does not make a
    // fixed tab the current one.
    if (m_currentTab != 0) showTab(m_currentTab);

    m_lookContainer->getBackground()->load(kDressRoomBackground, 0.f);
    m_lookContainer->refresh();
    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kLookChosen, BusEvent::kLooksChanged, BusEvent::kHairColorChosen,
                   BusEvent::kSkinTintChosen})
        bus->addListener(id, m_lookContainer.get());
}

void GUIDressRoom::addTab(int tag) {
    if (!m_tabs) return;
    if (const FixedTab* fixed = fixedTab(tag)) {
        m_tabs->addTab(GUISprite::create(fixed->icon), tag, false, 0.f);
        m_tabs->setTabAltText(tag, localize(std::string(fixed->title)));
        return;
    }
    const LookGroup* group = World::getInstance()->getLookGroup(tag);
    if (!group) return;
    auto icon = std::make_shared<GroupTabIcon>();
    icon->init();
    // The room is set before the load, so the picture is fitted whether it arrives at once or
    // later. With a strip 64 high and paddings of 6 the room is 52.
    if (auto tab = m_tabs->addTab(icon, tag, false, 0.f))
        icon->fitInto(m_tabs->getHeight() - tab->getPaddingTop() - tab->getPaddingBottom());
    icon->load(group->m_fields.getString(LookGroupField::kPictureMobile), 0.f);
    m_tabs->setTabAltText(tag, group->m_fields.getString(LookGroupField::kTitle));
    // The first group that exists becomes the current tab; on later openings the remembered tab is
    // non-zero and stays.
    if (m_currentTab == 0) m_currentTab = tag;
}

void GUIDressRoom::placeTitle(bool overList) {
    if (!m_title || !m_captionPanel) return;
    const int cw = m_captionPanel->getWidth(), ch = m_captionPanel->getHeight();
    // The title is centred over the part left of the preview: with a panel of 900 and a container
    // of 300 it sits at 300, while the preview title sits at 750. The fashion tab has no preview,
    // so there the title goes to 450.
    const int x = overList && m_lookContainer ? (cw - m_lookContainer->getWidth()) / 2 : cw / 2;
    m_title->setPosition(x, ch / 2, kAlignCenterX | kAlignCenterY);
}

void GUIDressRoom::showTab(int tag) {
    // Stored before the check, so a tab asked for while the window has no content is the one build
    // shows next.
    m_currentTab = tag;
    if (!m_content || !m_fashionViewer) return;
    if (tag == kFashionsTab) {
        m_content->setVisible(false);
        m_fashionViewer->setVisible(true);
        m_fashionViewer->onShow();
        m_previewTitle->setVisible(false);
    } else {
        m_fashionViewer->setVisible(false);
        m_fashionViewer->onHide();
        m_content->setVisible(true);
        m_previewTitle->setVisible(true);
        for (const auto& node : m_looksList->getChildren())
            if (auto* page = dynamic_cast<GUIWidget*>(node.get())) page->setVisible(page->getTag() == m_currentTab);
    }
    std::string text;
    bool known = true;
    if (const FixedTab* fixed = fixedTab(tag)) {
        text = localize(std::string(fixed->title));
    } else if (const LookGroup* group = World::getInstance()->getLookGroup(tag)) {
        text = group->m_fields.getString(LookGroupField::kTitle);
    } else {
        // An unknown tag leaves the previous title text standing.
        known = false;
    }
    if (known) m_title->setText(text);
    // The title is placed after its text: its centre stays where it belongs.
    placeTitle(tag != kFashionsTab);
    m_tabs->selectTab(tag, false);
}

void GUIDressRoom::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Testing sender first keeps a null sender from matching m_tabs while that is null too. The
    // tag of the selected tab arrives in point.y.
    if (sender && sender == m_tabs.get()) {
        if (code == GUITabPanel::kUiTabSelected) showTab(point.y);
        return;
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}
