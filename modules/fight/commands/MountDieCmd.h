#pragma once
// The client step in which a rider's mount dies under it, filed in the rider's pair queue.
// Least form: it completes at once; the completion removes the rider's mount and dispatches 44
// (BusEvent::kFightMountDied) on the fight model. Valid while the fight model is active.

#include <memory>

#include "modules/fight/commands/BaseCmd.h"

class FightUserVO;

class MountDieCmd : public BaseCmd {
public:
    explicit MountDieCmd(const std::shared_ptr<FightUserVO>& rider);
    bool isValid() override;
    void execute() override;
    void onComplete() override;

private:
    std::weak_ptr<FightUserVO> m_user;
};
