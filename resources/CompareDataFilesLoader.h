#pragma once
// The game-loading step that compares the stored data-file list with the server's current one and
// fetches the listed files the cache lacks (throttled; failures skipped). Until the comparison is
// built it queues no request.

#include <memory>
#include <vector>

#include "resources/LoadItemInterface.h"

class CompareDataFilesLoader : public LoadItemInterface {
public:
    using FileList = std::shared_ptr<std::vector<LoadFileInfo>>;

    /// Caption "Раскрываются небеса".
    CompareDataFilesLoader(FileList storedList, FileList currentList);

private:
    FileList m_storedList;
    FileList m_currentList;
};
