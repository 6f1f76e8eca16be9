/*
 * Puts an intrusive doubly linked queue through its paces with records from a pool of four. The
 * fixture makes the pool before a test and destroys it after, and the tests move records between
 * pool and queue through free functions. The order is read through ids(), which walks the links
 * both ways.
 */
#include "vtl/link_queue.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fixtures/log_capture.h"

namespace {

struct Record : QueueLink<Record> {
    int shipId = 0;
    int cargo = 0;
};

class Links : public testing::Test {
protected:
    Links() { CreateLinkPool(queue, 4); }
    ~Links() override { DestroyLinkPool(queue); }

    /// Also checks that the backward links tell the same story.
    std::vector<int> ids() const {
        std::vector<int> forward;
        std::vector<int> backward;
        for (const Record& record : queue)
            forward.push_back(record.shipId);
        for (const Record* record = queue.tail; record; record = record->pred)
            backward.insert(backward.begin(), record->shipId);
        EXPECT_EQ(forward, backward);
        return forward;
    }

    LinkQueue<Record> queue;
};

TEST_F(Links, RecordsGoInAndOutAtEitherEndAndInTheMiddle) {
    Record& one = *AppendNewLink(queue, 1);
    Record& two = *AppendNewLink(queue, 2);
    Record& three = *AppendNewLink(queue, 3);

    DetachLink(queue, three);
    // Inserting before the head must move the head itself: 1, 2, 3 becomes 3, 1, 2.
    InsertLinkBefore(queue, three, &one);
    EXPECT_EQ(ids(), (std::vector{3, 1, 2}));
    DetachLink(queue, three);
    InsertLinkBefore(queue, three, &two);
    EXPECT_EQ(ids(), (std::vector{1, 3, 2}));
    // Positions count from 0, so the queue's length is the first position without a record.
    EXPECT_EQ(LinkPosition(queue, two), 2);
    EXPECT_EQ(GetLinkAt(queue, 1), &three);
    EXPECT_EQ(GetLinkAt(queue, QueueLength(queue)), nullptr);

    // With 1, 3, 2 queued, this takes out the middle, then the head, then the one record left.
    for (Record* record : {&three, &one, &two})
        DetachLink(queue, *record);
    EXPECT_TRUE(ids().empty());
}

TEST_F(Links, AFullPoolRefusesUntilARecordComesBackAndAResetStartsOver) {
    LogCapture log;
    for (int id = 0; id < 4; ++id)
        AppendNewLink(queue, id)->cargo = 7;
    EXPECT_EQ(AppendNewLink(queue, 4), nullptr);
    EXPECT_TRUE(log.contains("AllocLink(): No more elements"));

    Record& second = *GetLinkAt(queue, 1);
    DetachLink(queue, second);
    ReturnLink(queue, second);
    // Just one record is free, so the pool must hand out that same one, with its cargo of 7
    // cleared.
    EXPECT_EQ(AppendNewLink(queue, 5), &second);
    EXPECT_EQ(second.cargo, 0);

    ResetLinkPool(queue);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(AllocLink(queue), queue.pool);
}

} // namespace
