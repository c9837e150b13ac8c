// The main screen's states, the lobby entry and the exit questions.

#include <string>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "gui/GUIAlert.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/login/Frame.h"
#include "modules/login/LoadFrame.h"
#include "modules/main_screen/MainGUIWindows.h"
#include "records/Settings.h"
#include "resources/ResourceManager.h"
#include "world/World.h"

namespace {

// Index of the integer settings field whose value showGameExitConfirm puts into its text as a
// number of seconds.
constexpr int kSettingsOfflineDelay = 22;

// Callbacks hold this weak pointer, so a directory request still waiting for its answer does not
// keep the screen alive. The static cast makes no runtime check: the shared pointer must really
// own a MainGUI.
std::weak_ptr<MainGUI> weakOf(MainGUI* gui) {
    return std::static_pointer_cast<MainGUI>(gui->getSharedPtr());
}

// Both exit questions share these buttons and differ in the tag of the first one. onAction passes
// kQuitTag and kGameExitTag on to runExitAction, while the cancel button carries 0.
std::list<GUIAlertButtonWithTag> exitButtons(int exitTag) {
    return {GUIAlertButtonWithTag(nullptr, localize("Выход"), "Red", exitTag),
            GUIAlertButtonWithTag(nullptr, localize("Отмена"), "Green", 0)};
}

}  // namespace

void MainGUI::createLoadFrame(bool created) {
    obtainWindow(m_loadFrame, MainScreen::makeWindow<Modules::Login::LoadFrame>(created));
}

// Setting the current state again does nothing. m_state changes before any branch runs, because
// enterLobby and refreshLocationStatus test it. Except for kStateTornDown, a change ends with the
// cache index saved and the new state posted on the bus.
void MainGUI::setState(State state) {
    if (state == m_state) return;
    const State previous = m_state;
    m_state = state;
    switch (state) {
        case kStateTornDown:
            releaseRegistry();
            m_mainAreaFrame.reset();
            clearNoticeMaps();
            return;
        case kStateCreated:
            rebuildRegistry();
            CrossShard::getInstance()->load([] {});
            if (!m_loadFrame) createLoadFrame(true);
            break;
        case kStateLobby: {
            rebuildRegistry();
            CrossShard* directory = CrossShard::getInstance();
            std::weak_ptr<MainGUI> weak = weakOf(this);
            auto enter = [weak] {
                if (auto gui = weak.lock()) gui->enterLobby();
            };
            if (directory->isLobbyEntered()) {
                // On a repeated entry the login frame waits for a fresh load. On the first entry,
                // shard data that is already present is used at once, and a load is started only
                // when there is none.
                directory->load(enter);
            } else {
                directory->setLobbyEntered(true);
                if (directory->getShardData())
                    enterLobby();
                else
                    directory->load(enter);
            }
            if (getShardDirectorySource()) directory->loadSecond([] {});
            break;
        }
        case kStateLoading:
            rebuildRegistry();
            if (!m_loadFrame) createLoadFrame(false);
            break;
        case kStateWorld:
        case kStateFight:
            // Switching between world and fight keeps the registry and its windows; coming from
            // another state replaces it. Lobby to world rebuilds, world to fight does not. This
            // must precede refreshHud, which without a registry makes just the tooltip manager.
            if (previous != kStateWorld && previous != kStateFight) rebuildRegistry();
            refreshHud();
            if (state == kStateWorld)
                leaveFightView();
            else
                enterFightView();
            break;
        default:
            break;
    }
    ResourceManager::getInstance()->saveCacheIndex();
    Model::getInstance()->post(BusEvent::kMainScreenState, EventParams{{"state", state}});
}

void MainGUI::enterLobby() {
    // The directory may answer after the screen left the lobby: no login frame then.
    if (!m_registry || m_state != kStateLobby) return;
    if (m_loginFrame) {
        // The lobby state has just replaced the registry, so an existing frame is handed to the
        // new one instead of being built again.
        m_registry->adopt(m_loginFrame);
        return;
    }
    auto frame = std::make_shared<Modules::Login::Frame>(m_loginFrameFlag);
    frame->init();
    // The frame is stored and adopted before setupWidgets, which therefore runs on an initialised
    // frame that the screen already knows.
    m_loginFrame = frame;
    m_registry->adopt(m_loginFrame);
    frame->setupWidgets();
}

void MainGUI::showExitConfirm(bool ask) {
    if (!ask) {
        Platform::quit();
        return;
    }
    showAlert(localize("Выход из игры"), localize("Вы действительно хотите выйти из игры?"),
              exitButtons(kQuitTag), false, true, nullptr);
}

void MainGUI::showGameExitConfirm() {
    if (m_itemInfo && m_itemInfo->isOpen()) m_itemInfo->close();
    const int delay = World::getInstance()->getSettings().m_fields.getInt(kSettingsOfflineDelay);
    std::string text = localize(
        "Вы действительно хотите выйти из игры?\nПосле выхода Ваш персонаж будет оставаться\nв игре еще %s "
        "сек.");
    // The number replaces the first "%s" of the localized text: with a delay of 30 the last line
    // reads "в игре еще 30 сек." A translation without the placeholder is shown unchanged.
    const std::string::size_type at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(delay));
    showAlert(localize("Выход из игры"), text, exitButtons(kGameExitTag), false, true, nullptr);
}
