// The readability audit's walks of the window catalogue, each case in a process of its own (about a
// minute each). The windows a player opens from the main screen (its menu, its HUD buttons) are
// opened by their clicks. Those that a player opens from another window, by a
// link or a key (`Module`), or that a state of the game or a reply of the server opens (`Call`):
// each is opened by its opener (ReadabilityAuditSession.h, registered beside the cases in the
// audit's opener sources) and measured in every state the opener shows, on every tab. An entry
// without an opener fails by its name, so a window added to the catalogue is not left unmeasured.

#include <regex>

#include "app/tests/ReadabilityAuditHovers.h"
#include "app/tests/ReadabilityAuditSession.h"
#include "app/tests/ReadabilityAuditStates.h"

namespace {

using namespace readability_audit;
using MainScreen::WindowEntry;
using MainScreen::WindowOpening;

/// Whether the walks take the entry: QM_AUDIT_WINDOWS, a regular expression of entry names,
/// narrows every walk to the windows one works on.
bool walked(const WindowEntry& entry) {
    static const char* only = std::getenv("QM_AUDIT_WINDOWS");
    static const std::regex narrowed(only ? only : ".*");
    return std::regex_match(entry.name, narrowed);
}

/// The names, all of them, a comma between two.
std::string names(const std::vector<std::string>& list) {
    std::string out;
    for (const auto& n : list) out += (out.empty() ? "" : ", ") + n;
    return out;
}

class ReadabilityAuditOfOpenedWindows : public ReadabilityAudit {
protected:
    /// Each state's widgets with a tooltip are hovered as well, one of each kind per window, and
    /// the window must leave the menu column free.
    void SetUp() override {
        ReadabilityAudit::SetUp();
        m_underPointer = [](const std::string& state, GUIWidget& window) {
            std::vector<audit::Failure> rows = menuColumnCovered(state, window);
            const std::vector<audit::Failure> hovered = measureHovers(state, state.substr(0, state.find(':')), window);
            rows.insert(rows.end(), hovered.begin(), hovered.end());
            return rows;
        };
    }

    /// Walks the `Module` and `Call` entries whose slot is in [first, last] (those `walked` takes).
    void walk(int first, int last) {
        std::vector<std::string> withoutOpener;
        for (const WindowEntry& entry : MainScreen::windowCatalogue()) {
            if (entry.opening != WindowOpening::Module && entry.opening != WindowOpening::Call) continue;
            if (entry.slot < first || entry.slot > last) continue;
            if (!walked(entry)) continue;
            const auto found = windowOpeners().find(entry.name);
            if (found == windowOpeners().end()) {
                withoutOpener.push_back(entry.name);
                continue;
            }
            if (!found->second.open) continue;  // measured by the case it names
            openAndMeasure(entry, found->second.open);
        }
        EXPECT_TRUE(withoutOpener.empty()) << "windows of the catalogue the audit has no way to open: "
                                           << names(withoutOpener);
        expectAllOpenedAndMeasured();
    }

    /// The entry's window opened by its opener and measured in every state the opener shows, on
    /// every tab; noted when it did not open or was not measured.
    void openAndMeasure(const WindowEntry& entry, const WindowOpener& open) {
        SCOPED_TRACE(entry.name);
        MainGUI* gui = Session::gui();
        int states = 0;
        const MeasureState measure = [&](const std::string& state, GUIWidget& window) {
            const std::string name = stateName(entry, state);
            pictures().state = name;
            measureState(name, window, window, nullptr);
            measureTabs(entry, window);
            ++states;
        };
        pictures().state = stateName(entry, "");
        if (!open(*gui, entry, measure))
            m_unopened.push_back(entry.name);
        else if (states == 0)
            m_unmeasured.push_back(entry.name);
        if (auto window = shownWindow(*gui, entry)) window->close();
        frames(6);
    }

    void expectAllOpenedAndMeasured() {
        EXPECT_TRUE(m_unopened.empty()) << "windows of the catalogue that did not open: " << names(m_unopened);
        EXPECT_TRUE(m_unmeasured.empty()) << "windows of the catalogue opened and not measured: "
                                          << names(m_unmeasured);
        addMissingPictures();
    }

    /// The windows of the catalogue in slots [first, last] that a player opens from the main
    /// screen (its menu and its HUD buttons), each on every tab of its tab strips, clicked as a
    /// player does. A window that does not open, or a tab that does not take the click, fails by
    /// its name; each state must have read the window's and the tab page's texts.
    void everyWindowOnEveryTab(int first, int last) {
        using MainScreen::WindowOpening;
        MainGUI* gui = Session::gui();
        std::vector<std::string> unopened;
        for (const MainScreen::WindowEntry& entry : MainScreen::windowCatalogue()) {
            if (entry.scene != MainScreen::WindowScene::World) continue;
            if (entry.opening != WindowOpening::Menu && entry.opening != WindowOpening::Button) continue;
            if (entry.slot < first || entry.slot > last) continue;
            if (!walked(entry)) continue;
            SCOPED_TRACE(entry.name);
            auto window = openAsPlayer(*gui, entry);
            if (!window) {
                unopened.push_back(entry.name);
                continue;
            }
            const std::string name = stateName(entry, "");
            pictures().state = name;
            measureState(name, *window, *window, nullptr);
            measureTabs(entry, *window);
            window->close();
            frames(6);
        }
        EXPECT_TRUE(unopened.empty()) << "windows of the catalogue that did not open: "
                                      << ::testing::PrintToString(unopened);
        addMissingPictures();
    }

    std::vector<std::string> m_unopened, m_unmeasured;
};

/// The windows that the states of the game which the session's double holds only with options of
/// their own open (ReadabilityAuditStates.h): its process's double starts with those options. It
/// needs the session to itself: made by its process's first case.
class ReadabilityAuditOfStates : public ReadabilityAuditOfOpenedWindows {
protected:
    void SetUp() override {
        if (!Session::started()) Session::extraOptions() = stateOptions();
        ReadabilityAuditOfOpenedWindows::SetUp();
        ASSERT_EQ(Session::get().startedWith(), stateOptions())
            << "the session was made without the states' options: the case runs in a process of its own";
    }

    /// The states' openers in their order (those `walked` takes). A window the walk leaves that a
    /// state brought already (what the entry announced) is closed, so that it covers nothing.
    void walkStates() {
        std::vector<std::string> notInCatalogue;
        for (const StateOpener& opener : stateOpeners()) {
            const WindowEntry* entry = MainScreen::findWindowEntry(opener.name);
            if (!entry) {
                notInCatalogue.push_back(opener.name);
            } else if (walked(*entry)) {
                openAndMeasure(*entry, opener.open);
            } else if (auto window = shownWindow(*Session::gui(), *entry)) {
                window->close();
                frames(6);
            }
        }
        EXPECT_TRUE(notInCatalogue.empty()) << "openers of windows the catalogue does not list: "
                                            << names(notInCatalogue);
        expectAllOpenedAndMeasured();
    }
};

// Three parts of the catalogue, so that no process nears the timeout on a loaded machine; a
// window added to the catalogue takes the next slot, in the last.
TEST_F(ReadabilityAuditOfOpenedWindows, TheFirstSlots) { walk(0, 60); }
TEST_F(ReadabilityAuditOfOpenedWindows, TheLaterSlots) { walk(61, 89); }
TEST_F(ReadabilityAuditOfOpenedWindows, TheLastSlots) { walk(90, 1 << 30); }

// The windows a player opens from the main screen, in two halves of the catalogue.
TEST_F(ReadabilityAuditOfOpenedWindows, EveryWindowOfTheCatalogueOnEveryTab) { everyWindowOnEveryTab(0, 35); }
TEST_F(ReadabilityAuditOfOpenedWindows, EveryLaterWindowOfTheCatalogueOnEveryTab) {
    everyWindowOnEveryTab(36, 1 << 30);
}

// The windows of the states the other processes must not have, in a process of their own.
TEST_F(ReadabilityAuditOfStates, TheWindowsTheStatesOfTheGameOpen) { walkStates(); }

}  // namespace
