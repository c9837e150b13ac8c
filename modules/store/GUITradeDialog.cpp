/*
 * Puts the trade window together and keeps its helpers in step with it: two condition windows that
 * live outside the dialog, the money label and the numpad. The constructor leaves the members
 * empty; init builds the content, which is why create calls it at once. Opening arms the cancel
 * message and starts the money label, and closing undoes this and closes the condition windows.
 * Code that ends a trade in another way has to clear the cancel flag before it closes the dialog.
 */
#include "modules/store/GUITradeDialog.h"

#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/money/GUIMoneyLabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/store/GUIOppTradeFrame.h"
#include "modules/store/GUITradeCondition.h"
#include "records/UserRecords.h"
#include "user/ClanVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace tradedialog {

constexpr const char* kSeparatorV = "static/data/gui/panels/defaultV.png";
constexpr int kUserLineWidth = 820;

std::shared_ptr<MainGUI> mainGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

/// The player's own line: nick, clan, online, level and ranks from the user model.
BaseUser ownRecord() {
    core::Amf record(core::AmfKind::Array);
    const UserVO* user = World::getInstance() ? World::getInstance()->getUserVO() : nullptr;
    // With no world or no user the line is made from a record without any fields.
    if (!user) return BaseUser(record);
    record["nick"] = user->getNick();
    record["online"] = true;
    record["level"] = user->getLevel();
    record["rank"] = user->getRank();
    record["rank2"] = user->getRank2();
    // A clan with id 0 counts as no clan, and the "clan" key is then left out altogether.
    if (const ClanVO* clan = user->getClan(); clan && clan->getId() != 0) {
        core::Amf clanRecord(core::AmfKind::Array);
        clanRecord["id"] = clan->getId();
        clanRecord["title"] = clan->getTitle();
        clanRecord["emblemId"] = clan->getEmblemId();
        record["clan"] = clanRecord;
    }
    return BaseUser(record);
}

}  // namespace tradedialog

GUITradeDialog::GUITradeDialog()
    : RecordableWindow<GUIWindow2>("GUITradeDialog", "tradeDialogWindow", 3, 0) {}

GUITradeDialog::~GUITradeDialog() {
    // The main screen holds the condition windows as children, so releasing the members alone
    // would leave them there. The own one would keep a callback that captured this dialog, and
    // both a target pointing to it.
    for (const auto& condition : {m_myCondition, m_oppCondition})
        if (condition)
            if (GUIFrame* parent = condition->getParentFrame()) parent->removeChild(condition, true);
}

std::shared_ptr<GUITradeDialog> GUITradeDialog::create() {
    auto dialog = std::make_shared<GUITradeDialog>();
    dialog->init();
    return dialog;
}

void GUITradeDialog::init() {
    RecordableWindow<GUIWindow2>::init();
    fitToScreen(2.0f);
    setSubtitle(localize(std::string("Обмен между игроками")));
    setCloseButtonVisible(true);
    setHelpVisible(false);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignCenterX | kAlignTop);

    auto separator = GUISeparator::create(tradedialog::kSeparatorV, 0, true);
    const int height = getInnerHeight();
    // The extra 1 keeps rounding from overfilling the row: with an inner width of 1601 and a
    // separator of 11, each half is 800 - 5 - 1 = 794, and 794 + 11 + 794 = 1599 fits.
    const int width = getInnerWidth() / 2 - separator->getWidth() / 2 - 1;
    m_myFrame = std::make_shared<GUIMyTradeFrame>(this, width, height);
    m_oppFrame = std::make_shared<GUIOppTradeFrame>(this, width, height);
    separator->setLength(height);
    addChild(m_myFrame);
    addChild(separator, 1000.f);
    addChild(m_oppFrame);

    m_myCondition = std::make_shared<GUITradeCondition>(true, [this](const std::string& text) {
        onOwnConditionSent(text);
    });
    m_myCondition->setTarget(this, 0);
    m_oppCondition = std::make_shared<GUITradeCondition>(false, nullptr);
    m_oppCondition->setTarget(this, 0);
    attachConditions();

    m_moneyLabel = GUIMoneyLabel::create(true, true);
    // The figures on dark plates: the title bar's face under them is no plate for their colours.
    m_moneyLabel->getView()->setPlatedMoney(true);
    m_moneyLabel->getView()->setText(m_moneyLabel->getView()->getText(), 0, true);
    // Outside the horizontal layout, which would otherwise give it a place beside the two halves.
    // It is centred on the title panel's height: a panel at y 10 that is 60 high puts it at 40.
    m_moneyLabel->setLayoutIgnored(true);
    if (const auto& panel = getTitlePanel())
        m_moneyLabel->setPosition(S(80.f), static_cast<int>(panel->getPosition().y) + panel->getHeight() / 2, kAlignLeft | kAlignCenterY);
    addChild(m_moneyLabel);
    updateLayout();
}

// Can be called repeatedly: it does nothing without a main screen and skips a window that already
// has a parent. Init and every opening call it, so a main screen that appears after init is still
// picked up.
void GUITradeDialog::attachConditions() {
    const std::shared_ptr<MainGUI> gui = tradedialog::mainGui();
    if (!gui) return;
    for (const auto& condition : {m_myCondition, m_oppCondition})
        if (condition && !condition->getParentFrame()) gui->addChild(condition);
}

void GUITradeDialog::onOpen() {
    RecordableWindow<GUIWindow2>::onOpen();
    // Armed again at each opening, so a flag cleared for the end of one trade does not silence the
    // cancel of the next.
    m_cancelOnClose = true;
    attachConditions();
    if (m_moneyLabel) m_moneyLabel->listen();
}

void GUITradeDialog::onClose() {
    if (const std::shared_ptr<MainGUI> gui = tradedialog::mainGui()) gui->closeModule("numpad");
    // Decided by the flag alone, so a plain close by the player cancels the trade.
    if (m_cancelOnClose) ScriptClient::tradeCancel();
    if (m_myCondition) m_myCondition->close();
    if (m_oppCondition) m_oppCondition->close();
    RecordableWindow<GUIWindow2>::onClose();
    if (m_moneyLabel) m_moneyLabel->stopListening();
}

void GUITradeDialog::onOwnConditionSent(const std::string& text) {
    // A new condition changes the terms, so neither side's earlier agreement may stand; both marks
    // are cleared here before the text goes out.
    if (m_myFrame) m_myFrame->setAgreed(false);
    if (m_oppFrame) m_oppFrame->setAgreed(false);
    ScriptClient::tradeSetNote(text);
}

void GUITradeDialog::showHeader(const BaseUser& opponent) {
    const int half = getWidth() / 2;
    auto header = GUIFrame::createAutoSized();
    header->setLayout(kLayoutHorizontal, 0);
    header->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    // The own line comes first and the opponent's second, the same order in which init adds the
    // two halves.
    for (const BaseUser& user : {tradedialog::ownRecord(), opponent}) {
        auto side = GUIFrame::create(half, 0);
        side->setAutoHeight(true);
        side->setLayout(kLayoutHorizontal, 0);
        side->setLayoutAlign(kAlignCenterX | kAlignCenterY);
        side->addChild(GUIChatUser::create(user, 0, Gui::getNormalFontPath(), S(tradedialog::kUserLineWidth), 0));
        // Layout goes from the inside out: each side takes its height from its line before the
        // auto-sized header measures the sides.
        side->updateLayout();
        header->addChild(side);
    }
    header->updateLayout();
    setTitleWidget(header);
}
