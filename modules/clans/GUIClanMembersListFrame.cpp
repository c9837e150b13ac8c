/*
 * Stacks one button per nick in a column, brings them to a common width and puts the column into a
 * list panel as its single item. The constructor does all of the building and layout; afterwards
 * the frame only reacts to presses. A press goes through pick, which calls the owner's callback
 * and then closes the popup.
 */
#include "modules/clans/GUIClanMembersListFrame.h"

#include <algorithm>
#include <vector>

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"

using Gui::Units::S;

GUIClanMembersListFrame::GUIClanMembersListFrame(const std::set<std::string>& nicks,
                                                 std::function<void(const std::string&)> onPick)
    : m_onPick(std::move(onPick)) {
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(0, 0);
    addChild(m_list, 0.f, 0);
    auto title = GUILabel::create(localize(std::string("Игроки")), Gui::getLargeBoldFontPath(), 0, 0, false);
    title->setColor(Gui::getNamedColor("standart"));
    addChild(title, 0.f, 0);

    m_column = GUIFrame::createAutoSized();
    m_column->setLayout(kLayoutVertical, 0);
    m_column->setLayoutAlign(6);
    std::vector<std::shared_ptr<GUIWidget>> buttons;
    int order = 0;
    for (const std::string& nick : nicks) {
        // The action keeps its own copy of the nick, so it does not depend on the set after the
        // constructor returns.
        auto button = Gui::Default::createLightYellowTextButton(nick, [this, nick] { pick(nick); });
        // A vertical layout puts its first child lowest: rising orders keep the first nick on top.
        m_column->addChild(button, 0.f, order++);
        m_buttons[button] = nick;
        buttons.push_back(button);
    }
    m_column->updateLayout();
    int rowHeight = 0;
    for (const auto& button : buttons) rowHeight = std::max(rowHeight, button->getHeight());
    const int width = std::max(S(360.f), m_column->getInnerWidth());
    for (const auto& button : buttons) {
        // Auto width goes off first, so that the layout pass keeps the common width instead of
        // fitting the caption again.
        if (auto frame = std::dynamic_pointer_cast<GUIFrame>(button)) {
            frame->setAutoWidth(false);
            frame->setLayoutAlign(6);
        }
        button->setSize(width, button->getHeight());
        if (auto frame = std::dynamic_pointer_cast<GUIFrame>(button)) frame->updateLayout();
    }
    m_column->updateLayout();
    m_list->addItem(m_column);
    // With rows 40 high, ten nicks show 160 of the column and two show 80; an empty set leaves the
    // height at 0.
    m_list->setSize(m_column->getWidth(), std::min(m_column->getHeight(), 4 * rowHeight));

    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(3);
    setAutoWidth(true);
    setAutoHeight(true);
    setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    addDecoration(Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_dark_yellow_", 8));
    updateLayout();
}

GUIClanMembersListFrame::~GUIClanMembersListFrame() = default;

void GUIClanMembersListFrame::pick(const std::string& nick) {
    // The nick lives in the pressed button's action, so it is used before the popup is closed.
    if (m_onPick) m_onPick(nick);
    Gui::closePopups(Gui::kPopupClanChestC);
}
