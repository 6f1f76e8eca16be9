#pragma once

// Waits for events on all open descriptors, and calls their callbacks.

#include <cstddef>
#include <cstdint>

struct NetDescriptor;

inline constexpr std::size_t kMaxDescriptors = 64;

void NetManager_init();
/// Forgets the descriptors; closing them is for their owners.
void NetManager_uninit();

/// False, with EMFILE, when there are kMaxDescriptors already.
bool NetManager_addDescriptor(NetDescriptor& descriptor);
void NetManager_removeDescriptor(NetDescriptor& descriptor);

/// Sleeps until something happens or the time is up, and serves every descriptor once. The time becomes 0, but
/// without descriptors there is no wait and it stays as it is. False, with errno, when waiting failed.
bool NetManager_process(std::uint32_t& timeoutMilliseconds);

/// One turn of the whole library: NetManager_process, which here never sleeps past an alarm, then the alarms that are
/// due and the deferred callbacks.
void NetManager_runOnce(std::uint32_t maxWaitMilliseconds);
