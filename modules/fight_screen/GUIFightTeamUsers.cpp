/*
 * Shows the rows a provider selects and gathers the reasons to rebuild them into one dirty flag.
 * Search text, joins, the show-dead box and new row sizes set the flag, and update() answers it
 * with a single rebuild() per frame. The provider and the list exist only after init(), which
 * create() calls, so most methods must not be called on an object constructed by hand. The counts
 * label is independent of the rows and changes at once.
 */
#include "modules/fight_screen/GUIFightTeamUsers.h"

#include <algorithm>

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/CollectionChangesListener.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/fight_screen/FightScreenParams.h"
#include "modules/fight_screen/TeamUsersProvider.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

GUIFightTeamUsers::~GUIFightTeamUsers() = default;

std::shared_ptr<GUIFightTeamUsers> GUIFightTeamUsers::create(const std::string& team) {
    auto users = std::make_shared<GUIFightTeamUsers>(team);
    users->init();
    return users;
}

void GUIFightTeamUsers::init() {
    GUIFrame::init();
    GUIFightTeamUsers* self = this;
    m_showDeadBox = Gui::Default::createTextCheckBoxWithCallback(
        localize("Показать мертвых"), [self](bool on) { self->onShowDeadToggled(on); },
        "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_",
        "static/data/gui/tilesets/general/buttons/btn_light_yellow_pressed_h34_",
        "static/data/gui/buttons/check_box_check_green.png", "static/data/gui/buttons/check_box_yellow_normal.png",
        "static/data/gui/buttons/check_box_yellow_pressed.png", std::nullopt);
    m_countsLabel = GUILabel::create("", "static/data/font/small_bold.fnt", 0, 0, false);
    // "title", lightened in its hue: the dark column under it swallows it (1:1).
    m_countsLabel->setColor(Gui::readableOn(Gui::getNamedColor("title"), cocos2d::ccColor3B{70, 55, 40}, 6.0));
    m_rowHeight = S(120.f);
    m_provider = std::make_shared<TeamUsersProvider>(m_team);
    m_provider->setShowDead(m_showDead);
    m_list = GUIVirtualizedListPanel::create(m_provider, m_rowHeight, 1, 20, false, false);
    m_list->setContentAlign(kAlignRight | kAlignTop);
    // The first rows come in the next frame (the action is the frame's own).
    addDeferredAction(0.f, [self] { self->rebuild(); });
    addChild(m_countsLabel, 0.f, 0);
    addChild(m_showDeadBox, 0.f, 0);
    addChild(m_list, 0.f, 0);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignBottom);
}

// The provider is refreshed first, so that the list reloads from the new selection and not the old
// one.
void GUIFightTeamUsers::rebuild() {
    ++m_rebuilds;
    m_provider->refresh();
    m_list->reload();
}

void GUIFightTeamUsers::update(float dt) {
    GUIFrame::update(dt);
    if (!m_dirty) return;
    // Cleared before the rebuild, so a change reported while the rows are being built keeps its
    // mark for the next frame.
    m_dirty = false;
    rebuild();
}

void GUIFightTeamUsers::setSize(int width, int height) {
    GUIFrame::setSize(width, height);
    // The list's own sizing and the layout pass call back here: the outer call decides.
    if (!m_list || !m_provider || m_sizing) return;
    m_sizing = true;
    int free = getInnerHeight();
    int shown = 0;
    for (const auto& child : getChildren()) {
        if (child == m_list || !child->isVisible()) continue;
        free -= child->getHeight();
        ++shown;
    }
    // The visible children and the list below or above them make shown + 1 items, hence one gap
    // per counted child. With an inner height of 600, a label of 20, a box of 34 and no spacing,
    // the list gets 546.
    free -= shown * getSpacing();
    // A layout pass of an unchanged frame (a new counts text) leaves the rows alone: the list
    // rebuilds its rows on every size it is given.
    const int listHeight = std::max(0, free);
    const bool resized = m_list->getWidth() != getInnerWidth() || m_list->getHeight() != listHeight;
    if (resized) m_list->setSize(getInnerWidth(), listHeight);
    const float rowWidth = static_cast<float>(getInnerWidth() - m_list->getPaddingLeft() - m_list->getPaddingRight());
    const int narrowWidth = static_cast<int>(rowWidth - scaleToScreen(32.f));
    // The stored widths start at -1, so the first real layout reaches the provider. At scale 1 a
    // row width of 480 gives a narrow width of 448.
    if (resized || static_cast<int>(rowWidth) != m_rowWidth || narrowWidth != m_narrowWidth) {
        m_rowWidth = static_cast<int>(rowWidth);
        m_narrowWidth = narrowWidth;
        m_provider->setSizes(m_rowWidth, m_narrowWidth, m_rowHeight);
        m_dirty = true;
    }
    m_sizing = false;
}

void GUIFightTeamUsers::setFilterText(const std::string& text) {
    m_provider->setSearchText(text);
    m_dirty = true;
}

// The id is not needed, as the provider picks the fighters anew on refresh. The result is always
// true, so the caller goes on to subscribe and update the counts.
bool GUIFightTeamUsers::addUser(int persId) {
    (void)persId;
    m_dirty = true;
    return true;
}

void GUIFightTeamUsers::invalidate() {
    m_dirty = true;
}

// The provider is emptied before its listener hears of the reset, so the listener finds no old
// entries. A dirty flag already set stays set, and the next update() then fills the rows again.
void GUIFightTeamUsers::clear() {
    m_provider->clear();
    if (m_provider->m_listener)
        m_provider->m_listener->onCollectionChanged(CollectionChangesListener<int>::kReset, {});
    m_list->clearRows();
}

void GUIFightTeamUsers::setCounts(int alive, int dead) {
    if (!m_countsLabel) return;
    const std::string format = localize("Живых:%s/Мертвых:%s");
    std::string text = format;
    const std::size_t first = text.find("%s");
    if (first != std::string::npos) {
        text.replace(first, 2, Utils::intToString(alive));
        // The search goes on from the inserted number, whose digits can't match "%s". For 7 and 3
        // the text is "Живых:7/Мертвых:3"; a translation lacking a placeholder is shown unchanged.
        const std::size_t second = text.find("%s", first);
        if (second != std::string::npos)
            text.replace(second, 2, Utils::intToString(dead));
        else
            text = format;
    } else {
        text = format;
    }
    m_countsLabel->setText(text);
}

void GUIFightTeamUsers::loadShowDead() {
    const UserVO* user = FightScreen::playerModel();
    const bool value = user && user->isDeadShown(m_team);
    // Set before the box is: should setChecked() run the callback, onShowDeadToggled() sees an
    // equal value and stores nothing. No rebuild is requested here; the caller does that. Without
    // a player the flag is false.
    m_showDead = value;
    m_provider->setShowDead(value);
    m_showDeadBox->setChecked(value);
}

void GUIFightTeamUsers::onShowDeadToggled(bool on) {
    if (on == m_showDead) return;
    m_showDead = on;
    if (UserVO* user = FightScreen::playerModel()) user->setDeadCheck(on, m_team);
    m_provider->setShowDead(on);
    m_dirty = true;
}
