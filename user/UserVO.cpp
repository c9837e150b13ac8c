#include "user/UserVO.h"
