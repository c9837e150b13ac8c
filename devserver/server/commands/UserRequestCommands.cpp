// The player's own requests: the loan repayment, item presets and the fashion choice. Presets
// live in memory while the double runs, bounded per character and in their texts; the double
// grants no loans.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"
#include "devserver/server/Utf8Text.h"

namespace qm::devserver {
namespace {

const char* const kRequestNoLoan = "Кредит не взят";
const char* const kRequestNoSuchPreset = "Комплект не найден";
const char* const kRequestBadPreset = "Неверный комплект";
const char* const kRequestBadFashion = "Неверный образ";
const char* const kRequestTooManyPresets = "Достигнуто наибольшее число комплектов";
/// Presets per character, and the characters of a title.
constexpr std::size_t kRequestPresetsPerCharacter = 20;
constexpr std::size_t kRequestPresetTitleChars = 64;
/// The item places a preset is kept for: the paper dolls whose presets button the character view
/// shows.
const char* const kRequestPresetPlaces[] = {"slots", "dragon", "dragonform"};

bool requestPresetPlace(const std::string& place) {
    for (const char* known : kRequestPresetPlaces)
        if (place == known) return true;
    return false;
}

struct RequestPreset {
    std::string title;
    std::string place;
};

struct RequestState {
    std::map<int, std::map<int, RequestPreset>> presets;  // uid -> preset id -> preset
    int nextPresetId = 1;
};

void requestSaveItemPreset(RequestState& state, CommandCall& call) {
    std::map<int, RequestPreset>& own = state.presets[call.character.uid];
    const core::Amf* idValue = call.msg.find("id");
    const int id = idValue ? idValue->toInt() : 0;
    const std::string title = call.msg.get("title").toString();
    const bool renameOnly = call.msg.get("renameOnly").toBool();
    const std::string place = call.msg.get("place").toString();
    std::vector<char32_t> chars;
    if (id < 0 || title.size() > 4 * kRequestPresetTitleChars || !decodeUtf8(title, chars) ||
        chars.size() > kRequestPresetTitleChars)
        return call.fail(kRequestBadPreset);
    // A rename keeps the place; a save names one of the paper dolls.
    if (!renameOnly && !requestPresetPlace(place)) return call.fail(kRequestBadPreset);
    if (id != 0 && !own.count(id)) return call.fail(kRequestNoSuchPreset);
    if (id == 0 && own.size() >= kRequestPresetsPerCharacter) return call.fail(kRequestTooManyPresets);
    const int savedId = id != 0 ? id : state.nextPresetId++;
    RequestPreset& preset = own[savedId];
    preset.title = title;
    if (!renameOnly) preset.place = place;
    call.replyFields["id"] = savedId;
}

void requestRemoveItemPreset(RequestState& state, CommandCall& call) {
    std::map<int, RequestPreset>& own = state.presets[call.character.uid];
    if (own.erase(call.msg.get("id").toInt()) == 0) call.fail(kRequestNoSuchPreset);
}

void requestSetFashion(CommandCall& call) {
    if (call.msg.get("fashionId").toInt() < 0 || call.msg.get("fashionBgId").toInt() < 0)
        call.fail(kRequestBadFashion);
}

}  // namespace

void addUserRequestCommands(CommandTable& table) {
    auto state = std::make_shared<RequestState>();
    table.add("payOffLoan", [](CommandCall& call) { call.fail(kRequestNoLoan); });
    table.add("saveItemPreset", [state](CommandCall& call) { requestSaveItemPreset(*state, call); });
    table.add("removeItemPreset", [state](CommandCall& call) { requestRemoveItemPreset(*state, call); });
    table.add("setFashion", requestSetFashion);
}

}  // namespace qm::devserver
