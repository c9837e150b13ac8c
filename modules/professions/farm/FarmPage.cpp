/*
 * Builds the gathering list on first need, rebuilds it on updates and drops it when the window
 * closes. Updates that arrive while the page is hidden only set the dirty flag, and onPageShown()
 * then does the rebuild. Closing stores the frame's selection, which the next rebuildNow() spends
 * on a newly made frame. The header is read from the frame's current details, so updateHeader()
 * can itself cause the frame to be made.
 */
#include "modules/professions/farm/FarmPage.h"

#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "modules/professions/farm/FarmFrame.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace Gui {
namespace Professions {
namespace Farm {

namespace {
constexpr PropertyBag::Field kFarmPageProfReputation = 5;
constexpr PropertyBag::Field kFarmPageProfLink = 12;
constexpr PropertyBag::Field kFarmPageProfCollection = 13;
constexpr PropertyBag::Field kFarmPageRepTitle = 1;
constexpr PropertyBag::Field kFarmPageItemTitle = 1;
constexpr PropertyBag::Field kFarmPageUrl = 3;
const char* const kFarmTabPicture = "static/data/gui/icons/tabFarmProfs.png";
}  // namespace

Page::Page(WindowBase* window, std::vector<const Prof*> profs, int width, int height)
    : GUIPropertyPage(kFarmTabPicture, localize("Добывающие профессии"), nullptr),
      m_window(window),
      m_profs(std::move(profs)),
      m_width(width),
      m_height(height) {
    // Null entries are skipped here and in getFrame(), though m_profs keeps them.
    for (const Prof* prof : m_profs)
        if (prof) m_profsByReputation[prof->m_fields.getInt(kFarmPageProfReputation)] = prof;
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(20);
    setAutoWidth(true);
    setAutoHeight(true);
}

Page::~Page() = default;

const Prof* Page::profOfReputation(int reputationId) const {
    auto it = m_profsByReputation.find(reputationId);
    return it == m_profsByReputation.end() ? nullptr : it->second;
}

const std::shared_ptr<Frame>& Page::getFrame() {
    if (m_frame) return m_frame;
    std::vector<const Reputation*> reputations;
    for (const Prof* prof : m_profs)
        if (const Reputation* reputation =
                prof ? World::getInstance()->getReputation(prof->m_fields.getInt(kFarmPageProfReputation)) : nullptr)
            reputations.push_back(reputation);
    // m_frame is set before init(), so a getFrame() call made from within init() finds this frame
    // instead of building a second one.
    m_frame = std::make_shared<Frame>(this, std::move(reputations), m_width, m_height);
    // The filter holds the raw page pointer, so it must not run after the page is gone.
    m_frame->setItemFilter([this](int itemTplId) { return matchesSearch(itemTplId); });
    m_frame->init();
    addChild(m_frame, 0.f, 0);
    return m_frame;
}

bool Page::matchesSearch(int itemTplId) const {
    const std::string empty;
    const std::string& text = m_window ? m_window->getFilterText() : empty;
    if (text.empty()) return true;
    const ItemTpl* item = World::getInstance()->getItemTpl(itemTplId);
    if (!item) return false;
    const std::string title = item->m_fields.count(kFarmPageItemTitle) ? item->m_fields.getString(kFarmPageItemTitle) : "";
    // The title is upper-cased but the search text is compared as it stands, so the window must
    // supply it in upper case: "ROSE" finds "Wild rose", "rose" does not.
    return Utils::toUpper(title).find(text) != std::string::npos;
}

void Page::updateHeader() {
    if (!m_window) return;
    const auto* reputation = static_cast<const Reputation*>(getFrame()->getInfoItemData());
    if (reputation) {
        const Prof* prof = profOfReputation(reputation->m_fields.getInt(0));
        const PropertyBag* fields = prof ? &prof->m_fields : nullptr;
        m_window->setHeaderTitle(
            reputation->m_fields.count(kFarmPageRepTitle) ? reputation->m_fields.getString(kFarmPageRepTitle) : "",
            fields && fields->count(kFarmPageProfLink) ? fields->getString(kFarmPageProfLink) : "",
            fields ? fields->getInt(kFarmPageProfCollection) : 0);
        return;
    }
    // Without a shown reputation the header falls back to the page's own title and the "profs"
    // link, or to an empty link if that record is absent.
    const Url* url = World::getInstance()->getUrl("profs");
    m_window->setHeaderTitle(localize("Добывающие профессии"),
                             url && url->m_fields.count(kFarmPageUrl) ? url->m_fields.getString(kFarmPageUrl) : "", 0);
}

void Page::onPageShown() {
    updateHeader();
    if (m_dirty) rebuildNow();
    m_shown = true;
}

void Page::onPageHidden() {
    m_shown = false;
}

void Page::refresh() {
    m_dirty = true;
    update();
}

void Page::update() {
    if (m_shown)
        rebuildNow();
    else
        m_dirty = true;
}

void Page::rebuildNow() {
    if (m_savedSelection) {
        // Copied before the reset, which destroys the stored value; a saved selection is thus
        // restored once, and later calls rebuild the list.
        const Gui::Reputations::Frame::Selection selection = *m_savedSelection;
        m_savedSelection.reset();
        getFrame()->restoreSelection(selection, true);
        getFrame()->restoreSelection(selection, false);
    } else {
        getFrame()->rebuildList();
    }
    m_dirty = false;
}

void Page::onWindowClosed() {
    if (!m_frame) return;
    // Taken while the frame still exists; an invalid selection clears the saved one, so the next
    // update is a plain rebuild.
    const Gui::Reputations::Frame::Selection selection = m_frame->getSelection();
    m_savedSelection = selection.valid ? std::optional<Gui::Reputations::Frame::Selection>(selection) : std::nullopt;
    removeChild(std::shared_ptr<GUIWidget>(m_frame), true);
    m_frame.reset();
}

}  // namespace Farm
}  // namespace Professions
}  // namespace Gui
