/*
 * Lays out a clan row in four table cells and fills the last one, the status cell, from the
 * player's own clan and the listed clan's war. The constructor measures the info button, splits
 * the row width into columns, fills the cells and ends by listening for the application reply. The
 * apply button runs apply(), which remembers a command number; onEvent() matches the reply against
 * that number and shows an alert. Clicks on the title, the leader line and the info button arrive
 * in onWidgetEvent() and open the clan page or the leader's menu. World is looked up at each use,
 * and a null one is tolerated.
 */
#include "modules/clans/ClanInfoFrame.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/MarkupText.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/clans/LevelIndicator.h"
#include "modules/clans/TableRow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/ResultUrl.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kInfoButtonImage = "static/data/gui/location/monster_info.png";
const char* const kWarSwords = "static/data/gui/clans/clanWarIconSwords.png";
const char* const kApplyPressed = "static/data/gui/tilesets/general/buttons/btn_light_green_pressed_h34_";
const char* const kApplyNormal = "static/data/gui/tilesets/general/buttons/btn_light_green_shadow_h34_";
constexpr PropertyBag::Field kSettingsClanInfoUri = 45;
constexpr PropertyBag::Field kRowUserNick = 2;
constexpr PropertyBag::Field kRowEmblemIcon = 3;
constexpr std::uint32_t kRowLeftMiddle = GUIWidget::kAlignLeft | GUIWidget::kAlignCenterY;  // 6
constexpr std::uint32_t kRowCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;   // 3

// Walks from the world to the user to the clan and gives null as soon as one of them is absent.
const ClanVO* rowPlayerClan() {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    return user ? user->getClan() : nullptr;
}

// 0 stands for "no clan", and updateStatus() branches on it, so a missing world or user reads the
// same as a player without a clan.
int rowClanId() {
    const ClanVO* clan = rowPlayerClan();
    return clan ? clan->getId() : 0;
}

}  // namespace

// Creates a temporary sprite just to measure it; the result is 0 when the sprite cannot be
// created.
int clanInfoButtonWidth() {
    auto sprite = GUISprite::create(kInfoButtonImage);
    return sprite ? sprite->getWidth() : 0;
}

// The members column is fixed, the leader column takes the larger of its content width and 30% of
// the row, and the other two share the rest 40/60. With S() leaving numbers unchanged, width 1603
// and a button of 30: the leader gets max(650, 480.9) = 650, the rest is 1603 - 160 - 650 = 793,
// and the result is {317, 160, 650, 475}. Both shares are truncated, so the sum can fall a pixel
// short of the row, here 1602.
std::vector<int> clanColumnWidths(int width, int infoButtonWidth) {
    const int c2 = static_cast<int>(std::max(static_cast<double>(S(470.f) + S(150.f) + infoButtonWidth), 0.3 * width));
    const int c1 = S(160.f);
    const int rest = width - c1 - c2;
    return {static_cast<int>(0.4 * rest), c1, c2, static_cast<int>(0.6 * rest)};
}

ClanInfoFrame::ClanInfoFrame(const ClanType& clan, int width, bool applied) : m_clan(clan), m_applied(applied) {
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kRowLeftMiddle);
    setSize(width, S(100.f));
    // Settled once for the life of the row. The title suffix and the rule in openClanPage() use
    // it, while updateStatus() asks for the player's clan again on each call.
    m_own = m_clan.getId() == rowClanId();

    // Created ahead of the cells because its real width is an input to the column widths.
    m_infoButton = GUISpriteButton::create(kInfoButtonImage);
    m_infoButton->setTarget(this, 0);
    const int infoWidth = m_infoButton->getWidth();
    const std::vector<int> widths = clanColumnWidths(width, infoWidth);
    m_row = std::make_shared<TableRow>(widths, S(100.f), false);
    m_row->init();
    addChild(m_row);
    const auto& cells = m_row->cells();

    // Clan column: emblem, title, level.
    const auto& clanCell = cells[0];
    clanCell->setLayout(kLayoutHorizontal, S(10.f));
    clanCell->setLayoutAlign(kRowLeftMiddle);
    clanCell->setPadding(S(40.f), 0, S(20.f), 0);
    World* world = World::getInstance();
    const auto* emblem = world ? world->getClanEmblem(m_clan.getEmblemId()) : nullptr;
    auto level = LevelIndicator::create(m_clan.getLevel());
    // The title may use what the cell has left after the level indicator, one spacing and a
    // margin. An emblem takes a further S(20) and a spacing. A narrow column can push the result
    // below zero, hence the clamp where the label is created.
    int titleWidth = clanCell->getInnerWidth() - clanCell->getSpacing() - S(20.f) - level->getInnerWidth();
    if (emblem) {
        titleWidth -= S(20.f) + clanCell->getSpacing();
        clanCell->addChild(GUILazySprite::create(emblem->m_fields.getString(kRowEmblemIcon), 0.f));
    }
    std::string title = m_clan.getTitle();
    if (m_own) title += " " + localize("(ваш клан)");
    m_titleLabel = GUILabel::create(title, Gui::getNormalBoldFontPath(), std::max(0, titleWidth), 0, true);
    // The kind is compared with the world's enum value, not with a fixed number. Without a world
    // the title takes the "valor" colour.
    const bool sadar = world && m_clan.getKind() == world->getEnumValue("kind", "sadar");
    m_titleLabel->setColor(Gui::getNamedColor(sadar ? "sadar" : "valor"));
    m_titleLabel->setTarget(this, 0);
    clanCell->addChild(m_titleLabel);
    clanCell->addChild(level);
    clanCell->updateLayout();

    // Members column.
    auto members = GUILabel::create(formatString("%d", m_clan.getMemberCnt()), Gui::getNormalFontPath(), 0, 0, false);
    members->setColor(Gui::getNamedColor("standart"));
    cells[1]->addChild(members);
    cells[1]->updateLayout();

    // Leader column: the leader line and the info button.
    const auto& leaderCell = cells[2];
    leaderCell->setLayoutAlign(kRowLeftMiddle);
    leaderCell->setPadding(S(20.f), 0, S(20.f), 0);
    // The holder stops short of the cell's full width, so the info button added after it still has
    // room beside the leader line.
    auto holder = GUIFrame::create(std::max(0, widths[2] - infoWidth - S(16.f)), 0);
    holder->setLayout(kLayoutHorizontal, 0);
    holder->setLayoutAlign(kRowLeftMiddle);
    holder->setAutoHeight(true);
    m_leader = GUIChatUser::create(m_clan.getLeader(), 1, Gui::getNormalFontPath(), S(820.f), 0);
    m_leader->setTarget(this, 0);
    m_leader->setNickMaxWidth(S(470.f));
    holder->addChild(m_leader);
    holder->updateLayout();
    leaderCell->addChild(holder);
    leaderCell->addChild(m_infoButton);
    leaderCell->updateLayout();

    // Status column.
    m_statusCell = cells[3];
    m_statusCell->setLayout(kLayoutHorizontal, S(4.f));
    m_statusCell->setLayoutAlign(kRowLeftMiddle);
    m_statusCell->setPadding(S(20.f), 0, S(20.f), 0);
    // Works on m_statusCell, so it can run only once that cell is assigned.
    updateStatus();
    updateLayout();

    // Matched by removeListener() in the destructor with the same id; without that, the model
    // would be left holding a pointer to a destroyed row.
    Model::getInstance()->addListener(BusEvent::kClanExactionSent, this);
}

ClanInfoFrame::~ClanInfoFrame() { Model::getInstance()->removeListener(BusEvent::kClanExactionSent, this); }

// Rebuilds the cell from nothing, so it can be called repeatedly. For a player without a clan the
// order of checks is: other kind, already applied, then the apply button. For a player in a clan
// the cell shows the listed clan's war, or stays empty with the label hidden.
void ClanInfoFrame::updateStatus() {
    m_statusCell->removeAllChildren(true);
    m_statusCell->setLayoutAlign(kRowLeftMiddle);
    // The old button has just left the cell, so the member is dropped too; getApplyButton() then
    // gives null unless this pass creates a new one.
    m_applyButton.reset();
    m_statusLabel = GUILabel::create(
        "", Gui::getNormalBoldFontPath(),
        std::max(0, m_statusCell->getInnerWidth() - m_statusCell->getSpacing() - S(40.f)), 0, false);
    m_statusLabel->setVisible(false);
    m_statusLabel->setLineSpacing(-4);
    m_statusLabel->setColor(Gui::getNamedColor("standart"));
    m_statusCell->addChild(m_statusLabel);

    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (rowClanId() == 0) {
        m_statusCell->setLayoutAlign(kRowCentred);
        // An absent user is treated like one of another kind, so no apply button is offered.
        if (!user || m_clan.getKind() != user->getKind()) {
            m_statusLabel->setText(localize("Нельзя вступить в клан другой фракции"));
            m_statusLabel->setVisible(true);
        } else if (m_applied) {
            m_statusLabel->setText(localize("Заявка на вступление подана"));
            m_statusLabel->setVisible(true);
        } else {
            auto label = GUILabel::create(localize("Подать заявку на вступление"), Gui::getNormalFontPath(), 0, 0, false);
            Gui::Button::TextForm form{label, true, false, 0, S(20.f), 0, S(20.f), 0};
            m_applyButton = Gui::Default::Button::Detail::ButtonWithTextImplFrame::create(
                label, Gui::getNamedColor("title"), [this] { apply(); }, kApplyNormal,
                Gui::Button::PressedLook(std::string(kApplyPressed)), form);
            m_statusCell->addChild(m_applyButton);
        }
    } else if (m_clan.getInWar().getId() != 0) {
        // The war belongs to the clan of this row, not to the player's clan. getAtWar() separates
        // a war in progress from one that is merely declared.
        const char* text = m_clan.getAtWar() ? "Идёт война с кланом \"%s\"" : "Обьявлена война клану \"%s\"";
        m_statusLabel->setText(formatString(localize(text), m_clan.getInWar().getTitle()));
        m_statusLabel->setVisible(true);
        m_statusCell->addChild(GUISprite::create(kWarSwords), 0.f, 1);
    }
    m_statusCell->updateLayout();
}

void ClanInfoFrame::apply() {
    // The number is taken before sending, since it must be the one the command is about to use. A
    // failed send replaces it with -1, which the "> 0" test in onEvent() treats as nothing
    // pending.
    m_pendingApplySeq = getNextCommandSeq();
    const int seq = ScriptClient::sendClanExaction(m_clan.getId());
    if (seq < 0) m_pendingApplySeq = -1;
}

void ClanInfoFrame::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // All living rows listen to the same event, so the sequence number tells whose reply this is.
    // A reply without "seq" reads as 0 and cannot match, because a pending number has to be
    // positive.
    if (eventId == BusEvent::kClanExactionSent && m_pendingApplySeq > 0 &&
        getParam<int>(params, "seq", 0) == m_pendingApplySeq) {
        // Cleared before the alert, so a repeated report with the same number is ignored.
        m_pendingApplySeq = 0;
        World* world = World::getInstance();
        if (auto gui = world ? world->getMainGUI() : nullptr)
            gui->showAlert(localize("Внимание"),
                           formatString(localize("Заявка на вступление в клан \"%s\" отправлена"),
                                        RichText::markupPlain(m_clan.getTitle())),
                           {}, false, true, nullptr);
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void ClanInfoFrame::openClanPage() {
    // A clan that hides its information opens no page, except for its own members.
    if (m_clan.getHideClanInfo() && !m_own) return;
    // The page address carries the clan's own title, never the label's "(ваш клан)".
    const std::string& title = m_clan.getTitle();
    if (title.empty()) return;
    const std::string url = linkResultUrl(kSettingsClanInfoUri, title);
    World* world = World::getInstance();
    MainGUI::openUrl(world ? world->getMainGUI() : nullptr, localize("Клан"), url, true, true);
}

// Serves both the leader line and the info button; the difference is just the widget the popup is
// anchored to. Nothing opens without a nick or a main GUI.
void ClanInfoFrame::openLeaderMenu(const std::shared_ptr<GUIWidget>& anchor) {
    const std::string& nick = m_clan.getLeader().m_fields.getString(kRowUserNick);
    World* world = World::getInstance();
    auto gui = world ? world->getMainGUI() : nullptr;
    if (nick.empty() || !gui) return;
    PopupRequest request(Gui::kPopupUserMenu, GUIUserMenu::create(nick, 0, anchor.get()), anchor);
    request.extraHitWidgets = {anchor};
    gui->showPopup(request);
}

void ClanInfoFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // Senders are told apart by pointer. The three handled clicks end here, and everything else
    // goes on to the base class.
    if (code == kUiClicked && sender) {
        if (sender == m_titleLabel.get()) return openClanPage();
        if (sender == m_leader.get()) return openLeaderMenu(m_leader);
        if (sender == m_infoButton.get()) return openLeaderMenu(m_infoButton);
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}
