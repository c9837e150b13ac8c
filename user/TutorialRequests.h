#pragma once
// The tutorial requests in a goal's client script ("mobileClientData"): tokens end at "}", and a
// token whose "type:" is "showTutorial" names the tutorial's module after "module:".

#include <string>
#include <vector>

struct TutorialRequest {
    std::string module;
    std::string line;  // the whole token, without its closing brace
};

/// The requests of the script in order; values are trimmed of white space at both ends.
std::vector<TutorialRequest> findTutorialRequests(const std::string& clientData);
