/*
 * Opens and closes a bonus offer window on a model event and fills its content. The handler stores
 * the optional limit in m_limit before it asks for the module to open, because buildContent()
 * picks and formats its text from that field. The base class runs that builder in its onOpen(), so
 * text and buttons are made afresh at each opening. The listener lives from constructor to
 * destructor, so a closed window can still open itself.
 */
#include "modules/bank/BonusOfferWindow.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrame.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/RichTextStyle.h"
#include "records/UserRecords.h"
#include "protocol/events/PayloadRecords.h"

using Gui::Units::S;

namespace Modules {
namespace Bonus {
namespace {

constexpr std::uint32_t kOfferAlignCentred = 3;
constexpr PropertyBag::Field kOfferBonus = 0, kOfferExpireTime = 1, kOfferLimit = 2;

}  // namespace

OfferWindow::OfferWindow(bool flag)
    : WindowBase("Modules::Bonus::OfferWindow",
                 [this](const std::shared_ptr<GUIFrame>& content) { buildContent(content); }, "gui/offerText.png"),
      m_flag(flag) {
    logCall("construct", arg(flag));
    setName("bonusOfferWindow");
    Model::getInstance()->addListener(BusEvent::kMoneyBonusChanged, this);
}

OfferWindow::~OfferWindow() {
    // The model was given a raw pointer to this window, so the registration has to end before the
    // object does.
    Model::getInstance()->removeListener(BusEvent::kMoneyBonusChanged, this);
}

void OfferWindow::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kMoneyBonusChanged) {
        // boost::any_cast throws bad_any_cast unless the stored type matches exactly. The offer is
        // only borrowed from params, hence its limit is copied into m_limit below.
        const bool delay = boost::any_cast<bool>(params.at("delay"));
        const MoneyBonus& offer = boost::any_cast<const MoneyBonus&>(params.at("moneyBonus"));
        // Bonus 100 with a future expiry and no limit opens the window with m_limit empty; limit
        // 500 opens it with 500; limit 0 or a passed expiry closes it. A set delay or a bonus of
        // 50 leaves both window and m_limit as they are.
        if (!delay && offer.m_fields.getInt(kOfferBonus) == 100) {
            const auto& limit = offer.m_fields.get<boost::optional<int>>(kOfferLimit);
            if (offer.m_fields.getDouble(kOfferExpireTime) > getServerTime() && (!limit || *limit != 0)) {
                m_limit = limit ? std::optional<int>(*limit) : std::nullopt;
                openModule(getName(), EventParams{});
            } else {
                m_limit.reset();
                closeModule(getName());
            }
        }
    }
    WindowBase::onEvent(eventId, sender, params);
}

void OfferWindow::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        if (m_continueButton && sender == m_continueButton.get()) {
            // A disabled button can't request the close twice; buildContent() makes a new one for
            // the next opening.
            m_continueButton->setInteractive(false);
            closeModule(getName());
        } else if (m_bankButton && sender == m_bankButton.get()) {
            m_bankButton->setInteractive(false);
            closeModule(getName());
            openModule("bank", EventParams{});
        }
    }
    WindowBase::onWidgetEvent(sender, eventId, code, point);
}

void OfferWindow::buildContent(const std::shared_ptr<GUIFrame>& content) {
    auto panel = GUIFrame::create();
    panel->setLayout(kLayoutVertical, 0);
    panel->setLayoutAlign(kOfferAlignCentred);
    panel->setAutoWidth(true);
    panel->setAutoHeight(true);
    auto background = GUISprite::create("static/data/gui/offer/offer_back.png");
    panel->addChild(background);
    // The picture gives the panel its size: it is laid out with automatic sizing on, which is then
    // switched off to freeze the result. Only after that may the picture leave the layout, so that
    // the text can lie over it.
    panel->updateLayout();
    panel->setAutoWidth(false);
    panel->setAutoHeight(false);
    background->setLayoutIgnored(true);
    // Must precede the text view, which takes its width from the padded inner width.
    panel->setPadding(S(270.f), S(40.f), S(20.f), S(40.f));

    m_offerText = GUICustomRichTextView::create(static_cast<float>(panel->getInnerWidth()), 0.f);
    RichTextStyle style;
    style.setFont("static/data/font/small_gradient.fnt");
    m_offerText->pushStyle(style);
    // With m_limit 500 both placeholders show 500: by this text a purchase of 500 yields 1000 and
    // one of 700 yields 1200.
    if (m_limit)
        m_offerText->setText(formatString(localize(std::string("Покупая до {real %s} включительно их количество "
                                                               "УДВАИВАЕТСЯ. Если покупка превышает эту сумму, вы "
                                                               "получите зачисляемую сумму + {real %s}.")),
                                          *m_limit, *m_limit));
    else
        m_offerText->setText(localize(
            std::string("На время действия спецпредложения при покупке реалов их количество УДВАИВАЕТСЯ.")));
    panel->addChild(m_offerText);

    auto title = GUILabel::create(localize(std::string("Уникальная возможность обогатиться!")),
                                  "static/data/font/large.fnt", panel->getWidth(), 1, false);
    title->setColor(Gui::getNamedColor("standart"));

    auto separator = GUISeparator::create("static/data/gui/separators/horizontal_yellow.png", 0, false);

    auto row = GUIFrame::create();
    row->setLayout(kLayoutHorizontal, 0);
    row->setLayoutAlign(kOfferAlignCentred);
    row->setAutoHeight(true);
    row->setSize(panel->getWidth(), row->getHeight());
    auto bank = Gui::Default::createGreenTextButtonH44(localize(std::string("В банк")));
    bank->setTarget(this, 0);
    auto spacer = GUIFrame::create();
    auto next = Gui::Default::createLightYellowTextButtonH44(localize(std::string("Продолжить")));
    next->setTarget(this, 0);
    m_bankButton = bank;
    m_continueButton = next;
    // One width for both buttons; the free room is split a quarter, a half and a quarter.
    bank->setAutoWidth(false);
    next->setAutoWidth(false);
    const int width = std::max(bank->getWidth(), next->getWidth());
    bank->setSize(width, bank->getHeight());
    next->setSize(width, next->getHeight());
    // With an inner width of 1000 and buttons of 300, 400 is free: padding 100, button 300, spacer
    // 200, button 300, padding 100. The inner width is read before setPadding() reduces it, and
    // max() stops the gaps going negative when the buttons don't fit.
    const int freeWidth = std::max(0, row->getInnerWidth() - 2 * width);
    spacer->setSize(freeWidth / 2, 1);
    row->setPadding(freeWidth / 4, 0, freeWidth / 4, 0);
    row->addChild(bank);
    row->addChild(spacer);
    row->addChild(next);

    content->addChild(row);
    content->addChild(separator);
    content->addChild(panel);
    content->addChild(title);
}

}  // namespace Bonus
}  // namespace Modules
