/*
 * Draws the clan's alliance state and lets the player invite another clan or leave. Both frames
 * copy the user's clan out of World whenever they need it and redraw on bus events, so a click
 * changes nothing by itself: it opens a confirmation, ScriptClient sends the request, and the
 * panel follows when the model reports back. The invitation panel asks for the clan list, filters
 * it into candidates and gives each one a lazy table row. A row builds its cell when shown, and a
 * click on the cell aims the shared invite button at that clan. Pending ids must therefore be
 * current before the rows are rebuilt.
 */
#include "modules/clans/GUIAlliancesFrame.h"

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/ScrollableTable.h"
#include "gui/richtext/MarkupText.h"
#include "modules/clans/GUIClanEmblem.h"
#include "modules/main_screen/MainGUI.h"
#include "records/Settings.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// These two are keys into the clan settings' fields, while the two summary keys below index the
// fields of a ClanChatData; the two sets are not interchangeable.
constexpr PropertyBag::Field kAllianceMinLevelField = 10;
constexpr PropertyBag::Field kAllianceCooldownField = 17;
constexpr PropertyBag::Field kAllianceSummaryId = 0;
constexpr PropertyBag::Field kAllianceSummaryTitle = 1;
constexpr std::uint8_t kAllianceDimmed = 127;
const char* const kAllianceSelection = "static/data/gui/select/gold_back_selected_ex.png";
// The constructor and destructor of GUIAllianceCells both walk this array, so an event added here
// is subscribed and unsubscribed together. It also needs a case in onEvent().
const int kAllianceCellEvents[] = {BusEvent::kClanList, BusEvent::kClanInfoChanged, BusEvent::kClanAllianceRequested,
                                   BusEvent::kClanAllianceRequestDeclined};

// Falls back to a default ClanVO when there is no world, user or clan, which callers recognise by
// id 0. Being a copy, it does not follow later changes, so it is fetched again for each refresh.
ClanVO allianceClanCopy() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    const ClanVO* clan = user ? user->getClan() : nullptr;
    return clan ? *clan : ClanVO();
}

// Reads the setting on every call and needs an existing World, whereas allianceClanCopy() copes
// without one.
int allianceMinLevel() { return World::getInstance()->getClanSettings().m_fields.getInt(kAllianceMinLevelField); }

void allianceAlert(const std::string& title, const std::string& text, std::list<GUIAlertButtonWithTag> buttons) {
    World* world = World::getInstance();
    // With no main GUI the alert is dropped silently, and a confirmation's action then never runs.
    if (auto gui = world ? world->getMainGUI() : nullptr) gui->showAlert(title, text, buttons, false, true, nullptr);
}

std::shared_ptr<GUILabel> allianceLabel(const std::string& text, const std::string& font, int width, int align,
                                        const char* colour) {
    auto label = GUILabel::create(text, font, width, align, false);
    label->setColor(Gui::getNamedColor(colour));
    return label;
}

/// The clan summary of an alliance event's parameter; null for a missing one or another type.
const ClanChatData* allianceSummaryParam(const EventParams& params, const char* key) {
    // The pointer form of any_cast yields null on a type mismatch instead of throwing. The result
    // points into params, so it must not be kept after the event has been handled.
    auto it = params.find(key);
    return it == params.end() ? nullptr : boost::any_cast<ClanChatData>(&it->second);
}

}  // namespace

// The id is captured by value, so the alert still invites the clan that was chosen even if the
// rows are rebuilt or the selection moves while it is open.
void showAllianceInviteConfirmation(int clanId) {
    allianceAlert(localize("Внимание"), localize("Вы уверены, что хотите пригласить выбранный клан в альянс?"),
                  {GUIAlertButtonWithTag([clanId] { ScriptClient::sendClanAllianceRequest(clanId); }, localize("Да"),
                                         "Green", 0),
                   GUIAlertButtonWithTag(nullptr, localize("Нет"), "Red", 0)});
}

void showAllianceLeaveConfirmation() {
    allianceAlert(localize("Внимание"), localize("Вы уверены, что хотите покинуть альянс?"),
                  {GUIAlertButtonWithTag([] { ScriptClient::clanAllianceRemove(); }, localize("Выйти из альянса"),
                                         "Red", 0),
                   GUIAlertButtonWithTag(nullptr, localize("Отменить"), "Green", 0)});
}

// ---- candidate cell ------------------------------------------------------------------------------

GUIAlliance::GUIAlliance(const ClanType& clan, Callback onClick)
    : Gui::Button::ActionAdapter::Widget<GUIFrame>(nullptr),
      m_clan(std::make_shared<ClanType>(clan)),
      m_onClick(std::move(onClick)) {
    // The base gets no action here because a weak pointer to the cell cannot be had until
    // make_shared has finished; create() sets it afterwards. A cell made directly would not run
    // its callback.
    setTarget(this, 0);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
    setPadding(0, 0, 0, S(10.f));
    m_emblem = std::make_shared<GUIClanEmblem>(*m_clan, true);
    m_emblem->init();
    m_emblem->setLayout(m_emblem->getLayoutMode(), S(26.f));
    addChild(m_emblem);
    updateLayout();
}

GUIAlliance::~GUIAlliance() = default;

std::shared_ptr<GUIAlliance> GUIAlliance::create(const ClanType& clan, Callback onClick) {
    auto cell = std::make_shared<GUIAlliance>(clan, std::move(onClick));
    // The cell owns its action, so capturing the cell strongly would form a cycle and keep it
    // alive forever.
    std::weak_ptr<GUIAlliance> weak = cell;
    cell->setAction([weak] {
        auto self = weak.lock();
        if (self && self->m_onClick) self->m_onClick(self);
    });
    return cell;
}

// ---- delayed row ---------------------------------------------------------------------------------

FrameWithDelayAddableWidgetOnSetIsVisible::FrameWithDelayAddableWidgetOnSetIsVisible() {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    setAutoWidth(true);
    setAutoHeight(true);
}

FrameWithDelayAddableWidgetOnSetIsVisible::~FrameWithDelayAddableWidgetOnSetIsVisible() = default;

// Showing a row twice in a row builds its content once, thanks to m_added. If the factory returns
// null the flag stays false and the next show tries again. Hiding discards the content, so the
// next show builds a new cell with the invited mark of that moment.
void FrameWithDelayAddableWidgetOnSetIsVisible::setVisible(bool visible) {
    GUIFrame::setVisible(visible);
    if (visible && !m_added && m_factory) {
        if (auto content = m_factory()) {
            addChild(content, 0.f, 0);
            m_added = true;
            updateLayout();
        }
    } else if (!visible) {
        removeAllChildren(true);
        m_added = false;
    }
}

std::shared_ptr<GUIWidget> FrameWithDelayAddableWidgetOnSetIsVisible::getContent() const {
    return getChildren().empty() ? nullptr : getChildren().front();
}

// ---- invitation panel ----------------------------------------------------------------------------

GUIAllianceCells::GUIAllianceCells(int width) {
    setSize(width, 0);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignTop | kAlignCenterX);
    m_table = std::make_shared<Gui::ScrollableTable::Widget>(
        getInnerWidth(), 1, [] { return std::shared_ptr<GUIWidget>(GUIBatchSprite::create(kAllianceSelection, 1)); });
    m_table->init();
    // Created without an action: onAllianceSelected() supplies one for the clicked clan, and
    // showPage() keeps the button inert until then.
    m_inviteButton = Gui::Default::createLightGreenTextButton(localize("Пригласить"));
    m_sentLabel = allianceLabel(localize("Приглашение отправлено"), Gui::getNormalFontPath(), 0, 0, "oliveDrab");
    m_sentLabel->setVisible(false);
    m_statusLabel = allianceLabel("", Gui::getLargeBoldFontPath(), getInnerWidth(), 1, "title");
    // Has to be read before refresh(), which adds it to the time of the last alliance entry.
    // showPage() is left to the events, since it needs a shared pointer to this panel, not
    // available during construction.
    m_cooldown = World::getInstance()->getClanSettings().m_fields.getDouble(kAllianceCooldownField);
    refresh();
    addChild(m_statusLabel);
    addChild(m_inviteButton);
    addChild(m_sentLabel);
    addChild(m_table);
    updateLayout();
    // Subscribing comes before the request below so that the answering kClanList event cannot be
    // missed, and after the widgets exist because the handlers use them.
    for (int id : kAllianceCellEvents) Model::getInstance()->addListener(id, this);
    ScriptClient::getClanList();
}

GUIAllianceCells::~GUIAllianceCells() {
    // The listeners were registered with a plain this, so they must go before the object does.
    for (int id : kAllianceCellEvents) Model::getInstance()->removeListener(id, this);
}

void GUIAllianceCells::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kClanAllianceRequested:
        case BusEvent::kClanAllianceRequestDeclined: {
            // Ids first, then rows: a cell takes its invited mark when it is built, so existing
            // cells would keep an outdated one without the rebuild.
            rebuildPendingIds();
            showPage();
            const bool sent = eventId == BusEvent::kClanAllianceRequested;
            const ClanChatData* from = allianceSummaryParam(params, "from");
            const ClanChatData* to = allianceSummaryParam(params, "to");
            if (from && to) {
                const int ownId = allianceClanCopy().getId();
                // Our clan has to be the sender of a sent invitation but the receiver of a
                // declined one. With own id 7, a request from 7 to 9 shows an alert naming clan 9;
                // a request from 9 to 7 only redraws the rows. A decline with from 9 and to 7
                // again names 9.
                const ClanChatData& mine = sent ? *from : *to;
                const ClanChatData& other = sent ? *to : *from;
                if (ownId != 0 && mine.m_fields.getInt(kAllianceSummaryId) == ownId) {
                    const std::string title = RichText::markupPlain(other.m_fields.getString(kAllianceSummaryTitle));
                    allianceAlert(localize("Альянс"),
                                  sent ? formatString(localize("Приглашение клану \"%s\" отправлено"), title)
                                       : formatString(localize("Предложение об альянсе с кланом \"%s\" отклонено"), title),
                                  {});
                }
            }
            break;
        }
        case BusEvent::kClanList:
            // Without a clan there is no kind or id to filter the list against.
            if (allianceClanCopy().getId() == 0) {
                m_candidates.clear();
                return;
            }
            rebuildCandidates(params);
            rebuildPendingIds();
            showPage();
            refresh();
            break;
        case BusEvent::kClanInfoChanged:
            refresh();
            rebuildPendingIds();
            showPage();
            break;
        default:
            break;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIAllianceCells::rebuildCandidates(const EventParams& params) {
    m_candidates.clear();
    auto it = params.find("clans");
    const AmfLongMap<ClanType>* clans = it == params.end() ? nullptr : boost::any_cast<AmfLongMap<ClanType>>(&it->second);
    // A missing or differently typed parameter leaves the candidate list empty, not stale, because
    // it was cleared above.
    if (!clans) return;
    m_candidates.reserve(clans->size());
    const int min = allianceMinLevel();
    const ClanVO own = allianceClanCopy();
    for (const auto& entry : *clans) {
        const ClanType& clan = entry.second;
        // The minimum is inclusive: with a minimum of 5, a level 5 clan is listed and a level 4
        // one is not. The player's own clan is left out by id.
        if (clan.getKind() == own.getKind() && clan.getId() != own.getId() && clan.getLevel() >= min)
            m_candidates.push_back(std::make_shared<ClanType>(clan));
    }
}

// Picks one of three states: in an alliance (text, no button), cooling down (countdown, no button)
// or free to invite (button, no text). Membership is tested first, so it hides a countdown that is
// still running. Without a clan the widgets stay as they are.
void GUIAllianceCells::refresh() {
    const ClanVO clan = allianceClanCopy();
    if (clan.getId() == 0) return;
    // Entry at 1000 with a cooldown of 600 and server time 1250 leaves 350. A result of zero or
    // less does not touch m_countdown, so a countdown already running is left for update() to
    // finish.
    const double left = clan.getClanAllianceEnterTime() + m_cooldown - getServerTime();
    if (left > 0) m_countdown = left;
    if (!clan.getClanAllianceId().empty()) {
        m_statusLabel->setVisible(true);
        m_statusLabel->setText(localize("Ваш клан уже состоит в альянсе"));
        m_inviteButton->setVisible(false);
    } else if (m_countdown > 0) {
        m_statusLabel->setVisible(true);
        m_statusLabel->setText("");
        m_inviteButton->setVisible(false);
        m_tick = 0;  // the next frame writes the countdown
    } else {
        m_inviteButton->setVisible(true);
        m_statusLabel->setVisible(false);
        m_statusLabel->setText("");
    }
    updateLayout();
}

void GUIAllianceCells::update(float dt) {
    if (m_countdown > 0) {
        m_countdown -= dt;
        // Limits the text and layout work to about once a second. After a write sets the tick to
        // 1.0, frames of 0.25 bring it to 0.75, 0.5, 0.25 and 0, and the fourth writes again.
        m_tick -= dt;
        // In an alliance the label keeps "Ваш клан уже состоит в альянсе".
        if (m_tick <= 0 && allianceClanCopy().getClanAllianceId().empty()) {
            m_tick = 1.0;
            m_statusLabel->setText(formatString("%s\n%s", localize("Пригласить другой клан в альянс можно будет через"),
                                                Utils::formatDuration(Utils::serverInt(m_countdown), false, 2)));
            updateLayout();
        }
        if (m_countdown <= 0) {
            // Cleared before refresh() so that it can reach the state with the button. refresh()
            // compares with the server clock once more, and if time is still left there the
            // countdown starts again.
            m_countdown = 0;
            m_tick = 0;
            refresh();
        }
    }
    GUIFrame::update(dt);
}

void GUIAllianceCells::rebuildPendingIds() {
    m_pendingIds.clear();
    // Kept in a named local so that a reference to its requests stays valid through the loop.
    const ClanVO clan = allianceClanCopy();
    const PropertyBag& requests = clan.getClanAllianceRequests();
    // Requests received and requests sent go into one set, so a clan that has invited ours is
    // marked just like one we have invited. An absent list is skipped.
    for (auto which : {ClanType::kRequestsToMe, ClanType::kRequestsMy}) {
        auto it = requests.find(which);
        if (it == requests.end()) continue;
        if (const auto* list = it->second.template target<AmfLongMap<ClanChatData>>())
            for (const auto& entry : *list) m_pendingIds.insert(entry.second.m_fields.getInt(kAllianceSummaryId));
    }
}

void GUIAllianceCells::showPage() {
    m_table->clear();
    // The table belongs to the panel and the rows to the table, so the factories hold both panel
    // and row weakly to avoid ownership cycles. Call this only once the panel is owned by a
    // shared_ptr.
    std::weak_ptr<GUIAllianceCells> weakCells = std::static_pointer_cast<GUIAllianceCells>(getSharedPtr());
    for (const auto& candidate : m_candidates) {
        auto row = std::make_shared<FrameWithDelayAddableWidgetOnSetIsVisible>();
        row->init();
        std::weak_ptr<GUIWidget> weakRow = row;
        // Sharing ownership of the record lets a row build its cell even after rebuildCandidates()
        // has emptied m_candidates.
        std::shared_ptr<ClanType> clan = candidate;
        row->setFactory([weakCells, weakRow, clan]() -> std::shared_ptr<GUIWidget> {
            auto cells = weakCells.lock();
            if (!cells) return nullptr;
            // The row is passed along with the cell because the table selects its items, and those
            // are the rows.
            auto cell = GUIAlliance::create(*clan, [weakCells, weakRow](std::shared_ptr<GUIAlliance> alliance) {
                auto owner = weakCells.lock();
                auto holder = weakRow.lock();
                if (owner && holder) owner->onAllianceSelected(alliance, holder);
            });
            cell->init();
            // Looked up when the cell is built, not when the row is made, so a row scrolled into
            // view later uses the ids of that time.
            if (cells->m_pendingIds.count(clan->getId())) cell->setInvited(true);
            return cell;
        });
        m_table->addItem(row);
    }
    // Clearing the table loses the selection, yet the button still holds the action for the clan
    // chosen before. Making it inert prevents an invitation to a clan that is no longer
    // highlighted.
    m_inviteButton->setInteractive(false);
    m_inviteButton->setOpacity(kAllianceDimmed);
    m_sentLabel->setVisible(false);
}

void GUIAllianceCells::onAllianceSelected(const std::shared_ptr<GUIAlliance>& alliance,
                                          const std::shared_ptr<GUIWidget>& row) {
    if (!m_inviteButton || !alliance) return;
    if (alliance->isInvited()) {
        setInviteState(true);
    } else {
        setInviteState(false);
        const int clanId = alliance->getClan()->getId();
        // Replaces the action of the previous selection, so the one button always targets the
        // latest clan picked that has no pending request.
        m_inviteButton->setAction([clanId] { showAllianceInviteConfirmation(clanId); });
    }
    m_table->selectItem(row);
}

// Changes whether the button responds, not whether it is visible; visibility belongs to refresh().
// Picking a cell during the cooldown therefore does not bring the button back.
void GUIAllianceCells::setInviteState(bool invited) {
    m_inviteButton->setInteractive(!invited);
    m_inviteButton->setOpacity(invited ? kAllianceDimmed : 255);
    m_sentLabel->setVisible(invited);
    updateLayout();
}

// ---- alliances frame -----------------------------------------------------------------------------

GUIAlliancesFrame::GUIAlliancesFrame(int width) {
    setWidth(width);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignTop | kAlignCenterX);
    m_statusFrame = GUIFrame::create(width, 0);
    m_statusFrame->setAutoHeight(true);
    m_statusFrame->setLayout(kLayoutVertical, 0);
    m_statusFrame->setLayoutAlign(kAlignTop | kAlignLeft);
    m_statusFrame->setPadding(0, S(40.f), 0, 0);
    m_statusLabel = allianceLabel("", Gui::getNormalFontPath(), 0, 0, "standart");
    m_emblems = GUIFrame::createAutoSized();
    m_emblems->setWidth(width);
    m_emblems->setLayout(kLayoutGrid, 0);
    m_emblems->setLayoutAlign(kAlignTop | kAlignCenterX);
    m_cells = std::make_shared<GUIAllianceCells>(getInnerWidth());
    m_cells->init();
    addChild(m_cells);
    addChild(m_statusFrame);
    m_levelFrame = GUIFrame::create(getInnerWidth(), 0);
    m_levelFrame->setAutoHeight(true);
    m_levelFrame->setLayout(kLayoutHorizontal, 0);
    m_levelFrame->setLayoutAlign(kAlignLeft | kAlignCenterY);
    // The level is written into the text once, at construction, while refresh() reads the setting
    // again for its comparison.
    m_levelFrame->addChild(allianceLabel(formatString(localize("Альянсы будут доступны с %d уровня клана"), allianceMinLevel()),
                                         Gui::getLargeBoldFontPath(), m_levelFrame->getInnerWidth(), 1, "title"));
    m_levelFrame->updateLayout();
    // Must follow the creation of the label, the emblem grid, the cells and both inner frames,
    // since refresh() uses them all without null checks.
    refresh();
    m_statusFrame->addChild(m_levelFrame);
    m_statusFrame->addChild(m_emblems);
    m_statusFrame->addChild(m_statusLabel);
    m_statusFrame->updateLayout();
    updateLayout();
    Model::getInstance()->addListener(BusEvent::kClanInfoChanged, this);
}

GUIAlliancesFrame::~GUIAlliancesFrame() { Model::getInstance()->removeListener(BusEvent::kClanInfoChanged, this); }

void GUIAlliancesFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The invitation panel listens for this event itself, so nothing is forwarded to it here.
    if (eventId == BusEvent::kClanInfoChanged) refresh();
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIAlliancesFrame::refresh() {
    const ClanVO clan = allianceClanCopy();
    // Emptied before the branch, so the emblems also vanish when the clan has left its alliance,
    // and repeated refreshes add no duplicates.
    m_emblems->removeAllChildren(true);
    if (!clan.getClanAllianceId().empty()) {
        m_statusLabel->setText(localize("Клан состоит в альянсе"));
        for (const auto& entry : clan.getAlliance()) {
            auto emblem = std::make_shared<GUIClanEmblem>(entry.second, true);
            emblem->init();
            m_emblems->addChild(emblem);
        }
        // The pointer doubles as the flag for the button being in the frame: later refreshes
        // inside the alliance reuse it, and the reset on leaving lets the next alliance create a
        // new one.
        if (!m_leaveButton) {
            m_leaveButton = Gui::Default::createLightRedTextButton(localize("Выйти из альянса"),
                                                                   [] { showAllianceLeaveConfirmation(); });
            m_statusFrame->addChild(m_leaveButton, 0.f, -1);
        }
    } else {
        m_statusLabel->setText(localize("Клан не состоит в альянсе"));
        if (m_leaveButton) {
            m_statusFrame->removeChild(m_leaveButton, true);
            m_leaveButton.reset();
        }
    }
    // At a minimum of 5, level 4 shows the level notice and hides the emblems and the invitation
    // panel, while level 5 does the reverse. The status text and the leave button do not depend on
    // the level.
    const bool below = clan.getLevel() < allianceMinLevel();
    m_levelFrame->setVisible(below);
    m_emblems->setVisible(!below);
    m_cells->setVisible(!below);
    // Laid out from the inside out, because the outer frames take their automatic height from the
    // inner ones.
    m_emblems->updateLayout();
    m_statusFrame->updateLayout();
    updateLayout();
}
