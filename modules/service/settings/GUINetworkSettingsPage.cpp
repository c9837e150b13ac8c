/*
 * Ties two check boxes to the local settings and the network singletons, and turns download
 * reports into the fill and text of a progress bar. The constructor builds the controls, wraps the
 * action each box already has and registers the page as a listener; the destructor takes that
 * registration back. A click writes the local setting first and only then touches the connection
 * or the downloader. Reports arrive in onEvent, which shows the bar while complete and total
 * differ, and hides it and stops the downloader once they are equal.
 */
#include "modules/service/settings/GUINetworkSettingsPage.h"

#include <cmath>
#include <functional>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "game/sender/BackgroundDownloader.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlert.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "world/World.h"

namespace {

using Gui::Units::S;

constexpr int kResetKeepingData = 1;          // a new login with the loaded game data
constexpr int kMainScreenActionCode = 323;
constexpr double kBytesToMegabytes = 1.0 / 1048576.0;

void toggleDownloader(bool enabled) {
    Varnok::Network::BackgroundDownloader* downloader = Varnok::Network::BackgroundDownloader::getInstance();
    if (enabled)
        downloader->resume();
    else
        downloader->stop();
}

}  // namespace

GUINetworkSettingsPage::GUINetworkSettingsPage(const std::string& name, const std::string& caption,
                                               GUIGlobalSettings* window, int width, int height)
    : GUIPropertyPage(std::string(), caption, nullptr), m_window(window) {
    setName(name);
    setSize(width, height);
    const float boxWidth = settingsCheckBoxWidth(width);

    // The switch is checked while the game connection goes over HTTP.
    auto http = createSettingsCheckBox(localize(std::string("Использовать HTTP-соединение")), boxWidth);
    http->setChecked(LocalSettings::isTcpDisabled());
    {
        // The action is stored in the box itself, so capturing a shared pointer to it would form a
        // cycle that keeps the box alive for good.
        std::weak_ptr<Gui::Default::CheckBox> weakBox = http;
        const std::function<void()> previous = http->getAction();
        // The existing action is wrapped, not replaced. It runs first, and the checked state is
        // read after it, so a change it makes to the box counts.
        http->setAction([previous, weakBox] {
            const auto box = weakBox.lock();
            if (!box) return;
            if (previous) previous();
            // Must precede the reset, so that the new connection already finds the chosen
            // transport in the settings.
            LocalSettings::setTcpDisabled(box->isChecked());
            CommandSender::getInstance()->reset(kResetKeepingData);
            if (const std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI())
                GUIWidget::notifyTarget(gui.get(), nullptr, GUIAlert::kReconnectTag, kMainScreenActionCode,
                                        UiEventPoint());
        });
    }

    auto download = createSettingsCheckBox(localize(std::string("Загружать ресурсы во время игры")), boxWidth);
    download->setChecked(LocalSettings::useBackgroundDownloader());
    {
        std::weak_ptr<Gui::Default::CheckBox> weakBox = download;
        const std::function<void()> previous = download->getAction();
        // The page is captured as a raw pointer, so this action relies on the page outliving every
        // click on the box.
        download->setAction([this, previous, weakBox] {
            const auto box = weakBox.lock();
            if (!box) return;
            if (previous) previous();
            onDownloadSwitched(box->isChecked());
        });
    }
    m_httpBox = http;
    m_downloadBox = download;

    auto column = [] {
        auto frame = GUIFrame::createAutoSized();
        frame->setLayout(kLayoutVertical, S(20.f));
        frame->setLayoutAlign(kAlignCenterX | kAlignCenterY);
        return frame;
    };
    auto first = column();
    auto second = column();
    m_progressBar = GUIProgressBar::createBookBig(boxWidth);
    // Hidden at first even when the stored switch is on; the first unfinished report reveals it.
    m_progressBar->setHidden(true);
    m_progressBar->setTextColor(Gui::getNamedColor("standart"));
    // Stacked from the bottom: the switch stands above the bar.
    second->addChild(m_progressBar);
    second->addChild(download);
    first->addChild(http);

    setLayout(kLayoutHorizontal, S(40.f));
    setLayoutAlign(kAlignCenterX | kAlignTop);
    setPadding(S(30.f), S(30.f), S(30.f), S(30.f));
    addChild(first);
    addChild(second);

    // The listener is registered as a raw pointer, so the destructor has to remove it under the
    // same event id.
    Model::getInstance()->addListener(BusEvent::kBackgroundDownloadProgress, this);
}

GUINetworkSettingsPage::~GUINetworkSettingsPage() {
    Model::getInstance()->removeListener(BusEvent::kBackgroundDownloadProgress, this);
}

void GUINetworkSettingsPage::onDownloadSwitched(bool checked) {
    LocalSettings::setUseBackgroundDownloader(checked);
    // The state is read back through a different query than the one just written, and that answer,
    // not the box, decides whether the downloader runs and the bar shows.
    const bool enabled = LocalSettings::isBackgroundDownloadEnabled();
    toggleDownloader(enabled);
    if (!m_progressBar) return;
    m_progressBar->setHidden(!enabled);
    // Replaces the figures of an earlier download until the next report arrives.
    m_progressBar->setText(localize(std::string("Инициализация...")));
}

std::string GUINetworkSettingsPage::formatDoubles(const std::string& format, double a, double b, double c,
                                                  double d) {
    return formatString(format, a, b, c, d);
}

int GUINetworkSettingsPage::progressPercent(std::uint64_t complete, std::uint64_t total) {
    const double percent = static_cast<double>(complete) / static_cast<double>(total) * 100.0;
    // No finite value (total 0): 0. The bar clamps to 0..100 in any case.
    if (!std::isfinite(percent)) return 0;
    // The cast truncates: 999 of 1000 bytes gives 99, and 7 of 5 is cut from 140 to 100.
    return static_cast<int>(std::min(percent, 100.0));
}

void GUINetworkSettingsPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBackgroundDownloadProgress && m_progressBar) {
        try {
            // The cast needs exactly std::uint64_t; a plain int throws. All three values are read
            // before the bar is touched, so a bad report cannot leave it half updated.
            const auto total = boost::any_cast<std::uint64_t>(params.at("total"));
            const auto complete = boost::any_cast<std::uint64_t>(params.at("complete"));
            const auto speed = boost::any_cast<std::uint64_t>(params.at("speed"));
            // A report of 0 of 0 also counts as finished.
            if (complete != total) {
                if (m_progressBar->isHidden()) m_progressBar->setHidden(false);
                const double percent = total == 0 ? 0.0 : static_cast<double>(complete) / static_cast<double>(total) * 100.0;
                m_progressBar->setPercent(progressPercent(complete, total), false);
                // The text keeps the fraction the bar drops: 1048576 of 3145728 bytes at 524288
                // per second reads "1.0 MB / 3.0 MB (33.3 % - 0.500 MB/s) " while the bar stands
                // at 33.
                m_progressBar->setText(formatDoubles("%.1f MB / %.1f MB (%.1f %% - %.3f MB/s) ",
                                                     static_cast<double>(complete) * kBytesToMegabytes,
                                                     static_cast<double>(total) * kBytesToMegabytes, percent,
                                                     static_cast<double>(speed) * kBytesToMegabytes));
            } else if (!m_progressBar->isHidden()) {
                // Reached only while the bar is visible, so repeated final reports do not stop the
                // downloader again.
                m_progressBar->setHidden(true);
                m_progressBar->setPercent(0, false);
                Varnok::Network::BackgroundDownloader::getInstance()->stop();
            }
        } catch (const std::out_of_range&) {
            // An incomplete progress report changes nothing.
        } catch (const boost::bad_any_cast&) {
            // Nor one of another type.
        }
    }
    GUIPropertyPage::onEvent(eventId, sender, params);
}
