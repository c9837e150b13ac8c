#include "modules/login/DeferredCalls.h"

DeferredCalls* DeferredCalls::getInstance() {
    static DeferredCalls instance;
    return &instance;
}
