// The action buttons of the friends, raid, party and clan lists, with their confirmations and
// name windows, and the clan-tax block.

#include <cmath>
#include <functional>

#include <boost/format.hpp>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/MessageWindows.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/main_screen/MainGUI.h"
#include "records/PartyRecords.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

using Gui::Units::S;

// Field numbers belong to the bag they are read from: 12 is the party template id in the seaport
// settings and the tax interval in the clan settings, so the constants can't be swapped even where
// their values match.
constexpr PropertyBag::Field kPartyTplManualMode = 5;
constexpr PropertyBag::Field kSeaportPartyTplId = 12;
constexpr PropertyBag::Field kClanTaxAmount = 11;
constexpr PropertyBag::Field kClanTaxInterval = 12;
constexpr PropertyBag::Field kClanMinUndissolveableLevel = 22;

std::string hdrText(const char* text) { return Utils::localizeText(text); }

UserVO* hdrPlayer() { return World::getInstance() ? World::getInstance()->getUserVO() : nullptr; }

std::shared_ptr<MainGUI> hdrScreen() { return World::getInstance() ? World::getInstance()->getMainGUI() : nullptr; }

std::shared_ptr<GUICustomRichTextView> hdrBold(const std::string& text) {
    auto view = GUICustomRichTextView::create(0.f, 0.f);
    view->setLayoutAlign(0x14);
    view->setAutoHeight(true);
    view->setAutoWidth(true);
    RichTextStyle style(true, Gui::getNamedColor("standart"), Gui::getNormalFontPath());
    style.m_smilesAllowed = false;
    view->pushStyle(style);
    view->setText(text);
    return view;
}

// Does nothing without a main screen, so the action is then dropped unasked. The title is
// translated here, but the text must arrive translated, because callers such as hdrBagWarning
// compose it from parts. onYes runs after this function has returned, so it must not hold
// references to locals; the callers pass captureless functions.
void hdrConfirm(const char* title, const std::string& text, std::function<void()> onYes) {
    const auto gui = hdrScreen();
    if (!gui) return;
    Gui::Message::MessageParams params;
    params.content = hdrBold(text);
    params.title = hdrText(title);
    params.yesCaption = hdrText("Да");
    params.noCaption = hdrText("Нет");
    params.onYes = std::move(onYes);
    gui->showMessage(params);
}

// Called from inside the click actions, so the party bag is looked at when the question is asked
// and not when the button was built. With an empty bag, or with no player, the plain translated
// question comes back.
std::string hdrBagWarning(const char* text) {
    std::string out = hdrText(text);
    const UserVO* user = hdrPlayer();
    if (user && !user->getParty().getItems().empty())
        out += "\n" + hdrText("Внимание: в рюкзаке группы имеются нераспределенные предметы!");
    return out;
}

/// The name window; the typed name goes out as the command's argument, the own nick not at all.
void hdrAskNick(const char* title, std::function<int(const std::string&)> send) {
    const auto gui = hdrScreen();
    if (!gui) return;
    Gui::Message::EditTextParams params;
    params.prompt = hdrText("Имя игрока");
    params.title = hdrText(title);
    params.okCaption = hdrText("Пригласить");
    params.cancelCaption = hdrText("Закрыть");
    // The callback outlives this call and so holds its own copy of the sending function. An own
    // nick is dropped without a message; it has to match exactly.
    params.onOk = [send](const std::string& nick) {
        const UserVO* user = hdrPlayer();
        if (user && nick == user->getNick()) return;
        send(nick);
    };
    gui->openEditTextWindow(params);
}

// Run by the confirmation's yes, which may come long after the button was made, so the player is
// looked up afresh. A negative result from the removal leaves the local raid as it was.
void hdrLeaveRaid() {
    const UserVO* user = hdrPlayer();
    if (!user) return;
    // The local raid goes only when the removal was sent.
    if (ScriptClient::removeRaidMember(user->getNick()) >= 0) hdrPlayer()->resetRaid();
}

// Same pattern as hdrLeaveRaid, for the party: a negative result keeps the local party, so the
// list doesn't show a departure that was not sent.
void hdrLeaveParty() {
    const UserVO* user = hdrPlayer();
    if (!user) return;
    // The local party goes only when the removal was sent.
    if (ScriptClient::removePartyMember(user->getNick()) >= 0) hdrPlayer()->resetParty();
}

}  // namespace

// Builds the header for the list's kind from the player's present state. The choices made here,
// such as leader or member and dissolve or leave, are fixed until the next call, so a change in
// the raid, party or clan shows up after another rebuild.
void GUIChatUsersList::rebuildHeader() {
    // These kinds have no action buttons; their header and layout are left untouched.
    if (!m_header || m_kind == kKindNearby || m_kind == 5 || m_kind == 6) return;
    // The old buttons go first, otherwise repeated rebuilds would pile them up.
    m_header->removeAllChildren(true);
    // Hidden by default; the raid and party branches show it again when the player has no raid or
    // party.
    if (m_emptyLabel) m_emptyLabel->setVisible(false);
    UserVO* user = hdrPlayer();
    // Returns the button so that a caller can still change it, as the friends branch does with the
    // clear button.
    auto add = [this](const char* caption,
                     std::function<void()> action) -> std::shared_ptr<Gui::Button::ClickableTilesetButton> {
        auto button = Gui::Default::createLightGreenTextButton(hdrText(caption), std::move(action));
        m_header->addChild(button);
        return button;
    };
    if (user && m_kind == kKindFriends) {
        add("Пригласить", [] { hdrAskNick("Добавление в друзья", ScriptClient::sendFriendRequest); });
        auto clear = add("Очистить", [] {
            hdrConfirm("Очистка списка друзей", hdrText("Вы действительно хотите очистить список друзей?"),
                    [] { ScriptClient::removeAllFriends(); });
        });
        // With no friends there is nothing to clear, so the button stays visible but is faded and
        // takes no clicks. If decoration 0 is not a Tileset, the fading is skipped.
        if (m_users.empty()) {
            clear->setInteractive(false);
            if (auto face = std::dynamic_pointer_cast<Tileset>(clear->getDecoration(0))) face->setOpacity(140, false);
        }
    } else if (user && m_kind == kKindRaid) {
        const HeroRaid& raid = user->getHeroRaid();
        // An empty id means the player is in no raid.
        if (raid.getId().empty()) {
            // A player for whom this check is true gets neither the label nor the button, so the
            // header stays empty.
            if (!user->hasNoPartyBuff()) {
                if (m_emptyLabel) m_emptyLabel->setVisible(true);
                add("Создать рейд", [] {
                    // A raid is created by sending a request with the player's own nick. It
                    // bypasses hdrAskNick, which would refuse that nick.
                    if (const UserVO* me = hdrPlayer()) ScriptClient::sendRaidRequest(me->getNick());
                });
            }
        } else if (user->isRaidLeader()) {
            add("Пригласить", [] { hdrAskNick("Приглашение в рейд", ScriptClient::sendRaidRequest); });
            // A leader with one entry in the member list dissolves the raid; with two or more the
            // raid goes on without him and he merely removes himself.
            if (raid.getMembers().size() < 2)
                add("Выход", [] {
                    hdrConfirm("Расформирование рейда", hdrText("Вы уверены, что хотите расформировать рейд?"),
                            [] { ScriptClient::dissolveRaid(); });
                });
            else
                add("Выход", [] {
                    hdrConfirm("Выход из рейда",
                            hdrText("Вы уверены, что хотите выйти из рейда?\nЛидерство рейда будет передано "
                                      "случайному участнику."),
                            hdrLeaveRaid);
                });
        } else {
            add("Выход", [] { hdrConfirm("Выход из рейда", hdrText("Вы уверены, что хотите выйти из рейда?"), hdrLeaveRaid); });
        }
    } else if (user && m_kind == kKindParty) {
        const PartyVO& party = user->getParty();
        if (party.getId().empty()) {
            if (m_emptyLabel) m_emptyLabel->setVisible(true);
            add("Создать группу", [] {
                if (const UserVO* me = hdrPlayer()) ScriptClient::sendPartyRequest(me->getNick());
            });
        } else {
            World* world = World::getInstance();
            // The template may be null. The flags below are then false, and a leader gets neither
            // an invitation nor an exit button.
            const PartyTpl* tpl = world->getPartyTpl(party.getTplId());
            const bool crew = party.getTplId() == world->getSeaportSettings().m_fields.getInt(kSeaportPartyTplId);
            // The manual flag picks the kind of invitation. With the flag set a leader invites to
            // the party, even at a dock; without it he needs a dock that allows invitations and
            // invites to the ship. The exit buttons need the flag and a nonzero template id, so a
            // ship party without the flag shows no exit here.
            const bool manualFlag = tpl && tpl->m_fields.getBool(kPartyTplManualMode);
            const bool manual = tpl && party.getTplId() != 0 && manualFlag;
            const bool dockInvite = user->getDock().getId() != 0 && user->getDock().canInviteToShip();
            const bool shipInvite = tpl && !manualFlag && dockInvite;
            const bool canInvite = tpl && (manualFlag || dockInvite);
            // The party with the seaport's template has no backpack button.
            if (!crew)
                add("Рюкзак", [] {
                    closeModule("partyLootDialog");
                    openModule("partyLootDialog", EventParams{});
                });
            if (user->isPartyLeader()) {
                // The kind of invitation is captured by value, so a click uses what held at the
                // last rebuild.
                if (canInvite)
                    add("Пригласить", [shipInvite] {
                        if (shipInvite)
                            hdrAskNick("Приглашение на корабль", ScriptClient::sendShipInvite);
                        else
                            hdrAskNick("Приглашение в группу", ScriptClient::sendPartyRequest);
                    });
                if (manual) {
                    // As with the raid: one member means dissolving, two or more mean leaving and
                    // handing over the lead.
                    if (party.getMembers().size() < 2)
                        add("Выход", [] {
                            hdrConfirm("Расформирование группы",
                                    hdrBagWarning("Вы уверены, что хотите расформировать группу?"),
                                    [] { ScriptClient::dissolveParty(); });
                        });
                    else
                        add("Выход", [] {
                            hdrConfirm("Выход из группы",
                                    hdrBagWarning("Вы уверены, что хотите выйти из группы?\nЛидерство группы "
                                                        "будет передано случайному участнику."),
                                    hdrLeaveParty);
                        });
                }
            } else if (manual) {
                add("Выход", [] {
                    hdrConfirm("Выход из группы", hdrBagWarning("Вы уверены, что хотите выйти из группы?"), hdrLeaveParty);
                });
            }
        }
    } else if (user && m_kind == kKindClan && user->getClanId() != 0) {
        addClanTaxBlock();
    }
    // Runs for the handled kinds even when no button was added, since clearing the header already
    // changed the content.
    layoutContent();
}

// The block joins the header before the checks, so the early returns leave it there empty. The
// clan record can be null although the caller saw a nonzero clan id.
void GUIChatUsersList::addClanTaxBlock() {
    auto block = GUIFrame::createAutoSized();
    block->setLayout(kLayoutVertical, S(10.f));
    block->setLayoutAlign(3);
    m_header->addChild(block);
    const UserVO* user = hdrPlayer();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    if (!clan) return;
    const auto& settings = World::getInstance()->getClanSettings().m_fields;
    // From this level on the clan shows no tax information.
    if (clan->getLevel() >= settings.getInt(kClanMinUndissolveableLevel)) return;
    const double now = getServerTime();
    const double paidUntil = clan->getDissolveTime();
    const double interval = settings.getDouble(kClanTaxInterval);
    // Times are in seconds, 86400 to a day: 216000 seconds left are 2.5 days, which serverInt
    // makes whole. Past the paid time the difference is negative.
    const int days = Utils::serverInt((paidUntil - now) / 86400.0);
    // Payment opens one interval before the paid time ends. With a paid time of 1000 and an
    // interval of 300, the tax is due from 700 on, and stays due after 1000.
    const bool due = now >= paidUntil - interval;
    auto text = GUILabel::create((boost::format(hdrText("Оплачено на %s д.")) % days).str(), Gui::getNormalFontPath(),
                                 0, 0, false);
    text->setColor(due ? cocos2d::ccColor3B{255, 0, 0} : Gui::getNamedColor("standart"));
    block->addChild(text);
    if (due) {
        // The caption is empty because the price needs the rich text view, added as a child, to
        // show its MONEY tag.
        auto pay = Gui::Default::createLightGreenTextButton("", [] { ScriptClient::payClanTax(); });
        pay->addChild(hdrBold(formatString("{MONEY %1%} " + hdrText("Оплатить налог"),
                                            settings.getInt(kClanTaxAmount))));
        block->addChild(pay);
    }
}
