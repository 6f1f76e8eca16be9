/*
 * Plays the spliced speech track as one stream by moving currentChunk along a linked list of
 * chunks. As one chunk runs out, the stream callbacks give the sample the decoder of the next, and
 * hold its page back until the last buffer before it is reported, so that subtitles follow the
 * sound heard rather than the sound decoded. The functions that play, pause and seek go through
 * WithTrack, which holds the speech source's mutex. The position is not stored but follows from
 * the source's start time, which seeking moves.
 */
#include <algorithm>

#include "sound/milliseconds.h"
#include "sound/speech/track_state.h"
#include "sound/streams/sources.h"
#include "sound/streams/stream.h"
#include "support/log.h"

// Never deleted, so that it still exists while static objects are torn down at exit.
SpeechTrack& speechTrack = *new SpeechTrack;

namespace {

// In ticks, like the positions it is added to.
constexpr std::int32_t kSeekStep = 300;

void StartPage(TrackChunk& page) {
    if (page.pageCallback != nullptr)
        page.pageCallback();
    speechTrack.currentPage = &page;
}

bool OnStartStream(StreamSample& sample) {
    // Whoever starts the stream must have chosen the chunk beforehand; without one there is
    // nothing to play.
    TrackChunk* chunk = speechTrack.currentChunk;
    if (chunk == nullptr)
        return false;
    sample.decoder = chunk->decoder.get();
    // Counted from the start of the whole track, not of the clip.
    sample.offset = TicksOf(chunk->start);
    speechTrack.comingPages.clear();
    if (chunk->isPage)
        StartPage(*chunk);
    return true;
}

bool OnEndChunk(StreamSample& sample, AudioHandle lastBuffer) {
    if (speechTrack.currentChunk == nullptr || speechTrack.currentChunk->next == nullptr)
        return false;
    TrackChunk& chunk = *speechTrack.currentChunk->next;
    speechTrack.currentChunk = &chunk;
    sample.decoder = chunk.decoder.get();
    // The decoder may have been left part way through by an earlier play or seek.
    SoundDecoder_Rewind(sample.decoder);
    LogPrint(LogLevel::Info, "Switching to stream %s at pos %d", sample.decoder->fileName.c_str(),
             static_cast<int>(sample.decoder->startSample));

    // The tag delays the page until the end of the previous chunk has been heard. With no buffer
    // to wait for, or if tagging fails, the page starts at once.
    if (chunk.isPage && lastBuffer != 0 && TagBuffer(sample, lastBuffer, 0))
        speechTrack.comingPages.push_back({lastBuffer, &chunk});
    else if (chunk.isPage)
        StartPage(chunk);
    return true;
}

/// Pages without sound of their own wait for the same buffer as the next one, and all start in their order.
void OnTaggedBuffer(StreamSample& /*sample*/, BufferTag& tag) {
    for (auto& coming = speechTrack.comingPages; !coming.empty() && coming.front().after == tag.buffer;
         coming.pop_front())
        StartPage(*coming.front().page);
    ClearBufferTag(tag);
}

// Clearing both makes the subtitle null and the track number 0. SeekTo also calls this directly
// when it runs past the last chunk.
void OnEndStream(StreamSample& /*sample*/) {
    speechTrack.currentChunk = speechTrack.currentPage = nullptr;
}

/// Runs an operation under the speech source's stream mutex, unless there is no track.
template <class Operation>
auto WithTrack(Operation operation) {
    const StreamGuard lock{kSpeechSource};
    // Without a track the result is the zero value of the operation's type: 0, null, or nothing
    // for void.
    return speechTrack.sample ? operation() : decltype(operation())();
}

std::int32_t EndOf(const TrackChunk& chunk) {
    return TicksOf(chunk.start + chunk.decoder->length);
}

/// 0 until the track has been started.
std::int32_t TrackLength() {
    return speechTrack.started ? EndOf(speechTrack.chunks.back()) : 0;
}

std::int32_t TrackPosition() {
    // The clock keeps running after the sound ends, so the position is held within the track.
    return std::max(0, std::min(TicksSince(SourceAt(kSpeechSource).startTime), TrackLength()));
}

void StartStream(bool rewind) {
    PlayStream(speechTrack.sample.get(), kSpeechSource, {.scope = true, .rewind = rewind});
}

void RestartAt(TrackChunk& page) {
    speechTrack.currentChunk = speechTrack.currentPage = &page;
    StartStream(true);
}

/// The last page before that chunk; the very last one for null.
TrackChunk* PageBefore(const TrackChunk* end) {
    // The end is exclusive: given the first chunk the loop does not run, and the result is null.
    TrackChunk* page = nullptr;
    for (TrackChunk* chunk = &speechTrack.chunks.front(); chunk != end; chunk = chunk->next) {
        if (chunk->isPage)
            page = chunk;
    }
    return page;
}

/// Buffers already queued still play before the new position is heard.
void SeekTo(std::int32_t position) {
    SpeechTrack& track = speechTrack;
    // One tick past the length is allowed and means the end. In a track of 1000 ticks, a seek to
    // 1300 becomes 1001, no chunk ends after that, and the stream stops.
    position = std::max(0, std::min(position, TrackLength() + 1));
    SourceAt(kSpeechSource).startTime = Time_Now() - static_cast<Ticks>(position);
    track.comingPages.clear(); // They would replace the page that starts here.

    // The end must lie strictly after the position: with chunks ending at 400 and 900, position
    // 400 belongs to the second.
    const auto chunk = std::ranges::find_if(track.chunks, [&](const TrackChunk& c) { return EndOf(c) > position; });
    if (chunk == track.chunks.end()) {
        StopStream(kSpeechSource);
        OnEndStream(*track.sample);
        return;
    }
    track.currentChunk = &*chunk;
    track.sample->decoder = chunk->decoder.get();
    // The decoder counts from the start of its own clip: 7 seconds into the track, in a chunk that
    // starts at 5, is 2 seconds into the decoder.
    SoundDecoder_Seek(chunk->decoder.get(),
                      MillisecondsOf(static_cast<float>(position) / kTicksPerSecond - chunk->start));
    // Passing the next chunk as the end lets this chunk count if it is a page itself; otherwise
    // the page it continues is found.
    if (TrackChunk* page = PageBefore(chunk->next))
        StartPage(*page);
}

void SeekToEnd() {
    SeekTo(TrackLength() + 1);
}

} // namespace

constinit const StreamCallbacks kTrackCallbacks{
    .onStartStream = OnStartStream,
    .onEndChunk = OnEndChunk,
    .onEndStream = OnEndStream,
    .onTaggedBuffer = OnTaggedBuffer,
};

TrackChunk* PageAfter(const TrackChunk* chunk) {
    TrackChunk* next = chunk != nullptr ? chunk->next : nullptr;
    while (next != nullptr && !next->isPage)
        next = next->next;
    return next;
}

void PlayTrack() {
    WithTrack([] {
        speechTrack.started = true;
        speechTrack.currentChunk = &speechTrack.chunks.front();
        StartStream(true);
    });
}

void StopTrack() {
    const StreamGuard lock{kSpeechSource};
    // The stream stops first, because the assignment below frees the decoders and the sample it
    // plays from.
    StopStream(kSpeechSource);
    speechTrack = {};
}

void PauseTrack() {
    WithTrack([] { PauseStream(kSpeechSource); });
}

void ResumeTrack() {
    WithTrack([] {
        // A source that had run dry just then is not paused in every back end, but its stream is.
        if (speechTrack.currentChunk != nullptr && SourceAt(kSpeechSource).pauseTime)
            ResumeStream(kSpeechSource);
    });
}

std::uint16_t CurrentTrackNumber() {
    return WithTrack([] {
        const TrackChunk* chunk = speechTrack.currentChunk;
        return static_cast<std::uint16_t>(chunk != nullptr ? chunk->trackNumber + 1 : 0);
    });
}

int GetTrackPosition(int units) {
    return WithTrack([units] {
        // Multiplied before dividing, in 64 bits to avoid overflow: 450 of 900 ticks with 100
        // units gives 50. The length test keeps out a division by zero.
        return TrackLength() > 0 ? static_cast<int>(std::int64_t{units} * TrackPosition() / TrackLength()) : 0;
    });
}

void SeekTrackBack() {
    WithTrack([] {
        SeekTo(TrackPosition() - kSeekStep);
        // After the end the stream has stopped and must be started again. It is not rewound, which
        // would undo the seek just made.
        if (!PlayingStream(kSpeechSource))
            StartStream(false);
    });
}

void SeekTrackForward() {
    WithTrack([] { SeekTo(TrackPosition() + kSeekStep); });
}

void SkipTrackToEnd() {
    WithTrack(SeekToEnd);
}

void PreviousTrackPage() {
    WithTrack([] {
        // Once the track has ended currentPage is null, so this goes back to the very last page.
        // On the first page there is none before it, and the track starts over.
        TrackChunk* page = PageBefore(speechTrack.currentPage);
        RestartAt(page != nullptr ? *page : speechTrack.chunks.front());
    });
}

void NextTrackPage() {
    WithTrack([] {
        // There is no page after the last one, nor after the end, so both cases skip to the end.
        if (TrackChunk* page = PageAfter(speechTrack.currentPage))
            RestartAt(*page);
        else
            SeekToEnd();
    });
}

const TrackChunk* GetFirstTrackPage() {
    return speechTrack.chunks.empty() ? nullptr : &speechTrack.chunks.front();
}

const TrackChunk* GetNextTrackPage(const TrackChunk* page) {
    return PageAfter(page);
}

const char* GetTrackPageText(const TrackChunk* page) {
    return page != nullptr ? page->text : nullptr;
}

const char* CurrentSubtitleText() {
    return WithTrack([] { return GetTrackPageText(speechTrack.currentPage); });
}
