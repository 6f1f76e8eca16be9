#pragma once

#include "support/threads.h"

// A task is a background thread that can be asked to end. Its function gets its TaskSlot as data, polls
// kTaskExitRequested, and calls FinishTask as its last act.

constexpr unsigned kTaskInUse = 1;
constexpr unsigned kTaskExitRequested = 2;

struct TaskSlot;

void TaskSystem_Init();

/// Null when no slot or no thread can be had. Waits for the main thread, so that must not call it.
TaskSlot* Task_Start(ThreadFunction function, int stackSize, const char* name);

void FinishTask(TaskSlot* task);

/// Asks the task to end and waits until it has called FinishTask. The wait takes real time only, never the game's.
void Task_Stop(TaskSlot* task);

// Each returns which of the given bits were set before.
unsigned Task_SetState(TaskSlot* task, unsigned bits);
unsigned Task_ClearState(TaskSlot* task, unsigned bits);
unsigned Task_TestState(const TaskSlot* task, unsigned mask);
