/*
 * Lists the fashions and backgrounds on offer and sells or applies the chosen pair. A click on an
 * icon posts kFashionChosen with one id; the bottom panel hears it, selects the matching icon,
 * hands the id to the purchase panel and refreshes it. The purchase panel prices what is not yet
 * owned, shows the fitting button and leads a click through the alerts to UserVO::setFashion. The
 * bottom panel joins the bus in refresh, so that has to run before it reacts to anything; onHide
 * and the destructor take it off again.
 */
#include "modules/spellbook/dressroom/GUIFashionPanels.h"

#include <algorithm>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/gl/CCDrawPrimitives.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

namespace FashionField {
// Fashions and backgrounds keep the same kind of data at different positions: the price is 8 here
// and 6 below, so the two sets of constants must not be mixed.
constexpr PropertyBag::Field kId = 0, kOrder = 2, kUnique = 3, kIcon = 6, kGender = 7, kPrice = 8, kMoneyType = 9;
}
namespace FashionBgField {
constexpr PropertyBag::Field kId = 0, kOrder = 2, kUnique = 3, kIcon = 5, kPrice = 6, kMoneyType = 7;
}

const char* const kFashionAlertTitle = "Покупка миниобраза";
constexpr int kAlertClose = -255;
constexpr int kAlertBank = MainGUI::kOpenBankTag;

// Equal orders fall back to the id, which gives a fixed sequence: two records of order 1 with ids
// 7 and 3 come out as 3, 7.
template <class Record>
bool orderThenId(const Record& a, const Record& b, PropertyBag::Field order, PropertyBag::Field id) {
    const int oa = a.m_fields.getInt(order), ob = b.m_fields.getInt(order);
    if (oa != ob) return oa < ob;
    return a.m_fields.getInt(id) < b.m_fields.getInt(id);
}

int realMoneyType() { return World::getInstance()->getEnumValue("moneyType", "real"); }

std::shared_ptr<GUILabel> gradientLabel(const std::string& text) {
    return GUILabel::create(text, Gui::getNormalGradientFontPath(), 0, 0, false);
}

/// A captioned horizontal list three icons wide: the list first (lowest), the caption above.
std::shared_ptr<GUIFrame> listColumn(const std::shared_ptr<GUIListPanel>& list, const std::string& caption) {
    auto column = GUIFrame::createAutoSized();
    column->setLayout(GUIFrame::kLayoutVertical, S(4.f));
    column->addChild(list, 0.f, 0);
    column->addChild(gradientLabel(caption), 0.f, 0);
    return column;
}

// With no main GUI nothing is shown and no button callback can run, so a purchase that needs an
// answer does not go ahead.
void showFashionAlert(const std::string& text, std::list<GUIAlertButtonWithTag> buttons) {
    if (auto gui = World::getInstance()->getMainGUI())
        gui->showAlert(localize(std::string(kFashionAlertTitle)), text, buttons, false, true, nullptr);
}

}  // namespace

bool compareByOrderThenId(const FashionTpl& a, const FashionTpl& b) {
    return orderThenId(a, b, FashionField::kOrder, FashionField::kId);
}

bool compareByOrderThenId(const FashionBgTpl& a, const FashionBgTpl& b) {
    return orderThenId(a, b, FashionBgField::kOrder, FashionBgField::kId);
}

// Returns copies, sorted by order and then id. Gender 0 matches from either side: for gender 1 the
// entries with 0 and 1 stay and those with 2 are dropped, while a call with 0 drops none for their
// gender.
std::vector<FashionTpl> listFashions(int gender, bool excludeUnique) {
    std::vector<FashionTpl> out;
    for (const auto& entry : World::getInstance()->getFashionTpls()) {
        const FashionTpl& tpl = entry.second;
        const int own = tpl.m_fields.getInt(FashionField::kGender);
        if (own != 0 && gender != 0 && own != gender) continue;
        if (excludeUnique && tpl.m_fields.getBool(FashionField::kUnique)) continue;
        out.push_back(tpl);
    }
    // The lambda picks the overload; the bare name compareByOrderThenId would be ambiguous as an
    // argument.
    std::stable_sort(out.begin(), out.end(),
                     [](const FashionTpl& a, const FashionTpl& b) { return compareByOrderThenId(a, b); });
    return out;
}

std::vector<FashionBgTpl> listFashionBgs(bool excludeUnique) {
    std::vector<FashionBgTpl> out;
    for (const auto& entry : World::getInstance()->getFashionBgTpls()) {
        if (excludeUnique && entry.second.m_fields.getBool(FashionBgField::kUnique)) continue;
        out.push_back(entry.second);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const FashionBgTpl& a, const FashionBgTpl& b) { return compareByOrderThenId(a, b); });
    return out;
}

// ---- the icon ------------------------------------------------------------------------------------

GUIFashionIcon::GUIFashionIcon(bool isBackground, int id, const std::string& iconPath, bool owned)
    : m_isBackground(isBackground), m_owned(owned) {
    setTag(id);
    setTarget(this, 0);
    m_frame = GUISprite::create(DressRoom::kFashionFrame);
    m_selectedFrame = GUISprite::create(DressRoom::kFashionFrameSelected);
    m_ownedMark = GUISprite::create(DressRoom::kFashionOwnedMark);
    m_icon = GUILazySprite::create(iconPath, 0.f);
    // The icon is as large as its frame, and the sprites are placed from that size, so the frame
    // has to exist first.
    setSize(m_frame->getWidth(), m_frame->getHeight());
    const int cx = getWidth() / 2, cy = getHeight() / 2;
    for (const auto& sprite : {m_frame, m_selectedFrame}) {
        addChild(sprite, 0.f, 0);
        sprite->setPosition(cx, cy, kAlignCenterX | kAlignCenterY);
    }
    addChild(m_icon, 0.f, 0);
    m_icon->setPosition(cx, cy, kAlignCenterX | kAlignCenterY);
    addChild(m_ownedMark, 1.f, 0);
    m_ownedMark->setPosition(getWidth(), getHeight(), kAlignRight | kAlignTop);
    updateLook();
}

GUIFashionIcon::~GUIFashionIcon() = default;

// Derives the whole appearance from the current state, so the setters need no bookkeeping of their
// own. One of the two frames is visible at a time, and hovering or pressing tints the picture to
// 192 of 255, about three quarters.
void GUIFashionIcon::updateLook() {
    m_frame->setVisible(!isSelected());
    m_selectedFrame->setVisible(isSelected());
    m_ownedMark->setVisible(m_owned);
    m_icon->setColor(isHovered() || isPressed() ? cocos2d::ccColor3B{192, 192, 192}
                                                : cocos2d::ccColor3B{255, 255, 255});
}

void GUIFashionIcon::setSelected(bool on) {
    // The base stores the state first; updateLook reads it back, and in the other order would show
    // the previous one.
    GUIFrame::setSelected(on);
    updateLook();
}

void GUIFashionIcon::setPressed(bool on) {
    GUIFrame::setPressed(on);
    updateLook();
}

void GUIFashionIcon::setHovered(bool on) {
    GUIFrame::setHovered(on);
    updateLook();
}

void GUIFashionIcon::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (sender != this || code != kUiClicked) return;
    EventParams params;
    // Just one key is sent; the bottom panel reads the missing one as unchanged.
    params[m_isBackground ? "fashionBgId" : "fashionId"] = getTag();
    Model::getInstance()->post(BusEvent::kFashionChosen, params);
}

// ---- the purchase panel --------------------------------------------------------------------------

GUIFashionBuyPanel::GUIFashionBuyPanel(int height) : GUIFrame(S(400.f), height) {
    setLayout(kLayoutVertical, S(4.f));
    setLayoutAlign(kAlignCenterX | kAlignCenterY);
    const auto button = [this](const char* caption) {
        auto b = GUIFrameButton::createWithText(localize(std::string(caption)), "Green");
        b->setTarget(this, 0);
        addChild(b, 0.f, 0);
        return b;
    };
    m_buyFashionButton = button("Купить миниобраз");
    m_buyBackgroundButton = button("Купить фон миниобраза");
    m_buySetButton = button("Купить комплект");
    m_applyButton = button("Применить комплект");

    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(8.f));
    const RichTextStyle bold(true, cocos2d::ccColor3B{255, 255, 255}, Gui::getLargeFontPath());
    m_realMoney = GUIMoney::createWithStyle(true, bold);
    m_gameMoney = GUIMoney::createWithStyle(true, bold);
    row->addChild(m_realMoney, 0.f, 0);
    row->addChild(m_gameMoney, 0.f, 0);
    addChild(row, 0.f, 0);

    m_currentLabel = gradientLabel(localize(std::string("Текущий комплект")));
    addChild(m_currentLabel, 0.f, 0);
    m_priceLabel = gradientLabel(localize(std::string("Стоимость")) + ":");
    addChild(m_priceLabel, 0.f, 0);
    // Nothing is selected yet: no caption, no price.
    for (const std::shared_ptr<GUIWidget>& w : std::vector<std::shared_ptr<GUIWidget>>{
             m_realMoney, m_gameMoney, m_currentLabel, m_priceLabel})
        w->setVisible(false);
    // When it finds no pair, refresh hides the buttons alone, which is why the prices and captions
    // are hidden by hand above.
    refresh();
}

GUIFashionBuyPanel::~GUIFashionBuyPanel() = default;

void GUIFashionBuyPanel::setSelection(int fashionId, int fashionBgId) {
    m_fashionId = fashionId;
    m_fashionBgId = fashionBgId;
}

// Adds up what the selected pair still costs in real money; an owned item or an id without a
// template adds nothing. A background at 30 and a fashion at 50 give 80, or 30 once the fashion is
// owned.
int GUIFashionBuyPanel::getRealPrice() const {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const int real = realMoneyType();
    // The sum is 64-bit because two prices of 1,500,000,000 make 3,000,000,000, more than a 32-bit
    // int holds; it is narrowed at the end.
    std::int64_t sum = 0;
    if (const FashionBgTpl* bg = world->getFashionBgTpl(m_fashionBgId))
        if (!user->hasFashionBg(m_fashionBgId) && bg->m_fields.getInt(FashionBgField::kMoneyType) == real)
            sum += bg->m_fields.getInt(FashionBgField::kPrice);
    if (const FashionTpl* f = world->getFashionTpl(m_fashionId))
        if (!user->hasFashion(m_fashionId) && f->m_fields.getInt(FashionField::kMoneyType) == real)
            sum += f->m_fields.getInt(FashionField::kPrice);
    return Utils::clampedInteger<int>(sum);
}

// Mirrors getRealPrice for money types other than real, so an item not yet owned counts in exactly
// one of the two sums: a fashion at 50 real and a background at 300 of another type give 50 there
// and 300 here.
int GUIFashionBuyPanel::getGamePrice() const {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const int real = realMoneyType();
    std::int64_t sum = 0;
    if (const FashionBgTpl* bg = world->getFashionBgTpl(m_fashionBgId))
        if (!user->hasFashionBg(m_fashionBgId) && bg->m_fields.getInt(FashionBgField::kMoneyType) != real)
            sum += bg->m_fields.getInt(FashionBgField::kPrice);
    if (const FashionTpl* f = world->getFashionTpl(m_fashionId))
        if (!user->hasFashion(m_fashionId) && f->m_fields.getInt(FashionField::kMoneyType) != real)
            sum += f->m_fields.getInt(FashionField::kPrice);
    return Utils::clampedInteger<int>(sum);
}

void GUIFashionBuyPanel::refresh() {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const FashionTpl* fashion = world->getFashionTpl(m_fashionId);
    const FashionBgTpl* bg = world->getFashionBgTpl(m_fashionBgId);
    if (!fashion || !bg) {
        for (const auto& b : {m_buyFashionButton, m_buyBackgroundButton, m_buySetButton, m_applyButton})
            b->setVisible(false);
        return;
    }
    const bool fOwned = user->hasFashion(m_fashionId);
    const bool bOwned = user->hasFashionBg(m_fashionBgId);
    m_priceLabel->setVisible((!fOwned && fashion->m_fields.getInt(FashionField::kPrice) > 0) ||
                             (!bOwned && bg->m_fields.getInt(FashionBgField::kPrice) > 0));
    m_currentLabel->setVisible(false);
    const int real = getRealPrice(), game = getGamePrice();
    m_realMoney->setReal(real);
    m_realMoney->setVisible(real != 0);
    m_gameMoney->setMoney(game, true);
    m_gameMoney->setVisible(game != 0);

    // From here exactly one of the caption and the four buttons ends up visible. Both items owned
    // gives the caption if they are worn and the apply button if not, one missing gives the button
    // for that item, and both missing gives the set.
    const bool worn = fOwned && bOwned && user->getFashionId() == m_fashionId && user->getFashionBgId() == m_fashionBgId;
    m_currentLabel->setVisible(worn);
    m_applyButton->setVisible(fOwned && bOwned && !worn);
    m_buyFashionButton->setVisible(!fOwned && bOwned);
    m_buyBackgroundButton->setVisible(fOwned && !bOwned);
    m_buySetButton->setVisible(!fOwned && !bOwned);
}

void GUIFashionBuyPanel::onBuyClicked() {
    World* world = World::getInstance();
    if (!world->getFashionTpl(m_fashionId) || !world->getFashionBgTpl(m_fashionBgId)) return;
    UserVO* user = world->getUserVO();
    const FashionTpl* worn = world->getFashionTpl(user->getFashionId());
    // The warning's button calls buySelected, which reads the selection at that moment, not the
    // one from the click that raised the warning.
    if (worn && worn->m_fields.getBool(FashionField::kUnique)) {
        // Nothing goes further while the warning shows; its button carries the purchase on.
        showFashionAlert(localize(std::string(
                             "Разумно ли менять уникальный образ на сменный? Великие Драконы полагают, что нет.")),
                         {GUIAlertButtonWithTag(
                             [panel = std::weak_ptr<GUIFashionBuyPanel>(
                                  std::static_pointer_cast<GUIFashionBuyPanel>(getSharedPtr()))] {
                                 // The dress room may have closed while the warning showed.
                                 if (auto self = panel.lock()) self->buySelected();
                             },
                             localize(std::string("Закрыть")), "Red", 0)});
        return;
    }
    buySelected();
}

void GUIFashionBuyPanel::buySelected() {
    World* world = World::getInstance();
    // Checked again because this may run later, from the warning's button.
    if (!world->getFashionTpl(m_fashionId) || !world->getFashionBgTpl(m_fashionBgId)) return;
    UserVO* user = world->getUserVO();
    const int real = getRealPrice(), game = getGamePrice();
    // Copied for the confirmation callback: the answer buys the pair whose price was shown, even
    // if another icon is chosen meanwhile.
    const int fashionId = m_fashionId, fashionBgId = m_fashionBgId;
    // Zero covers both a pair already owned and one whose missing items are free; neither needs a
    // question.
    if (real == 0 && game == 0) {
        user->setFashion(fashionId, fashionBgId);
        return;
    }
    // Both balances must suffice: a price of 50 real and 300 game money is refused to a player
    // with 60 and 200.
    if (user->getReal() < real || user->getMoney() < game) {
        showFashionAlert(
            localize(std::string("К сожалению, на вашем счету недостаточно средств для совершения покупки. "
                                 "Воспользуйтесь банком для пополнения своего счета.")),
            {GUIAlertButtonWithTag(nullptr, localize(std::string("Закрыть")), "Red", kAlertClose),
             GUIAlertButtonWithTag(nullptr, localize(std::string("Банк")), "Green", kAlertBank)});
        return;
    }
    // For 50 real and 300 game money this makes "{REAL 50} и {MONEY 300}" before translation; a
    // single currency stands without the joining word.
    std::string price;
    if (real > 0) price += formatString("{REAL %i}", real);
    if (real > 0 && game > 0) price += localize(std::string(" и "));
    if (game > 0) price += formatString("{MONEY %i}", game);
    const std::string message =
        formatString(localize(std::string("Вы уверены, что хотите потратить со своего счета %s?")), price);
    showFashionAlert(message, {GUIAlertButtonWithTag(
                                   [fashionId, fashionBgId] {
                                       // The user is fetched at the moment of the answer, so the
                                       // callback holds no pointer while the question waits.
                                       World::getInstance()->getUserVO()->setFashion(fashionId, fashionBgId);
                                   },
                                   localize(std::string("Да")), "Green", 0),
                               GUIAlertButtonWithTag(nullptr, localize(std::string("Нет")), "Red", kAlertClose)});
}

void GUIFashionBuyPanel::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (code != kUiClicked || !sender) return;
    // The apply button takes the same path: with both items owned the price is zero and
    // buySelected sets the pair without asking for payment.
    for (const auto& b : {m_buyFashionButton, m_buyBackgroundButton, m_buySetButton, m_applyButton})
        if (sender == b.get()) return onBuyClicked();
}

// ---- the bottom panel ----------------------------------------------------------------------------

GUIFashionBottomPanel::GUIFashionBottomPanel(int width) : GUIFrame(width, S(220.f)) {
    setLayout(kLayoutNone, 0);
    // Made just to measure and not added to the panel. Each list has room for three frames and two
    // gaps, so frames 80 wide with gaps of 8 give 3 * 80 + 2 * 8 = 256.
    auto frame = GUISprite::create(DressRoom::kFashionFrame);
    const int cw = frame->getWidth(), ch = frame->getHeight(), g = S(8.f);
    const auto makeList = [&] {
        auto list = GUIListPanel::create(true, false);
        list->setSize(3 * cw + 2 * g, ch);
        list->setSpacing(g);
        return list;
    };
    m_fashionList = makeList();
    m_backgroundList = makeList();
    auto left = listColumn(m_fashionList, localize(std::string("Выберите внешность персонажа")) + ":");
    addChild(left, 0.f, 0);
    left->setPosition(S(16.f), getHeight() / 2, kAlignLeft | kAlignCenterY);
    auto right = listColumn(m_backgroundList, localize(std::string("Выберите фон за персонажем")) + ":");
    addChild(right, 0.f, 0);
    right->setPosition(S(16.f) + left->getWidth() + S(16.f), getHeight() / 2, kAlignLeft | kAlignCenterY);

    m_buyPanel = std::make_shared<GUIFashionBuyPanel>(getHeight());
    m_buyPanel->init();
    addChild(m_buyPanel, 0.f, 0);
    m_buyPanel->setPosition(width - S(40.f), getHeight() / 2, kAlignRight | kAlignCenterY);
}

GUIFashionBottomPanel::~GUIFashionBottomPanel() { listen(false); }

// Each id is removed before it is added, so that repeated calls from refresh do not pile up
// registrations.
void GUIFashionBottomPanel::listen(bool on) {
    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kFashionChosen, BusEvent::kUserInfoApplied}) {
        bus->removeListener(id, this);
        if (on) bus->addListener(id, this);
    }
}

// Rebuilds both lists and announces the starting pair. Listening has to be on before the final
// post, because the panel's own onEvent is what selects the icons and prices the pair.
void GUIFashionBottomPanel::refresh() {
    m_fashionList->clear();
    m_backgroundList->clear();
    listen(true);

    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    const std::vector<FashionTpl> fashions = listFashions(user->getGender(), true);
    const std::vector<FashionBgTpl> backgrounds = listFashionBgs(true);

    // Starts with the first listed fashion, or 0 for an empty list. A worn one that is not unique
    // replaces it if listed, and gives 0 if not. With 4 and 9 listed, wearing 9 gives 9, wearing a
    // unique 30 gives 4, and wearing an ordinary 12 gives 0.
    int fashionId = fashions.empty() ? 0 : fashions.front().m_fields.getInt(FashionField::kId);
    const int wornFashion = user->getFashionId();
    if (const FashionTpl* worn = wornFashion != 0 ? world->getFashionTpl(wornFashion) : nullptr;
        worn && !worn->m_fields.getBool(FashionField::kUnique)) {
        fashionId = 0;
        for (const FashionTpl& f : fashions)
            if (f.m_fields.getInt(FashionField::kId) == wornFashion) fashionId = wornFashion;
    }
    // The same rule for backgrounds, decided on its own: one id may be 0 while the other is not.
    int bgId = backgrounds.empty() ? 0 : backgrounds.front().m_fields.getInt(FashionBgField::kId);
    const int wornBg = user->getFashionBgId();
    if (const FashionBgTpl* worn = wornBg != 0 ? world->getFashionBgTpl(wornBg) : nullptr;
        worn && !worn->m_fields.getBool(FashionBgField::kUnique)) {
        bgId = 0;
        for (const FashionBgTpl& b : backgrounds)
            if (b.m_fields.getInt(FashionBgField::kId) == wornBg) bgId = wornBg;
    }

    for (const FashionTpl& f : fashions) {
        const int id = f.m_fields.getInt(FashionField::kId);
        auto icon = std::make_shared<GUIFashionIcon>(false, id, f.m_fields.getString(FashionField::kIcon),
                                                     user->hasFashion(id));
        icon->init();
        m_fashionList->addItem(icon);
    }
    for (const FashionBgTpl& b : backgrounds) {
        const int id = b.m_fields.getInt(FashionBgField::kId);
        auto icon = std::make_shared<GUIFashionIcon>(true, id, b.m_fields.getString(FashionBgField::kIcon),
                                                     user->hasFashionBg(id));
        icon->init();
        m_backgroundList->addItem(icon);
    }

    // Posted after the icons are in the lists, since the handler looks them up by tag.
    EventParams params;
    params["fashionId"] = fashionId;
    params["fashionBgId"] = bgId;
    Model::getInstance()->post(BusEvent::kFashionChosen, params);
}

// While hidden, the panel neither keeps icons nor rebuilds on kUserInfoApplied; the next refresh
// restores both.
void GUIFashionBottomPanel::onHide() {
    m_fashionList->clear();
    m_backgroundList->clear();
    listen(false);
}

void GUIFashionBottomPanel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kFashionChosen) {
        // The pointer form of any_cast returns null for a value of another type instead of
        // throwing, so a missing key and a wrong type both read as 0.
        const auto idOf = [&params](const char* key) {
            auto it = params.find(key);
            const int* value = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
            return value ? *value : 0;
        };
        const int fashionId = idOf("fashionId"), bgId = idOf("fashionBgId");
        // 0 means unchanged: after a click that sends fashionId 9 alone, the background picked
        // earlier stays selected and is priced along with it.
        if (fashionId != 0) m_fashionList->selectItemByTag(fashionId);
        if (bgId != 0) m_backgroundList->selectItemByTag(bgId);
        if (fashionId != 0) m_buyPanel->setFashionId(fashionId);
        if (bgId != 0) m_buyPanel->setFashionBgId(bgId);
        m_buyPanel->refresh();
    } else if (eventId == BusEvent::kUserInfoApplied) {
        // Ownership or the worn pair may have changed, so the icons are made afresh and the
        // selection follows refresh's rule instead of the last click.
        refresh();
    }
    GUIWidget::onEvent(eventId, sender, params);
}

void GUIFashionBottomPanel::draw() {
    // The quarter-opaque black goes first, so that the frame's own drawing lies over it.
    cocos2d::setAlphaBlending();
    cocos2d::setDrawColor4F(0.f, 0.f, 0.f, 0.25f);
    cocos2d::drawSolidRect(0.f, 0.f, static_cast<float>(getWidth()), static_cast<float>(getHeight()));
    GUIFrame::draw();
}
