/*
 * Keeps pending alarms in a heap ordered by due time, with the earliest on top. Scheduling puts an
 * alarm in, and running, cancelling or freeing the heap takes it out and deletes it.
 * Alarm_initHeap must come before the other calls, as they all use the one heap.
 */
#include "support/alarms.h"

#include "support/clock.h"
#include "support/pointer_heap.h"

#include <memory>
#include <utility>

struct Alarm : HeapElement {
    uint32_t dueTime;
    void (*function)(void*);
    void* argument;
};

namespace {

constexpr size_t kHeapCapacity = 4;
constexpr double kHeapShrinkFactor = 0.8;

PointerHeap* AlarmHeap;

uint32_t DueTime(const HeapElement& alarm) {
    return static_cast<const Alarm&>(alarm).dueTime;
}

int CompareDueTimes(const HeapElement& a, const HeapElement& b) {
    // Gives 1, 0 or -1. A plain difference would wrap: 10 - 4000000000 is 294967306 in 32 bits,
    // which would put the earlier time last.
    return (DueTime(a) > DueTime(b)) - (DueTime(a) < DueTime(b));
}

std::unique_ptr<Alarm> TakeEarliest() {
    return std::unique_ptr<Alarm>{static_cast<Alarm*>(PointerHeap_Pop(AlarmHeap))};
}

} // namespace

void Alarm_initHeap() {
    AlarmHeap = PointerHeap_New(CompareDueTimes, kHeapCapacity, kHeapCapacity, kHeapShrinkFactor);
}

void Alarm_freeHeap() {
    while (PointerHeap_HasItems(AlarmHeap))
        TakeEarliest();
    PointerHeap_Free(std::exchange(AlarmHeap, nullptr));
}

Alarm* Alarm_schedule(uint32_t milliseconds, void (*function)(void*), void* argument) {
    auto* alarm = new Alarm{{}, Time_Milliseconds() + milliseconds, function, argument};
    PointerHeap_Insert(AlarmHeap, alarm);
    return alarm;
}

void Alarm_cancel(Alarm* alarm) {
    PointerHeap_Remove(AlarmHeap, alarm);
    delete alarm;
}

void Alarm_runDue() {
    const uint32_t now = Time_Milliseconds();
    while (PointerHeap_HasItems(AlarmHeap) && Alarm_nextDueTime() <= now) {
        // The alarm leaves the heap before its call, so the function may schedule or cancel
        // others. Its handle is dead by then, though the memory lasts until the function returns.
        const auto alarm = TakeEarliest();
        alarm->function(alarm->argument);
    }
}

uint32_t Alarm_nextDueTime() {
    return PointerHeap_HasItems(AlarmHeap) ? DueTime(*PointerHeap_Top(AlarmHeap)) : kNoAlarmDue;
}
