/*
 * Runs the hero tab, where option buttons choose between the equipment and statistics sub-pages.
 * Nothing but the layout is set up in the constructor: the first onPageShown creates the options,
 * then the switcher, then the two sub-pages, and later shows reuse them. Each show ends by
 * reporting the hero kind to the host, which updates its header. Clicks go through
 * CharacterSubPages, which calls back into showEquipment or askUndress. In compare mode the
 * sub-pages also announce themselves on the Model bus.
 */
#include "modules/character/GUIUserPage.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/widgets/GUIOptionButtons.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "modules/character/CharacterSubPages.h"
#include "modules/character/GUIHeroStats.h"
#include "modules/character/GUIHeroView.h"
#include "modules/character/GUIUserInfoInterface.h"
#include "modules/character/UndressQuestion.h"
#include "modules/fight/model/FightModel.h"

namespace {

const char* const kHeroTabIcon = "static/data/gui/icons/tabHero.png";
const char* const kHeroPresetsPlace = "slots";

// "stats" tells which of the two sub-pages was shown, and "ext" whether it belongs to the module
// or to the player's own panel.
void heroPostPageShown(bool stats, bool module) {
    EventParams params;
    params["page"] = std::string("user");
    params["stats"] = stats;
    params["ext"] = module;
    Model::getInstance()->post(BusEvent::kCharacterPageShown, params);
}

}  // namespace

GUIUserInfoPage::GUIUserInfoPage(bool module, bool compare, int width, int height)
    : GUICharacterInfoPage(GUIHeroView::create(width, height, module, compare), "userinfo"),
      m_module(module),
      m_compare(compare) {
    setIcon(kHeroTabIcon);
    open();
}

std::shared_ptr<GUIHeroView> GUIUserInfoPage::getHeroView() const {
    return std::dynamic_pointer_cast<GUIHeroView>(getView());
}

void GUIUserInfoPage::onPageShown() {
    GUICharacterInfoPage::onPageShown();
    if (m_compare) heroPostPageShown(false, m_module);
}

GUIUserInfoStatsPage::GUIUserInfoStatsPage(bool module, bool compare)
    : GUICharacterInfoStatsPage(std::make_shared<GUIHeroStats>(module, compare)), m_module(module), m_compare(compare) {
    open();
}

void GUIUserInfoStatsPage::onPageShown() {
    GUICharacterInfoStatsPage::onPageShown();
    // Showing the statistics switches presets mode off. The condition looks at m_module alone, so
    // this also happens in compare mode, unlike the steps guarded by ownPanel().
    if (!m_module) CharacterSubPages::setPresetsMode(false, kHeroPresetsPlace);
    if (m_compare) heroPostPageShown(true, m_module);
}

// The host is kept as a plain pointer and not owned, so it has to outlive this page; null is
// accepted and just means nobody is told about a show.
GUIUserPage::GUIUserPage(GUIUserInfoInterface* host, bool module, bool compare)
    : GUIPropertyPage(kHeroTabIcon, "", nullptr), m_host(host), m_module(module), m_compare(compare) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x11);
}

GUIUserPage::~GUIUserPage() = default;

void GUIUserPage::onPageShown() {
    if (!m_options) {
        m_options = CharacterSubPages::createOptions(2);
        addChild(m_options, 0.f, 0);
        m_equipmentOption = CharacterSubPages::addOption(*m_options, "Экипировка", this);
        m_statsOption = CharacterSubPages::addOption(*m_options, "Характеристики", this);
        // On a module or in a comparison these two options stay null, so code using them must
        // allow for that.
        if (ownPanel()) {
            m_undressOption = CharacterSubPages::addOption(*m_options, "Снять все", this);
            m_presetsOption = CharacterSubPages::addOption(*m_options, "Комплекты", this);
        }
    }
    if (m_switcher) {
        // On later shows the existing switcher is only notified, which keeps the sub-pages and
        // their state.
        m_switcher->notifyShown();
    } else {
        // The order matters: the switcher is made from the options, and the equipment page takes
        // its size from the finished switcher.
        m_switcher = CharacterSubPages::createSwitcher(*this, *m_options);
        m_equipmentPage = std::make_shared<GUIUserInfoPage>(m_module, m_compare, m_switcher->getWidth(),
                                                            m_switcher->getHeight());
        m_statsPage = std::make_shared<GUIUserInfoStatsPage>(m_module, m_compare);
        m_switcher->addPage(m_equipmentPage);
        m_switcher->addPage(m_statsPage);
        addChild(m_switcher, 0.f, 1);
    }
    m_options->setVisible(true);
    // If "Комплекты" was still selected when the tab was left, the tab comes back on the equipment
    // page.
    if (ownPanel() && m_presetsOption && m_options->getSelected() == m_presetsOption)
        CharacterSubPages::showSubPage(m_options.get(), m_equipmentOption, *m_switcher, m_equipmentPage);
    updateLayout();
    // Reported last, once everything is built. Passing true for fromPage keeps the host from
    // selecting this tab again.
    if (m_host) m_host->setPageKind(UserInfoPageKind::kHero, true, false);
}

void GUIUserPage::onPageHidden() {
    if (m_switcher) m_switcher->notifyHidden();
    // The options are hidden, not destroyed; onPageShown makes them visible again.
    if (m_options) m_options->setVisible(false);
}

void GUIUserPage::showEquipment() {
    CharacterSubPages::showBesidePresets(m_options.get(), m_equipmentOption, m_switcher.get(), m_equipmentPage,
                                         ownPanel(), kHeroPresetsPlace);
}

void GUIUserPage::selectSubPage(bool stats) {
    // Before the first show there is no switcher and the request is dropped, not remembered, so a
    // caller has to show the tab first.
    if (!m_switcher) return;
    if (stats)
        CharacterSubPages::showSubPage(m_options.get(), m_statsOption, *m_switcher, m_statsPage);
    else
        CharacterSubPages::showSubPage(m_options.get(), m_equipmentOption, *m_switcher, m_equipmentPage);
}

void GUIUserPage::refreshData(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Both pointers are null until the tab has been shown once.
    CharacterSubPages::refreshSubPages(m_equipmentPage.get(), m_statsPage.get(), eventId, sender, params);
}

void GUIUserPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Collected anew for each event, because the options and pages appear only with the first
    // show. A click that clickEquipmentOption handles stops here; other clicks and other codes go
    // on to the base class.
    const CharacterSubPages::EquipmentOptions tab{m_options.get(), m_switcher.get(), m_equipmentOption, m_statsOption,
                                                  m_presetsOption,     m_undressOption,  m_equipmentPage,  m_statsPage,
                                                  ownPanel(),          kHeroPresetsPlace};
    if (code == kUiClicked &&
        CharacterSubPages::clickEquipmentOption(sender, tab, [this] { showEquipment(); }, [this] { askUndress(); }))
        return;
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
}

void GUIUserPage::askUndress() { askUndressQuestion("Персонаж", kUndressHeroId); }
