#pragma once
// The readability audit's windows that a state of the game opens which the session's double holds
// only with options of its own (an injury, a level rise, what an entry announces): the case
// kStatesCase walks their openers in a process of its own, whose double starts with the options
// they name, in the order they were registered (one source registers them all, in the order a
// player meets the windows). The walks of the catalogue's slots leave these windows to it.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/ReadabilityAuditSession.h"

namespace readability_audit {

constexpr const char* kStatesCase = "ReadabilityAuditOfStates.TheWindowsTheStatesOfTheGameOpen";

struct StateOpener {
    std::string name;
    WindowOpener open;
};

/// The openers of the states walk, in walk order.
inline std::vector<StateOpener>& stateOpeners() {
    static std::vector<StateOpener> openers;
    return openers;
}

/// The double's options the states walk needs, each once, in the order the openers named them.
inline std::vector<std::string>& stateOptions() {
    static std::vector<std::string> options;
    return options;
}

/// Registers a window of the states walk at static initialisation with the double's options its
/// state needs: `static RegisteredStateOpener x("name", {"--option"}, [](...) {...});`
struct RegisteredStateOpener {
    RegisteredStateOpener(const char* name, const std::vector<std::string>& options, WindowOpener open) {
        RegisteredOpener measuredThere(name, kStatesCase);
        stateOpeners().push_back({name, std::move(open)});
        for (const std::string& option : options)
            if (std::find(stateOptions().begin(), stateOptions().end(), option) == stateOptions().end())
                stateOptions().push_back(option);
    }
};

}  // namespace readability_audit
