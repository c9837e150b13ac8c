/*
 * Reads tutorial records and unpacks the small text language of their "moduleParams" field. The
 * fields go into the bag first; the constructor then splits that text into brace groups and turns
 * each into a ModuleAction, whose values are cut out by descriptorValue.
 */
#include "records/Tutorial.h"

#include <cstdlib>

#include "core/utils/Format.h"

namespace {

using records::FieldSpec;

// Indexes come from the Tutorial enum, and both the reader and fieldList use this one table.
const FieldSpec kTutorialFields[] = {
    {Tutorial::kTitle, "title", records::readString},
    {Tutorial::kCode, "code", records::readString},
    {Tutorial::kAdmin, "admin", records::readBool},
    {Tutorial::kPicture, "picture", records::readString},
    {Tutorial::kPictureFlipX, "pictureFlipX", records::readBool},
    {Tutorial::kNextTutorialId, "nextTutorialId", records::readString},
    {Tutorial::kNextStepDisable, "nextStepDisable", records::readBool},
    {Tutorial::kDescription, "description", records::readString},
    {Tutorial::kRelativeX, "relativeX", records::readDouble},
    {Tutorial::kRelativeY, "relativeY", records::readDouble},
    {Tutorial::kDeltaX, "deltaX", records::readInt},
    {Tutorial::kDeltaY, "deltaY", records::readInt},
    {Tutorial::kPanelX, "panelX", records::readInt},
    {Tutorial::kPanelY, "panelY", records::readInt},
    {Tutorial::kTextLeft, "textLeft", records::readBool},
    {Tutorial::kTextBottom, "textBottom", records::readBool},
    {Tutorial::kTextHideBubble, "textHideBubble", records::readBool},
    {Tutorial::kTextWidth, "textWidth", records::readInt},
    {Tutorial::kTextHeight, "textHeight", records::readInt},
    {Tutorial::kMaxLevel, "maxLevel", records::readInt},
    {Tutorial::kMinLevel, "minLevel", records::readInt},
    {Tutorial::kModuleParams, "moduleParams", records::readString},
    {Tutorial::kSteps, "steps", records::readStringLongMap},
    {Tutorial::kFinishedSteps, "finishedSteps", records::readStringLongMap},
    {Tutorial::kTaskTypeId, "taskTypeId", records::readInt},
    {Tutorial::kShowTapText, "showTapText", records::readBool},
};

std::string moduleValue(const std::string& group, const char* key) {
    return Tutorial::descriptorValue(group, key);
}

}  // namespace

// A missing key sets its text member to empty, but a missing delay leaves m_delay as it was. A
// delay that is not a number becomes 0.
void ModuleAction::parse(const std::string& group) {
    m_initial = moduleValue(group, "initial:");
    m_target = moduleValue(group, "target:");
    m_action = moduleValue(group, "action:");
    m_module = moduleValue(group, "module:");
    m_state = moduleValue(group, "state:");
    const std::string delay = moduleValue(group, "delay:");
    if (!delay.empty()) m_delay = static_cast<float>(std::atof(delay.c_str()));
}

// Cuts after each closing brace: "{action:open,delay:0.5}{module:map}" gives two actions. The
// opening brace stays in the group, which is harmless because keys are found by searching. Text
// after the last brace forms a group of its own.
std::list<ModuleAction> Tutorial::parseModuleActions(const std::string& text) {
    std::list<ModuleAction> actions;
    std::string rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find('}');
        std::string group = rest.substr(0, end);
        rest = end == std::string::npos ? std::string() : rest.substr(end + 1);
        // Trimming the remainder before the loop test keeps blanks after the last brace from
        // adding an empty action.
        Utils::trim(rest);
        Utils::trim(group);
        ModuleAction action;
        action.parse(group);
        actions.push_back(std::move(action));
    }
    return actions;
}

// Returns the text after the first occurrence of the key, up to a comma or brace, or empty text if
// the key is absent. The key includes its colon.
std::string Tutorial::descriptorValue(const std::string& text, const std::string& key) {
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return std::string();
    const std::size_t start = at + key.size();
    std::size_t end = text.find_first_of(",{}", start);
    if (end == std::string::npos) end = text.size();
    std::string value = text.substr(start, end - start);
    // A value in [( )] may contain commas and braces, so its end is searched again in the full
    // text. For "text:[(Hello, world)]" the first cut gives "[(Hello" and the second "Hello,
    // world". Without a closing mark the first cut stands.
    const std::size_t open = value.find("[(");
    if (open != std::string::npos) {
        const std::size_t from = start + open + 2;
        const std::size_t close = text.find(")]", from);
        if (close != std::string::npos) value = text.substr(from, close - from);
    }
    Utils::trim(value);
    return value;
}

// The bag has to be filled first, since the actions are parsed from its kModuleParams field.
Tutorial::Tutorial(const core::Amf& source) {
    readFromAmf(m_fields, source);
    m_moduleActions = parseModuleActions(m_fields.getString(kModuleParams));
}

// Fills the bag only; a caller using this directly gets no parsed module actions.
void Tutorial::readFromAmf(PropertyBag& bag, const core::Amf& source) {
    bag.clear();
    records::readFields(bag, source, kTutorialFields);
}

records::FieldList Tutorial::fieldList() {
    return records::makeFieldList(kTutorialFields);
}
