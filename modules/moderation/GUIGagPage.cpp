/*
 * Lets staff pick a gag reason and a duration from the world's tables and sends them for the nick
 * typed in the form. buildChooser() fills two sets of buttons, whose clicks lead to selectPeriod()
 * and selectReason(); these store the choice in m_period and m_reasonId and update the visible
 * text. sendGag() reads the nick and reason from the form's fields but the duration from m_period.
 * The last choice wins, so a period picked after a reason replaces the one the reason brought
 * along.
 */
#include "modules/moderation/GUIGagPage.h"

#include <optional>
#include <vector>

#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/style/StylePresets.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/moderation/GagOrders.h"
#include "world/World.h"

namespace {

// The period and reason records number their fields separately. A reason's field 2 holds the id of
// a period, not a length, so the length takes a second lookup.
constexpr PropertyBag::Field kGagPeriodId = 0;
constexpr PropertyBag::Field kGagPeriodTitle = 1;
constexpr PropertyBag::Field kGagPeriodLength = 2;
constexpr PropertyBag::Field kGagReasonId = 0;
constexpr PropertyBag::Field kGagReasonTitle = 1;
constexpr PropertyBag::Field kGagReasonPeriod = 2;

std::string gagText(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getString(field) : std::string();
}
int gagInt(const PropertyBag& bag, PropertyBag::Field field) { return bag.count(field) ? bag.getInt(field) : 0; }
// A period without a length counts as 0.
double gagLength(const PropertyBag& bag) { return bag.count(kGagPeriodLength) ? bag.getDouble(kGagPeriodLength) : 0.0; }

std::string durationText(const std::string& title) { return Utils::localizeText("Длительность") + ":" + title; }

}  // namespace

GUIGagPage::GUIGagPage() : GUIModerationForm(Utils::localizeText("Наложить кляп")) {}

GUIGagPage::~GUIGagPage() = default;

void GUIGagPage::buildOwnRows() {
    // The dashes stand until a period is chosen, directly or through a reason.
    m_durationLabel = GUILabel::create(Utils::localizeText("Длительность") + ":" + " --- ", Gui::getLargeFontPath(), 0,
                                       0, false);
    m_durationLabel->setColor(Gui::getNamedColor("standart"));
    m_content->addChild(m_durationLabel, 0.f, 6);
}

void GUIGagPage::buildChooser(const std::shared_ptr<GUIFrame>& leftColumn, const std::shared_ptr<GUIListPanel>& list) {
    World* world = World::getInstance();
    if (!world) return;
    leftColumn->setLayout(kLayoutGrid, 0);
    leftColumn->setLayoutAlign(kAlignLeft | kAlignTop);

    // Pointers to the records are collected so that the buttons can follow the sorted order
    // instead of the table's.
    std::vector<const GagPeriod*> periods;
    for (const auto& entry : world->getGagPeriods()) periods.push_back(&entry.second);
    Moderation::sortGagPeriods<const GagPeriod*>(periods,
                                                  [](const GagPeriod* const& p) { return gagLength(p->m_fields); });
    for (const GagPeriod* period : periods) {
        const int id = gagInt(period->m_fields, kGagPeriodId);
        // The button keeps the id, not the record, so selectPeriod() looks the period up again at
        // the click.
        auto button = Gui::Default::createTabCaptionButton(gagText(period->m_fields, kGagPeriodTitle),
                                                           [this, id] { selectPeriod(id); });
        leftColumn->addChild(button, 0.f, 0);
        m_periodButtons.emplace_back(id, button);
    }

    std::vector<const GagReason*> reasons;
    for (const auto& entry : world->getGagReasons()) reasons.push_back(&entry.second);
    // A reason whose period does not exist returns no value instead of 0, so the sort can tell it
    // from a reason with a period of length 0.
    Moderation::sortGagReasons<const GagReason*>(reasons, [world](const GagReason* const& r) -> std::optional<double> {
        const GagPeriod* period = world->getGagPeriod(gagInt(r->m_fields, kGagReasonPeriod));
        if (!period) return std::nullopt;
        return gagLength(period->m_fields);
    });
    const int itemWidth = list->getItemWidth();
    for (const GagReason* reason : reasons) {
        const int id = gagInt(reason->m_fields, kGagReasonId);
        // Only the caption is fitted to the list's width; selectReason() puts the full title in
        // the reason field.
        auto button = Gui::Default::createTabCaptionButton(
            fitCaption(gagText(reason->m_fields, kGagReasonTitle), itemWidth), [this, id] { selectReason(id); });
        list->addItem(button);
        m_reasonButtons.emplace_back(id, button);
    }
}

// An unknown id changes nothing. The reason stays as it is, so staff can pick a reason and then
// override its duration: a reason with length 600 followed by a period with length 3600 leaves
// m_period at 3600.
void GUIGagPage::selectPeriod(int periodId) {
    World* world = World::getInstance();
    const GagPeriod* period = world ? world->getGagPeriod(periodId) : nullptr;
    if (!period) return;
    m_period = Utils::serverInt(gagLength(period->m_fields));
    if (m_durationLabel) m_durationLabel->setText(durationText(gagText(period->m_fields, kGagPeriodTitle)));
}

// Stores the reason's id and copies its title to the field. The period follows only if the
// reason's period id is found; otherwise the earlier m_period and its label stay.
void GUIGagPage::selectReason(int reasonId) {
    World* world = World::getInstance();
    if (!world) return;
    const auto& reasons = world->getGagReasons();
    const auto it = reasons.find(reasonId);
    if (it == reasons.end()) return;
    const PropertyBag& reason = it->second.m_fields;
    m_reasonId = gagInt(reason, kGagReasonId);
    if (m_reasonEdit) m_reasonEdit->setText(gagText(reason, kGagReasonTitle));
    if (const GagPeriod* period = world->getGagPeriod(gagInt(reason, kGagReasonPeriod))) {
        m_period = Utils::serverInt(gagLength(period->m_fields));
        if (m_durationLabel) m_durationLabel->setText(durationText(gagText(period->m_fields, kGagPeriodTitle)));
    }
}

void GUIGagPage::onSend() { sendGag(); }

void GUIGagPage::sendGag() {
    const std::string nick = nickText();
    const std::string reason = reasonText();
    // The id is checked but not sent: 0 means that no reason was picked from the list, so text in
    // the field alone is not enough. The request carries the field's text.
    if (nick.empty() || reason.empty() || m_reasonId == 0) {
        supportAlert(Utils::localizeText("Введите данные"));
        return;
    }
    // Disabled before the request goes out, so a second click cannot send the same gag again while
    // the reply is awaited.
    if (m_sendButton) m_sendButton->setInteractive(false);
    startWaiting(ScriptClient::setGag(nick, m_period, reason));
}

// Drops the widgets and the choices together. With m_reasonId back at 0, sendGag() refuses until a
// reason is picked in the newly built form, and the null label is why the select methods test it
// before use.
void GUIGagPage::clearOwnContent() {
    m_durationLabel.reset();
    m_periodButtons.clear();
    m_reasonButtons.clear();
    m_period = 0;
    m_reasonId = 0;
}
