/*
 * Switches the dragon tab between the sub-pages, the dragon picker and a plain label, depending on
 * hasDragon(). onPageShown() makes that decision each time it runs; it builds the missing widgets,
 * applies the stored task target again and reports the page kind to the host. The switcher and its
 * options are built once and kept, while the picker and the label are thrown away on hiding.
 * refresh() goes back through onPageShown() while the picker exists, which is how a newly gained
 * dragon replaces it. Option clicks arrive in onWidgetEvent() and are passed on to the
 * CharacterSubPages helpers.
 */
#include "modules/character/GUIDragonPage.h"

#include <boost/optional.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIOptionButtons.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "modules/character/CharacterSubPages.h"
#include "modules/character/GUIDragonCreateFrame.h"
#include "modules/character/GUIDragonTrainingPages.h"
#include "modules/character/GUIDragonView.h"
#include "modules/character/GUIUserInfoInterface.h"
#include "modules/character/UndressQuestion.h"
#include "modules/character/UserInfoPageKind.h"
#include "modules/fight/model/FightModel.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

const char* const kDragonTabIcon = "static/data/gui/icons/tabDragon.png";
constexpr PropertyBag::Field kPubDragonBotTplId = 1;  // the public "dragon" record's "botTplId"

// The same key goes to setPresetsMode, showPresets and showBesidePresets. They have to agree on
// it, or leaving the presets would address another place than entering them did.
const char* const kDragonPresetsPlace = "dragon";

void dragonSetPresetsMode(bool on) {
    CharacterSubPages::setPresetsMode(on, kDragonPresetsPlace);
}

}  // namespace

GUIDragonPage::GUIDragonPage(GUIUserInfoInterface* host, bool module, bool compare)
    : GUIPropertyPage(kDragonTabIcon, "", nullptr), m_host(host), m_module(module), m_compare(compare) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x11);
}

GUIDragonPage::~GUIDragonPage() = default;

// For another player only an explicit 0 means no dragon. A record without the field, or with an
// empty optional, counts as having one: 512 gives true, absent gives true, 0 gives false. A
// compare page that is not a module page still asks the player's own record.
bool GUIDragonPage::hasDragon() const {
    UserVO* user = World::getInstance()->getUserVO();
    if (!user) return false;
    if (!m_module) return user->hasDragon() != 0;
    const PropertyBag& dragon = user->getPubData().getDragon();
    if (!dragon.count(kPubDragonBotTplId)) return true;
    const auto& botTplId = dragon.get<boost::optional<int>>(kPubDragonBotTplId);
    return !botTplId || *botTplId != 0;
}

// Can be called on each showing. The options come first because the switcher is created against
// them. Once the switcher exists, a repeated call only tells it that it is visible again and adds
// nothing twice.
void GUIDragonPage::build() {
    if (!m_options) {
        m_options = CharacterSubPages::createOptions(3);
        addChild(m_options, 0.f, 0);
    }
    if (m_switcher) {
        m_switcher->notifyShown();
        return;
    }
    m_switcher = CharacterSubPages::createSwitcher(*this, *m_options);
    m_equipmentPage = std::make_shared<GUIDragonInfoPage>(m_module, m_compare, m_switcher->getWidth(),
                                                          m_switcher->getHeight());
    m_statsPage = std::make_shared<GUIDragonInfoStatsPage>(m_module, m_compare);
    m_switcher->addPage(m_equipmentPage);
    m_switcher->addPage(m_statsPage);
    auto add = [this](const char* title) { return CharacterSubPages::addOption(*m_options, title, this); };
    m_equipmentOption = add("Экипировка");
    m_statsOption = add("Характеристики");
    // Training, talents, undressing and presets exist only on the own page. Elsewhere their
    // pointers stay null, so code that uses them has to test them first. The last two options have
    // no page of their own in the switcher.
    if (ownPage()) {
        m_trainingOption = add("Тренировка");
        m_talentsOption = add("Таланты");
        m_upgradePage = GUIDragonUpgradePage::create();
        m_talentsPage = GUIDragonTalentsPage::create();
        m_switcher->addPage(m_upgradePage);
        m_switcher->addPage(m_talentsPage);
        m_undressOption = add("Снять все");
        m_presetsOption = add("Комплекты");
    }
    addChild(m_switcher, 0.f, 1);
}

// Resetting the pointers matters as much as removing the children: onPageShown() creates a widget
// when its pointer is null, and refresh() takes a live picker as the sign that no dragon was
// there.
void GUIDragonPage::dropChoice() {
    if (m_createFrame) {
        removeChild(m_createFrame, true);
        m_createFrame.reset();
    }
    if (m_noDragonLabel) {
        removeChild(m_noDragonLabel, true);
        m_noDragonLabel.reset();
    }
}

// Safe to repeat while the tab is shown, since existing widgets are reused.
void GUIDragonPage::onPageShown() {
    const bool dragon = hasDragon();
    if (dragon) {
        dropChoice();
        // build() has to precede the visibility calls, because the switcher and options are null
        // until the first showing with a dragon.
        build();
        m_switcher->setVisible(true);
        m_options->setVisible(true);
        // The presets option may still be selected from the last visit; the tab then opens on the
        // equipment page and presets mode is switched off.
        if (ownPage() && m_presetsOption && m_options->getSelected() == m_presetsOption) showInfoPage(false);
    } else {
        // Both pointers may be null here, when the tab has not yet been shown with a dragon.
        CharacterSubPages::hideContent(m_switcher.get(), m_options.get());
        if (!ownPage()) {
            if (!m_noDragonLabel) {
                m_noDragonLabel = GUILabel::create(localize("У игрока нет дракона"), "static/data/font/normal.fnt", 0, 1,
                                                   false);
                m_noDragonLabel->setColor(Gui::getNamedColor("title"));
                // The label is kept out of the vertical layout and centred by hand: on a 600 by
                // 400 page it sits at (300, 200).
                m_noDragonLabel->setLayoutIgnored(true);
                m_noDragonLabel->setPosition(getWidth() / 2, getHeight() / 2, Gui::Units::kCentre);
                addChild(m_noDragonLabel, 0.f, 1);
            }
        } else if (!m_createFrame) {
            m_createFrame = GUIDragonCreateFrame::create(getInnerWidth(), getInnerHeight());
            addChild(m_createFrame, 0.f, 1);
        }
        // On a compare page the event is posted from here when there is no dragon; "ext" tells
        // which of the two sides sent it.
        if (m_compare) {
            EventParams params;
            params["page"] = std::string("dragon");
            params["stats"] = false;
            params["ext"] = m_module;
            Model::getInstance()->post(BusEvent::kCharacterPageShown, params);
        }
    }
    updateLayout();
    if (m_createFrame) m_createFrame->updateItemCell();
    // The hints are applied again because the sub-pages or the picker may have been created just
    // now and know nothing of the stored target.
    setTaskTarget(m_target);
    if (m_host) m_host->setPageKind(dragon ? UserInfoPageKind::kDragon : UserInfoPageKind::kNoDragon, true, false);
}

// The sub-pages survive hiding and keep their widgets, whereas the picker goes and takes its
// selection with it.
void GUIDragonPage::onPageHidden() {
    if (m_switcher) m_switcher->notifyHidden();
    if (m_options) m_options->setVisible(false);
    dropChoice();
}

// Does nothing without a dragon. On the own page it also ends presets mode, so it serves as the
// way back from "Комплекты".
void GUIDragonPage::showInfoPage(bool stats) {
    if (!hasDragon()) return;
    if (m_switcher && stats)
        CharacterSubPages::showSubPage(m_options.get(), m_statsOption, *m_switcher, m_statsPage);
    else if (m_switcher)
        CharacterSubPages::showSubPage(m_options.get(), m_equipmentOption, *m_switcher, m_equipmentPage);
    if (ownPage()) dragonSetPresetsMode(false);
}

// With the picker open the whole decision is made again and the sub-pages are left out, since
// onPageShown() has already brought the tab up to date. Otherwise the equipment page gets the bare
// event id, with no sender and empty parameters.
void GUIDragonPage::refresh(int eventId) {
    if (m_createFrame) {
        m_createFrame->updateItemCell();
        // The player may just have got a dragon.
        onPageShown();
        return;
    }
    if (m_equipmentPage) m_equipmentPage->onDataEvent(eventId, nullptr, EventParams());
    if (m_statsPage) m_statsPage->refreshStats();
}

// Only the own page carries hints. The target is stored even before any widget exists, and
// onPageShown() applies it later.
void GUIDragonPage::setTaskTarget(const TargetObjectVO& target) {
    if (m_module || m_compare) return;
    // onPageShown() passes m_target itself, so the address test avoids copying the object onto
    // itself. The subtype is then read from the stored copy.
    if (&target != &m_target) m_target = target;
    const std::string& subType = m_target.getSubType();
    if (m_switcher && m_options) {
        // A hint on one sub-page clears the other's, so training and talents are not both marked
        // after a change of task.
        if (subType == "dragonTraining" && m_trainingOption) {
            m_switcher->showHint(m_upgradePage);
            m_options->showHint(m_trainingOption);
            if (m_upgradePage) m_upgradePage->setTaskTarget(m_target);
            if (m_talentsPage) m_talentsPage->clearTaskTarget();
        } else if (subType == "dragonTalents" && m_talentsOption) {
            m_switcher->showHint(m_talentsPage);
            m_options->showHint(m_talentsOption);
            if (m_talentsPage) m_talentsPage->setTaskTarget(m_target);
            if (m_upgradePage) m_upgradePage->clearTaskTarget();
        }
    }
    if (m_createFrame) {
        if (subType == "selectDragon")
            m_createFrame->setTaskTarget(m_target);
        else
            m_createFrame->clearTaskTarget();
    }
}

// The stored target is emptied too; otherwise the next onPageShown() would bring the hint back.
void GUIDragonPage::clearTaskTarget() {
    m_target = TargetObjectVO();
    if (m_switcher) m_switcher->hideHint();
    if (m_options) m_options->hideHint();
    if (m_talentsPage) m_talentsPage->clearTaskTarget();
    if (m_upgradePage) m_upgradePage->clearTaskTarget();
    if (m_createFrame) m_createFrame->clearTaskTarget();
}

// Only asks: nothing is taken off here, and the id passed along ties the answer to the dragon.
void GUIDragonPage::askUndress() { askUndressQuestion("Дракон", kUndressDragonId); }

void GUIDragonPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender) {
        GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    // "Снять все" is an action, not a page, so it leaves the current sub-page in place. The other
    // options go through helpers that also handle presets mode. Clicks from unknown senders fall
    // through to the base class.
    if (m_undressOption && sender == m_undressOption.get()) {
        askUndress();
    } else if (m_presetsOption && sender == m_presetsOption.get()) {
        CharacterSubPages::showPresets(m_options.get(), m_presetsOption, m_switcher.get(), m_equipmentPage,
                                       kDragonPresetsPlace);
    } else if (m_equipmentOption && sender == m_equipmentOption.get()) {
        showInfoPage(false);
    } else if (m_statsOption && sender == m_statsOption.get()) {
        showInfoPage(true);
    } else if (m_trainingOption && sender == m_trainingOption.get()) {
        CharacterSubPages::showBesidePresets(m_options.get(), m_trainingOption, m_switcher.get(), m_upgradePage, true,
                                             kDragonPresetsPlace);
    } else if (m_talentsOption && sender == m_talentsOption.get()) {
        CharacterSubPages::showBesidePresets(m_options.get(), m_talentsOption, m_switcher.get(), m_talentsPage, true,
                                             kDragonPresetsPlace);
    } else {
        GUIPropertyPage::onWidgetEvent(sender, eventId, code, point);
    }
}
