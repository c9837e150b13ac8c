#include "modules/main_screen/SpellUpgrade.h"

#include <utility>

namespace {
std::function<bool()>& answerHook() {
    static std::function<bool()> hook;
    return hook;
}
}  // namespace

bool canLearnOrUpgradeSpell() {
    if (answerHook()) return answerHook()();
    return false;
}

void setSpellUpgradeAnswer(std::function<bool()> answer) {
    answerHook() = std::move(answer);
}
