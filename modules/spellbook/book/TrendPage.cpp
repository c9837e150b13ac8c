#include "modules/spellbook/book/TrendPage.h"

#include "core/utils/Format.h"
#include "modules/spellbook/book/BookWindow.h"
#include "modules/spellbook/book/SchoolData.h"
#include "modules/spellbook/book/SchoolFields.h"
#include "world/World.h"

namespace Gui {
namespace Book {
namespace Trend {

using namespace Fields;

Page::Page(const DmgType* school, Detail::WindowBase* window)
    : GUIPropertyPage(school ? school->m_fields.getString(kSchoolBigIcon) : std::string(), std::string(), nullptr),
      m_dmgType(school),
      m_window(window) {}

Page::~Page() = default;

void Page::onPageShown() {
    if (!m_dmgType || !m_window) return;
    World* world = World::getInstance();
    const std::string name = world->getFightConstName("dmgType", m_dmgType->m_fields.getInt(kSchoolCode));
    const Url* url = world->getUrl(name);
    const Detail::MasteryState mastery = Detail::computeMastery(*m_dmgType);
    m_window->setPageTitle(m_dmgType->m_fields.getString(kSchoolTitle) + " " + Detail::getRomanNumeral(mastery.rank),
                           url ? url->m_fields.getString(kUrlUrl) : std::string(),
                           Utils::colorFromInt(Utils::parseColor(m_dmgType->m_fields.getString(kSchoolColor))));
}

void Page::setHighlightedSpell(int spellId) {
    m_highlightedSpellId = spellId;
}

}  // namespace Trend
}  // namespace Book
}  // namespace Gui
