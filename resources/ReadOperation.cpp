/*
 * Does one file read in two halves: start() fills m_result and m_succeeded on the worker, and
 * notifyDelegate() later hands the whole operation to the delegate.
 */
#include "resources/ReadOperation.h"

#include <memory>
#include <utility>

#include "base/CCData.h"
#include "core/amf/Amf.h"
#include "core/utils/FileUtils.h"

ReadOperation::ReadOperation(ResourcePath readPath, ResourcePath requestPath, ReadOperationDelegate* delegate,
                             ResourcesNeedData needData)
    : m_readPath(std::move(readPath)),
      m_requestPath(std::move(requestPath)),
      m_delegate(delegate),
      m_needData(std::move(needData)) {}

void ReadOperation::start() {
    const std::string path = m_readPath.getLocalPath();
    if (path.empty()) return;
    if (m_needData.isNo()) {
        m_succeeded = Utils::fileExists(path);
    } else if (m_needData.isAmf()) {
        core::Amf value;
        const auto& need = boost::get<ResourcesNeedData::Amf>(m_needData);
        // A failed decoding leaves m_result empty, and so does a convert that returns an empty
        // any; both count as failure below.
        if (value.loadFromFile(path) && need.convert) m_result = need.convert(std::move(value));
        m_succeeded = !m_result.empty();
    } else {
        // Stored only when non-null, since an any holding a null pointer is not empty and would
        // pass as success.
        if (std::shared_ptr<cocos2d::CCData> data = cocos2d::CCData::createWithFile(path)) m_result = data;
        m_succeeded = !m_result.empty();
    }
}

void ReadOperation::notifyDelegate() {
    if (m_delegate) m_delegate->onReadFinished(*this);
}
