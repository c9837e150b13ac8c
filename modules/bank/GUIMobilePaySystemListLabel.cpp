/*
 * Draws one payment system as a logo with a frame that marks the picked row. The logo is loaded
 * through a lazy sprite, so the row takes its size from the logo at construction and again on each
 * image change event. The frame is added once and afterwards just shown or hidden, as the list
 * calls setSelected.
 */
#include "modules/bank/GUIMobilePaySystemListLabel.h"

#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"

using Gui::Units::S;

namespace {

const char* const kPaySystemFrame = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";

}  // namespace

GUIMobilePaySystemListLabel::GUIMobilePaySystemListLabel(double order, std::string currencyFormat, double rate,
                                                         double ante, std::string additionalTitle, bool terminal,
                                                         bool phone, bool realSelectHidden, std::string link,
                                                         std::string adapter, const std::string& logoPath,
                                                         int payTypeId)
    : m_order(order),
      m_currencyFormat(std::move(currencyFormat)),
      m_rate(rate),
      m_ante(ante),
      m_additionalTitle(std::move(additionalTitle)),
      m_terminal(terminal),
      m_realSelectHidden(realSelectHidden),
      m_phone(phone),
      m_link(std::move(link)),
      m_adapter(std::move(adapter)),
      m_payTypeId(payTypeId) {
    m_logo = GUILazySprite::create(std::string(), 0.f);
    // Listening starts before load, so a change reported during the load is not missed.
    m_logo->addListener(GUISprite::kImageChangedEvent, this);
    addChild(m_logo);
    m_logo->load(logoPath, 0.f);
    fitToLogo();
    if (auto frame = Tileset::create(0, kPaySystemFrame, 8)) {
        addDecoration(frame);
        m_frameKey = decorationKey(*frame);
        // A new row starts unselected, in step with m_selected being false.
        hideDecoration(m_frameKey);
    }
}

GUIMobilePaySystemListLabel::~GUIMobilePaySystemListLabel() {
    // The sprite is shared and may outlive the row, so it must not keep a pointer to it.
    if (m_logo) m_logo->removeListener(GUISprite::kImageChangedEvent, this);
}

void GUIMobilePaySystemListLabel::fitToLogo() {
    setSize(m_logo->getWidth() + S(40.f), m_logo->getHeight() + S(30.f));
    m_logo->setPosition(getWidth() / 2, getHeight() / 2, kAlignCenterX | kAlignCenterY);
}

void GUIMobilePaySystemListLabel::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == GUISprite::kImageChangedEvent && m_logo && sender == m_logo.get()) fitToLogo();
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIMobilePaySystemListLabel::setSelected(bool selected) {
    if (selected == m_selected) return;
    m_selected = selected;
    GUIFrame::setSelected(selected);
    // The key stays at -1 when the tileset could not be created; selection then works without a
    // frame.
    if (m_frameKey < 0) return;
    if (selected)
        showDecoration(m_frameKey);
    else
        hideDecoration(m_frameKey);
}
