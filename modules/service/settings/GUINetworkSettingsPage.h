#pragma once
// The network page of the settings window: "Использовать HTTP-соединение" (the game connection
// over HTTP instead of TCP; a change drops the connection and reconnects at once over the transport
// it names) and "Загружать ресурсы во время игры" (the background downloader, started or stopped
// at once), with the download's progress bar fed by bus event 296 and hidden while nothing is
// fetched. Both switches read the local settings file once, when the page is built. Main thread
// only.

#include <cstdint>
#include <memory>
#include <string>

#include "gui/CheckBox.h"
#include "gui/widgets/GUIPropertyPage.h"

class GUIGlobalSettings;
class GUIProgressBar;

class GUINetworkSettingsPage : public GUIPropertyPage {
public:
    GUINetworkSettingsPage(const std::string& name, const std::string& caption, GUIGlobalSettings* window,
                           int width, int height);
    ~GUINetworkSettingsPage() override;

    /// 296 {"total", "complete", "speed"} (bytes, bytes, bytes per second) moves the progress bar;
    /// every event then reaches the widget's own handling.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// The format filled with four numbers; the format itself when it does not take them.
    static std::string formatDoubles(const std::string& format, double a, double b, double c, double d);
    /// complete / total as a percentage for the bar, 0 when it has no finite value.
    static int progressPercent(std::uint64_t complete, std::uint64_t total);

    const std::shared_ptr<GUIProgressBar>& getProgressBar() const { return m_progressBar; }
    /// The switches are not kept by the page: weak references for tests.
    std::shared_ptr<Gui::Default::CheckBox> getHttpBox() const { return m_httpBox.lock(); }
    std::shared_ptr<Gui::Default::CheckBox> getDownloadBox() const { return m_downloadBox.lock(); }

private:
    void onDownloadSwitched(bool checked);

    std::shared_ptr<GUIProgressBar> m_progressBar;
    [[maybe_unused]] GUIGlobalSettings* m_window = nullptr;  // the owning window, not owned
    std::weak_ptr<Gui::Default::CheckBox> m_httpBox;
    std::weak_ptr<Gui::Default::CheckBox> m_downloadBox;
};
