#pragma once
// Quest and task records: the task types of "taskTypes" (plain record).

class TaskType {};
