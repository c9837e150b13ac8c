/*
 * Keeps one followed queue in m_queueId and works on it from two sides. Model events go through
 * chooseQueue(), which picks the first reminded queue and lets setQueue() rebuild the content and
 * the two flags. A tick of about one second in update() then writes the battle button's timer
 * while m_scheduled is set, and opens the question or declines the place while m_pendingConfirm is
 * set. Closing the window clears only the question, so the battle button goes on counting for the
 * same queue.
 */
#include "modules/arena/GUIArenaReminder.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "modules/location/ModalVeil.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr unsigned char kReminderTplQueueReminder = 20;
constexpr std::uint32_t kReminderAlignCentre = 3;
// Both init() and the destructor walk this list, which keeps adding and removing in step. An id
// added here also needs a case in onEvent(), or it falls into the default branch.
const int kReminderEvents[] = {BusEvent::kQueuesChanged, BusEvent::kQueueInfoChanged, BusEvent::kQueueListed,
                               BusEvent::kQueueDeclined, BusEvent::kUserRecordReset};

// The result may be null, so each use tests it first.
std::shared_ptr<MainGUI> mainGui() {
    return World::getInstance()->getMainGUI();
}

std::shared_ptr<GUILabel> titleLabel(const std::string& text, const std::string& font) {
    auto label = GUILabel::create(text, font, 0, 1, false);
    label->setColor(Gui::getNamedColor("title"));
    return label;
}

}  // namespace

GUIArenaReminder::GUIArenaReminder()
    : RecordableWindow<GUIWindow2>("GUIArenaReminder", "arenaReminder", 1, 0) {}

GUIArenaReminder::~GUIArenaReminder() {
    // Model was given a raw pointer to this window, so it must not keep it past this point.
    for (int id : kReminderEvents) Model::getInstance()->removeListener(id, this);
}

void GUIArenaReminder::init() {
    GUIWindow2::init();
    setTitle(localize(std::string("Сражение")), 1);
    setAlwaysOnTop(true);
    setHelpVisible(false);
    setCloseButtonVisible(false);
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kReminderAlignCentre);
    if (auto gui = mainGui()) setPosition(gui->getWidth() / 2, gui->getHeight() / 2, kReminderAlignCentre);
    for (int id : kReminderEvents) Model::getInstance()->addListener(id, this);
}

// Can be called with nothing built. Clearing the button pointers also means that no later click
// can match them in onWidgetEvent().
void GUIArenaReminder::dropContent() {
    if (m_content) removeChild(m_content);
    m_content.reset();
    m_countdown.reset();
    m_confirm.reset();
    m_decline.reset();
}

void GUIArenaReminder::updateInfoLine() {
    if (auto gui = mainGui())
        gui->setBattleButtonCaption(
            formatString("(" + localize(std::string("Игроков")) + ": %s)", getPlayersText(m_queueId)));
}

// eventQueueId matters only for kQueueInfoChanged; the other events pass 0. Say queue 5 is
// followed. If 8 is now first, 8 is taken over; if 5 itself got a new start time, it is set up
// again; if the news is about 9 while 5 stays first, nothing changes.
void GUIArenaReminder::chooseQueue(int eventId, int eventQueueId) {
    const std::vector<const UserQueue*> queues = getRemindedQueues();
    if (queues.empty()) {
        // The last queue was left: the battle button no longer waits for it.
        if (auto gui = mainGui(); gui && m_queueId != 0) {
            gui->resetBattleButton();
            gui->setBattleButtonTimer("");
            gui->setBattleButtonCaption("");
        }
        m_queueId = 0;
        m_pendingConfirm = m_scheduled = false;
        // An open window drops its content in onClose(); a closed one would not get there, so it
        // is done directly.
        if (isOpen())
            close();
        else
            dropContent();
        return;
    }
    const int first = queues.front()->getId();
    bool follows = true;
    if (first != m_queueId)
        setQueue(first);
    else if (eventId == BusEvent::kQueueInfoChanged && m_queueId == eventQueueId)
        setQueue(m_queueId);
    else if (eventId == BusEvent::kQueueInfoChanged)
        follows = false;
    if (follows && m_scheduled) updateInfoLine();
}

void GUIArenaReminder::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    switch (eventId) {
        case BusEvent::kQueueListed:
        case BusEvent::kQueueDeclined:
        case BusEvent::kQueuesChanged:
            chooseQueue(eventId, 0);
            break;
        case BusEvent::kQueueInfoChanged: {
            const int id = getParam<int>(params, "queueId", 0);
            // A changed start time can alter which queue comes first, so the choice is made again.
            // Other changes touch at most the players line.
            if (getParam<bool>(params, "startTimeChange", false))
                chooseQueue(eventId, id);
            else if (m_queueId != 0 && m_queueId == id && m_scheduled)
                updateInfoLine();
            break;
        }
        case BusEvent::kUserRecordReset:
            if (auto gui = mainGui()) gui->resetBattleButton();
            m_queueId = 0;
            m_pendingConfirm = m_scheduled = false;
            if (isOpen())
                close();
            else
                dropContent();
            break;
        default:
            break;
    }
    GUIWindow2::onEvent(eventId, sender, params);
}

void GUIArenaReminder::setQueue(int queueId) {
    const UserQueue* queue = findUserQueue(queueId);
    // Without a record the previously followed queue and its flags stay as they were.
    if (!queue) return;
    auto gui = mainGui();
    if (gui) {
        gui->setBattleButtonWaiting();
        gui->setBattleButtonTimer("");
        gui->setBattleButtonCaption("");
    }
    const double start = queue->getStartTime();
    // A start time of zero or less means that no start is set yet and opponents are still being
    // sought.
    m_scheduled = start > 0;
    // The question is armed only if more than 60 s remain and there is no stable bid. With 100 s
    // left it is armed; with 45 s left the player is never asked, and so never declined
    // automatically. Setting up the same queue again, for example after its start was moved, arms
    // it anew even after an answer.
    m_pendingConfirm = m_leadTime < Utils::secondsUntil(start, getServerTime()) && queue->getStableBid() == 0;
    m_queueId = queueId;
    if (!m_scheduled && gui) gui->setBattleButtonCaption(localize(std::string("Идет поиск\nсоперников")));

    // The old content must leave the window before m_content is overwritten, or it would remain as
    // a second child.
    dropContent();
    const QueueTpl* tpl = World::getInstance()->getQueueTpl(queue->getQueueTplId());
    m_content = std::make_shared<GUIFrame>(0, 0);
    m_content->init();
    m_content->setLayout(kLayoutVertical, S(20.f));
    m_content->setLayoutAlign(kReminderAlignCentre);
    m_content->setPadding(S(20.f), S(20.f), S(20.f), S(20.f));
    m_content->setAutoWidth(true);
    m_content->setAutoHeight(true);
    auto buttons = std::make_shared<GUIFrame>(0, 0);
    buttons->init();
    buttons->setLayout(kLayoutHorizontal, S(20.f));
    buttons->setLayoutAlign(kReminderAlignCentre);
    buttons->setAutoWidth(true);
    buttons->setAutoHeight(true);
    auto confirm = Gui::Default::createColorButton(localize(std::string("Подтвердить")), "Green");
    auto decline = Gui::Default::createColorButton(localize(std::string("Отказаться")), "Red");
    // Both buttons report to this window, and onWidgetEvent() tells them apart by pointer.
    confirm->setTarget(this, 0);
    decline->setTarget(this, 0);
    m_confirm = confirm;
    m_decline = decline;
    // Equal orders keep the adding order: "Подтвердить" left of "Отказаться".
    buttons->addChild(confirm, 0.f, 0);
    buttons->addChild(decline, 0.f, 0);
    // Stays empty until the next tick in update() writes the seconds.
    m_countdown = titleLabel("", Gui::getLargeBoldFontPath());
    // The vertical layout stacks from the bottom up: the buttons lowest, the title on top. A
    // queue without template shows no title and no picture.
    m_content->addChild(buttons);
    m_content->addChild(m_countdown);
    m_content->addChild(titleLabel(localize(std::string("Попытка старта через")), Gui::getNormalBoldFontPath()));
    if (tpl) {
        m_content->addChild(GUILazySprite::create(tpl->m_fields.getString(QueueTplField::kImage), 0.f));
        m_content->addChild(titleLabel(tpl->m_fields.getString(QueueTplField::kTitle), Gui::getLargeFontPath()));
    }
    addChild(m_content);
}

void GUIArenaReminder::update(float dt) {
    m_tick -= dt;
    if (m_tick < 0) {
        const UserQueue* queue = m_queueId != 0 ? findUserQueue(m_queueId) : nullptr;
        auto gui = mainGui();
        if (m_queueId != 0 && m_scheduled) {
            if (!queue) return;
            if (gui)
                gui->setBattleButtonTimer(formatString(
                    localize(std::string("До старта:")) + " %s",
                    Utils::formatDuration(Utils::secondsUntil(queue->getStartTime(), getServerTime()), true, 2)));
        }
        if (m_pendingConfirm) {
            if (!queue) return;
            const int s = Utils::secondsUntil(queue->getStartTime(), getServerTime());
            if (m_countdown) m_countdown->setText(Utils::formatDuration(s, false, 2));
            // Tested before the opening branch, because these values are also below the lead time.
            // With 3 s left the question still stands; at 2 s the place is given up, even during a
            // fight or if the window never opened. Clearing the flag keeps the next tick from
            // declining again.
            if (s < m_declineTime) {
                ScriptClient::queueDecline(m_queueId);
                m_pendingConfirm = false;
                close();
            } else if (s < m_leadTime && !(gui && gui->isInFight()) && !isOpen()) {
                const QueueTpl* tpl = World::getInstance()->getQueueTpl(queue->getQueueTplId());
                const core::Amf& settings = World::getInstance()->getUserVO()->getGlobalSettings();
                // The template's flag outranks the player's setting.
                if (tpl && tpl->m_fields.getBool(kReminderTplQueueReminder)) {
                    // Only a stored false turns the question off; a missing key counts as wanting
                    // it. Clearing the flag also cancels the automatic decline, so the place is
                    // kept.
                    open();
                } else if (settings.hasKey("showBattleConfirm") && !settings.get("showBattleConfirm").toBool()) {
                    m_pendingConfirm = false;
                } else {
                    open();
                }
            }
        }
        m_tick = 1.0;
    }
    GUIWidget::update(dt);
}

void GUIArenaReminder::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code == kUiClicked && sender) {
        // Confirming sends nothing to the server. It closes the window, and onClose() clears
        // m_pendingConfirm, which stops the automatic decline.
        if (sender == m_confirm.get()) {
            close();
        } else if (sender == m_decline.get()) {
            ScriptClient::queueDecline(m_queueId);
            close();
        }
    }
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}

void GUIArenaReminder::onOpen() {
    // Centred again at each opening, since the main window's size may have changed since init().
    if (auto gui = mainGui()) setPosition(gui->getWidth() / 2, gui->getHeight() / 2, kReminderAlignCentre);
    GUIWindow2::onOpen();
}

void GUIArenaReminder::onClose() {
    // Any closing counts as an answer, so the window does not reopen by itself for this queue
    // unless setQueue() arms it again.
    m_pendingConfirm = false;
    GUIWindow2::onClose();
    dropContent();
}

void GUIArenaReminder::visit() {
    // The veil is drawn first so that it lies beneath the window and over what was drawn before.
    Location::drawModalVeil(*this, getPopTime());
    GUIWindow2::visit();
}
