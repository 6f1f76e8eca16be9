/*
 * Keeps at most one cue in an atomic slot and empties it before the call, so no cue runs twice.
 */
#include "vtl/conversations/comm_cue.h"

#include <atomic>

namespace {

std::atomic<CommCue> postedCue{nullptr};

} // namespace

void PostCommCue(CommCue cue) {
    postedCue.store(cue);
}

bool RunPostedCommCue() {
    const CommCue cue = postedCue.exchange(nullptr);
    if (cue == nullptr)
        return false;
    cue();
    return true;
}

void ForgetCommCue() {
    postedCue.store(nullptr);
}
