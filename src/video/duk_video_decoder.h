#pragma once

#include "video/video_decoder.h"

/// Reads the four files of a video: the frames (".duk"), their offsets (".frm"), the size and the differences (".hdr")
/// and the code table (".tbl").
extern const VideoDecoderVtable kDukVideoDecoder;

// What its getError gives.
inline constexpr int kDukVideoBadFile = -2;
inline constexpr int kDukVideoBadFrame = -4;
inline constexpr int kDukVideoCutShort = -5;
