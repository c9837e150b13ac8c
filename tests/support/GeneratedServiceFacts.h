#pragma once
// The facts of the double's services that tests drive from the client's side: the bear's wound and
// the heal ranks, the party loot, the bank's action and the battle queues.

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/QueueFacts.h"
