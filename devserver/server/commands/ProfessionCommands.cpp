// The gathering professions: changing the active one. The double decides from its own facts:
// the professions, the free changes and the price are the generator's; the client's checks of
// price and money are not trusted.
#include <string>

#include "devserver/content/ProfessionFacts.h"
#include "devserver/server/AccountStore.h"
#include "devserver/server/GameCommands.h"

namespace qm::devserver {

namespace {

const char* const kProfNotFound = "Профессия не найдена";
const char* const kProfAlreadyActive = "Профессия уже активна";
const char* const kProfChangeNoMoney = "Недостаточно денег";

void changeActiveFarmProf(CommandCall& call) {
    Character& c = call.character;
    int id = 0;
    const bool whole = commandWholeNumber(call.msg.get("id"), id);
    call.note = "id " + (whole ? std::to_string(id) : std::string("?"));
    const devcontent::FarmProfFacts* prof = whole ? devcontent::farmProfFacts(id) : nullptr;
    if (!prof || prof->admin) return call.fail(kProfNotFound);
    if (activeFarmProfOf(c) == id) return call.fail(kProfAlreadyActive);
    int price = 0;
    if (c.profChangeCount >= devcontent::kFreeProfChangeCount) {
        price = devcontent::kProfChangePrice;
        if (c.gameMoney < price) return call.fail(kProfChangeNoMoney);
    }
    c.gameMoney -= price;
    c.activeFarmProf = id;
    ++c.profChangeCount;
    call.changed = true;
    call.note += " price " + std::to_string(price);
    core::Amf info(core::AmfKind::Array);
    info["evt"] = "userInfo";
    info["activeFarmProf"] = id;
    info["profChangeCnt"] = c.profChangeCount;
    info["money"]["1"] = c.gameMoney;
    info["money"]["2"] = c.realMoney;
    call.events.push_back(std::move(info));
}

}  // namespace

int activeFarmProfOf(const Character& character) {
    return character.activeFarmProf != 0 ? character.activeFarmProf : devcontent::kFarmProfId;
}

void addProfessionCommands(CommandTable& table) {
    table.add("changeActiveFarmProf", changeActiveFarmProf);
}

}  // namespace qm::devserver
