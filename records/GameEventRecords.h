#pragma once
// Game event templates of "events" and their groups of "eventGroups" (plain records).

class Event {};
class EventGroup {};
