/*
 * Builds one row for each detected ship in the user's dock and turns a click on a row's button
 * into an attack on that ship. Opening the window fills the list and then registers for three bus
 * events; each of them either rebuilds the rows from the dock's map or closes the window once the
 * map is empty. A row keeps just the ship's id, as its tag, so the dock stays the source of what
 * is shown.
 */
#include "modules/sea/GUIDetectedShipsWindow.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {
constexpr PropertyBag::Field kDetectedKindTitle = 2, kDetectedKindPicture = 4;  // "shipKinds"
// Shared by onOpen, onClose and the destructor so that registering and removing cover the same
// ids. onEvent names the ids again, so an id added here has to be added there too.
constexpr int kDetectedWindowEvents[] = {BusEvent::kShipsDetected, BusEvent::kShipsDisappeared,
                                         BusEvent::kUserRecordReset};
}  // namespace

// ---- GUIDetectedShipUnit ----

std::string GUIDetectedShipUnit::cargoText(int level) {
    // A level other than 2 or 3, such as 0 or one out of range, reads as the lowest.
    if (level == 2) return "Средне";
    if (level == 3) return "Много";
    return "Мало";
}

GUIDetectedShipUnit::GUIDetectedShipUnit(const ShipDetectedVO& ship, int width) {
    setSize(width, S(170.f));
    if (auto background = Tileset::create(0, "static/data/gui/panels/panel10", 8)) addDecoration(background);
    setLayout(kLayoutHorizontal, S(16.f));
    const int padding = S(16.f);
    setPadding(padding, padding, padding, padding);
    // Set ahead of the early return below; the click handler passes this tag on as the ship's id.
    setTag(ship.getId());

    const ShipKind* kind = World::getInstance()->getShipKind(ship.getKind());
    // An unknown kind leaves a bare panel of full size without a button, so m_attackButton can be
    // null later.
    if (!kind) return;
    auto picture = GUILazySprite::create(kind->m_fields.getString(kDetectedKindPicture), 0.f);
    addChild(picture, 0.f, 3);

    auto button = Gui::Default::createColorButton(localize(std::string("Атаковать")), "Yellow");
    button->setTarget(this, 0);
    m_attackButton = button;
    addChild(m_attackButton, 0.f, 1);

    // The text gets what remains after the paddings, the two gaps between three children, the
    // button and S(128) kept for the picture. The button's width is read here, so it must already
    // exist. In unscaled units, a row of 600 with a button of 150 leaves 600 - 32 - 32 - 150 - 128
    // = 258.
    const int columnWidth = getWidth() - getPaddingLeft() - getPaddingRight() - 2 * getSpacing() -
                            m_attackButton->getWidth() - S(128.f);
    auto column = GUIFrame::create(std::max(columnWidth, 0), getHeight() - getPaddingTop() - getPaddingBottom());
    column->setLayout(kLayoutVertical, S(4.f));
    column->setLayoutAlign(6);

    auto cargo = GUICustomRichTextView::create(static_cast<float>(column->getInnerWidth()), 0.f);
    RichTextStyle style = cargo->currentStyle();
    style.m_fontPath = Gui::getNormalFontPath();
    style.m_bold = true;
    style.m_color = Gui::getNamedColor("title");
    cargo->pushStyle(style);
    cargo->setText(localize(std::string("Заполненность трюма: ")) + localize(cargoText(ship.getCargoLoaded())));
    column->addChild(cargo, 0.f, 0);

    auto title = GUILabel::create(kind->m_fields.getString(kDetectedKindTitle), Gui::getNormalBoldFontPath(), 0, 0,
                                  false);
    title->setColor(Gui::getNamedColor("title"));
    column->addChild(title, 0.f, 0);
    column->updateLayout();
    addChild(column, 0.f, 2);
    updateLayout();
}

void GUIDetectedShipUnit::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !m_attackButton || sender != m_attackButton.get()) return;
    DockVO::attackShip(getTag());
}

// ---- GUIDetectedShipsWindow ----

GUIDetectedShipsWindow::GUIDetectedShipsWindow()
    : RecordableWindow<GUIWindow2>("GUIDetectedShipsWindow", "detectShipsWindow", 1, 0) {
    if (auto gui = World::getInstance()->getMainGUI()) {
        setSize(gui->getWidth() / 2, gui->getHeight() / 2);
        setPosition(gui->getWidth() / 2, gui->getHeight() / 2, 3);
    }
    setTitle(localize(std::string("Корабли в зоне видимости")), 0);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getWidth() - getPaddingLeft() - getPaddingRight(), getHeight() - getPaddingTop() - getPaddingBottom());
    m_list->setPosition(getPaddingLeft(), getPaddingBottom(), 0x24);
    // Taken before refresh() first shrinks the window. Reading the current height there instead
    // would let the list shrink but never grow back.
    m_maxListHeight = getHeight() - getPaddingTop() - getPaddingBottom();
    addChild(m_list, 0.f, 0);
}

GUIDetectedShipsWindow::~GUIDetectedShipsWindow() {
    // Covers a window destroyed without being closed, since the Model was handed a raw pointer to
    // it.
    for (int id : kDetectedWindowEvents) Model::getInstance()->removeListener(id, this);
}

void GUIDetectedShipsWindow::refresh() {
    if (!m_list) return;
    m_list->clear();
    if (UserVO* user = World::getInstance()->getUserVO()) {
        for (const auto& entry : user->getDock().getDetectedShips()) {
            auto unit = std::make_shared<GUIDetectedShipUnit>(entry.second, m_list->getItemWidth());
            unit->init();
            m_list->addItem(unit);
        }
    }
    // The list takes its content's height up to the limit, and the window wraps the list. With a
    // limit of 560 and paddings of 40 in total, content of 300 gives a window of 340, and content
    // of 900 gives 600 with the list held at 560.
    m_list->setSize(m_list->getWidth(), std::min(m_maxListHeight, m_list->getContentHeight()));
    setSize(getWidth(), m_list->getHeight() + getPaddingTop() + getPaddingBottom());
}

void GUIDetectedShipsWindow::onOpen() {
    refresh();
    for (int id : kDetectedWindowEvents) Model::getInstance()->addListener(id, this);
    GUIWindow2::onOpen();
}

void GUIDetectedShipsWindow::onClose() {
    GUIWindow2::onClose();
    for (int id : kDetectedWindowEvents) Model::getInstance()->removeListener(id, this);
    if (m_list) m_list->clear();
}

void GUIDetectedShipsWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kShipsDetected || eventId == BusEvent::kShipsDisappeared ||
        eventId == BusEvent::kUserRecordReset) {
        UserVO* user = World::getInstance()->getUserVO();
        // No user counts the same as an empty map: both close the window.
        if (user && !user->getDock().getDetectedShips().empty())
            refresh();
        else
            close();
    }
    GUIWidget::onEvent(eventId, sender, params);
}
