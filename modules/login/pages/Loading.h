#pragma once
// The login page "Загрузка": the load view of the game loading. Each load step is one row of a
// list (its caption and its progress), "darkOrange" while it runs and "oliveDrab" once the next
// step starts; a gear turns over the list; a step that may be postponed shows an advice box with
// a button that posts bus event 384.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "modules/login/pages/PageBase.h"
#include "resources/LoadViewInterface.h"

class GUILabel;
class GUIListPanel;
class GUISimpleGear;

namespace Modules::Login::Page::Loading {

/// The byte count in "b", "kb", "mb" or "gb" (units of 1024).
std::pair<double, std::string> formatSize(std::uint64_t bytes);
/// "done/total" in sizes when the total size is known ("1.50 kb/10.00 mb"), else in files ("3/12").
std::string formatProgress(std::uint64_t filesDone, std::uint64_t fileCount,
                           const boost::optional<std::uint64_t>& bytesDone,
                           const boost::optional<std::uint64_t>& totalBytes);

class Frame : public PageBase, public LoadViewInterface {
public:
    explicit Frame(Detail::FrameBase* host);
    ~Frame() override;

    void showStep(const std::string& caption, std::size_t totalFiles,
                  const boost::optional<std::size_t>& totalBytes, bool throttled,
                  const boost::optional<std::string>& message,
                  const boost::optional<std::string>& laterLabel) override;
    void showProgress(std::size_t filesDone, const boost::optional<std::size_t>& bytesDone) override;
    void relayout() override;

    /// The advice box's button: hides the box and asks the loading to postpone the updates.
    void postponeUpdates();

    const std::shared_ptr<GUIFrame>& getAdvice() const { return m_advice; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUISimpleGear>& getGear() const { return m_gear; }

private:
    std::shared_ptr<GUIFrame> m_advice;
    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUILabel> m_captionLabel;
    std::shared_ptr<GUILabel> m_progressLabel;
    std::shared_ptr<GUISimpleGear> m_gear;
    std::uint64_t m_fileCount = 0;
    boost::optional<std::uint64_t> m_totalBytes;
    std::string m_caption;
};

}  // namespace Modules::Login::Page::Loading
