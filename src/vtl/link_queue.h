#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "support/log.h"

/// The base of every pooled record: `struct Element : QueueLink<Element>`.
template <class Record>
struct QueueLink {
    Record* pred = nullptr;
    Record* succ = nullptr; ///< Chains the free list while the record is not in use.
};

/// A doubly linked queue whose records come from one fixed pool, so that using it never touches the heap. The pool
/// lives from CreateLinkPool to DestroyLinkPool.
template <class Record>
struct LinkQueue {
    Record* head = nullptr;
    Record* tail = nullptr;
    Record* pool = nullptr;
    Record* freeList = nullptr;
    std::uint8_t capacity = 0;

    /// Reads a record's successor when it steps, so a loop meets records appended meanwhile. The loop's body must not
    /// return the current record to the pool.
    struct Iterator {
        using value_type = Record;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::forward_iterator_tag;

        Record* record = nullptr;

        Record& operator*() const { return *record; }
        Record* operator->() const { return record; }
        Iterator& operator++() {
            record = record->succ;
            return *this;
        }
        Iterator operator++(int) {
            const Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator&) const = default;
    };

    Iterator begin() const { return {head}; }
    Iterator end() const { return {}; }
    bool empty() const { return head == nullptr; }
};

/// Gives a detached record back to the pool.
template <class Record>
void ReturnLink(LinkQueue<Record>& queue, Record& record) {
    record.succ = queue.freeList;
    queue.freeList = &record;
}

/// Empties the queue. The records keep their contents and are handed out from the first one again.
template <class Record>
void ResetLinkPool(LinkQueue<Record>& queue) {
    queue.head = queue.tail = queue.freeList = nullptr;
    for (int i = queue.capacity - 1; i >= 0; --i)
        ReturnLink(queue, queue.pool[i]);
}

/// Frees the pool, if there is one, and leaves the queue empty.
template <class Record>
void DestroyLinkPool(LinkQueue<Record>& queue) {
    delete[] queue.pool;
    queue = {};
}

/// Gives the queue a fresh pool in place of any it had. False for a pool of no records.
template <class Record>
bool CreateLinkPool(LinkQueue<Record>& queue, std::uint8_t capacity) {
    DestroyLinkPool(queue);
    if (capacity == 0)
        return false;
    queue.pool = new Record[capacity]{};
    queue.capacity = capacity;
    ResetLinkPool(queue);
    return true;
}

/// Takes a record from the pool, neither cleared nor linked; null when none is left.
template <class Record>
Record* AllocLink(LinkQueue<Record>& queue) {
    Record* record = queue.freeList;
    if (record)
        queue.freeList = record->succ;
    else
        LogPrint(LogLevel::Debug, "AllocLink(): No more elements");
    return record;
}

/// Links the record ahead of `before`, or at the tail when that is null.
template <class Record>
void InsertLinkBefore(LinkQueue<Record>& queue, Record& record, std::type_identity_t<Record>* before) {
    Record*& slotForPred = before ? before->pred : queue.tail;
    record.pred = slotForPred;
    record.succ = before;
    (record.pred ? record.pred->succ : queue.head) = &record;
    slotForPred = &record;
}

template <class Record>
void AppendLink(LinkQueue<Record>& queue, Record& record) {
    InsertLinkBefore(queue, record, nullptr);
}

/// Unlinks the record without returning it to the pool. Its own links stay as they were.
template <class Record>
void DetachLink(LinkQueue<Record>& queue, Record& record) {
    (record.pred ? record.pred->succ : queue.head) = record.succ;
    (record.succ ? record.succ->pred : queue.tail) = record.pred;
}

/// Appends a cleared record of that ship; null when the pool is used up.
template <class Record>
Record* AppendNewLink(LinkQueue<Record>& queue, decltype(Record::shipId) shipId) {
    Record* record = AllocLink(queue);
    if (!record)
        return nullptr;
    *record = Record{};
    record->shipId = shipId;
    AppendLink(queue, *record);
    return record;
}

template <class Record>
int QueueLength(const LinkQueue<Record>& queue) {
    return static_cast<int>(std::ranges::distance(queue));
}

/// The record at that position, counted from 0; null when there is none.
template <class Record>
Record* GetLinkAt(const LinkQueue<Record>& queue, int position) {
    for (Record& record : queue)
        if (position-- == 0)
            return &record;
    return nullptr;
}

/// The number of records ahead of one that is linked in the queue.
template <class Record>
int LinkPosition(const LinkQueue<Record>& queue, const Record& record) {
    int position = 0;
    for (const Record* link = &record; link != queue.head; link = link->pred)
        ++position;
    return position;
}
