#pragma once

// The spliced track, shared by its splicing and its playing. Only the game thread changes the chunks; it does so, and
// reads what the stream decoder task changes, under the speech source's stream mutex.

#include <deque>
#include <string>

#include "sound/decoders/decoder.h"
#include "sound/speech/speech_track.h"
#include "sound/streams/stream_sample.h"

struct TrackChunk {
    OwnedSoundDecoder decoder; ///< limited to this chunk's part of the clip
    float start = 0;           ///< seconds into the track
    bool isPage = false;
    std::uint32_t trackNumber = 0; ///< which clip, from 0
    const char* text = nullptr;
    TrackPageCallback pageCallback = nullptr;
    TrackChunk* next = nullptr;
};

struct SpeechTrack {
    /// A page that has been queued, and starts when the buffer before it has been played.
    struct ComingPage {
        AudioHandle after;
        TrackChunk* page;
    };

    Owned<StreamSample, StreamSample_Destroy> sample; ///< null until the first chunk
    std::deque<TrackChunk> chunks;
    std::deque<std::string> texts; ///< every text that a page has had, since the screen may still show it

    // Splicing
    std::uint32_t fileCount = 0;
    std::string lastFile;
    std::uint32_t nextStartMs = 0; ///< within that file
    TrackChunk* lastWithText = nullptr;
    bool continuePage = false; ///< the next clip goes on with the last page

    // Playing
    bool started = false;
    TrackChunk* currentChunk = nullptr; ///< being decoded
    TrackChunk* currentPage = nullptr;  ///< being heard
    std::deque<ComingPage> comingPages;
};

/// Never destroyed, since the stream decoder task may outlive main.
extern SpeechTrack& speechTrack;

extern const StreamCallbacks kTrackCallbacks;

/// The first page after that chunk, or null.
TrackChunk* PageAfter(const TrackChunk* chunk);
