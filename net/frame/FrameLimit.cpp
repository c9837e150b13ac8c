/*
 * Reports an oversized frame as the network category's MessageDecodeFailed, a nonzero condition.
 */
#include "net/frame/FrameLimit.h"

#include "net/errors/NetworkErrors.h"

namespace Varnok {
namespace Network {

std::error_condition frameTooLongCondition() {
    return networkCondition(MessageDecodeFailed);
}

}  // namespace Network
}  // namespace Varnok
