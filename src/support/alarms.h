#pragma once

#include <cstdint>

// Calls that wait for a time. There is no thread and no lock: whoever pumps the network schedules and runs them.

struct Alarm;

constexpr uint32_t kNoAlarmDue = 0xFFFFFFFF;

void Alarm_initHeap();

/// Drops the pending alarms without calling them.
void Alarm_freeHeap();

/// The handle is good until the alarm runs or is cancelled.
Alarm* Alarm_schedule(uint32_t milliseconds, void (*function)(void*), void* argument);
void Alarm_cancel(Alarm* alarm);

void Alarm_runDue();

/// When the next alarm is due, on the clock of Time_Milliseconds, or kNoAlarmDue.
uint32_t Alarm_nextDueTime();
