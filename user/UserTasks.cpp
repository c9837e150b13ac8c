// The player's tasks and goals, battle queues and dialog records.
#include "user/UserVO.h"

void UserVO::checkTaskTriggers() {}
