/*
 * Shows the payment blocks and opens the web page that belongs to a clicked one. A block posts its
 * key on the Model bus, onEvent() receives it, paymentUrl() builds the address from the payment
 * settings or the session, and MainGUI opens it. The widgets are made on each show and dropped on
 * hide, while the bus listener is added once, in the constructor.
 */
#include "modules/bank/GUIEnPayPage.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "modules/bank/GUIBankCollections.h"
#include "modules/bank/GUIEnPayItem.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/session/SessionDescriptor.h"
#include "records/Settings.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kPayMinPayment = 6;
// This setting and the next are used as format strings with the player's id as the single
// argument, so each needs a placeholder that fits an integer.
constexpr PropertyBag::Field kPayWalletUrl = 12;
constexpr PropertyBag::Field kPaySmsUrl = 13;

struct PayBlock {
    const char* key;
    const char* smallIcon;
    const char* bigIcon;
    const char* text;
};

// The keys must match the ones paymentUrl() compares with, or the block leads to an empty address.
// In the text the bar separates title and description for GUIEnPayItem, and the whole string is
// what localize() receives, so editing it also changes the string that is looked up.
const PayBlock kPayBlocks[] = {
    {"paywall", "wallet.png", "cardsBigIcon.png", "Покупка|реалов через\nплатежные\nсистемы"},
    {"ewallet", "ewallet.png", "ewalletBigIcon.png", "Кошелёк|Покупка реалов\nчерез электронный кошелёк"},
    {"sms", "sms.png", "smsBigIcon.png", "SMS|Покупка реалов\nс мобильного\nтелефона"},
};

// A host shorter than the prefix is no error: compare() takes the characters there are and finds
// them unequal.
bool payHasScheme(const std::string& host) {
    return host.compare(0, 7, "http://") == 0 || host.compare(0, 8, "https://") == 0;
}

}  // namespace

GUIEnPayPage::GUIEnPayPage(std::shared_ptr<GUILabel> captionLabel)
    : GUIPropertyPage("static/data/gui/bank/icon_bank1.png", localize(std::string("Покупка")), nullptr),
      m_captionLabel(std::move(captionLabel)) {
    Model::getInstance()->addListener(BusEvent::kPaymentBlockClicked, this);
}

GUIEnPayPage::~GUIEnPayPage() = default;

// Each method has its own source: "ewallet" is put together from the session's domain, the other
// two come from settings. The player is needed for all of them, the session only for "ewallet".
std::string GUIEnPayPage::paymentUrl(const std::string& key) {
    World* world = World::getInstance();
    UserVO* user = world->getUserVO();
    if (!user) return std::string();
    const PropertyBag& settings = world->getPaymentSettings().m_fields;
    if (key == "ewallet") {
        const std::unique_ptr<SessionDescriptor>& session = CommandSender::getInstance()->getSession();
        if (!session) return std::string();
        std::string data;
        const UserMoneyBonus& bonus = user->getMoneyBonus();
        // The bonus is added only while its expiry lies after the server's time. Otherwise data
        // stays empty and the last placeholder of the format adds nothing. A minimum of 100 and a
        // bonus of 50 give &data={"min_bonus":100,"bonus":50}.
        if (bonus.getExpireTime() > getServerTime())
            data = formatString("&data={\"min_bonus\":%i,\"bonus\":%i}", settings.getInt(kPayMinPayment),
                                bonus.getValue());
        // A host that already names its scheme is used as it is.
        std::string host = session->getString(SessionDescriptor::GameDomain);
        // "host/" and "host" name the same site: one "/" before the page.
        while (!host.empty() && host.back() == '/') host.pop_back();
        // A bare host gets https. No separator stands before the last placeholder, since data
        // brings its own ampersand.
        const char* format = payHasScheme(host) ? "%s/pp.php?uid=%i%s" : "https://%s/pp.php?uid=%i%s";
        return formatString(format, host, user->getId(), data);
    }
    if (key == "paywall") return formatString(settings.getString(kPayWalletUrl), user->getId());
    if (key == "sms") return formatString(settings.getString(kPaySmsUrl), user->getId());
    return std::string();
}

void GUIEnPayPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kPaymentBlockClicked) {
        const std::string url = paymentUrl(getParam<std::string>(params, "url", std::string()));
        MainGUI::openUrl(World::getInstance()->getMainGUI(), localize(std::string("Оплата")), url, false,
                         true);
    }
    // The base class receives every event, including the one handled above.
    GUIPropertyPage::onEvent(eventId, sender, params);
}

void GUIEnPayPage::onPageShown() {
    if (m_captionLabel) m_captionLabel->setText(localize(std::string("Способы оплаты:")));
    // Drops the content of an earlier show, so that two shows without a hide between them do not
    // stack two sets of blocks.
    if (m_content) removeChild(std::shared_ptr<GUIWidget>(m_content), true);
    m_content = GUIFrame::create(getInnerWidth(), getInnerHeight());
    m_content->setPosition(getPaddingLeft(), getPaddingTop(), kAlignDefault);
    m_content->setLayout(kLayoutVertical, 0);
    m_content->setPadding(S(8.f), S(20.f), S(8.f), 0);
    auto row = GUIFrame::createAutoSized();
    row->setLayout(kLayoutHorizontal, S(16.f));
    for (const PayBlock& block : kPayBlocks) {
        auto item = std::make_shared<GUIEnPayItem>(block.key, block.smallIcon, block.bigIcon,
                                                   localize(std::string(block.text)));
        item->init();
        item->setName(std::string("pay_") + block.key);
        row->addChild(item, 0.f, 0);
    }
    row->updateLayout();
    // The strip is made to the content's inner width, so the size and padding of the content have
    // to be set before it.
    auto strip = GUIBankCollections::create(m_content->getInnerWidth());
    m_content->addChild(strip, 0.f, m_content->getChildCount());
    m_content->addChild(row, 0.f, m_content->getChildCount());
    m_content->updateLayout();
    addChild(m_content);
}

void GUIEnPayPage::onPageHidden() {
    removeAllChildren(true);
    // The page's own reference has to go too, otherwise getContent() would still return the
    // removed frame.
    m_content.reset();
}
