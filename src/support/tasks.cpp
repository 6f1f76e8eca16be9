/*
 * Runs background tasks in a table of 64 slots. Task_Start claims a slot and passes it to a new
 * thread, the thread gives it back through FinishTask, and Task_Stop asks for that and waits.
 * TaskSystem_Init must come first, as claiming a slot takes its lock.
 */
#include "support/tasks.h"

#include "support/clock.h"
#include "support/log.h"

#include <array>

struct TaskSlot {
    NamedMutex* lock; ///< Never destroyed: a task may still run while the process ends.
    std::atomic<unsigned> state;
    std::atomic<const char*> name;
    std::atomic<ThreadRecord*> thread;
};

namespace {

std::array<TaskSlot, 64> TaskTable;

TaskSlot* ClaimSlot() {
    for (TaskSlot& slot : TaskTable) {
        // A 0 means that this call set the bit, so two starters never get the same slot.
        if (!Task_SetState(&slot, kTaskInUse)) {
            // Drops an exit request left from the slot's last task, which would otherwise reach
            // the new one.
            Task_ClearState(&slot, ~kTaskInUse);
            return &slot;
        }
    }
    return nullptr;
}

} // namespace

void TaskSystem_Init() {
    for (TaskSlot& slot : TaskTable) {
        if (!slot.lock)
            slot.lock = Mutex_Create("task manager lock", kLockClassResource | kLockClassTraced);
    }
}

TaskSlot* Task_Start(ThreadFunction function, int stackSize, const char* name) {
    TaskSlot* task = ClaimSlot();
    if (!task) {
        LogPrint(LogLevel::Error, "Task error!  Task array exhausted.  Check for thread leaks.");
        return nullptr;
    }

    task->name = name;
    if (!Thread_Create(function, task, stackSize, name, &task->thread)) {
        LogPrint(LogLevel::Error, "Task error!  Could not start a thread for '%s'.", name);
        // Also clears the pointer, which may name a record that is freed by now.
        FinishTask(task);
        return nullptr;
    }
    return task;
}

void FinishTask(TaskSlot* task) {
    // Cleared while the slot is still claimed; later, this could wipe out the pointer of the
    // slot's next task.
    task->thread = nullptr;
    if (!Task_ClearState(task, kTaskInUse))
        LogPrint(LogLevel::Debug, "Task error!  Attempted to FinishTask '%s'... but it was already done!",
                 task->name.load());
}

void Task_Stop(TaskSlot* task) {
    const ThreadRecord* thread = task->thread;
    if (!thread)
        return;

    Task_SetState(task, kTaskExitRequested);
    // Compares with the record, not with null, so a slot taken by a new task ends the wait too.
    while (task->thread == thread)
        Thread_PauseForOthers();
}

unsigned Task_SetState(TaskSlot* task, unsigned bits) {
    MutexGuard lock{task->lock};
    return task->state.fetch_or(bits) & bits;
}

unsigned Task_ClearState(TaskSlot* task, unsigned bits) {
    MutexGuard lock{task->lock};
    return task->state.fetch_and(~bits) & bits;
}

unsigned Task_TestState(const TaskSlot* task, unsigned mask) {
    return task->state & mask;
}
