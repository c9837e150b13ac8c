#include "resources/CompareDataFilesLoader.h"

#include <utility>

#include "engine/platform/Platform.h"

CompareDataFilesLoader::CompareDataFilesLoader(FileList storedList, FileList currentList)
    : LoadItemInterface(localize("Раскрываются небеса"), true, boost::none, boost::none, true),
      m_storedList(std::move(storedList)),
      m_currentList(std::move(currentList)) {}
