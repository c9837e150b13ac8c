#pragma once
// The facts of the double that tests drive from the client's side (the app tests may not include
// the double's folders themselves): its services (the bear's wound and the heal ranks, the party
// loot, the bank's action, the battle queues) and the content the readability audit's openers
// reach (auction lots, clans, the dock, events, houses, items, professions, profiles, quests, the
// sea, sub-areas, the world).

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/BonusFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/EventFacts.h"
#include "devserver/content/HealFacts.h"
#include "devserver/content/HouseFacts.h"
#include "devserver/content/ItemFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/ProfileFacts.h"
#include "devserver/content/QueueFacts.h"
#include "devserver/content/QuestFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/SubAreaFacts.h"
#include "devserver/content/WorldFacts.h"
