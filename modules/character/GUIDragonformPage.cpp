/*
 * Shows the equipment and stats sub-pages while a user attribute, named in the settings, is
 * nonzero, and a label in their place otherwise. The options, the switcher and both sub-pages are
 * built the first time the page is shown with the attribute set, then kept and reused, so their
 * pointers are null until then. The page listens for attribute changes only between onPageShown()
 * and onPageHidden(), and such a change can run onPageShown() again. Clicks on the options go
 * through the CharacterSubPages helpers, which receive this page's widgets and two callbacks.
 */
#include "modules/character/GUIDragonformPage.h"

#include <algorithm>
#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIOptionButtons.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "modules/character/CharacterSubPages.h"
#include "modules/character/GUIDragonformView.h"
#include "modules/character/GUIUserInfoInterface.h"
#include "modules/character/UndressQuestion.h"
#include "modules/fight/model/FightModel.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr PropertyBag::Field kDragonformAttr = 0;  // "dragonformSettings" "attr"
const char* const kDragonformTabIcon = "static/data/gui/icons/tabDragon.png";

const char* const kDragonformPresetsPlace = "dragonform";

// Ties the shared presets switch to this page's place name, the same one that showEquipment() and
// onWidgetEvent() hand to the helpers.
void dragonformPresetsMode(bool on) {
    CharacterSubPages::setPresetsMode(on, kDragonformPresetsPlace);
}

}  // namespace

GUIDragonformInfoPage::GUIDragonformInfoPage(bool module, bool compare, int width, int height)
    : GUICharacterInfoPage(std::make_shared<GUIDragonformView>(module, compare, width, height), "idle"),
      m_module(module),
      m_compare(compare) {
    setIcon(kDragonformTabIcon);
    open();
}

std::shared_ptr<GUIDragonformView> GUIDragonformInfoPage::getDragonformView() const {
    return std::dynamic_pointer_cast<GUIDragonformView>(getView());
}

GUIDragonformInfoStatsPage::GUIDragonformInfoStatsPage(bool module, bool compare)
    : GUICharacterInfoStatsPage([module, compare] {
          auto stats = std::make_shared<GUIDragonformStats>(module, compare);
          stats->init();
          return stats;
      }()),
      m_module(module),
      m_compare(compare) {
    setIcon(kDragonformTabIcon);
    open();
}

void GUIDragonformInfoStatsPage::onPageShown() {
    GUICharacterInfoStatsPage::onPageShown();
    // Presets mode is switched off only when m_module is false; with it set, showing the stats
    // leaves the mode alone.
    if (!m_module) dragonformPresetsMode(false);
}

GUIDragonformPage::GUIDragonformPage(GUIUserInfoInterface* host, bool module, bool compare)
    : GUIPropertyPage("static/data/gui/icons/tabNefelim.png", "", nullptr),
      m_host(host),
      m_module(module),
      m_compare(compare) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignTop);
    m_unavailable = GUILabel::create(localize("Нефилим недоступен"), "static/data/font/normal_bold.fnt", 0, 0, false);
    m_unavailable->setColor(Gui::getNamedColor("title"));
    // Outside the layout, the hidden label does not push the options and the switcher down;
    // onPageShown() centres it by hand.
    m_unavailable->setLayoutIgnored(true);
    m_unavailable->setVisible(false);
    addChild(m_unavailable, 0.f, 0);
}

// Removes the page from the Model's listeners before it dies. If the page was never shown or is
// already hidden, the call does nothing.
GUIDragonformPage::~GUIDragonformPage() { listen(false); }

// Gives 0 when there is no world, no user or no attribute name in the settings, otherwise the
// attribute's number. The callers only compare it with 0, so a negative value counts as available
// too.
int GUIDragonformPage::availability() {
    World* world = World::getInstance();
    UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return 0;
    const std::string attr = world->getDragonformSettings().m_fields.getString(kDragonformAttr);
    return attr.empty() ? 0 : Utils::serverInt(user->getAttr(attr));
}

void GUIDragonformPage::listen(bool on) {
    // onPageShown() can run again while the page is already listening, so this check keeps each
    // add paired with one remove.
    if (on == m_listening) return;
    m_listening = on;
    if (on)
        Model::getInstance()->addListener(BusEvent::kAttrsChanged, this);
    else
        Model::getInstance()->removeListener(BusEvent::kAttrsChanged, this);
}

// Builds the content on the first call and only notifies the existing switcher on later ones. Both
// paths then show the content and hide the label, so a page that was unavailable before ends up in
// the same state.
void GUIDragonformPage::showContent() {
    if (m_switcher) {
        m_switcher->notifyShown();
    } else {
        if (!m_options) {
            m_options = CharacterSubPages::createOptions(2);
            addChild(m_options, 0.f, 1);
            m_equipmentOption = CharacterSubPages::addOption(*m_options, "Экипировка", this);
            m_statsOption = CharacterSubPages::addOption(*m_options, "Характеристики", this);
            // For a panel that is not the player's own these two options stay null, which is why
            // m_presetsOption is tested before use further down.
            if (ownPanel()) {
                m_undressOption = CharacterSubPages::addOption(*m_options, "Снять все", this);
                m_presetsOption = CharacterSubPages::addOption(*m_options, "Комплекты", this);
            }
        }
        // The switcher has to exist before the equipment page, which is created with the
        // switcher's width and height.
        m_switcher = CharacterSubPages::createSwitcher(*this, *m_options);
        m_equipmentPage = std::make_shared<GUIDragonformInfoPage>(m_module, m_compare, m_switcher->getWidth(),
                                                                  m_switcher->getHeight());
        m_statsPage = std::make_shared<GUIDragonformInfoStatsPage>(m_module, m_compare);
        m_switcher->addPage(m_equipmentPage);
        m_switcher->addPage(m_statsPage);
        addChild(m_switcher, 0.f, 1);
    }
    m_switcher->setVisible(true);
    m_options->setVisible(true);
    m_unavailable->setVisible(false);
    // The switcher holds just the equipment and stats pages, so a presets option still selected
    // from an earlier visit is replaced by the equipment one.
    if (ownPanel() && m_presetsOption && m_options->getSelected() == m_presetsOption)
        CharacterSubPages::showSubPage(m_options.get(), m_equipmentOption, *m_switcher, m_equipmentPage);
    updateLayout();
}

void GUIDragonformPage::onPageShown() {
    if (availability() != 0) {
        showContent();
    } else {
        // Both pointers are null if the content has never been built.
        CharacterSubPages::hideContent(m_switcher.get(), m_options.get());
        m_unavailable->setVisible(true);
        // The position is worked out at each showing, so the label follows a change in the page's
        // size.
        m_unavailable->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
    }
    if (m_host) m_host->setPageKind(UserInfoPageKind::kDragonform, true, false);
    listen(true);
}

void GUIDragonformPage::onPageHidden() {
    if (m_switcher) m_switcher->notifyHidden();
    if (m_options) m_options->setVisible(false);
    listen(false);
}

void GUIDragonformPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // An attribute change reruns the whole showing, so a value going from 0 to 1 replaces the
    // label with the content while the page is open. Changes that leave the attribute at 0 go to
    // the base class alone.
    if (eventId == BusEvent::kAttrsChanged && m_listening && availability() != 0) onPageShown();
    GUIPropertyPage::onEvent(eventId, sender, params);
}

void GUIDragonformPage::showEquipment() {
    CharacterSubPages::showBesidePresets(m_options.get(), m_equipmentOption, m_switcher.get(), m_equipmentPage,
                                         ownPanel(), kDragonformPresetsPlace);
}

void GUIDragonformPage::refreshData(int eventId, EventDispatcher* sender, const EventParams& params) {
    CharacterSubPages::refreshSubPages(m_equipmentPage.get(), m_statsPage.get(), eventId, sender, params);
}

// The null checks allow a call before the page has ever shown its content.
void GUIDragonformPage::clearTaskTarget() {
    if (m_switcher) m_switcher->hideHint();
    if (m_options) m_options->hideHint();
}

void GUIDragonformPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Collected anew for each widget event, since the widgets are created late and a stored copy
    // could hold nulls.
    const CharacterSubPages::EquipmentOptions tab{m_options.get(), m_switcher.get(), m_equipmentOption, m_statsOption,
                                                  m_presetsOption,     m_undressOption,  m_equipmentPage,  m_statsPage,
                                                  ownPanel(),          kDragonformPresetsPlace};
    // A click that the helper handles stops here; other clicks and all other codes reach the base
    // class.
    if (code == kUiClicked &&
        CharacterSubPages::clickEquipmentOption(sender, tab, [this] { showEquipment(); }, [this] { askUndress(); }))
        return;
    GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
}

void GUIDragonformPage::askUndress() { askUndressQuestion("Нефилим", kUndressDragonformId); }
