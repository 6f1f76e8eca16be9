/*
 * Posts cues that append letters to a shared string, so that the string shows which cue ran, and
 * that a replaced or forgotten one did not.
 */
#include "vtl/conversations/comm_cue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ran;

TEST(CommCues, ALeftCueRunsOnceAndALaterOneReplacesIt) {
    ran.clear();
    EXPECT_FALSE(RunPostedCommCue()) << "nothing is waiting";
    PostCommCue([] { ran += "a"; });
    PostCommCue([] { ran += "b"; });
    EXPECT_TRUE(RunPostedCommCue());
    EXPECT_FALSE(RunPostedCommCue());
    EXPECT_EQ(ran, "b");

    PostCommCue([] { ran += "c"; });
    ForgetCommCue();
    EXPECT_FALSE(RunPostedCommCue());
    EXPECT_EQ(ran, "b");
}

} // namespace
