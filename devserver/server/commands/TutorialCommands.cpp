// The tutorial: "storeSteps" keeps the step ids the client reports, per character, within the
// generator's bounds; the "tutorials" setting of new characters marks the generated client
// tutorials done unless the run shows them (--tutorials). A refusal changes nothing.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/utils/Base64.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/TutorialFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {
namespace {

// Checks reported step ids and merges them into the character's set, and builds the encoded
// setting that marks each tutorial and help topic done. Ids are limited to ASCII letters, digits,
// "_" and "-", so the log line can separate them by spaces. Every check of storeSteps comes before
// its only write to the character.
bool validStepId(const std::string& id) {
    if (id.empty() || id.size() > devcontent::kMaxStepBytes) return false;
    for (char ch : id) {
        const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
        const bool digit = ch >= '0' && ch <= '9';
        if (!letter && !digit && ch != '_' && ch != '-') return false;
    }
    return true;
}

void storeSteps(CommandCall& call) {
    const core::Amf& steps = call.msg.get("steps");
    std::vector<std::string> ids;
    // An array with keyed members is not taken as a list.
    const bool list = steps.isArray() && steps.members().empty();
    if (list)
        for (const core::Amf& step : steps.elements()) {
            if (!step.isString() || !validStepId(step.toString())) {
                // One bad id empties the whole list, so the check below refuses the command
                // instead of keeping the ids before it.
                ids.clear();
                break;
            }
            ids.push_back(step.toString());
        }
    if (!list || ids.empty() || ids.size() != steps.elements().size() || ids.size() > devcontent::kMaxStepsPerCommand) {
        call.fail(devcontent::kBadTutorialStepsText);
        return;
    }
    std::set<std::string> kept = call.character.tutorialSteps;
    for (const std::string& id : ids) kept.insert(id);
    // The limit applies to the merged set, so repeated or already stored ids take no room: a full
    // set still accepts them.
    if (kept.size() > devcontent::kMaxStoredSteps) {
        call.fail(devcontent::kBadTutorialStepsText);
        return;
    }
    // A report that adds nothing new does not mark the character as changed, but it is still
    // logged.
    if (kept != call.character.tutorialSteps) {
        call.character.tutorialSteps = std::move(kept);
        call.changed = true;
    }
    std::string line = "storeSteps " + std::to_string(call.character.uid);
    for (const std::string& id : ids) line += " " + id;
    call.logLines.push_back(line);
}

}  // namespace

// Each name becomes a key with the value true; the array is then encoded and turned into Base64
// text. A failed encoding gives an empty string.
std::string allTutorialsDoneSetting() {
    core::Amf setting(core::AmfKind::Array);
    for (const char* name : devcontent::kClientTutorialNames) setting[name] = true;
    for (const char* name : devcontent::kClanHelpTopics) setting[name] = true;
    setting[devcontent::kReputationsHelpTopic] = true;
    const std::vector<std::uint8_t> bytes = setting.encodeToVector();
    Base64Buffer buffer;
    const char* text = base64Encode(buffer, bytes.data(), static_cast<int>(bytes.size()), false);
    return text ? text : "";
}

void addTutorialCommands(CommandTable& table) {
    table.add("storeSteps", storeSteps);
}

}  // namespace qm::devserver
