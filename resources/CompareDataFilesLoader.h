#pragma once
// The comparison of the stored and the current data-file lists (a step of the settings loader).

#include <memory>
#include <vector>

#include "resources/LoadFileInfo.h"
#include "resources/LoadItemInterface.h"

class CompareDataFilesLoader : public LoadItemInterface {
public:
    using FileList = std::shared_ptr<std::vector<LoadFileInfo>>;

    /// Caption "Раскрываются небеса". The lists are filled by the two data-file loaders: the
    /// cached list's entries and the current list's.
    CompareDataFilesLoader(FileList cachedList, FileList currentList);

    const FileList& getCachedList() const { return m_cachedList; }
    const FileList& getCurrentList() const { return m_currentList; }

private:
    FileList m_cachedList;
    FileList m_currentList;
};
