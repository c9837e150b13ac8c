/*
 * Fills a horizontal window with two halves of equal width, made from scratch at every opening.
 * buildContent fits the window to the screen first, because both halves take their size from its
 * inner area. onOpen then shows a page in each half and lays the window out before the base class
 * opens it. onClose goes the other way: base class first, then the visible pages are hidden, and
 * the halves are dropped last.
 */
#include "modules/character/GUIUserInfoExt.h"

#include "engine/platform/Platform.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/character/GUIUserInfoModule.h"

GUIUserInfoExt::GUIUserInfoExt() : RecordableWindow<GUIWindow2>("GUIUserInfoExt", "userExtInfoWindow", 2, 0) {
    fitToScreen(2.0f);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);  // 0x14
    setExclusive(true);
    setSubtitle(localizeCopy("Персонаж"));
}

GUIUserInfoExt::~GUIUserInfoExt() = default;

void GUIUserInfoExt::clearContent() {
    if (m_module) removeChild(m_module, false);
    if (m_addModule) removeChild(m_addModule, false);
    m_module.reset();
    m_addModule.reset();
}

void GUIUserInfoExt::buildContent() {
    clearContent();
    fitToScreen(2.0f);
    // The division drops a remainder: an inner width of 1001 gives two halves of 500.
    const int width = getInnerWidth() / 2;
    const int height = getInnerHeight();
    m_module = std::make_shared<GUIUserInfoModule>(width, height, false);
    m_module->init();
    addChild(m_module, 0.f, 0);
    m_addModule = std::make_shared<GUIUserAddModule>(width, height);
    m_addModule->init();
    addChild(m_addModule, 0.f, 0);
}

void GUIUserInfoExt::onOpen() {
    buildContent();
    m_module->showHeroPage();
    if (m_addModule->getSheet()) m_addModule->getSheet()->showCurrentPage();
    updateLayout();
    RecordableWindow<GUIWindow2>::onOpen();
}

void GUIUserInfoExt::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    if (m_addModule && m_addModule->getSheet()) m_addModule->getSheet()->hideCurrentPage();
    if (m_module && m_module->getSheet()) m_module->getSheet()->hideCurrentPage();
    clearContent();
}
