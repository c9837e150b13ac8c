/*
 * Finds a battleground role by name and returns its fields or null.
 */
#include "user/UserVO.h"

const PropertyBag* UserVO::findBgRole(const std::string& name) const {
    const BgRole* role = m_data->m_battleground.getRole(name);
    return role ? &role->m_fields : nullptr;
}
