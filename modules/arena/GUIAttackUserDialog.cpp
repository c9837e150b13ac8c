/*
 * Turns the server's list of usable assaults into clickable options and sends the chosen one back.
 * setup() stores the target and callback, registers on the Model bus and requests the list; the
 * kAssaults answer with the stored sequence number fills m_assaults, builds the content and opens
 * the window. A click returns through onWidgetEvent() with the assault template's id as its event
 * id. GUIClanAttackUserFrame, nested in the dialog, runs the same request and answer cycle for
 * clan assaults under its own sequence number. Both draw their options with the AttackOptions
 * helpers, so a change there shows in both lists.
 */
#include "modules/arena/GUIAttackUserDialog.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/fight/model/FightModel.h"
#include "modules/inventory/ItemButtons.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/service/events/ActiveEvents.h"
#include "user/ClanVO.h"
#include "world/WorldStaticData.h"

using Gui::Units::S;

namespace {

// These indices belong to different records, so equal numbers do not clash: 2 is the nick in a
// user's fields but the sort order in an assault template, and 0 is the id in both a clan and an
// assault template.
constexpr PropertyBag::Field kDialogNick = 2;
constexpr PropertyBag::Field kDialogClan = 11;
constexpr PropertyBag::Field kDialogClanId = 0;
constexpr PropertyBag::Field kDialogClanTitle = 3;
constexpr PropertyBag::Field kDialogAssaultId = 0;
constexpr PropertyBag::Field kDialogAssaultItemTpl = 1;
constexpr PropertyBag::Field kDialogAssaultOrder = 2;
constexpr PropertyBag::Field kDialogItemTplLevel = 16;
// Applies only to attacks on a named target: level 4 may attack, level 3 may not.
constexpr int kDialogMinAttackLevel = 4;

const char* const kDialogCellBackground = "static/data/gui/userInfo/cellBig.png";
const char* const kDialogAttackTiles = "static/data/gui/tilesets/general/buttons/btn_green_green_h42_";
const char* const kDialogSeparator = "static/data/gui/separators/horizontal_yellow.png";

// The result is a reference, so it must not be kept beyond the user record it was read from.
const BaseUser::Clan& dialogClanOf(const BaseUser& user) {
    return user.m_fields.get<BaseUser::Clan>(kDialogClan);
}

/// The header: the caption above the target's line.
void dialogFillHeader(GUIFrame& header, const BaseUser& target, const char* caption) {
    // The target's line goes in first and the caption second, yet the caption ends up on top:
    // vertical frames here stack their children from the bottom up.
    header.addChild(GUIChatUser::create(target, 1, Gui::getNormalFontPath(), S(820.f), 0));
    auto label = GUILabel::create(localize(std::string(caption)) + ":", Gui::getNormalBoldFontPath(), 0, 1, false);
    label->setColor(Gui::getNamedColor("standart"));
    header.addChild(label);
}

std::shared_ptr<GUIFrame> dialogOptionRow(bool withPadding) {
    auto row = GUIFrame::createAutoSized();
    row->setLayout(GUIFrame::kLayoutHorizontal, S(40.f));
    row->setLayoutAlign(0x11);
    if (withPadding) row->setPadding(S(40.f), S(10.f), S(40.f), 0);
    return row;
}

}  // namespace

// ---- the option columns ---------------------------------------------------------------------

namespace AttackOptions {

// Assaults whose template the look-up does not know are dropped. The result holds the look-up's
// own pointers, not copies, so the records behind them must outlive the list.
std::vector<const PropertyBag*> ordered(const AmfLongMap<Assault>& assaults,
                                        const std::function<const PropertyBag*(int)>& lookUp) {
    std::vector<const PropertyBag*> found;
    for (const auto& entry : assaults)
        if (const PropertyBag* tpl = lookUp(entry.second.getAssaultId())) found.push_back(tpl);
    // The stable sort keeps the map's sequence among equal orders: entries met as A (2), B (1), C
    // (2) come out as B, A, C.
    std::stable_sort(found.begin(), found.end(), [](const PropertyBag* a, const PropertyBag* b) {
        return a->getDouble(kDialogAssaultOrder) < b->getDouble(kDialogAssaultOrder);
    });
    return found;
}

// Picks the control in a fixed order: the level check first, then the item count, then the store
// offer. The control is added before the cell, which puts it below.
std::shared_ptr<GUIFrame> build(const PropertyBag& assaultTpl, GUIWidget* target, int level) {
    World* world = World::getInstance();
    auto column = GUIFrame::createAutoSized();
    column->setLayout(GUIFrame::kLayoutVertical, S(20.f));
    column->setLayoutAlign(3);
    const int itemTplId = assaultTpl.getInt(kDialogAssaultItemTpl);
    auto cell = GUIItemCell::create(kDialogCellBackground, "attack", Gui::getItemInfoOverlayPath());
    cell->showBagItemRequired(itemTplId, 1, "bag", 0.f);
    const ItemTpl* itemTpl = world->getItemTpl(itemTplId);
    std::shared_ptr<GUIWidget> control;
    // An item of level 10 gets no control for a level 9 player, while level 10 is enough. Without
    // an item template the level check is skipped and only the count decides.
    if (itemTpl && itemTpl->m_fields.getInt(kDialogItemTplLevel) > level) {
        // Above the player's level: the cell with its overlay alone.
    } else if (cell->isCountSufficient()) {
        auto face = Tileset::create(0, kDialogAttackTiles, 8);
        // Width 0 is a start value, as auto width below fits the button to its label. The height
        // follows the tileset, or 42 units when the tileset is not available.
        auto button = std::make_shared<GUIAttackButton>(0, face ? face->getBordersHeight() : S(42.f), itemTplId);
        button->init();
        button->setLayout(GUIFrame::kLayoutHorizontal, S(20.f));
        button->setLayoutAlign(3);
        button->setAutoWidth(true);
        button->setPadding(S(20.f), S(10.f), S(20.f), S(10.f));
        if (face) button->addDecoration(face);
        button->addChild(GUILabel::create(localize("Напасть"), Gui::getSmallGradientFontPath(), 0, 1, false));
        // Two ids travel with the button: the event id is the assault template's, which the click
        // handlers send on, while getValue() gives the item template's. The handlers ignore event
        // id 0.
        button->setTarget(target, assaultTpl.getInt(kDialogAssaultId));
        control = button;
    } else {
        // An item without a store offer still gets a buy button, built with an empty property bag.
        const NpcItem* offer = world->findGlobalStoreItem(itemTplId, false);
        auto buy = std::make_shared<Gui::Item::VariantButton::VariantButtonFrame>(
            itemTplId, offer ? offer->m_fields : PropertyBag(), std::string("attack"), 0, 0, -1);
        buy->init();
        control = buy;
    }
    const UserVO* user = world->getUserVO();
    cell->showCheck(user && user->isAutoUse(itemTplId));
    if (control) column->addChild(control);
    column->addChild(cell);
    return column;
}

}  // namespace AttackOptions

// ---- the dialog -----------------------------------------------------------------------------

GUIAttackUserDialog::GUIAttackUserDialog()
    : RecordableWindow("GUIAttackUserDialog", "GUIAttackUserDialog", 1, 0) {
    // Only the fixed skeleton is made here; rebuild() fills it. Children are added from the bottom
    // up, so the header, added last, stands above the options, and the message lies lowest.
    GUIWindow2::setSize(S(800.f), S(1000.f));
    setTitle(localize("Нападение"), 1);
    auto body = GUIFrame::createAutoSized();
    body->setLayout(GUIFrame::kLayoutVertical, S(20.f));
    body->setLayoutAlign(3);
    body->setPadding(0, S(20.f), 0, 0);
    m_message = GUILabel::create("", Gui::getNormalBoldFontPath(), 0, 1, false);
    m_message->setColor(Gui::getNamedColor("standart"));
    body->addChild(m_message);
    m_clanHolder = dialogOptionRow(false);
    body->addChild(m_clanHolder);
    m_separatorHolder = dialogOptionRow(false);
    body->addChild(m_separatorHolder);
    m_options = dialogOptionRow(true);
    body->addChild(m_options);
    m_header = GUIFrame::createAutoSized();
    m_header->setLayout(GUIFrame::kLayoutVertical, S(10.f));
    m_header->setLayoutAlign(0x11);
    m_header->setPadding(0, 0, 0, S(20.f));
    body->addChild(m_header);
    addChild(body);
    setLayout(GUIFrame::kLayoutVertical, S(20.f));
    setLayoutAlign(3);
    setAutoWidth(true);
    setAutoHeight(true);
}

// The bus holds a raw pointer to this object, so both registrations must end here. Either may
// already be gone through onEvent() or onClose(), so removing an absent listener has to stay
// harmless.
GUIAttackUserDialog::~GUIAttackUserDialog() {
    Model::getInstance()->removeListener(BusEvent::kAssaults, this);
    Model::getInstance()->removeListener(BusEvent::kAreaChanged, this);
}

const std::string& GUIAttackUserDialog::nick() const {
    return m_target.m_fields.getString(kDialogNick);
}

const std::string& GUIAttackUserDialog::getTargetNick() const {
    // Static, because the method returns a reference that must stay valid after the call.
    static const std::string kNone;
    return isOpen() ? nick() : kNone;
}

void GUIAttackUserDialog::setup(const std::shared_ptr<BaseUser>& target, std::function<void(int)> onChoice) {
    logCall("setup");
    m_onChoice = std::move(onChoice);
    m_targetRecord = target;
    // The content works on this copy, while m_targetRecord keeps the caller's shared record. No
    // target gives a blank user, whose empty nick marks the targetless mode in the other methods.
    m_target = target ? *target : BaseUser();
    // Makes the next rebuild() create a new clan frame, and so a new request, even when the same
    // player is chosen again.
    m_clanFrameNick.clear();
    // Both listeners are registered before the request goes out, so the answer finds the dialog
    // listening.
    Model::getInstance()->addListener(BusEvent::kAssaults, this);
    Model::getInstance()->addListener(BusEvent::kAreaChanged, this);
    m_listening = true;
    m_assaultSeq = ScriptClient::assault();
}

void GUIAttackUserDialog::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // Other requests are answered by the same event, so the sequence number picks out this
    // dialog's answer; -2 stands for an answer that carries none.
    if (eventId == BusEvent::kAssaults && getParam<int>(params, "seq", -2) == m_assaultSeq) {
        Model::getInstance()->removeListener(BusEvent::kAssaults, this);
        m_assaults = getParam<AmfLongMap<Assault>>(params, "assaults", AmfLongMap<Assault>());
        rebuild();
        // The content is built before the window opens. An empty list, or a location that forbids
        // assaults, leaves the dialog closed.
        if (isAssaultAllowedHere() && !m_assaults.empty()) open();
    } else if (eventId == BusEvent::kAreaChanged) {
        close();
    }
    RecordableWindow::onEvent(eventId, sender, params);
}

void GUIAttackUserDialog::refreshList() {
    logCall("refreshList");
    // A closed dialog needs no refresh, since the answer to setup() builds it before opening.
    if (isOpen()) rebuild();
}

void GUIAttackUserDialog::rebuild() {
    // Returning here leaves the earlier content as it was, because nothing has been cleared yet.
    if (!isAssaultAllowedHere() || m_assaults.empty()) return;
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    setAutoWidth(true);
    setAutoHeight(true);
    m_header->removeAllChildren(true);
    m_options->removeAllChildren(true);
    // Unlike its neighbours this passes false, as the frame kept in m_clanFrame may be added again
    // further down. onClose() passes true, where the frame is given up.
    m_clanHolder->removeAllChildren(false);
    m_message->setText("");
    m_separatorHolder->removeAllChildren(true);

    // Without a user the level counts as 0, so an item that asks for level 1 shows no control.
    const int level = user ? user->getLevel() : 0;
    for (const PropertyBag* tpl : AttackOptions::ordered(m_assaults, [world](int id) -> const PropertyBag* {
             const auto* record = world->getAssaultTpl(id);
             return record ? &record->m_fields : nullptr;
         }))
        m_options->addChild(AttackOptions::build(*tpl, this, level));
    dialogFillHeader(*m_header, m_target, "Выберите способ нападения");

    const ClanVO* clan = user ? user->getClan() : nullptr;
    const BaseUser::Clan& targetClan = dialogClanOf(m_target);
    // The clan part needs two real clans, both with a nonzero id, and sameness is judged by title.
    // Members of one clan therefore see neither the frame nor a refusal.
    if (clan && clan->getId() != 0 && targetClan.m_fields.getInt(kDialogClanId) != 0 &&
        targetClan.m_fields.getString(kDialogClanTitle) != clan->getTitle()) {
        if (!nick().empty() && user->canClanAssault(m_target)) {
            m_separatorHolder->addChild(GUISeparator::create(kDialogSeparator, 0, false));
            // A rebuild for the same target keeps the frame and its answer.
            if (!m_clanFrame || m_clanFrameNick != nick()) {
                // The constructor sends a server request, so a frame made at every refresh would
                // ask again and lose the answer already shown.
                m_clanFrame = std::make_shared<GUIClanAttackUserFrame>(m_target);
                m_clanFrame->init();
                m_clanFrameNick = nick();
                m_clanFrame->rebuild();
            }
            m_clanHolder->addChild(m_clanFrame);
        } else {
            m_message->setWidth(getInnerWidth() - S(80.f));
            m_message->setText(buildClanRefusalText(m_target));
        }
    }
    m_clanHolder->setVisible(m_clanHolder->getChildCount() > 0);
    // Layout comes before centring, which depends on the final size. shared_from_this() requires
    // that the dialog is owned by a shared_ptr.
    updateLayout();
    centerOnScreen(std::static_pointer_cast<GUIWidget>(shared_from_this()), 3);
}

std::string GUIAttackUserDialog::buildClanRefusalText(const BaseUser& target) {
    const UserVO* user = World::getInstance()->getUserVO();
    std::string text = localize("Вы не можете осуществить клановое нападение");
    if (!user) return text;
    // The player must have a clan here; rebuild() checks that before it calls.
    const ClanVO& clan = *user->getClan();
    const BaseUser::Clan& targetClan = dialogClanOf(target);
    const int targetId = targetClan.m_fields.getInt(kDialogClanId);
    // The special event is tested first, so its reason hides the war and alliance reasons.
    if (user->getActiveEvents().hasFreeAssaults())
        return text + localize(", потому что на данной локации проходит особое событие, запрещающее клановые нападения.");
    // Both ids must match and be nonzero: a war with clan 7 counts only against target clan 7. In
    // that case the bare sentence is returned without a reason.
    const bool atWar = clan.isClanInWar() != 0 && clan.getInWar().getId() != 0 && clan.getInWar().getId() == targetId;
    if (atWar) return text;
    text += localize(", потому что между вашими кланами нет войны");
    // Only the first obstacle in the chain is named. A clan at peace without an alliance reads: no
    // clan attack, because there is no war between the clans and you are not in an alliance.
    if (clan.getAlliance().empty())
        text += localize(" и вы не состоите в альянсе.");
    else if (!clan.isAllyInWarWith(targetId))
        text += formatString(localize(" и клан, с которым вы состоите в альянсе не воюет с кланом %s"),
                             targetClan.m_fields.getString(kDialogClanTitle));
    else if (!clan.getClanAllianceAssault())
        text += localize(" и у вас нет Дуэльного кодекса");
    return text;
}

void GUIAttackUserDialog::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    bool allowed = true;
    // Without a target these checks are skipped and the choice simply goes to the callback. With
    // one, the player must exist, be level 4 or more, not be the target and not be in a fight.
    if (!nick().empty()) {
        const UserVO* user = World::getInstance()->getUserVO();
        const FightModel* fight = FightModel::getInstance();
        allowed = user && user->getLevel() >= kDialogMinAttackLevel && !user->isMe(&m_target) &&
                  !(fight && fight->isInProgress());
    }
    if (allowed && code == kUiClicked && sender && eventId != 0) {
        if (m_onChoice) {
            // The handler is taken out and cleared before it runs, so it answers one choice only,
            // and it can call setup() with a new handler without destroying the one being
            // executed.
            auto choice = std::move(m_onChoice);
            m_onChoice = nullptr;
            choice(eventId);
        } else if (!nick().empty()) {
            ScriptClient::assault(nick(), eventId);
        }
    }
    RecordableWindow::onWidgetEvent(sender, eventId, code, point);
}

void GUIAttackUserDialog::onOpen() {
    RecordableWindow::onOpen();
}

void GUIAttackUserDialog::onClose() {
    // Automatic sizing stays off until rebuild() turns it on again.
    setAutoWidth(false);
    setAutoHeight(false);
    // The holder lets go of the frame before the last member reference is dropped. The frame's
    // destructor then ends its bus registration, so a late clan answer no longer reaches it.
    m_clanHolder->removeAllChildren(true);
    m_clanFrame.reset();
    m_clanFrameNick.clear();
    Model::getInstance()->removeListener(BusEvent::kAreaChanged, this);
    RecordableWindow::onClose();
}

// ---- the clan attack frame ------------------------------------------------------------------

GUIClanAttackUserFrame::GUIClanAttackUserFrame(const BaseUser& target) : m_target(target) {
    m_options = dialogOptionRow(true);
    addChild(m_options);
    m_header = GUIFrame::createAutoSized();
    m_header->setLayout(GUIFrame::kLayoutVertical, S(10.f));
    m_header->setLayoutAlign(0x11);
    addChild(m_header);
    setLayout(GUIFrame::kLayoutVertical, S(20.f));
    setLayoutAlign(3);
    setAutoHeight(true);
    setAutoWidth(true);
    // Registered before the request, as in setup(). The frame and the dialog hear the same
    // kAssaults event, and each reacts only to its own sequence number.
    Model::getInstance()->addListener(BusEvent::kAssaults, this);
    m_clanAssaultSeq = ScriptClient::clanAssault();
}

GUIClanAttackUserFrame::~GUIClanAttackUserFrame() {
    Model::getInstance()->removeListener(BusEvent::kAssaults, this);
}

void GUIClanAttackUserFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kAssaults && getParam<int>(params, "seq", -2) == m_clanAssaultSeq) {
        Model::getInstance()->removeListener(BusEvent::kAssaults, this);
        m_assaults = getParam<AmfLongMap<Assault>>(params, "assaults", AmfLongMap<Assault>());
        rebuild();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIClanAttackUserFrame::rebuild() {
    // Before the answer, or after an empty one, the frame stays blank; the dialog's call right
    // after creation normally ends here.
    if (m_assaults.empty()) return;
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    setAutoWidth(true);
    setAutoHeight(true);
    m_header->removeAllChildren(true);
    m_options->removeAllChildren(true);
    const int level = user ? user->getLevel() : 0;
    // Clan assaults have their own template table, so the look-up differs from the dialog's while
    // sorting and columns are shared.
    for (const PropertyBag* tpl : AttackOptions::ordered(m_assaults, [world](int id) -> const PropertyBag* {
             const auto* record = world->getClanAssault(id);
             return record ? &record->m_fields : nullptr;
         }))
        m_options->addChild(AttackOptions::build(*tpl, this, level));
    dialogFillHeader(*m_header, m_target, "Выберите клановый штандарт");
    updateLayout();
}

void GUIClanAttackUserFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint&) {
    // The option buttons target this frame, so the dialog's level and fight checks do not run for
    // them. The dialog creates the frame only after canClanAssault() has agreed.
    if (code != kUiClicked || !sender || eventId == 0) return;
    ScriptClient::clanAssault(m_target.m_fields.getString(kDialogNick), eventId);
    GUIFrame* holder = getParentFrame();
    GUIFrame* dialog = holder ? holder->getParentFrame() : nullptr;
    // The holder sits in the dialog's body.
    while (dialog && !dynamic_cast<GUIAttackUserDialog*>(dialog)) dialog = dialog->getParentFrame();
    // Closing comes last: onClose() drops the dialog's references to this frame and may destroy
    // it, so no member may be used after this call.
    if (dialog) dialog->close();
}
