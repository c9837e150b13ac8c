// Account, chat, punishment and service events of the social family: chat messages and gags,
// punishments, complaints, server notifications, calendar changes, the server's wait screen,
// action dialogs and the replies to the item-preset commands.
#include <ctime>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/ModuleRequests.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "protocol/events/ModerationEvents.h"
#include "protocol/events/NotificationEvents.h"
#include "protocol/events/Replies.h"
#include "protocol/events/WorldEvents.h"
#include "user/UserEventFields.h"
#include "user/UserNotifications.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

constexpr std::uint8_t kGagPeriodField = 0;    // GagSet "period"
constexpr std::uint8_t kGagReasonField = 1;    // GagSet "reason"; GagUnset field 0 "reason"
constexpr std::uint8_t kUnsetReasonField = 0;  // GagUnset "reason"
constexpr std::uint8_t kComplaintKeyField = 3;
constexpr std::uint8_t kComplaintTimeField = 10;
constexpr std::uint8_t kPresetIdField = 0;        // Preset "id"
constexpr std::uint8_t kSavedPresetIdField = 0;   // "saveItemPreset" reply "id"
constexpr std::uint8_t kEquippedPresetField = 0;  // "equipItemPreset" reply "preset"
constexpr std::uint8_t kNotificationIdField = 0;  // "notification" "notificationId"
constexpr std::uint8_t kNotificationDescriptionField = 1;
constexpr std::uint8_t kNotificationTypeField = 0;       // "notifications" "type"
constexpr std::uint8_t kNotificationPreloaderField = 8;  // "notifications" "preloaderId"

/// The record bags of an id-keyed table, by id.
template <class Record>
std::map<int, PropertyBag> recordBagsById(const AmfLongMap<Record>& records) {
    std::map<int, PropertyBag> bags;
    // Keeps just the field bag of each record; the map key stays the id.
    for (const auto& entry : records) bags[entry.first] = entry.second.m_fields;
    return bags;
}

// The callers treat the result as possibly null and then leave out the screen part of their work.
std::shared_ptr<MainGUI> accountMainScreen() {
    return World::getInstance()->getMainGUI();
}

}  // namespace

// The type id selects the case and the cast then gives the concrete class. A failed cast skips the
// work, yet the event still counts as handled. False comes only from the default branch, so it
// means that the type is not one of this family, not that handling went wrong.
bool UserVO::handleAccountAndChatEvents(const std::shared_ptr<BaseEvent>& event) {
    Data& d = *m_data;
    Model* model = Model::getInstance();
    switch (event->getType()) {
        case DropDragonBuff::kType:
            if (auto drop = std::dynamic_pointer_cast<DropDragonBuff>(event))
                d.m_dragon.removeBuff(drop->getId());
            return true;
        case ChatMessage::kType:
            if (auto message = std::dynamic_pointer_cast<ChatMessage>(event)) {
                // A message from an ignored player stops here and is not posted, but the event
                // still counts as handled.
                if (!isIgnored(message->getFrom()))
                    model->post(BusEvent::kChatMessage, {{"chatMessage", message}});
            }
            return true;
        case GagSetEvent::kType:
            if (auto gag = std::dynamic_pointer_cast<GagSetEvent>(event)) {
                // The cast picks the GagSet part of the event, so m_fields is the bag that the gag
                // field numbers refer to.
                const PropertyBag& fields = static_cast<const GagSet&>(*gag).m_fields;
                // The new record replaces an earlier gag as a whole; periods are not added up.
                d.m_gag = fields;
                const std::string duration = Utils::formatDuration(fields.getInt(kGagPeriodField), false, 2);
                std::string text = Utils::localizeText("На Вас наложили Заклинание тишины на %s");
                const std::size_t at = text.find("%s");
                // The placeholder is replaced only when found: a translated text without "%s" is
                // shown without the duration, while replace() at npos would throw.
                if (at != std::string::npos) text.replace(at, 2, duration);
                showGagLine(text, fields.getString(kGagReasonField));
            }
            return true;
        case GagUnsetEvent::kType:
            if (auto unset = std::dynamic_pointer_cast<GagUnsetEvent>(event)) {
                // An empty bag stands for having no gag.
                d.m_gag.clear();
                showGagLine(
                    Utils::localizeText("С Вас снято Заклинание тишины, Вы снова можете общаться в чате."),
                    static_cast<const GagUnset&>(*unset).m_fields.getString(kUnsetReasonField));
            }
            return true;
        case PunishmentInfoEvent::kType:
            if (auto info = std::dynamic_pointer_cast<PunishmentInfoEvent>(event)) {
                // The list is replaced, not merged, so a punishment that this event does not carry
                // is gone afterwards. It is stored before the post and before the window opens, so
                // that both work from the new list.
                d.m_punishments = recordBagsById(UserEventFields::punishmentTpls(*info));
                model->post(BusEvent::kPunishmentsChanged, {});
                if (std::shared_ptr<MainGUI> gui = accountMainScreen()) gui->openPrisonWindow();
            }
            return true;
        case Complaint::kType:
            if (auto complaint = std::dynamic_pointer_cast<Complaint>(event)) {
                const std::string& key = complaint->getComplaint().getString(kComplaintKeyField);
                // The first complaint with a key wins: a repeat neither renews the stored time nor
                // posts again.
                if (d.m_complaints.count(key)) return true;
                PropertyBag stored = complaint->getComplaint();
                // The stored copy gets the server time of its arrival, whatever the record held in
                // this field before.
                stored[kComplaintTimeField] = getServerTime();
                d.m_complaints[key] = std::move(stored);
                model->post(BusEvent::kAdminWindowSeen, {});
            }
            return true;
        case NotificationEvent::kType:
            if (auto notification = std::dynamic_pointer_cast<NotificationEvent>(event))
                showServerNotification(*notification);
            return true;
        case CalendarDiffEvent::kType:
            if (auto diff = std::dynamic_pointer_cast<CalendarDiffEvent>(event)) {
                // Only entries already in the calendar change; new ids are left out.
                for (const auto& entry : UserEventFields::calendarIn(*diff)) {
                    auto it = d.m_calendar.find(entry.first);
                    if (it != d.m_calendar.end()) it->second = entry.second.m_fields;
                }
                // The values of this map, not its keys, are the calendar ids to drop. The removal
                // runs after the updates, so an id named in both ends up erased.
                for (const auto& entry : UserEventFields::intLongMap1(*diff))
                    d.m_calendar.erase(entry.second);
                model->post(BusEvent::kCalendarChanged, {});
            }
            return true;
        case UserActionEvent::kType:
            if (auto action = std::dynamic_pointer_cast<UserActionEvent>(event)) {
                const Action& shown = UserEventFields::action(*action);
                // Set before the main screen is looked up, so the flag follows the server even
                // when there is no screen to show the loader on.
                d.m_actionInProgress = shown.getActive();
                std::shared_ptr<MainGUI> gui = accountMainScreen();
                if (!gui) return true;
                if (shown.getActive())
                    gui->showLoader(shown.getTitle(), shown.getFinishTime(), shown.getUserInterrupt(),
                                    nullptr, true);
                else
                    gui->hideLoader();
            }
            return true;
        case ActionDialogEvent::kType:
            if (auto dialog = std::dynamic_pointer_cast<ActionDialogEvent>(event))
                model->post(BusEvent::kActionDialog, {{"data", dialog->getDialog()}});
            return true;
        case SaveItemPresetReply::kType:
            if (auto reply = std::dynamic_pointer_cast<SaveItemPresetReply>(event)) {
                // Only the reply to the pending request counts. A pending number of 0 means that
                // none is awaited; with 8 pending, a reply numbered 7 is swallowed and the pending
                // preset stays as it is.
                if (d.m_pendingPresetSeq == 0 || reply->getSeq() != d.m_pendingPresetSeq) return true;
                const int id = reply->m_fields.getInt(kSavedPresetIdField);
                // The id is needed as well as the status, because it becomes the key in
                // m_itemPresets. A reply with a good status and id 0 is handled as a failed save.
                if (reply->getStatus() && id != 0) {
                    // The id has to be in the pending preset first, since commitSavedItemPreset()
                    // reads its key from there.
                    d.m_pendingPreset.setInt(kPresetIdField, id);
                    commitSavedItemPreset();
                } else {
                    failItemPreset("save");
                }
            }
            return true;
        case EquipItemPresetReply::kType:
            if (auto reply = std::dynamic_pointer_cast<EquipItemPresetReply>(event)) {
                if (d.m_pendingPresetSeq == 0 || reply->getSeq() != d.m_pendingPresetSeq) return true;
                if (!reply->getStatus()) {
                    failItemPreset("equip");
                    return true;
                }
                // The server's version of the preset takes the place of the pending one before
                // onItemPresetEquipped() runs.
                d.m_pendingPreset = reply->m_fields.get<Preset>(kEquippedPresetField).m_fields;
                onItemPresetEquipped();
            }
            return true;
        case RemoveItemPresetReply::kType:
            if (auto reply = std::dynamic_pointer_cast<RemoveItemPresetReply>(event)) {
                if (d.m_pendingPresetSeq == 0 || reply->getSeq() != d.m_pendingPresetSeq) return true;
                // Only the status of the reply matters here; the id to remove is the one kept in
                // the pending preset.
                if (reply->getStatus())
                    commitRemovedItemPreset();
                else
                    failItemPreset("remove");
            }
            return true;
        default:
            return false;
    }
}

// Builds a chat message from "SYSTEM" and puts it into the channel the player has open. Without a
// main screen, a chat panel or a channel above 0 the line is dropped, not kept for later.
void UserVO::showGagLine(const std::string& text, const std::string& reason) {
    std::shared_ptr<MainGUI> gui = accountMainScreen();
    std::shared_ptr<GUIChatPanel> panel = gui ? gui->getChatPanel() : nullptr;
    if (!panel) return;
    const int channel = panel->getCurrentChannel();
    if (channel <= 0) return;
    std::string line = text;
    // An empty reason leaves out the whole suffix, its label included.
    if (!reason.empty()) line += " " + Utils::localizeText("Причина") + ": " + reason;
    auto message = std::make_shared<ChatMessage>();
    message->setMsg(line);
    // This time comes from the device's clock, not from getServerTime() as for complaints.
    message->setMsgTime(static_cast<double>(std::time(nullptr)));
    message->setFrom("SYSTEM");
    message->setChannel(channel);
    // The player's own line: straight to the chat model, not through the bus.
    m_data->m_chat.dispatchMessage(message);
}

// The template found by the event's id decides the form: one with a preloader id shows that
// location preloader, any other becomes a quest notification with the event's own description. An
// unknown id shows nothing.
void UserVO::showServerNotification(const NotificationEvent& event) {
    const Notification* notification =
        World::getInstance()->getNotification(event.m_fields.getInt(kNotificationIdField));
    if (!notification) return;
    const PropertyBag& tpl = notification->m_fields;
    // The setting concerns templates of type "quest" alone. It is tested before the preloader
    // branch, so a hidden quest note shows no preloader either.
    if (tpl.getString(kNotificationTypeField) == "quest" &&
        m_data->m_globalSettings.get("hideQuestNote").toBool())
        return;
    std::shared_ptr<MainGUI> gui = accountMainScreen();
    if (!gui) return;
    const int preloaderId = tpl.getInt(kNotificationPreloaderField);
    if (preloaderId != 0) {
        gui->showLocationPreloader(preloaderId);
        return;
    }
    gui->addNotification(
        UserNotifications::createQuests(tpl, event.m_fields.getString(kNotificationDescriptionField)));
}

// Expects the pending preset to carry its final id already. A preset stored under the same id is
// overwritten.
void UserVO::commitSavedItemPreset() {
    Data& d = *m_data;
    const int id = d.m_pendingPreset.getInt(kPresetIdField);
    d.m_itemPresets[id] = d.m_pendingPreset;
    Model::getInstance()->post(BusEvent::kItemPresetSaved, {{"id", id}});
    // The preset and its sequence number are cleared together, which ends the request: with the
    // number at 0, further preset replies are ignored.
    d.m_pendingPreset.clear();
    d.m_pendingPresetSeq = 0;
}

void UserVO::commitRemovedItemPreset() {
    Data& d = *m_data;
    // Read before the bag is cleared, because both the erase and the event need it. Erasing an id
    // that is not in the map changes nothing, and the event is posted all the same.
    const int id = d.m_pendingPreset.getInt(kPresetIdField);
    d.m_itemPresets.erase(id);
    Model::getInstance()->post(BusEvent::kItemPresetRemoved, {{"id", id}});
    d.m_pendingPreset.clear();
    d.m_pendingPresetSeq = 0;
}
