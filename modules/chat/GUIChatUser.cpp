/*
 * Shows one player as a row of icons, nick, level and class, with an optional strip of buttons
 * beside it, and turns clicks into chat, menu or attack actions. setUser is the centre: it drops
 * the children, rebuilds them from a BaseUser record and replays the strip contents that must
 * outlive a rebuild. m_mode and m_fixedWidth decide whether the width is fixed, and the mode which
 * method shortens the nick. The war marker works in two steps: a click requests the player's data,
 * and onEvent hands the answer to decideAssault.
 */
#include "modules/chat/GUIChatUser.h"

#include <algorithm>
#include <cctype>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUserBox.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/chat/GUIUserMenu.h"
#include "modules/fight/model/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "user/ChatVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// BaseUser fields.
constexpr PropertyBag::Field kNick = 2;
constexpr PropertyBag::Field kLevel = 4;
constexpr PropertyBag::Field kRank = 5;
constexpr PropertyBag::Field kRank2 = 6;
constexpr PropertyBag::Field kKind = 8;
constexpr PropertyBag::Field kTrend = 9;
constexpr PropertyBag::Field kGag = 10;
constexpr PropertyBag::Field kClan = 11;
constexpr PropertyBag::Field kInjured = 12;
constexpr PropertyBag::Field kChatColor = 14;
constexpr PropertyBag::Field kLeader = 15;
constexpr PropertyBag::Field kOnline = 16;
constexpr PropertyBag::Field kMentor = 17;
constexpr PropertyBag::Field kNoAssaulted = 25;
constexpr PropertyBag::Field kPunishmentMask = 29;
constexpr PropertyBag::Field kFight = 38;
// Field numbers restart in nested records: kGagPeriod and kFightId are both 0 because they index
// the gag and fight records, not BaseUser.
constexpr PropertyBag::Field kGagPeriod = 0;
constexpr PropertyBag::Field kClanEmblemId = 6;
constexpr PropertyBag::Field kFightId = 0;
constexpr PropertyBag::Field kFightAssaultId = 1;
// Static tables.
constexpr PropertyBag::Field kEmblemIcon = 3;       // "clanEmblems" "icon"
constexpr PropertyBag::Field kRankBigIcon = 4;      // "ranks", "ranks2" "bigIcon"
constexpr PropertyBag::Field kTrendTitle = 1;       // "trends" "title"
constexpr PropertyBag::Field kAssaultId = 0;        // "assaults", "clanAssaults" "id"
constexpr PropertyBag::Field kAssaultItemTpl = 1;   // "assaults", "clanAssaults" "itemTplId"
constexpr PropertyBag::Field kMentorIcon = 96;      // "settings" "mentorIcon"

constexpr const char* kBackgroundPrefix = "static/data/gui/tilesets/general/chat_users/chatUserItem_";
constexpr const char* kSelectedPrefix = "static/data/gui/tilesets/general/chat_users/chatUserSelected_";
constexpr const char* kFightButtonImage = "static/data/gui/user_menu/user_fight.png";
constexpr const char* kInfoImage = "static/data/gui/icons/info.png";
constexpr std::uint8_t kDimmed = 60;

// Also the one colour for all nicks while the interface is hidden.
const cocos2d::ccColor3B kOwnGreen{0, 56, 0};

World* world() { return World::getInstance(); }
UserVO* own() { return world() ? world()->getUserVO() : nullptr; }
// While this holds, setUser shows a common name without icons, level or class, and a click on the
// nick does nothing. It is false when there is no user.
bool interfaceHidden() {
    const UserVO* user = own();
    return user && user->isInterfaceHiddenForBg();
}

/// "#RRGGBB", "0xRRGGBB" or "RRGGBB" with six hexadecimal digits.
bool readableColour(const std::string& text) {
    // start skips the prefix: "#12ab34" leaves six digits and passes, while "0x1234" is six
    // characters long but leaves four and fails.
    std::size_t start = 0;
    if (text.size() >= 1 && text[0] == '#') start = 1;
    else if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) start = 2;
    if (text.size() - start != 6) return false;
    for (std::size_t i = start; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

/// The first template of the table whose item the player uses automatically and has in the bag.
template <class Table>
const PropertyBag* ownTemplate(const Table& table) {
    // The result points into the table passed in, so it must not be kept longer than the table's
    // entry lives.
    const UserVO* user = own();
    if (!user) return nullptr;
    for (const auto& entry : table) {
        const int itemTplId = entry.second.m_fields.getInt(kAssaultItemTpl);
        if (user->isAutoUse(itemTplId) && user->getBag().findByTemplateInPlace(itemTplId, "bag"))
            return &entry.second.m_fields;
    }
    return nullptr;
}

void setOpacityOf(const std::shared_ptr<GUIWidget>& widget, std::uint8_t opacity) {
    if (widget) widget->setOpacity(opacity);
}

// setTarget(this, 0) hands a widget a plain pointer to the line. Clearing it keeps a widget that
// is still held elsewhere from calling into a line that is gone.
void unhook(const std::shared_ptr<GUIWidget>& widget) {
    if (widget) widget->setTarget(nullptr, 0);
}

}  // namespace

// Background 0 is the normal one and 1 the selected one; setHighlight uses these positions. The
// strip and the main frame are made once here: setUser empties them but does not replace them.
GUIChatUser::GUIChatUser() {
    m_backgrounds.push_back(Tileset::create(0, kBackgroundPrefix, 8));
    m_backgrounds.push_back(Tileset::create(1, kSelectedPrefix, 8));
    m_strip = GUIFrame::createAutoSized();
    m_strip->setLayout(kLayoutHorizontal, S(10.f));
    m_strip->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_strip->setPadding(S(10.f), 0, 0, 0);
    m_strip->setVisible(false);
    addChild(m_strip, 1.f, 100);
    m_main = GUIFrame::create();
    addChild(m_main, 1.f, 10);
}

GUIChatUser::~GUIChatUser() {
    for (const auto& widget : std::initializer_list<std::shared_ptr<GUIWidget>>{
             m_emblem, m_mentor, m_prison, m_poverty, m_gag, m_leader, m_injured, m_rank, m_rank2, m_picture,
             m_infoButton, m_assaultButton, m_attackButton, m_flag, m_nickLabel, m_main})
        unhook(widget);
}

// The first rule that applies wins: the gradient font forces white, the player's own nick comes
// before the record's chat colour, and that comes before the kind. So the player's own line is
// green even when a chat colour is set.
cocos2d::ccColor3B GUIChatUser::nickColour(const BaseUser& user, const std::string& fontPath) {
    if (fontPath == "static/data/font/normal_gradient.fnt") return Gui::getNamedColor("white");
    const std::string& nick = user.m_fields.getString(kNick);
    const UserVO* me = own();
    if (me && me->isMyNick(nick)) return kOwnGreen;
    const std::string& chatColor = user.m_fields.getString(kChatColor);
    // Empty or malformed colour text is not parsed and falls through to the kind colours.
    if (!chatColor.empty() && readableColour(chatColor)) return Utils::colorFromInt(Utils::parseColor(chatColor));
    const int kind = user.m_fields.getInt(kKind);
    if (world() && kind == world()->getEnumValue("kind", "sadar")) return Gui::getNamedColor("sadar");
    if (world() && kind == world()->getEnumValue("kind", "valor")) return Gui::getNamedColor("valor");
    return Gui::getNamedColor("dark");
}

std::shared_ptr<GUIChatUser> GUIChatUser::create(const BaseUser& user, int mode, const std::string& fontPath,
                                                 int width, int fixedWidth) {
    auto line = std::make_shared<GUIChatUser>();
    line->init();
    setup(*line, user, mode, fontPath, width, fixedWidth != 0);
    return line;
}

// The geometry, mode and font are stored first because setUser reads them while building.
// keepStatus is false, so the status comes from the given record and not from the one held before.
void GUIChatUser::setup(GUIChatUser& line, const BaseUser& user, int mode, const std::string& fontPath, int width,
                        bool fixedWidth) {
    line.m_width = width;
    line.m_mode = mode;
    line.m_font = fontPath;
    line.m_fixedWidth = fixedWidth;
    line.setUser(user, false);
}

std::shared_ptr<GUILazySprite> GUIChatUser::makeIcon(const std::string& path, bool scaled) {
    auto icon = GUILazySprite::create(path, 0.f);
    if (scaled) icon->setScreenScale(iconScale());
    return icon;
}

// Lets go of what setUser builds, clearing targets before the pointers are dropped. m_assaultTag,
// m_picturePath and m_attackWanted are left alone: setUser reads them afterwards to put the
// strip's contents back.
void GUIChatUser::dropChildren() {
    for (auto* slot : {&m_emblem, &m_mentor, &m_prison, &m_poverty, &m_gag, &m_leader, &m_injured, &m_rank,
                       &m_rank2, &m_picture}) {
        unhook(*slot);
        slot->reset();
    }
    for (auto* slot : {&m_assaultButton, &m_attackButton, &m_flag, &m_left, &m_right}) {
        unhook(*slot);
        slot->reset();
    }
    unhook(m_infoButton);
    m_infoButton.reset();
    unhook(m_nickLabel);
    m_nickLabel.reset();
    m_levelLabel.reset();
    m_classLabel.reset();
    unhook(m_main);
    m_main->removeAllChildren(true);
    m_strip->removeAllChildren(true);
    m_strip->setVisible(false);
    // -1 means that no highlight is set, so the next setHighlight(0, false) is not skipped as
    // unchanged.
    m_selected = -1;
}

// Rebuilds the line for a record. With keepStatus the chat colour, injury, punishments, leader
// mark and trend of the record held so far overrule the new ones. For example, a line marked
// injured stays so when a record without that mark arrives with keepStatus set.
void GUIChatUser::setUser(const BaseUser& user, bool keepStatus) {
    // 1. What a rebuild keeps.
    const int selected = m_selected;
    // dropChildren resets m_selected and m_infoButton, so their state is saved before it runs.
    const bool hadInfo = m_infoButton != nullptr;
    const PropertyBag& statusSource = keepStatus ? m_user.m_fields : user.m_fields;
    // The status values are copies, not references: with keepStatus the source is m_user itself,
    // which is overwritten below.
    const std::string chatColor = statusSource.getString(kChatColor);
    const bool injured = statusSource.getBool(kInjured);
    const int punishments = statusSource.getInt(kPunishmentMask);
    const bool leader = statusSource.getBool(kLeader);
    const int trend = statusSource.getInt(kTrend);
    const bool hidden = interfaceHidden();

    // 2. and 3.
    dropChildren();
    m_user = user;
    m_user.m_fields[kChatColor] = chatColor;
    m_user.m_fields[kInjured] = injured;
    m_user.m_fields.setInt(kPunishmentMask, punishments);
    m_user.m_fields[kLeader] = leader;
    m_user.m_fields.setInt(kTrend, trend);

    // 4. A record without nick leaves the line empty.
    const PropertyBag& fields = m_user.m_fields;
    const std::string& nick = fields.getString(kNick);
    // Leaves m_left, m_right and m_nickLabel null; relayout, fitNick, clampNick and
    // setShowInfoIcon test for that.
    if (nick.empty()) return;

    // 5. The text colour.
    const cocos2d::ccColor3B colour = hidden ? kOwnGreen : nickColour(m_user, m_font);
    auto label = [this, &colour](const std::string& text) {
        auto made = GUILabel::create(text, m_font, 0, 0, false);
        made->setColor(colour);
        return made;
    };

    World* w = world();
    if (!hidden && w) {
        // 6. and 7.
        const int emblemId = fields.get<BaseUser::Clan>(kClan).m_fields.getInt(kClanEmblemId);
        if (emblemId != 0)
            if (const auto* emblem = w->getClanEmblem(emblemId))
                m_emblem = makeIcon(emblem->m_fields.getString(kEmblemIcon), false);
        if (fields.getBool(kMentor)) m_mentor = makeIcon(w->getSettings().m_fields.getString(kMentorIcon), false);
    }
    // 8. The nick goes into a plain label, never into markup.
    m_nickLabel = label(hidden ? localize("Морок") : nick);

    if (!hidden && w) {
        // 9. Status icons, level and class.
        if (punishments != 0) {
            // Punishments form a bit mask and are tested one by one. If prison were 1 and poverty
            // 4, a mask of 5 would show both icons.
            const int prison = w->getEnumValue("punishmentType", "prison");
            const int poverty = w->getEnumValue("punishmentType", "poverty");
            if ((punishments & prison) == prison)
                m_prison = makeIcon("static/data/gui/user_menu/prison.png", true);
            if ((punishments & poverty) == poverty)
                m_poverty = makeIcon("static/data/gui/user_menu/no_money.png", true);
        }
        if (fields.get<BaseUser::Gag>(kGag).m_fields.getInt(kGagPeriod) > 0)
            m_gag = makeIcon("static/data/gui/user_menu/mute.png", true);
        if (leader) m_leader = makeIcon("static/data/gui/user_menu/leader.png", true);
        if (injured) m_injured = makeIcon("static/data/gui/user_menu/icon_blood.png", true);
        if (const auto* rank2 = w->getRank2(fields.getInt(kRank2)))
            m_rank2 = makeIcon(rank2->m_fields.getString(kRankBigIcon), false);
        const int rankId = fields.getInt(kRank);
        // Ranks up to 3 get no icon, whereas rank2 shows whatever its table lookup finds.
        if (rankId > 3)
            if (const auto* rank = w->getRank(rankId)) m_rank = makeIcon(rank->m_fields.getString(kRankBigIcon), false);
        const int level = fields.getInt(kLevel);
        if (level != 0) {
            m_levelLabel = label(std::to_string(level));
            m_level = level;
        }
        // A trend of 0 gives no label, a negative one reads "Нет класса", and a positive one takes
        // its title from the trends table.
        if (trend != 0) {
            std::string title;
            if (trend < 0) {
                title = localize("Нет класса");
            } else if (const auto* record = w->getTrend(trend)) {
                title = record->m_fields.getString(kTrendTitle);
            }
            m_classLabel = label(" (" + title + ")");
        }
    }

    // 10.
    setOnline(fields.getBool(kOnline));

    // 11. and 12.
    m_left = GUIFrame::createAutoSized();
    m_left->setLayout(kLayoutHorizontal, S(6.f));
    m_left->setLayoutAlign(kAlignCenterY | kAlignLeft);
    m_left->setPadding(m_mode == 0 ? S(10.f) : 0, 0, 0, 0);
    m_right = GUIFrame::createAutoSized();
    m_right->setLayout(kLayoutHorizontal, S(6.f));
    m_right->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    m_right->setPadding(0, 0, S(30.f), 0);
    for (const auto& child : std::initializer_list<std::shared_ptr<GUIWidget>>{m_emblem, m_mentor, m_nickLabel})
        if (child) m_left->addChild(child, 0.f, 0);
    // The numbers are child orders. 4 is left free because setShowInfoIcon puts the info button
    // there, between rank and level. Null widgets are skipped.
    const std::pair<std::shared_ptr<GUIWidget>, int> right[] = {
        {m_gag, 11}, {m_prison, 10}, {m_poverty, 9}, {m_leader, 8}, {m_injured, 7},
        {m_rank2, 6}, {m_rank, 5},   {m_levelLabel, 3}, {m_classLabel, 2}};
    for (const auto& [child, order] : right)
        if (child) m_right->addChild(child, 0.f, order);

    // 13. and 14. The main part's size and spacing.
    const int stripWidth = m_strip->isVisible() ? m_strip->getWidth() : 0;
    int spacing = S(10.f);
    // Mode 0 fixes the width and takes its height from the background's borders; mode 3 and
    // fixed-width lines fix the width alone; the rest grow with their content. Buttons put back in
    // step 20 shrink a fixed main part later through fitMainToStrip.
    if (m_mode == 0) {
        m_main->setAutoWidth(false);
        m_main->setAutoHeight(false);
        m_main->setSize(m_width - stripWidth, m_backgrounds[0] ? m_backgrounds[0]->getBordersHeight() : 0);
    } else if (m_mode == 3 || m_fixedWidth) {
        m_main->setAutoWidth(false);
        m_main->setWidth(m_width - stripWidth);
        m_main->setAutoHeight(true);
    } else {
        m_main->setAutoWidth(true);
        m_main->setAutoHeight(true);
    }
    m_main->addChild(m_left, 0.f, 0);
    m_main->addChild(m_right, 0.f, 0);
    // A fixed line puts its spare room between the two parts: an inner width of 300 with a left
    // part of 120 and a right part of 80 gives 100, and max stops it at 0 when the parts do not
    // fit. In modes 0 and 3 relayout replaces this spacing in step 18, so it lasts for fixed-width
    // lines of the other modes.
    if (m_mode == 0 || m_mode == 3 || m_fixedWidth)
        spacing = std::max(0, m_main->getInnerWidth() - m_left->getWidth() - m_right->getWidth());
    m_main->setLayout(kLayoutHorizontal, spacing);
    m_main->setLayoutAlign(kAlignCenterX | kAlignCenterY);

    // 15. The click target.
    if (m_mode == 3)
        m_nickLabel->setTarget(this, 0);
    else
        m_main->setTarget(this, 0);

    // 16. The line itself.
    if (m_mode == 0 || m_mode == 3 || m_fixedWidth) {
        setAutoWidth(false);
        setWidth(m_width);
    } else {
        setAutoWidth(true);
    }
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignCenterX | kAlignCenterY);

    // 17.
    if (m_mode == 0) setHighlight(selected == -1 ? 0 : selected, selected != -1);
    // 18.
    if (hadInfo || m_mode == 3)
        setShowInfoIcon(true);
    else
        relayout();
    // 19.
    if (const UserVO* me = own(); me && me->isInAncientCapitalBattleground()) addFlag();
    // 20. What survives a rebuild, in this order.
    if (!m_assaultTag.empty()) {
        // In all three blocks the remembered wish is cleared first and set again by the method
        // that shows the widget, so a refusal by that method leaves nothing behind. The copy is
        // needed because clearing empties the member itself.
        const std::string tag = m_assaultTag;
        m_assaultTag.clear();
        showWarMarker(tag);
    }
    if (!m_picturePath.empty()) {
        const std::string path = m_picturePath;
        m_picturePath.clear();
        setImage(path);
    }
    if (m_attackWanted) {
        m_attackWanted = false;
        showAttackButton();
    }
}

// Records a changed index in any mode but draws in mode 0 alone. An index without a background,
// such as -1, just removes the decoration. With force the background is drawn again even if the
// index is unchanged.
void GUIChatUser::setHighlight(int index, bool force) {
    if (index == m_selected && !force) return;
    m_selected = index;
    if (m_mode != 0) return;
    clearDecorations();
    if (index >= 0 && index < static_cast<int>(m_backgrounds.size()) && m_backgrounds[index])
        addDecoration(m_backgrounds[index]);
}

// Dims the widgets that exist at the time of the call, which is why setUser calls it after making
// the icons and labels. A picture added later dims itself in setImage. Nothing is dimmed when
// dimsOffline() is false or the interface is hidden.
void GUIChatUser::setOnline(bool online) {
    m_user.m_fields[kOnline] = online;
    const std::uint8_t opacity = !online && dimsOffline() && !interfaceHidden() ? kDimmed : 255;
    for (const auto& widget : std::initializer_list<std::shared_ptr<GUIWidget>>{
             m_emblem, m_mentor, m_nickLabel, m_leader, m_injured, m_rank, m_rank2, m_levelLabel, m_classLabel,
             m_picture})
        setOpacityOf(widget, opacity);
    // Punishment and gag icons stay at full opacity even for an offline player.
    for (const auto& widget : std::initializer_list<std::shared_ptr<GUIWidget>>{m_prison, m_poverty, m_gag})
        setOpacityOf(widget, 255);
}

// The strip is laid out first so that its width is current. A fixed line of 300 with a visible
// strip of 40 leaves 260 for the main part; an auto-sized line is left as it is.
void GUIChatUser::fitMainToStrip() {
    m_strip->updateLayout();
    if (m_mode == 0 || m_mode == 3 || m_fixedWidth)
        m_main->setWidth(m_width - (m_strip->isVisible() ? m_strip->getWidth() : 0));
}

void GUIChatUser::addToStrip(const std::shared_ptr<GUIFrame>& button) {
    m_strip->addChild(button, 0.f, 200);
    // Must come before fitMainToStrip, which counts a hidden strip as width 0. relayout follows
    // last because it cuts the nick to the main part's new width.
    m_strip->setVisible(true);
    fitMainToStrip();
    relayout();
}

void GUIChatUser::removeFromStrip(const std::shared_ptr<GUIFrame>& button) {
    if (!button) return;
    unhook(button);
    m_strip->removeChild(button, true);
    // An empty strip is hidden so that its left padding takes no width from the main part.
    if (m_strip->getChildCount() == 0) m_strip->setVisible(false);
    fitMainToStrip();
    relayout();
}

// A call while a picture is present does nothing, even with another path. The path is remembered
// so that setUser can make the picture again after a rebuild.
void GUIChatUser::setImage(const std::string& path) {
    if (m_picture) return;
    m_picturePath = path;
    m_picture = GUILazySprite::create(path, 0.f);
    if (!m_user.m_fields.getBool(kOnline) && dimsOffline()) m_picture->setOpacity(kDimmed);
    m_picture->setTarget(this, 0);
    m_strip->addChild(m_picture, 0.f, 200);
    m_strip->setVisible(true);
    fitMainToStrip();
    relayout();
}

// Repeating a call with the same value changes no button and just runs the layout again. A line
// built from a record without nick has no m_right and gets no button.
void GUIChatUser::setShowInfoIcon(bool show) {
    if (show && !m_infoButton && m_right) {
        m_infoButton = GUISpriteButton::create(kInfoImage);
        m_infoButton->setScreenScale(iconScale());
        m_infoButton->setTarget(this, 0);
        m_right->addChild(m_infoButton, 0.f, 4);
    } else if (!show && m_infoButton) {
        unhook(m_infoButton);
        if (m_right) m_right->removeChild(m_infoButton, true);
        m_infoButton.reset();
    }
    relayout();
}

// The frame is the click target, not the sprite inside it, so onWidgetEvent compares the sender
// with the frame's pointer.
std::shared_ptr<GUIFrame> GUIChatUser::makeStripButton(const std::string& image) {
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(kLayoutHorizontal, 0);
    frame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    frame->setPadding(S(10.f), 0, 0, 0);
    frame->setTarget(this, 0);
    auto sprite = GUISprite::create(image);
    sprite->setScreenScale(iconScale());
    frame->addChild(sprite, 0.f, 0);
    return frame;
}

// The tag is kept, not displayed; a non-empty one tells setUser to put the marker back after a
// rebuild.
void GUIChatUser::showWarMarker(const std::string& tag) {
    if (!dimsOffline() || m_assaultButton) return;
    m_assaultTag = tag;
    m_assaultButton = makeStripButton(kFightButtonImage);
    addToStrip(m_assaultButton);
}

void GUIChatUser::hideWarMarker() {
    if (!dimsOffline()) return;
    m_assaultTag.clear();
    // The argument is passed as a reference to m_assaultButton, so the member may be reset only
    // after this call.
    removeFromStrip(m_assaultButton);
    m_assaultButton.reset();
}

// Uses the same image as the war marker but acts differently: its click attacks directly, while
// the marker asks for the player's data first.
void GUIChatUser::showAttackButton() {
    if (!dimsOffline() || m_attackButton) return;
    m_attackWanted = true;
    m_attackButton = makeStripButton(kFightButtonImage);
    addToStrip(m_attackButton);
}

void GUIChatUser::hideAttackButton() {
    if (!dimsOffline()) return;
    m_attackWanted = false;
    removeFromStrip(m_attackButton);
    m_attackButton.reset();
}

void GUIChatUser::addFlag() {
    if (!dimsOffline() || !ChatVO::isFlagman(m_user)) return;
    World* w = world();
    const bool sadar = w && m_user.m_fields.getInt(kKind) == w->getEnumValue("kind", "sadar");
    m_flag = makeStripButton(std::string("static/data/gui/icons/captureTheFlag/") + (sadar ? "blue" : "red") +
                             "FlagNormal.png");
    // makeStripButton makes its frame clickable; the flag is a mere sign, so the target is taken
    // away again.
    m_flag->setTarget(nullptr, 0);
    addToStrip(m_flag);
}

// Zero and negative widths are ignored and leave the remembered limit unchanged.
void GUIChatUser::setNickMaxWidth(int width) {
    if (width <= 0) return;
    m_maxWidth = width;
    fitNick(width);
}

// In modes 1 and 2, shortens the nick by the excess of the whole line: a nick of 120 in a line of
// 200 with a limit of 170 gets 120 + 170 - 200 = 90. clampNick limits the label alone, and
// relayout serves modes 0 and 3.
void GUIChatUser::fitNick(int width) {
    if ((m_mode != 1 && m_mode != 2) || !m_nickLabel || width >= getWidth()) return;
    m_nickLabel->setText(m_nickLabel->getStoredText(), m_nickLabel->getWidth() + width - getWidth(), 0, true);
}

void GUIChatUser::clampNick(int width) {
    if ((m_mode != 1 && m_mode != 2) || !m_nickLabel || width >= m_nickLabel->getWidth()) return;
    m_nickLabel->setText(m_nickLabel->getStoredText(), width, 0, true);
}

// Gives the nick what the fixed width leaves over. With S(30.f) equal to 30, an inner width of
// 300, an emblem of 20 with spacing 6, a right part of 80 and a left padding of 10, the nick gets
// 300 - 26 - 30 - 80 - 10 = 154.
void GUIChatUser::relayout() {
    if ((m_mode != 0 && m_mode != 3) || !m_nickLabel || !m_main || !m_left || !m_right) return;
    // The right part's width is used below, so it has to be laid out first.
    m_right->updateLayout();
    int width = m_main->getInnerWidth();
    if (m_emblem) width -= m_emblem->getWidth() + m_left->getSpacing();
    if (m_mentor) width -= m_mentor->getWidth() + m_left->getSpacing();
    width -= S(30.f) + m_right->getWidth() + m_left->getPaddingLeft() + m_left->getPaddingRight();
    const std::string nick = m_nickLabel->getStoredText();
    // The width passed is at least 1, even when the other parts use up the whole line.
    m_nickLabel->setText(nick, std::max(1, width), 0, true);
    m_main->setLayout(kLayoutHorizontal, S(30.f));
}

// Null for an unknown name and also for an icon that the line does not show at present.
std::shared_ptr<GUIWidget> GUIChatUser::getIcon(const std::string& name) const {
    const std::pair<const char*, std::shared_ptr<GUIWidget>> icons[] = {
        {"emblem", m_emblem}, {"mentor", m_mentor},   {"prison", m_prison}, {"poverty", m_poverty}, {"gag", m_gag},
        {"leader", m_leader}, {"injured", m_injured}, {"rank", m_rank},     {"rank2", m_rank2}};
    for (const auto& [key, icon] : icons)
        if (name == key) return icon;
    return nullptr;
}

void GUIChatUser::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // An answer with another number, or one that comes when the marker is gone, is not acted on. A
    // pending number of 0 means that no request is open.
    if (eventId == BusEvent::kUserPubData && m_assaultButton && m_pendingRequest != 0) {
        const auto seq = params.find("seq");
        // The pointer form of any_cast gives null for a wrong type instead of throwing, so an
        // event with an unexpected value is passed over.
        const int* value = seq == params.end() ? nullptr : boost::any_cast<int>(&seq->second);
        if (value && *value == m_pendingRequest) {
            // The request ends here whatever the answer says, so the next click on the marker
            // registers the listener anew.
            Model::getInstance()->removeListener(BusEvent::kUserPubData, this);
            m_listening215 = false;
            m_pendingRequest = 0;
            // A refused request (the player not found) decides nothing.
            const auto status = params.find("status");
            const bool* found = status == params.end() ? nullptr : boost::any_cast<bool>(&status->second);
            const auto user = found && *found ? params.find("user") : params.end();
            const BaseUser* target = nullptr;
            std::shared_ptr<BaseUser> shared;
            // The player may come as a shared pointer or by value; shared keeps the first form
            // alive until decideAssault returns.
            if (user != params.end()) {
                if (const auto* p = boost::any_cast<std::shared_ptr<BaseUser>>(&user->second)) shared = *p;
                else if (const auto* r = boost::any_cast<BaseUser>(&user->second)) target = r;
            }
            if (shared) target = shared.get();
            if (target) decideAssault(*target);
        }
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIChatUser::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    (void)eventId;
    (void)point;
    if (code != kUiClicked || !sender) return;
    // Comes before the test of m_list and the mode, so the user menu opens for lines outside a
    // list too.
    if (m_infoButton && sender == m_infoButton.get()) {
        auto gui = world() ? world()->getMainGUI() : nullptr;
        if (!gui) return;
        auto menu = GUIUserMenu::create(m_user.m_fields.getString(kNick), 0, this);
        PopupRequest request(Gui::kPopupUserMenu, menu, m_infoButton);
        request.preferredSides = {2, 1};
        request.releaseTextInput = true;
        gui->showPopup(request);
        return;
    }
    if (!m_list || (m_mode != 0 && m_mode != 3)) return;
    const std::string& nick = m_user.m_fields.getString(kNick);
    if (m_attackButton && sender == m_attackButton.get()) {
        if (FightModel::getInstance()->isInProgress()) {
            if (auto gui = world() ? world()->getMainGUI() : nullptr)
                gui->showAlert(localize("Внимание"), localize("Вы не можете атаковать во время боя"),
                               {GUIAlertButtonWithTag(nullptr, localize("Закрыть"), "Green", 0)}, false, true,
                               nullptr);
        } else {
            ScriptClient::attackUser(nick);
        }
    } else if (m_assaultButton && sender == m_assaultButton.get()) {
        // The answer arrives in onEvent and is recognised by this number. Another click replaces
        // the number, so an earlier answer no longer counts, and m_listening215 prevents a second
        // registration.
        const int seq = ScriptClient::getUserPubData(nick);
        m_pendingRequest = seq;
        if (!m_listening215) {
            Model::getInstance()->addListener(BusEvent::kUserPubData, this);
            m_listening215 = true;
        }
    } else if (m_nickLabel && sender == m_nickLabel.get()) {
        onNickClicked();
    } else if (sender == m_main.get()) {
        onMainClicked();
    }
}

void GUIChatUser::onNickClicked() {
    // The line shows a common name in this state; going on would put the player's real nick into
    // the input.
    if (interfaceHidden()) return;
    auto gui = world() ? world()->getMainGUI() : nullptr;
    auto panel = gui ? gui->getChatPanel() : nullptr;
    auto input = panel ? panel->getInput() : nullptr;
    if (!input) return;
    const std::string& nick = m_user.m_fields.getString(kNick);
    bool found = false;
    int lastKind = 0;
    // A new box takes the kind of the last user box among the recipients, or 0 when there is none.
    for (const auto& recipient : input->getRecipients()) {
        if (auto box = std::dynamic_pointer_cast<GUIChatUserBox>(recipient)) {
            lastKind = box->getKind();
            if (box->getNick() == nick) found = true;
        }
    }
    // A nick that is already a recipient is not added twice, but the chat module is opened either
    // way.
    if (!found) input->addRecipient(GUIChatUserBox::create(input, nick, lastKind), false);
    gui->openModule("chat", EventParams());
}

void GUIChatUser::onMainClicked() {
    if (!m_list) return;
    // A highlighted line (index 1) passes null instead of itself, so the list can tell a second
    // click from a first.
    m_list->onLineClicked(m_selected == 1 ? nullptr : this);
}

// Chooses between the target's running fight, a clan assault, an assault with an item and the
// attack dialog. A fight that is itself an assault (non-zero assault id) is not entered from here
// without an item.
void GUIChatUser::decideAssault(const BaseUser& target) {
    const UserVO* me = own();
    World* w = world();
    if (!me || !w) return;
    const PropertyBag& fight = target.m_fields.get<BaseUser::UserFight>(kFight).m_fields;
    const std::string& fightId = fight.getString(kFightId);
    const bool inAssault = fight.getInt(kFightAssaultId) != 0;
    const PropertyBag* assault = ownTemplate(w->getAssaults());
    // For a hostile clan member outside an assault the order is: running fight, clan assault item,
    // plain assault item, dialog. The clan assault also needs a nick and a current area, else
    // nothing is sent.
    if (me->isHostileClanUser(target) && !inAssault) {
        const PropertyBag* clanAssault = ownTemplate(w->getClanAssaults());
        if (!fightId.empty()) {
            sendAttack(target, nullptr, fightId);
        } else if (!clanAssault) {
            if (assault) {
                sendAttack(target, assault, std::string());
            } else if (auto gui = w->getMainGUI()) {
                // The dialog gets its own copy because target may refer to data that lives no
                // longer than the event.
                gui->openAttackUserDialog(std::make_shared<BaseUser>(target), nullptr);
            }
        } else if (!target.m_fields.getString(kNick).empty() && me->getCurrentArea()) {
            ScriptClient::clanAssault(target.m_fields.getString(kNick), clanAssault->getInt(kAssaultId));
        }
        return;
    }
    if (!fightId.empty() && !inAssault) {
        sendAttack(target, nullptr, fightId);
    } else if (assault) {
        // fightId may be filled here when the target is in an assault; sendAttack then sends the
        // item's id along with that fight.
        sendAttack(target, assault, fightId);
    } else if (auto gui = w->getMainGUI()) {
        gui->openAttackUserDialog(std::make_shared<BaseUser>(target), nullptr);
    }
}

// Sends nothing unless the player is in an area. A fight id goes before the nick, and with both
// empty nothing is sent.
void GUIChatUser::sendAttack(const BaseUser& target, const PropertyBag* assaultTpl, const std::string& fightId) {
    const UserVO* me = own();
    if (!me || !me->getCurrentArea()) return;
    const int assaultId = assaultTpl ? assaultTpl->getInt(kAssaultId) : 0;
    const std::string& nick = target.m_fields.getString(kNick);
    std::string refusal;
    if (me->hasNoAssaultBuff())
        refusal = localize("Вы не можете нападать на игроков с помощью Шара Костолома");
    else if (!nick.empty() && target.m_fields.getBool(kNoAssaulted))
        refusal = localize("На этого игрока нельзя напасть с помощью Шара Костолома");
    // The refusals concern attacks with an item alone: a null template gives assaultId 0, which
    // goes through even when a refusal text was set.
    if (assaultId != 0 && !refusal.empty()) {
        if (auto gui = world()->getMainGUI()) gui->showAlert(localize("Внимание"), refusal, {}, false, true, nullptr);
        return;
    }
    if (!fightId.empty())
        ScriptClient::attack(fightId, 0, assaultId);
    else if (!nick.empty())
        ScriptClient::assault(nick, assaultId);
}
