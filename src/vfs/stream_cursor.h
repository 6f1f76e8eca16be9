#pragma once

#include "support/lz_stream.h"

struct vfo_Stream;

/// Lets an LzStream read or write at the position of `stream`, which must outlive it.
LzCursor vfo_streamCursor(vfo_Stream* stream);
