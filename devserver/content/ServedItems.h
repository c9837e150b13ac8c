#pragma once
// What the double reads of the served item templates: the "itemTpls" records of the world it
// serves, made by the generator's own writers (built once, on first use), so that a template's
// kind is the one the client reads, for every template the world writes.

namespace qm::devcontent {

struct ServedItemTemplate {
    int kindId = 0;         // "kindId": an "itemKinds" id
    bool noWeight = false;  // "noWeight": not counted in the bag, kept out of chests
};

/// The served template of the id; null for an id the world does not write.
const ServedItemTemplate* servedItemTemplate(int itemTplId);
/// The served template's "kindId"; 0 for an id the world does not write.
int itemTemplateKind(int itemTplId);

}  // namespace qm::devcontent
