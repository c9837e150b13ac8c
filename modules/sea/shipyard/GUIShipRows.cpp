#include "modules/sea/shipyard/GUIShipRows.h"
#include "modules/item_cells/GUIGameSimpleCell.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/item_cells/GUICellForCollections.h"
#include "gui/cells/GUISimpleCell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

namespace ShipTplRow {
constexpr PropertyBag::Field kId = 0, kTitle = 1, kMoneyType = 5, kPrice = 6, kBuildDuration = 8, kPicture = 16;
}
namespace IngredientRow {
constexpr PropertyBag::Field kId = 0, kOrder = 2, kItemTplId = 3, kAmount = 4;
}

const char* const kRowCellFrame = "static/data/gui/cellFrameBig.png";
const char* const kRowCellOverlay = "static/data/gui/userInfo/item_info_overlay.png";
const char* const kRowCloseButton = "static/data/gui/windows/close_button.png";
const char* const kRowHoldTiles = "static/data/gui/tilesets/progressbars/progressBarPanel";
const char* const kRowPriceFrame = "static/data/gui/userInfo/cellBig.png";
const char* const kRowPlus = "static/data/gui/userInfo/bigPlus.png";
const char* const kRowArrow = "static/data/gui/userInfo/arrow.png";
const char* const kRowPriceRed = "static/data/gui/userInfo/cellBgRed.png";
const char* const kRowPriceGreen = "static/data/gui/userInfo/cellBgGreen.png";
constexpr int kRowHeight = 280;
constexpr cocos2d::ccColor3B kHoldFill{113, 121, 3};
constexpr cocos2d::ccColor3B kHoldBack{206, 178, 96};

const char* const kRowShipwrightRight = "shipwright";

/// The sticker of a ship state's name; empty for an unknown state.
std::string stickerFor(const std::string& stateName) {
    if (stateName == "Idle") return "static/data/gui/seadock/sticker_anchor.png";
    if (stateName == "Repairing") return "static/data/gui/seadock/sticker_repair.png";
    if (stateName == "Constructing") return "static/data/gui/seadock/sticker_build.png";
    if (stateName == "Sailing") return "static/data/gui/seadock/sticker_swim.png";
    return std::string();
}

std::string eventShipId(const EventParams& params) {
    const auto it = params.find("shipId");
    if (it == params.end()) return std::string();
    const std::string* id = boost::any_cast<std::string>(&it->second);
    return id ? *id : std::string();
}

void recordRowCall(const char* cls, const char* op, std::string args = std::string()) {
    MainScreen::WindowCallRecorder::record(cls, op, std::move(args));
}

const DockVO* playerDock() {
    UserVO* user = World::getInstance()->getUserVO();
    return user ? &user->getDock() : nullptr;
}

const ShipVO* dockShip(const std::string& shipId) {
    const DockVO* dock = playerDock();
    return dock ? dock->findShip(shipId) : nullptr;
}

/// The dark yellow panel, optionally tinted and faded.
std::shared_ptr<Tileset> rowPanel(const cocos2d::ccColor3B* tint, int opacity, bool raw) {
    auto panel = Tileset::create(0, Gui::Default::getDarkYellowPanelTileset(), 8);
    if (panel && tint) {
        panel->setColor(*tint);
        panel->setOpacity(opacity, raw);
    }
    return panel;
}

std::shared_ptr<GUISimpleCell> shipPictureCell(const std::string& picture, GUIWidget* target) {
    auto cell = GUIGameSimpleCell::create(kRowCellFrame, 1, 2, kRowCellOverlay);
    cell->setIcon(picture);
    cell->setTarget(target, 0);
    return cell;
}

std::shared_ptr<GUILabel> rowLabel(const std::string& font, int width, const char* colour) {
    auto label = GUILabel::create("", font, width, 0, false);
    label->setColor(Gui::getNamedColor(colour));
    return label;
}

}  // namespace

// ---- GUIShipItem ----

GUIShipItem::GUIShipItem(const std::string& shipId, int width) : m_shipId(shipId) {
    setSize(width, 0);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    if (auto panel = rowPanel(nullptr, 255, true)) addDecoration(panel);
    setHeight(S(static_cast<float>(kRowHeight)));

    const ShipVO* ship = dockShip(m_shipId);
    const ShipTpl* tpl = ship ? World::getInstance()->getShipTpl(ship->getShipTplId()) : nullptr;
    if (!tpl) return;
    const int rowWidth = getWidth();
    const int rowHeight = getHeight();

    m_cell = shipPictureCell(tpl->m_fields.getString(ShipTplRow::kPicture), this);
    m_cell->setPosition(getPaddingLeft(), rowHeight - getPaddingTop(), 0x14);
    addChild(m_cell, 0, 0);

    EventParams alt;
    alt["type"] = std::string("ship");
    alt["shipId"] = m_shipId;
    alt["shipTplId"] = tpl->m_fields.getInt(ShipTplRow::kId);
    setAltParams(alt);
    setAltEnabled(true);

    m_timerLabel = GUILabel::create("", Gui::getNormalOutlinedFontPath(), 0, 1, false);
    m_timerLabel->setPosition(m_cell->getWidth() / 2 + getPaddingLeft(),
                              S(12.f) + rowHeight - getPaddingTop() - m_cell->getHeight(), 0x21);
    addChild(m_timerLabel, 1);

    m_sticker = GUISprite::create(std::string());
    m_sticker->setPosition(1, rowHeight, 0x14);
    m_sticker->setAlwaysOnTop(true);
    addChild(m_sticker, 1);

    m_closeButton = GUISpriteButton::create(kRowCloseButton);
    m_closeButton->setTarget(this, 0);
    m_closeButton->setPosition(rowWidth - S(4.f), rowHeight - S(4.f), 0x18);
    m_closeButton->setHidden(true);
    addChild(m_closeButton);

    auto column = GUIFrame::create();
    column->setSize(rowWidth - getPaddingLeft() - getPaddingRight() - m_cell->getWidth() - S(8.f),
                    m_cell->getHeight());
    column->setLayout(kLayoutVertical, 0);
    column->setLayoutAlign(0x14);
    column->setPosition(S(8.f) + m_cell->getWidth() + getPaddingLeft(), rowHeight - getPaddingTop(), 0x14);
    addChild(column);
    const int inner = column->getInnerWidth();
    m_titleLabel = rowLabel("static/data/font/normal_bold.fnt", inner - m_closeButton->getWidth(), "title");
    m_line1 = rowLabel("static/data/font/normal.fnt", inner, "title");
    m_line2 = rowLabel("static/data/font/normal.fnt", inner, "title");
    column->addChild(m_titleLabel, 0, 1);
    column->addChild(m_line1, 0, 2);
    column->addChild(m_line2, 0, 3);

    auto hold = GUIFrame::create();
    hold->setWidth(rowWidth - getPaddingLeft() - getPaddingRight() - S(20.f));
    hold->setAutoHeight(true);
    hold->setLayout(kLayoutVertical, S(4.f));
    hold->setLayoutAlign(3);
    hold->setPosition(rowWidth / 2, getPaddingBottom(), 0x21);
    addChild(hold);
    m_holdLabel = rowLabel("static/data/font/small_bold.fnt", 0, "title");
    m_holdBar = GUIProgressBar::createWithTilesets(static_cast<float>(hold->getInnerWidth()), kRowHoldTiles,
                                                   kRowHoldTiles, std::string());
    if (auto fill = m_holdBar->getFill()) fill->setColor(kHoldFill);
    if (auto back = m_holdBar->getBackground()) back->setColor(kHoldBack);
    // Equal orders keep the adding order; the vertical layout stacks the first lowest.
    hold->addChild(m_holdLabel);
    hold->addChild(m_holdBar);

    refresh();
    Model::getInstance()->addListener(BusEvent::kShipInfo, this);
    Model::getInstance()->addListener(BusEvent::kShipStateChanged, this);
}

void GUIShipItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if ((eventId == BusEvent::kShipInfo || eventId == BusEvent::kShipStateChanged) && eventShipId(params) == m_shipId)
        refresh();
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIShipItem::update(float dt) {
    if (m_timerRunning) updateTimer(false);
    GUIFrame::update(dt);
}

void GUIShipItem::refresh() {
    recordRowCall("GUIShipItem", "refresh", m_shipId);
    const ShipVO* ship = dockShip(m_shipId);
    if (!ship || !m_timerLabel || !World::getInstance()->getShipTpl(ship->getShipTplId())) return;
    m_titleLabel->setText(ship->getTitle());
    m_line1->setText(localize(std::string("Вместимость")) + ": " + std::to_string(ship->getMaxTeamSize()));
    m_line2->setText(localize(std::string("Статус: ")) + ship->getLocationText());
    m_stickerPath = stickerFor(ship->getStateName());
    m_sticker->setImage(m_stickerPath, false);
    m_sticker->setHidden(m_stickerPath.empty());
    const int max = ship->getMaxDurability();
    const int current = ship->getDurability();
    m_holdBar->setPercent(max > 0 ? Utils::clampedInteger<int>(std::int64_t{current} * 100 / max) : 0, false);
    m_holdLabel->setText(localize(std::string("Состояние")) + ": " + std::to_string(current) + "/" +
                         std::to_string(max));
    updateTimer(true);
}

void GUIShipItem::updateTimer(bool force) {
    if (!m_timerLabel) return;
    const double now = getServerTime();
    if (!force && now - m_lastTimerUpdate < 1.0) return;
    const ShipVO* ship = dockShip(m_shipId);
    if (!ship) return;
    m_timerRunning = ship->getStateFinish() > now;
    if (m_timerRunning) {
        m_timerLabel->setHidden(false);
        m_lastTimerUpdate = now;
        m_timerLabel->setText(
            Utils::formatDuration(Utils::secondsUntil(ship->getStateFinish(), m_lastTimerUpdate), true, 2));
        return;
    }
    m_timerLabel->setText(std::string());
    m_timerLabel->setHidden(true);
}

void GUIShipItem::setSelected(bool on) {
    GUIWidget::setSelected(on);
    if (auto panel = std::dynamic_pointer_cast<Tileset>(getDecoration(0)))
        panel->setColor(on ? cocos2d::ccColor3B{210, 255, 200} : cocos2d::ccColor3B{255, 255, 255});
    if (m_closeButton) m_closeButton->setHidden(!on);
}

void GUIShipItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (m_cell && sender == m_cell.get()) {
            const ShipVO* ship = dockShip(m_shipId);
            std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
            if (ship && gui) gui->openShipInfo(ship->getShipTplId(), m_shipId);
            return;
        }
        if (m_closeButton && sender == m_closeButton.get()) {
            confirmDismantle();
            return;
        }
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void GUIShipItem::confirmDismantle() {
    UserVO* user = World::getInstance()->getUserVO();
    const ShipVO* ship = dockShip(m_shipId);
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!user || !ship || !gui) return;
    std::list<GUIAlertButtonWithTag> buttons;
    std::string text;
    if (!user->hasClanPermission(kRowShipwrightRight))
        text = localize(std::string("У Вас недостаточно прав"));
    else if (ship->isNotIdle())
        text = localize(std::string("Вы не можете потопить корабль, он занят"));
    else if (!ship->isAtDock())
        text = localize(std::string("Вы не можете потопить корабль, он не в доке"));
    if (!text.empty()) {
        buttons.emplace_back(nullptr, localize(std::string("Закрыть")), "Green", 0);
    } else {
        text = getDismantleText();
        const std::string shipId = m_shipId;
        buttons.emplace_back([shipId] { DockVO::dropShip(shipId); }, localize(std::string("Да")), "Red", 0);
        buttons.emplace_back(nullptr, localize(std::string("Нет")), "Green", 0);
    }
    // The ship's name is a player's text: it goes into the title, never into the markup.
    gui->showAlert(ship->getTitle(), text, buttons, false, true, nullptr);
}

std::string GUIShipItem::getDismantleText() const {
    std::string text = localize(std::string("Вы уверены, что хотите разобрать корабль?"));
    const ShipVO* ship = dockShip(m_shipId);
    if (!ship) return text;
    std::string resources;
    for (const auto& [itemTplId, count] : ship->getDismantleRefund()) {
        if (!resources.empty()) resources += ", ";
        resources += formatString("{item %i}{sys x%i, %s}", itemTplId, count, "0x49331a");
    }
    text += "\n \n" + formatString(localize(std::string("Вам будут возвращены ресурсы: \n%s")), resources);
    std::string lost;
    for (const auto& [itemId, item] : ship->getItems()) {
        if (item.getPlace("slots") == 0) continue;
        if (!lost.empty()) lost += ", ";
        lost += formatString("{item %i}", item.getItemTplId());
    }
    if (!lost.empty())
        text += "\n \n" +
                formatString("{img alert} {sys %s, %s}",
                             localize(std::string("Внимание! Вы потеряете все вещи в корабельных слотах:")),
                             "0xa80000") +
                "\n \n" + lost;
    return text;
}

// ---- GUISelectShipList ----

void GUISelectShipList::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    auto* item = dynamic_cast<GUIShipItem*>(sender);
    if (code != kUiClicked || !item) return;
    EventParams params;
    params["shipId"] = item->getShipId();
    Model::getInstance()->post(BusEvent::kShipSelected, params);
    if (m_list) m_list->selectItem(std::static_pointer_cast<GUIWidget>(item->getSharedPtr()));
}

// ---- GUIConstructShipItem ----

GUIConstructShipItem::GUIConstructShipItem(int width, const PropertyBag& shipTemplate,
                                           const std::string& upgradeShipId)
    : m_template(shipTemplate), m_upgradeShipId(upgradeShipId) {
    setSize(width, 0);
    const ShipVO* ship = dockShip(m_upgradeShipId);
    m_upgrading = ship != nullptr;
    // The paddings come with the layout at the end; the rows are sized to the final inner width.
    const int inner = width - 2 * S(8.f);

    m_titleLabel = GUILabel::create(m_upgrading ? ship->getTitle() : m_template.getString(ShipTplRow::kTitle),
                                    "static/data/font/large.fnt", 0, 0, false);
    m_titleLabel->setColor(Gui::getNamedColor("title"));
    addChild(m_titleLabel, 0, 1);

    m_cellsRow = GUIFrame::create();
    m_cellsRow->setWidth(inner);
    const ShipTpl* current = m_upgrading ? World::getInstance()->getShipTpl(ship->getShipTplId()) : nullptr;
    // A horizontal row lays rising orders out right to left: equal orders keep the adding order.
    if (current) {
        m_fromCell = shipPictureCell(current->m_fields.getString(ShipTplRow::kPicture), this);
        m_cellsRow->addChild(m_fromCell);
        m_cellsRow->addChild(GUILazySprite::create(kRowPlus, 0.f));
    }
    std::vector<PropertyBag> ingredients;
    for (const ShipIngredient& ingredient : ShipVO::getIngredients(m_template.getInt(ShipTplRow::kId)))
        ingredients.push_back(ingredient.m_fields);
    std::stable_sort(ingredients.begin(), ingredients.end(), compareShipIngredients);
    for (const PropertyBag& ingredient : ingredients) {
        auto cell = GUICellForCollections::create(ingredient.getInt(IngredientRow::kItemTplId),
                                                  ingredient.getInt(IngredientRow::kAmount), 0.f, "collections",
                                                  kRowPriceFrame, true);
        cell->setShadeEnabled(true);
        m_ingredientCells.push_back(cell);
        m_cellsRow->addChild(cell);
        m_cellsRow->addChild(GUILazySprite::create(kRowPlus, 0.f));
    }
    m_priceFrame = GUISprite::create(kRowPriceFrame);
    if (m_upgrading) m_priceFrame->setScreenScale(2.f);
    m_priceIcon = GUISprite::create(std::string());
    m_priceIcon->setPosition(m_priceFrame->getWidth() / 2, m_priceFrame->getHeight() / 2, 3);
    m_priceFrame->addChild(m_priceIcon, 1);
    m_price = GUIMoney::create(true, false, nullptr);
    m_price->setPosition(m_priceFrame->getWidth() / 2, m_priceFrame->getHeight() / 2, 3);
    m_priceFrame->addChild(m_price, 2);
    m_cellsRow->addChild(m_priceFrame);
    m_cellsRow->addChild(GUILazySprite::create(kRowArrow, 0.f));
    m_templateCell = shipPictureCell(m_template.getString(ShipTplRow::kPicture), this);
    m_cellsRow->addChild(m_templateCell);
    m_cellsRow->setAutoHeight(true);
    m_cellsRow->setLayout(kLayoutHorizontal, S(8.f));
    addChild(m_cellsRow, 0, 2);

    auto timeRow = GUIFrame::createAutoSized();
    const std::string caption =
        localize(std::string(m_upgrading ? "Улучшение корабля займет" : "Постройка корабля займет")) + ":" +
        Utils::formatDuration(Utils::serverInt(m_template.getDouble(ShipTplRow::kBuildDuration)), false, 2);
    m_timeLabel = GUILabel::create(caption, "static/data/font/normal_bold.fnt", 0, 0, false);
    m_timeLabel->setColor(Gui::getNamedColor("title"));
    m_actionButton =
        GUIFrameButton::createWithText(localize(std::string(m_upgrading ? "Улучшить" : "Построить")), "Green");
    m_actionButton->setTarget(this, 0);
    timeRow->addChild(m_timeLabel);
    timeRow->addChild(m_actionButton);
    timeRow->setLayout(kLayoutHorizontal, S(8.f));
    addChild(timeRow, 0, 3);

    m_requirements = GUICustomRichTextView::create(static_cast<float>(inner - S(40.f)), 0.f);
    RichTextStyle style = m_requirements->currentStyle();
    style.m_color = Gui::getNamedColor("red");
    style.m_hAlign = 2;
    m_requirements->pushStyle(style);
    addChild(m_requirements, 0, 4);

    refreshPrice();
    refreshError();

    setAutoHeight(true);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    setLayout(kLayoutVertical, S(8.f));
    const cocos2d::ccColor3B tint{255, 240, 240};
    if (auto panel = rowPanel(&tint, 255, true)) addDecoration(panel);

    for (int id : {BusEvent::kMoneyChanged, BusEvent::kBagItemDropped, BusEvent::kBagItemChanged,
                   BusEvent::kBagItemsChanged, BusEvent::kUserInfoApplied})
        Model::getInstance()->addListener(id, this);
}

GUIConstructShipItem::~GUIConstructShipItem() {
    for (int id : {BusEvent::kMoneyChanged, BusEvent::kBagItemDropped, BusEvent::kBagItemChanged,
                   BusEvent::kBagItemsChanged, BusEvent::kUserInfoApplied})
        Model::getInstance()->removeListener(id, this);
}

void GUIConstructShipItem::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kMoneyChanged) {
        refreshPrice();
        refreshError();
    } else if (eventId == BusEvent::kUserInfoApplied) {
        refreshError();
    } else if (eventId == BusEvent::kBagItemChanged || eventId == BusEvent::kBagItemDropped ||
               eventId == BusEvent::kBagItemsChanged) {
        for (const auto& cell : m_ingredientCells) cell->refresh();
        refreshError();
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIConstructShipItem::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
        if (m_templateCell && sender == m_templateCell.get()) {
            if (gui) gui->openShipInfo(m_template.getInt(ShipTplRow::kId), std::string());
            return;
        }
        if (m_fromCell && sender == m_fromCell.get()) {
            if (const ShipVO* ship = dockShip(m_upgradeShipId))
                if (gui) gui->openShipInfo(ship->getShipTplId(), m_upgradeShipId);
            return;
        }
        if (m_actionButton && sender == m_actionButton.get()) {
            confirm();
            return;
        }
    }
    GUIFrame::onWidgetEvent(sender, eventId, code, point);
}

void GUIConstructShipItem::refreshPrice() {
    recordRowCall("GUIConstructShipItem", "refreshPrice", std::to_string(m_template.getInt(ShipTplRow::kId)));
    if (!m_priceFrame || !m_priceIcon || !m_price) return;
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const int price = m_template.getInt(ShipTplRow::kPrice);
    int amount = 0;
    if (m_template.getInt(ShipTplRow::kMoneyType) == world->getEnumValue("moneyType", "real")) {
        amount = user ? user->getReal() : 0;
        m_price->setReal(price);
    } else {
        amount = user ? user->getMoney() : 0;
        m_price->setMoney(price, false);
    }
    m_priceIcon->setImage(amount < price ? kRowPriceRed : kRowPriceGreen, false);
    const float inset = static_cast<float>(S(4.f));
    const int imageWidth = m_priceIcon->getImageWidth();
    const int imageHeight = m_priceIcon->getImageHeight();
    m_priceIcon->setScaleX(imageWidth > 0 ? (m_priceFrame->getWidth() - 2 * inset) / imageWidth : scaleToScreen(2.f));
    m_priceIcon->setScaleY(imageHeight > 0 ? (m_priceFrame->getHeight() - 2 * inset) / imageHeight
                                           : scaleToScreen(2.f));
}

void GUIConstructShipItem::refreshError() {
    recordRowCall("GUIConstructShipItem", "refreshError", std::to_string(m_template.getInt(ShipTplRow::kId)));
    if (m_requirements) m_requirements->setText(getBuildError());
}

void GUIConstructShipItem::confirm() {
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    const std::string error = getBuildError();
    if (!error.empty()) {
        if (gui) {
            std::list<GUIAlertButtonWithTag> buttons;
            buttons.emplace_back(nullptr, localize(std::string("Закрыть")), "Green", 0);
            gui->showAlert(localize(std::string("Верфь")), error, buttons, false, true, nullptr);
        }
        return;
    }
    if (m_upgrading) {
        ScriptClient::startShipUpgrading(m_upgradeShipId, m_template.getInt(ShipTplRow::kId));
        EventParams mode;
        mode["mode"] = SeadDockMode::ShipList;
        mode["upgradeShipId"] = std::string();
        Model::getInstance()->post(BusEvent::kSeaDockModeRequested, mode);
        EventParams selected;
        selected["shipId"] = m_upgradeShipId;
        Model::getInstance()->post(BusEvent::kShipSelected, selected);
        return;
    }
    if (gui) gui->openShipRenameWindowWithName(m_template.getInt(ShipTplRow::kId));
}

// ---- GUIShipBusyPanel ----

GUIShipBusyPanel::GUIShipBusyPanel(int width) {
    setSize(width, 0);
    m_speedUpButton = GUIFrameButton::create();
    m_speedUpButton->setTarget(this, 0);
    addChild(m_speedUpButton);
    m_timeLabel = GUILabel::create("", Gui::getNormalGradientFontPath(), 0, 0, false);
    addChild(m_timeLabel);
    m_stateLabel = GUILabel::create("", Gui::getNormalGradientFontPath(), 0, 0, false);
    addChild(m_stateLabel);
    setPadding(S(8.f), S(8.f), S(8.f), S(8.f));
    setAutoHeight(true);
    setLayout(kLayoutVertical, S(4.f));
    const cocos2d::ccColor3B tint{128, 0, 0};
    if (auto panel = rowPanel(&tint, 128, false)) addDecoration(panel);
}

void GUIShipBusyPanel::update(float dt) {
    if (isVisible()) refreshTimer(false);
    GUIFrame::update(dt);
}

void GUIShipBusyPanel::reset() {
    close();
    m_speedUpButton->setHidden(true);
    m_stateLabel->setText(std::string());
    m_timeLabel->setText(std::string());
    m_shownRemaining = 0.0;
    m_shipId.clear();
}

void GUIShipBusyPanel::setShip(const std::string& shipId) {
    recordRowCall("GUIShipBusyPanel", "setShip", shipId);
    reset();
    open();
    m_shipId = shipId;
    const ShipVO* ship = dockShip(m_shipId);
    if (!ship || !ship->isNotIdle()) return;
    const std::string state = ship->getStateName();
    std::string text;
    if (state == "Constructing")
        text = "Строительство закончится через";
    else if (state == "Repairing")
        text = "Ремонт закончится через";
    else if (state == "Sailing")
        text = "Плавание закончится через";
    if (!text.empty()) m_stateLabel->setText(localize(std::move(text)));
    m_speedUpButton->setHidden(state != "Constructing" && state != "Repairing");
    refreshTimer(true);
}

void GUIShipBusyPanel::refreshTimer(bool force) {
    const ShipVO* ship = dockShip(m_shipId);
    if (!ship) return;
    const double left = ship->getStateTimeLeft();
    if (!force && left > 0.0 && std::fabs(left - m_shownRemaining) < 1.0) return;
    m_shownRemaining = left;
    if (left <= 0.0) {
        reset();
        return;
    }
    std::string text = Utils::formatDuration(Utils::serverInt(left), false, 2);
    if (ship->getPauseTime() > 0.0) text += localize(std::string(" (Приостановлено)"));
    m_timeLabel->setText(text);
    if (!m_speedUpButton->isHidden())
        m_speedUpButton->setPriceContent("Green", localize(std::string("Ускорить")), true, ship->getSpeedupPrice(),
                                         true);
}

void GUIShipBusyPanel::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked || !sender || sender != m_speedUpButton.get()) {
        GUIFrame::onWidgetEvent(sender, eventId, code, point);
        return;
    }
    const ShipVO* ship = dockShip(m_shipId);
    UserVO* user = World::getInstance()->getUserVO();
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    if (!ship || !user || !gui) return;
    std::list<GUIAlertButtonWithTag> buttons;
    std::string text;
    const std::string refused = localize(std::string("Ускорение невозможно."));
    if (!ship->isAtDock()) {
        text = refused + " " + localize(std::string("Корабля нет на верфи."));
        buttons.emplace_back(nullptr, localize(std::string("Закрыть")), "Green", 0);
    } else if (!user->hasClanPermission(kRowShipwrightRight)) {
        text = refused + " " + localize(std::string("У Вас недостаточно прав."));
        buttons.emplace_back(nullptr, localize(std::string("Закрыть")), "Green", 0);
    } else if (user->getReal() < ship->getSpeedupPrice()) {
        text = localize(std::string("У Вас недостаточно денег для ускорения действия."));
        buttons.emplace_back(nullptr, localize(std::string("Банк")), "Green", MainGUI::kOpenBankTag);
    } else {
        text = localize(std::string("Уверены, что хотите ускорить действие? Вы потратите свои собственные деньги."));
        const std::string shipId = m_shipId;
        buttons.emplace_back([shipId] { DockVO::leaveShipState(shipId); }, localize(std::string("Да")), "Green", 0);
        buttons.emplace_back(nullptr, localize(std::string("Нет")), "Red", 0);
    }
    gui->showAlert(localize(std::string("Ускорить")), text, buttons, false, true, nullptr);
}

// ---- GUIDockBusyPanel ----

GUIDockBusyPanel::GUIDockBusyPanel() {
    setLayout(kLayoutHorizontal, S(8.f));
    setAutoWidth(true);
    setAutoHeight(true);
    // A horizontal row lays rising orders out right to left: equal orders keep the adding order.
    addChild(GUILabel::create(localize(std::string("Причал занят")) + ": ", Gui::getNormalGradientFontPath(), 0, 0,
                              false));
    addChild(GUISprite::create("static/data/gui/icons/clock.png"));
    m_timeLabel = GUILabel::create("", Gui::getNormalGradientFontPath(), 0, 0, false);
    addChild(m_timeLabel);
    refresh();
    Model::getInstance()->addListener(BusEvent::kDockInfo, this);
    Model::getInstance()->addListener(BusEvent::kDockStateChanged, this);
}

void GUIDockBusyPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kDockInfo || eventId == BusEvent::kDockStateChanged) refresh();
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIDockBusyPanel::update(float dt) {
    if (!isHidden()) refreshTimer(false);
    GUIFrame::update(dt);
}

void GUIDockBusyPanel::refresh() {
    const DockVO* dock = playerDock();
    if (!dock || dock->getId() == 0 || !dock->isBusy()) {
        setHidden(true);
        return;
    }
    setHidden(false);
    refreshTimer(true);
}

void GUIDockBusyPanel::refreshTimer(bool force) {
    const DockVO* dock = playerDock();
    const double left = dock ? dock->getTimeLeft() : 0.0;
    if (!force && left > 0.0 && std::fabs(left - m_shownRemaining) < 1.0) return;
    if (left <= 0.0) {
        m_shownRemaining = 0.0;
        setHidden(true);
        return;
    }
    m_shownRemaining = left;
    m_timeLabel->setText(Utils::formatDuration(Utils::serverInt(left), true, 2));
}
