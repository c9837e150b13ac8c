/*
 * Shows the game's loading steps as rows of a growing list and formats their progress as sizes or
 * file counts. showStep closes the row of the step before, stores the new step's caption and
 * totals and adds its row; showProgress then rewrites the label of that newest row against the
 * stored totals. A throttled step also brings up the advice box, whose button leads to
 * postponeUpdates and a skip event on the bus.
 */
#include "gui/GuiUnits.h"
#include "modules/login/pages/Loading.h"

#include <boost/format.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/RemainingSpace.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUISimpleGear.h"

namespace Modules::Login::Page::Loading {

namespace {

const char* const kRowFont = "static/data/font/normal.fnt";

// Widens to the 64 bits the formatters take and keeps none as none, so an unknown size does not
// turn into a known zero.
boost::optional<std::uint64_t> wide(const boost::optional<std::size_t>& value) {
    if (!value) return boost::none;
    return static_cast<std::uint64_t>(*value);
}

}  // namespace

// The unit is picked from the raw count, before any rounding: 1023 stays in b, 1024 gives 1.0 kb
// and 1536 gives 1.5 kb. Sizes past the last limit all stay in gb.
std::pair<double, std::string> formatSize(std::uint64_t bytes) {
    constexpr std::uint64_t kb = 1024, mb = kb * 1024, gb = mb * 1024;
    const double value = static_cast<double>(bytes);
    if (bytes < kb) return {value, "b"};
    if (bytes < mb) return {value / static_cast<double>(kb), "kb"};
    if (bytes < gb) return {value / static_cast<double>(mb), "mb"};
    return {value / static_cast<double>(gb), "gb"};
}

std::string formatProgress(std::uint64_t filesDone, std::uint64_t fileCount,
                           const boost::optional<std::uint64_t>& bytesDone,
                           const boost::optional<std::uint64_t>& totalBytes) {
    // Only the total decides the form; a missing done count is taken as 0. With a total of 1536
    // and nothing done the text is "0.00 b/1.50 kb", as each side picks its own unit.
    if (totalBytes) {
        const auto done = formatSize(bytesDone.value_or(0));
        const auto total = formatSize(*totalBytes);
        return (boost::format("%.2f %s/%.2f %s") % done.first % done.second % total.first % total.second)
            .str();
    }
    return (boost::format("%i/%i") % filesDone % fileCount).str();
}

Frame::Frame(Detail::FrameBase* host) : PageBase(host, localize("Загрузка")) {
    setLayout(kLayoutVertical, Gui::Units::S(20.f));
    setLayoutAlign(0x14);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), 0);
    m_list->setStickMode(2);
    m_advice = GUIFrame::create(getInnerWidth(), 0);
    m_advice->setLayout(kLayoutVertical, Gui::Units::S(20.f));
    m_advice->setLayoutAlign(0x11);
    m_advice->setAutoHeight(true);
    m_advice->setVisible(false);
    m_gear = GUISimpleGear::create(180.f);
    // Kept out of the column, the gear takes no height from the list; its position is set by hand
    // and has to be set again in relayout.
    m_gear->setLayoutIgnored(true);
    m_gear->setPosition(getWidth() / 2, getHeight() / 2, 3);
    addChild(m_advice);
    addChild(m_list);
    addChild(m_gear);
    // Comes after the children are added, since the list was created with height 0 and gets what
    // its siblings leave.
    Gui::fillRemainingHeight(m_list);
}

Frame::~Frame() = default;

void Frame::showStep(const std::string& caption, std::size_t totalFiles,
                     const boost::optional<std::size_t>& totalBytes, bool throttled,
                     const boost::optional<std::string>& message,
                     const boost::optional<std::string>& laterLabel) {
    // The previous step's row is done.
    if (m_progressLabel) {
        // m_caption still holds the finished step's text here, so this block must run before the
        // new caption is stored. Afterwards both label pointers move to the new row, and older
        // rows keep their final look.
        const cocos2d::ccColor3B done = Gui::getNamedColor("oliveDrab");
        m_captionLabel->setText(m_caption);
        m_captionLabel->setColor(done);
        m_progressLabel->setColor(done);
    }
    m_caption = caption;
    auto row = GUIFrame::create(m_list->getInnerWidth(), 0);
    row->setLayout(kLayoutJustified, 0);
    row->setLayoutAlign(0x14);
    row->setAutoHeight(true);
    auto left = GUIFrame::createAutoSized();
    left->setLayout(kLayoutHorizontal, 0);
    left->setLayoutAlign(0x14);
    const cocos2d::ccColor3B running = Gui::getNamedColor("darkOrange");
    m_captionLabel = GUILabel::create(m_caption, kRowFont, 0, 0, false);
    m_captionLabel->setColor(running);
    left->addChild(m_captionLabel);
    // The totals are stored before the label below is formatted from them, and showProgress reads
    // them until the next step replaces them.
    m_fileCount = totalFiles;
    m_totalBytes = wide(totalBytes);
    m_progressLabel = GUILabel::create(formatProgress(0, m_fileCount, std::uint64_t{0}, m_totalBytes),
                                       kRowFont, 0, 0, false);
    m_progressLabel->setColor(running);

    // Emptied for every step, so the text and button of an earlier throttled step do not pile up.
    m_advice->removeAllChildren();
    if (throttled) {
        static const std::string adviceFont = "static/data/font/large.fnt";
        auto advice = GUILabel::create(
            message ? *message : localize("Рекомендуем загружать все обновления для более комфортной игры."),
            adviceFont, m_advice->getInnerWidth(), 1, false);
        advice->setColor(Gui::getNamedColor("standart"));
        auto later = Gui::Default::createLightYellowTextButton(
            laterLabel ? *laterLabel : localize("Загрузить обновления позже"), [this] { postponeUpdates(); });
        m_advice->addChild(later);
        m_advice->addChild(advice);
        m_advice->setVisible(true);
    } else {
        m_advice->setVisible(false);
    }
    // The advice box may have appeared, changed or gone in either branch, so the list's height is
    // worked out again.
    Gui::fillRemainingHeight(m_list);

    row->addChild(left);
    row->addChild(m_progressLabel);
    m_list->addItem(row);
}

void Frame::showProgress(std::size_t filesDone, const boost::optional<std::size_t>& bytesDone) {
    // Before the first showStep there is no label, and the report is dropped.
    if (m_progressLabel)
        m_progressLabel->setText(formatProgress(filesDone, m_fileCount, wide(bytesDone), m_totalBytes));
}

void Frame::relayout() {
    PageBase::relayout();
    if (m_gear) m_gear->setPosition(getWidth() / 2, getHeight() / 2, 3);
    if (m_list) Gui::fillRemainingHeight(m_list);
}

void Frame::postponeUpdates() {
    // Hidden before the post, so a box shown by a step that starts during the post is not hidden
    // again.
    m_advice->setVisible(false);
    Model::getInstance()->post(BusEvent::kLoadStepSkip, EventParams());
}

}  // namespace Modules::Login::Page::Loading
