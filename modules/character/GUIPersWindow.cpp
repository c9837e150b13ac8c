/*
 * Holds the bag, the character panel and the presets in one window and decides which of them are
 * open. Two flags, read from the user's global settings and changed by switch events, control the
 * bag and the character panel; presets mode overrides both without altering them. Setters change
 * this state, and updatePanels applies it at once if the window is open, otherwise at the next
 * opening. The switch event is listened to only between onOpen and onClose.
 */
#include "modules/character/GUIPersWindow.h"

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

UserVO* persUser() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

/// A setting that is absent reads true.
bool flagOf(const core::Amf& settings, const char* key) {
    const core::Amf& value = settings.get(key);
    return value.isUndefined() ? true : value.toBool();
}

void postToggled(bool open) {
    EventParams params;
    params["open"] = open;
    Model::getInstance()->post(BusEvent::kPersWindowToggled, params);
}

}  // namespace

GUIPersWindow::GUIPersWindow() : RecordableWindow<GUIWindow2>("GUIPersWindow", "bag", 2, 0) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);  // 0x14
    setSubtitle(localizeCopy("Персонаж"));
    setEventSound(316, "bag");
    setExclusive(true);
}

// onClose already removes the listener; this covers a window destroyed while still open.
GUIPersWindow::~GUIPersWindow() { Model::getInstance()->removeListener(BusEvent::kPersWindowSwitch, this); }

// The panels do not exist before this call, which is why the other methods test their pointers.
void GUIPersWindow::init() {
    RecordableWindow<GUIWindow2>::init();
    buildPanels();
}

void GUIPersWindow::buildPanels() {
    // Lets a repeated call start afresh; on the first call all three pointers are null and are
    // skipped.
    for (const std::shared_ptr<GUIWidget>& panel :
         {std::static_pointer_cast<GUIWidget>(m_bag), std::static_pointer_cast<GUIWidget>(m_userInfo),
          std::static_pointer_cast<GUIWidget>(m_presets)})
        if (panel) removeChild(panel, false);
    m_bag.reset();
    m_userInfo.reset();
    m_presets.reset();

    // The size is fitted first because the panel widths are taken from it. Example: inner width
    // 1000 and d 50 give 550 for the bag and 450 for the character panel. The presets get the
    // bag's width, as they take its place.
    fitToScreen(2.0f);
    const int width = getInnerWidth();
    const int height = getInnerHeight();
    const int d = static_cast<int>(scaleToScreen(100.f));
    m_bag = std::make_shared<GUIBag>(static_cast<float>(width / 2 + d), static_cast<float>(height),
                                     getTitleButtonsWidth());
    m_bag->init();
    m_userInfo = std::make_shared<GUIUserInfo>(static_cast<int>(width / 2 - d), height, false);
    m_userInfo->init();
    m_presets = std::make_shared<GUIPresets>(static_cast<float>(width / 2 + d), static_cast<float>(height));
    m_presets->init();
    m_presets->close();
    addChild(m_userInfo, 2.f, 0);
    addChild(m_bag, 1.f, 0);
    addChild(m_presets, 1.f, 0);
    setAutoWidth(true);
}

void GUIPersWindow::updatePanels() {
    // Presets replace the bag and force the character panel open. m_bagOpen and m_persOpen are not
    // touched, so leaving this mode brings back the earlier arrangement.
    if (m_presetsShown) {
        if (m_bag) m_bag->close();
        if (m_presets) m_presets->openForPlace(m_presetsPlace);
        if (m_userInfo) m_userInfo->open();
    } else {
        if (m_presets) m_presets->close();
        // The casts to void give both branches of the conditional the same type, whatever open and
        // close return.
        if (m_bag) m_bagOpen ? (void)m_bag->open() : (void)m_bag->close();
        if (m_userInfo) m_persOpen ? (void)m_userInfo->open() : (void)m_userInfo->close();
    }
    updateLayout();
}

void GUIPersWindow::setTab(int tab) {
    logCall("setTab", arg(tab));
    if (m_userInfo) m_userInfo->setTab(tab);
}

void GUIPersWindow::selectMount(int index) {
    logCall("selectMount", arg(index));
    if (m_userInfo) m_userInfo->selectMount(index);
}

void GUIPersWindow::refreshBag() {
    logCall("refreshBag");
    if (m_bag) m_bag->invalidate();
}

void GUIPersWindow::loadSettings() {
    logCall("loadSettings");
    UserVO* user = persUser();
    if (!user) return;
    const core::Amf& settings = user->getGlobalSettings();
    const bool bagOpen = flagOf(settings, "bagOpen");
    const bool persOpen = flagOf(settings, "persOpen");
    // Unchanged flags leave the panels alone. For a closed window the new values are only stored,
    // and onOpen applies them.
    if (bagOpen == m_bagOpen && persOpen == m_persOpen) return;
    m_bagOpen = bagOpen;
    m_persOpen = persOpen;
    if (isOpen()) updatePanels();
}

void GUIPersWindow::showPresets(bool show, const std::string& place) {
    m_presetsShown = show;
    m_presetsPlace = place;
    if (isOpen()) updatePanels();
}

void GUIPersWindow::showItemTplTab(int itemTplId) {
    if (m_bag) m_bag->showItemTplTab(itemTplId);
}

void GUIPersWindow::showItemInBag(int itemTplId) {
    if (m_bag) m_bag->showItemTplTab(itemTplId);
}

void GUIPersWindow::onSwitch(const std::string& side) {
    const bool bagSide = side == "bag";
    if (!bagSide && side != "pers") return;
    // The edge that must stay put is read before the panels change the window's width: the left
    // one for the bag, the right one for the character panel. setPosition below anchors the window
    // to it again.
    const int x = bagSide ? getLeft() : getRight();
    const int top = getTop();
    if (bagSide) {
        const bool wasShown = m_bagOpen;
        m_bagOpen = !m_bagOpen;
        // Closing one side opens the other, so a switch never leaves both closed. Example: with
        // the bag open and the character panel closed, "bag" closes the bag and opens the
        // character panel.
        if (wasShown) m_persOpen = true;
    } else {
        const bool wasShown = m_persOpen;
        m_persOpen = !m_persOpen;
        if (wasShown) m_bagOpen = true;
    }
    updatePanels();
    setPosition(x, top, (bagSide ? kAlignLeft : kAlignRight) | kAlignTop);
    if (UserVO* user = persUser()) {
        user->getGlobalSettings()[bagSide ? "bagOpen" : "persOpen"] = bagSide ? m_bagOpen : m_persOpen;
        user->saveGlobalSettings();
    }
}

void GUIPersWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // A missing "switch" parameter becomes an empty string, which onSwitch ignores like any other
    // unknown side.
    if (eventId == BusEvent::kPersWindowSwitch) onSwitch(getParam<std::string>(params, "switch", std::string()));
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void GUIPersWindow::onOpen() {
    // Applies whatever loadSettings or showPresets stored while the window was closed, before the
    // base class handles the opening.
    updatePanels();
    RecordableWindow<GUIWindow2>::onOpen();
    postToggled(true);
    Model::getInstance()->addListener(BusEvent::kPersWindowSwitch, this);
}

void GUIPersWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    if (m_bag) m_bag->close();
    if (m_userInfo) m_userInfo->close();
    if (m_presets) m_presets->close();
    // Presets mode ends with the window, so the next opening follows the two flags again unless
    // showPresets is called first.
    m_presetsShown = false;
    postToggled(false);
    Model::getInstance()->removeListener(BusEvent::kPersWindowSwitch, this);
}
