#pragma once
// Writing one downloaded resource into the file cache on the resource worker.

#include <memory>

#include "net/download/ResourcePath.h"
#include "net/download/ResourcesNeedData.h"
#include "resources/Operation.h"

namespace cocos2d {
class CCData;
}

class WriteOperation;

class WriteOperationDelegate {
public:
    virtual ~WriteOperationDelegate() = default;
    virtual void onWriteFinished(const WriteOperation& operation) = 0;
};

class WriteOperation : public Operation {
public:
    /// target: the cache file (base "lw", path its name below the cache root, empty query);
    /// source: the path that was downloaded. The delegate is not owned and may be null; it must
    /// outlive the worker that runs the operation. The need is handed back unchanged.
    WriteOperation(ResourcePath target, ResourcePath source, std::shared_ptr<cocos2d::CCData> data,
                   WriteOperationDelegate* delegate, ResourcesNeedData needData);
    ~WriteOperation() override;

    /// Worker thread: Utils::writeFile of the bytes under the target's name. A name the cache
    /// guard refuses (empty, absolute, "..", zero byte, outside the cache root) writes nothing
    /// and fails.
    void start() override;
    /// Main thread: calls the delegate when there is one.
    void notifyDelegate() override;

    bool succeeded() const { return m_succeeded; }
    const ResourcePath& getTarget() const { return m_target; }
    const ResourcePath& getSource() const { return m_source; }
    const std::shared_ptr<cocos2d::CCData>& getData() const { return m_data; }
    const ResourcesNeedData& getNeedData() const { return m_needData; }

private:
    ResourcePath m_target;
    ResourcePath m_source;
    std::shared_ptr<cocos2d::CCData> m_data;
    WriteOperationDelegate* m_delegate;
    ResourcesNeedData m_needData;
    bool m_succeeded = false;
};
