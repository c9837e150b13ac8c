#pragma once
// Mount templates ("mountTpls") and the effect offsets of animated bodies ("mountEffectsOffset",
// "dragonformEffectsOffset"): plain records.

class MountTpl {};
class MountEffectOffset {};
class DragonformEffectOffset {};
