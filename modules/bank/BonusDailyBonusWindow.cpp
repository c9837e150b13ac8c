/*
 * Shows the sequence of daily rewards with today's marked, and sends the claim when the player
 * takes it. The content lives only between onOpen, which builds it from the world's bonus records
 * and the user's due day, and onClose, which drops it. For its whole lifetime the window also
 * listens for money bonus offers; a delayed one is held back and posted again on closing. Clicks
 * from the button and the reward cells come together in onWidgetEvent.
 */
#include "modules/bank/BonusDailyBonusWindow.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIBatchSprite.h"
#include "gui/GUIFrame.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/item_cells/GUIGameCell.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace Modules {
namespace Bonus {
namespace {

constexpr int kSettingsDailyBonusPicture = 41;
constexpr PropertyBag::Field kDayOrder = 1, kDayMoneyType = 2, kDayMoney = 3, kDayItemTpl = 4, kDayItemCnt = 5;
// Compared with a day's kDayOrder; 0 stands for the first day.
constexpr PropertyBag::Field kDueId = 0;
constexpr std::uint32_t kAlignCentred = 3, kAlignLeftCentre = 6, kAlignTopCentre = 17, kAlignTopLeft = 20,
                        kAlignBottomCentre = 33, kAlignLeftBottom = 36;
const char* const kCellBackground = "static/data/gui/bottom/bottom_cell.png";
const char* const kCellFramePicture = "static/data/gui/dailybonus/cellFrame.png";

/// A day's reward: its money, or its item in a cell. Money on the window's light face (plated)
/// stands on its own dark plate; the day cells' frames are dark themselves.
std::shared_ptr<GUIWidget> dailyRewardWidget(const PropertyBag& day, GUIWidget* target, bool plated) {
    World* world = World::getInstance();
    // Money wins when a day has both money and an item. A day with neither yields null, which both
    // callers check.
    if (day.getInt(kDayMoney) > 0) {
        auto money = GUIMoney::create(true, false, nullptr);
        if (day.getInt(kDayMoneyType) == world->getEnumValue("moneyType", "real"))
            money->setReal(day.getInt(kDayMoney));
        else
            money->setMoney(day.getInt(kDayMoney), true);
        if (plated) money->addPlate();
        return money;
    }
    if (day.getInt(kDayItemTpl) > 0 && day.getInt(kDayItemCnt) > 0) {
        auto cell = GUIGameCell::create(kCellBackground, "", Gui::getItemInfoOverlayPath());
        cell->setItemId(day.getInt(kDayItemTpl), 0.f);
        // A single item is shown without a figure.
        if (day.getInt(kDayItemCnt) > 1) cell->setCount(day.getInt(kDayItemCnt));
        // Sends the cell's clicks to the window, which opens the item's info.
        cell->setTarget(target, 0);
        return cell;
    }
    return nullptr;
}

}  // namespace

DailyBonusWindow::DailyBonusWindow(bool flag)
    : RecordableWindow<GUIWindow2>("Modules::Bonus::DailyBonusWindow", "dailyBonusWindow", 1, 0),
      m_flag(flag) {
    logCall("construct", arg(flag));
    setReleaseWithoutPress(true);
    setAlwaysOnTop(true);
    setPadding(getPaddingLeft(), getPaddingBottom(), getPaddingRight(), getPaddingTop() - S(50.f));
    if (auto frame = std::dynamic_pointer_cast<Tileset>(getDecoration(0)))
        for (int piece : {7, 8, 9}) frame->setPiece(piece, "", true);
    // Registered for the window's lifetime, not just while it is open; the destructor has to undo
    // it because the model was handed a bare `this`.
    Model::getInstance()->addListener(BusEvent::kMoneyBonusChanged, this);
}

DailyBonusWindow::~DailyBonusWindow() {
    Model::getInstance()->removeListener(BusEvent::kMoneyBonusChanged, this);
}

void DailyBonusWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kMoneyBonusChanged && getParam<bool>(params, "delay", false)) {
        // Held until this window closes; a later delayed offer replaces it.
        EventParams copy = params;
        // Cleared in the held copy because this window is still listening when the offer is posted
        // again: with the flag left on, it would catch its own offer and hold it once more.
        copy["delay"] = false;
        m_heldOffer = std::move(copy);
        closeModule("bonusOfferWindow");
    }
    // The base class gets the event unchanged, whether the offer was held or not.
    RecordableWindow<GUIWindow2>::onEvent(eventId, sender, params);
}

void DailyBonusWindow::onOpen() {
    // Makes opening repeatable: content left from an earlier opening is dropped before the new one
    // is built.
    clearContent();
    build();
    closeModule("bonusOfferWindow");
    RecordableWindow<GUIWindow2>::onOpen();
}

void DailyBonusWindow::onClose() {
    RecordableWindow<GUIWindow2>::onClose();
    clearContent();
    // The held offer is posted once: a later close must not bring back an offer already shown.
    if (m_heldOffer) {
        // Moving the value out leaves the optional engaged, hence the explicit reset. It comes
        // before the post, so that listeners reacting to the offer find nothing held here.
        EventParams offer = std::move(*m_heldOffer);
        m_heldOffer.reset();
        Model::getInstance()->post(BusEvent::kMoneyBonusChanged, offer);
    }
}

// Handles the claim button and the reward cells; the base class then sees every event, including
// those handled here.
void DailyBonusWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (m_takeButton && sender == m_takeButton.get()) {
            ScriptClient::getDailyBonus();
            // Blocks a second claim while the window is closing. It has to precede closeModule,
            // since closing runs clearContent and that releases m_takeButton.
            m_takeButton->setInteractive(false);
            closeModule(getName());
        } else if (auto* cell = dynamic_cast<GUICell*>(sender)) {
            if (auto gui = World::getInstance()->getMainGUI()) gui->showItemInfo({{"itemTplId", cell->getItemId()}});
        }
    }
    RecordableWindow<GUIWindow2>::onWidgetEvent(sender, eventId, code, point);
}

// Drops the content together with every member that points into it, so nothing keeps an old widget
// alive. It also works on a window that was never built.
void DailyBonusWindow::clearContent() {
    if (m_content) {
        m_content->removeAllChildren(true);
        removeChild(m_content, true);
        m_content.reset();
    }
    m_takeButton.reset();
    m_dayList.reset();
    m_todayRow.reset();
    m_todayReward.reset();
    m_blocks.clear();
    m_scrolledOrder = 0;
}

// Fills the window bottom up in dependencies: day blocks and rows first, then the header, which
// fixes the content's width, then the list's width, the scroll position and the centring.
void DailyBonusWindow::build() {
    World* world = World::getInstance();
    setSize(0, 0);
    setPosition(0, 0, kAlignLeftBottom);
    setCloseButtonVisible(false);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignTopLeft);
    // Needed at every opening, as the end of this method turns automatic sizing off again.
    setAutoWidth(true);
    setAutoHeight(true);

    m_content = GUIFrame::create();
    m_content->setLayout(kLayoutVertical, S(20.f));
    m_content->setLayoutAlign(kAlignTopCentre);
    m_content->setAutoHeight(true);
    m_content->setPadding(S(260.f), S(40.f), S(20.f), S(80.f));

    auto title = GUILabel::create(localize(std::string("Вы получили ежедневный подарок!")), Gui::getLargeBoldFontPath(),
                                  0, 0, false);
    title->setColor(Gui::getNamedColor("standart"));

    m_dayList = GUIListPanel::create(true, false);
    m_dayList->setSpacing(-S(20.f));

    // The day sequence: sorted by "order"; the due day (the first for 0) is today's.
    std::vector<PropertyBag> days;
    // The fields are copied into a local vector for sorting. `today` later points into it, so the
    // vector must not change once the loop below has begun.
    for (const auto& entry : world->getDailyBonuses()) days.push_back(entry.second.m_fields);
    // Days of equal order keep the sequence in which the world lists them.
    std::stable_sort(days.begin(), days.end(), [](const PropertyBag& a, const PropertyBag& b) {
        return a.getInt(kDayOrder) < b.getInt(kDayOrder);
    });
    int due = world->getUserVO()->getDailyBonus().getInt(kDueId);
    // Without any bonus records the due day stays 0, and no block or reward is made.
    if (due == 0 && !days.empty()) due = days.front().getInt(kDayOrder);
    bool currentFound = false;
    const PropertyBag* today = nullptr;
    std::shared_ptr<GUIFrame> scrollTarget;
    // Every day before the due one counts as taken. With orders 1 to 5 and 3 due, days 1 and 2 are
    // "prev", 3 is "current", 4 and 5 are "next". A due number that matches no day makes all of
    // them "prev" and leaves the window without today's reward and without scrolling.
    for (std::size_t i = 0; i < days.size(); ++i) {
        const PropertyBag& day = days[i];
        const bool matches = day.getInt(kDayOrder) == due;
        std::string kind;
        bool taken = false;
        if (!currentFound && matches) {
            kind = "current";
            currentFound = true;
        } else if (!currentFound) {
            kind = "prev";
            taken = true;
        } else {
            kind = "next";
        }
        const bool last = i + 1 == days.size();
        auto block = makeDayBlock(day, kind, last, taken);
        m_dayList->addItem(block);
        // Keeps what each block shows, including its picture. makeDayBlock puts the same path
        // together, for example "nextBlockLast.png" for a coming day at the end, so a change of
        // the naming has to be made in both places.
        m_blocks.push_back({day.getInt(kDayOrder),
                            "static/data/gui/dailybonus/" + kind + "Block" + (last ? "Last" : "") + ".png", taken,
                            block});
        if (matches) {
            today = &day;
            scrollTarget = block;
        }
    }

    m_todayRow = GUIFrame::createAutoSized();
    m_todayRow->setLayout(kLayoutHorizontal, 0);
    m_todayRow->setLayoutAlign(kAlignLeftCentre);
    auto todayCaption = GUILabel::create(localize(std::string("Сегодня вы получаете")) + ": ",
                                         "static/data/font/huge_bold.fnt", 0, 0, false);
    todayCaption->setColor({86, 106, 12});
    m_todayRow->addChild(todayCaption);
    if (today) {
        m_todayReward = dailyRewardWidget(*today, this, true);
        // A day with neither money nor item leaves the caption alone in the row.
        if (m_todayReward) m_todayRow->addChild(m_todayReward);
    }
    m_todayRow->updateLayout();

    auto hint = GUILabel::create(localize(std::string("Заходите каждый день и получайте подарок!")),
                                 Gui::getLargeBoldFontPath(), 0, 0, false);
    hint->setColor(Gui::getStandartTextColor());

    // The gradient font's yellow caption on the dark green face: the light green one carries dark
    // captions and is too light for it.
    m_takeButton = GUIFrameButton::createWithLabel(localize(std::string("Забрать бонус")), Gui::getNamedColor("white"),
                                                   "static/data/font/small_gradient.fnt",
                                                   Gui::Default::getGreenButtonTilesetRef());
    m_takeButton->setTarget(this, 0);
    auto buttonRow = GUIFrame::create();
    buttonRow->setAutoWidth(true);
    buttonRow->setAutoHeight(true);
    buttonRow->setLayout(kLayoutHorizontal, S(16.f));
    buttonRow->setLayoutAlign(kAlignCentred);
    buttonRow->addChild(m_takeButton);

    m_dayList->setScrollBarMode(0);
    // Settles the list's height from its blocks; its width can only follow once the header has set
    // the content's.
    m_dayList->fitToContent(false, true);

    m_content->addChild(buttonRow);
    m_content->addChild(hint);
    m_content->addChild(m_todayRow);
    m_content->addChild(m_dayList);
    m_content->addChild(title);

    addChild(m_content);
    // Added after the other children because makeHeader reads the content's height to find its own
    // place.
    m_content->addChild(makeHeader());
    // Uses the width that makeHeader has just set, and keeps the height fitted above.
    m_dayList->setSize(m_content->getInnerWidth(), m_dayList->getHeight());
    m_dayList->relayout();
    // Follows relayout, so the blocks already stand in their final places. `today` is set together
    // with the scroll target and cannot be null here.
    if (scrollTarget) {
        m_dayList->scrollToItem(scrollTarget);
        m_scrolledOrder = today->getInt(kDayOrder);
    }
    // Centring needs the final size. Automatic sizing goes off only afterwards, which freezes the
    // window at that size.
    centerOnScreen(std::static_pointer_cast<GUIWidget>(shared_from_this()), kAlignCentred);
    setAutoWidth(false);
    setAutoHeight(false);
}

// Builds the decoration at the top and, as a side effect, sets the content's width from the
// ribbon; build relies on both.
std::shared_ptr<GUIFrame> DailyBonusWindow::makeHeader() {
    World* world = World::getInstance();
    auto header = GUIFrame::create();
    // The pictures overlap and hang over the edges, so each is taken out of the layout and placed
    // by its top left corner.
    auto place = [&header](const std::shared_ptr<GUIWidget>& image, float x, float y) {
        image->setLayoutIgnored(true);
        image->setPosition(static_cast<int>(x), static_cast<int>(y), kAlignTopLeft);
        header->addChild(image);
    };
    place(GUISprite::create("static/data/gui/dailybonus/violetRibbon.png"), S(96.f), S(166.f) + S(20.f));
    auto ribbon = GUIBatchSprite::create("static/data/gui/quests/ribbonWideRed.png", 1);
    place(ribbon, -S(70.f), S(90.f) + S(20.f));
    // This picture's path comes from the world's settings, unlike the fixed paths of the ribbons.
    place(GUILazySprite::create(world->getSettings().m_fields.getString(kSettingsDailyBonusPicture), 0.f), -S(130.f),
          S(372.f));
    place(GUISprite::create(world->getLocalePath("gui/meritText.png")), -S(70.f), S(144.f) + S(20.f));
    place(GUISprite::create(world->getLocalePath("gui/dailyBonusText.png")), -S(70.f), S(90.f) + S(20.f) - S(32.f));
    header->setLayoutIgnored(true);
    header->setPosition(0, m_content->getHeight() - S(20.f), kAlignLeftBottom);
    // Makes the ribbon hang over equally on both sides. It starts 70 left of the header's origin
    // and the content is 140 narrower: a ribbon of 1000 gives a content of 860 and reaches from
    // -70 to 930.
    m_content->setSize(ribbon->getWidth() - S(140.f), m_content->getHeight());
    return header;
}

// Stacks a caption and a reward frame over the day's background picture. The background is the
// only child that takes part in the layout, so it alone gives the block its size.
std::shared_ptr<GUIFrame> DailyBonusWindow::makeDayBlock(const PropertyBag& day, const std::string& kind, bool last,
                                                         bool taken) {
    auto block = GUIFrame::createAutoSized();
    block->setLayout(kLayoutVertical, 0);
    block->setLayoutAlign(kAlignTopLeft);
    block->addChild(GUILazySprite::create(
        "static/data/gui/dailybonus/" + kind + "Block" + (last ? "Last" : "") + ".png", 0.f));
    // The positions below are measured down from the block's top, so its height has to be known
    // first.
    block->updateLayout();

    // A fixed width with centred content keeps the day's number in the middle, whether it has one
    // digit or more.
    auto caption = GUIFrame::create(S(174.f), 0);
    caption->setLayout(kLayoutVertical, 0);
    caption->setLayoutAlign(kAlignTopCentre);
    caption->setAutoHeight(true);
    caption->setLayoutIgnored(true);
    caption->setPosition(0, block->getInnerHeight() - S(18.f), kAlignTopLeft);
    auto dayLabel = GUILabel::create(formatString(localize(std::string("%s день")), Utils::intToString(day.getInt(kDayOrder))),
                                     "static/data/font/large.fnt", 0, 0, false);
    dayLabel->setColor(Gui::getNamedColor("standart"));
    caption->addChild(dayLabel);
    block->addChild(caption);

    auto frameImage = GUISprite::create(kCellFramePicture);
    auto cellFrame = GUIFrame::create(frameImage->getWidth(), frameImage->getHeight());
    cellFrame->setLayout(kLayoutVertical, 0);
    cellFrame->setLayoutAlign(kAlignCentred);
    cellFrame->setLayoutIgnored(true);
    cellFrame->setPosition(S(24.f), block->getInnerHeight() - S(76.f), kAlignTopLeft);
    // Left out of the layout so that the reward is centred in the frame on its own, over the
    // picture.
    frameImage->setLayoutIgnored(true);
    frameImage->setPosition(0, 0, kAlignLeftBottom);
    auto green = GUISprite::create("static/data/gui/userInfo/cellBgGreen.png");
    green->setScreenScale(1.1f);
    // The qualified call goes straight to the cocos2d node and bypasses the widget's own addChild;
    // the green picture hangs on the frame's picture, not on the frame.
    frameImage->cocos2d::CCNode::addChild(green, 0);
    cellFrame->addChild(frameImage);
    // A day without a reward shows an empty frame.
    if (auto reward = dailyRewardWidget(day, this, false)) cellFrame->addChild(reward);
    // build sets this only for the days before the current one.
    if (taken) {
        auto check = GUILazySprite::create("static/data/gui/greenCheckCircle.png", 0.f);
        check->setLayoutIgnored(true);
        check->setPosition(cellFrame->getInnerHeight() / 2, -S(50.f), kAlignBottomCentre);
        cellFrame->addChild(check);
    }
    block->addChild(cellFrame);
    return block;
}

}  // namespace Bonus
}  // namespace Modules
