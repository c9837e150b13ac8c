#include "resources/CompareDataFilesLoader.h"

#include <utility>

CompareDataFilesLoader::CompareDataFilesLoader(FileList cachedList, FileList currentList)
    : LoadItemInterface("Раскрываются небеса", false, boost::none, boost::none, false),
      m_cachedList(std::move(cachedList)),
      m_currentList(std::move(currentList)) {}
