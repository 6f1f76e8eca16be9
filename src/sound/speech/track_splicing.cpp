/*
 * Builds the speech track from clips and their subtitles, adding to the shared speechTrack.
 * SpliceTrack cuts a clip into one chunk per subtitle page, or without a file adds words to the
 * track so far; SpliceMultiTrack adds whole clips under the last page. All sound passes through
 * AppendChunk, which links the new chunk to the one before. A clip must have been spliced before
 * either function can add to it, and SpliceMultiTrack also makes the next clip carry on the last
 * page.
 */
#include "resources/directories.h"
#include "sound/milliseconds.h"
#include "sound/speech/subtitle_pages.h"
#include "sound/speech/track_state.h"
#include "sound/streams/sources.h"
#include "support/log.h"

namespace {

// Also the number of buffers that can be tagged at once, since TagBuffer keeps one tag per buffer.
constexpr std::size_t kTrackBufferCount = 8;
constexpr int kMaxMultiClips = 20;
constexpr std::size_t kWholeClipBufferSize = 32768;

/// All of the clip, or this much silence if it is missing.
constexpr std::int32_t kWholeClipRunTime = -240;

// Adds a new string rather than changing the old one. Growing a deque at its end leaves its other
// strings in place, so text pointers handed out earlier stay valid.
void SetText(TrackChunk& chunk, std::string text) {
    const StreamGuard lock{kSpeechSource};
    chunk.text = speechTrack.texts.emplace_back(std::move(text)).c_str();
    speechTrack.lastWithText = &chunk;
}

void AppendToLastText(std::string_view more) {
    if (TrackChunk* chunk = speechTrack.lastWithText)
        SetText(*chunk, std::string{chunk->text}.append(more));
}

/// The chunk is complete when it becomes visible, as the track may be playing. Without a page it continues the last.
void AppendChunk(OwnedSoundDecoder decoder, const SubtitlePage* page = nullptr, TrackPageCallback callback = nullptr) {
    SpeechTrack& track = speechTrack;
    const StreamGuard lock{kSpeechSource};
    if (!track.sample)
        track.sample.reset(StreamSample_Create(decoder.get(), kTrackBufferCount, &kTrackCallbacks));

    // Taken before the new chunk is added. The deque does not move its chunks as it grows, so this
    // pointer, next and lastWithText stay good.
    TrackChunk* previous = track.chunks.empty() ? nullptr : &track.chunks.back();
    TrackChunk& chunk = track.chunks.emplace_back();
    chunk.decoder = std::move(decoder);
    // The track's length so far: parts of 2.5 and 1.5 seconds start at 0 and 2.5, and leave a
    // length of 4.
    chunk.start = track.sample->length;
    chunk.isPage = page != nullptr;
    chunk.trackNumber = track.fileCount - 1;
    chunk.pageCallback = callback;
    if (page != nullptr && page->text)
        SetText(chunk, *page->text);

    track.sample->length += chunk.decoder->length;
    if (previous != nullptr)
        previous->next = &chunk;
}

/// The next stretch of the clip last named.
OwnedSoundDecoder LoadNextPart(const SubtitlePage& page) {
    const char* file = speechTrack.lastFile.c_str();
    OwnedSoundDecoder decoder{
        SoundDecoder_Load(ContentDirHandle, file, kDecoderBufferSize, speechTrack.nextStartMs, page.milliseconds)};
    // Moves on by the length really loaded, not the one asked for, so that the next part starts
    // where this one ends: from 3000 ms, a part of 1.2 seconds leads to 4200. A failed load leaves
    // the position alone.
    if (decoder)
        speechTrack.nextStartMs += MillisecondsOf(decoder->length);
    else
        LogPrint(LogLevel::Warning, "SpliceTrack(): couldn't load %s", file);
    return decoder;
}

void SpliceClip(const char* file, const char* text, const char* timestamps, TrackPageCallback callback) {
    SpeechTrack& track = speechTrack;
    track.lastFile = file;
    auto pages = SplitSubtitlePages(text);
    if (pages.empty()) {
        LogPrint(LogLevel::Warning, "SpliceTrack(): Failed to parse sutitles");
        return;
    }
    // A continuing clip gives its first words to the last page and keeps the file count, so its
    // chunks share the previous clip's track number.
    if (track.continuePage)
        AppendToLastText(*pages.front().text);
    else
        ++track.fileCount;
    LogPrint(LogLevel::Info, "SpliceTrack(): loading %s", file);
    if (timestamps != nullptr)
        ApplyTimestamps(pages, timestamps);

    track.nextStartMs = 0;
    for (const SubtitlePage& page : pages) {
        auto decoder = LoadNextPart(page);
        if (!decoder)
            return;
        // The first part of a continuing clip gets no page, as its words were added above. The
        // flag is cleared after that part, so the later ones open pages of their own.
        AppendChunk(std::move(decoder), track.continuePage ? nullptr : &page, callback);
        track.continuePage = false;
    }
}

void SpliceSubtitle(const char* text, TrackPageCallback callback) {
    const auto pages = SplitSubtitlePages(text);
    if (speechTrack.fileCount == 0)
        return LogPrint(LogLevel::Warning, "SpliceTrack(): Tried to append a subtitle, but no current track");
    if (speechTrack.lastWithText == nullptr)
        return LogPrint(LogLevel::Warning, "SpliceTrack(): Tried to append a subtitle to a NULL string");
    if (pages.empty())
        return LogPrint(LogLevel::Warning, "SpliceTrack(): Failed to parse subtitles");

    // The first page extends the last text. Each further one fills the next page after it, and
    // only when there is none is more of the last clip loaded. SetText moves lastWithText on, so
    // every round looks further along.
    AppendToLastText(*pages.front().text);
    for (const SubtitlePage& page : std::span{pages}.subspan(1)) {
        if (TrackChunk* blankPage = PageAfter(speechTrack.lastWithText))
            SetText(*blankPage, *page.text);
        else if (auto decoder = LoadNextPart(page))
            AppendChunk(std::move(decoder), &page, callback);
        else
            return;
    }
}

bool SpliceWholeClip(const char* file) {
    OwnedSoundDecoder decoder{SoundDecoder_Load(ContentDirHandle, file, kWholeClipBufferSize, 0, kWholeClipRunTime)};
    if (!decoder) {
        LogPrint(LogLevel::Warning, "SpliceMultiTrack(): couldn't load %s\n", file);
        return false;
    }
    LogPrint(LogLevel::Info, "  track: %s, decoder: %s, rate %d format %x", file, SoundDecoder_GetName(decoder.get()),
             static_cast<int>(decoder->frequency), decoder->format);
    // Decoded before AppendChunk takes the speech mutex, so this work does not hold up the stream
    // decoder task.
    SoundDecoder_DecodeAll(decoder.get());
    AppendChunk(std::move(decoder));
    return true;
}

} // namespace

void SpliceTrack(const char* file, const char* text, const char* timestamps, TrackPageCallback callback) {
    if (text == nullptr)
        return;
    if (file != nullptr)
        SpliceClip(file, text, timestamps, callback);
    else
        SpliceSubtitle(text, callback);
}

void SpliceMultiTrack(const char* const* files, const char* text) {
    if (text == nullptr)
        return LogPrint(LogLevel::Debug, "SpliceMultiTrack(): no track text");
    if (speechTrack.chunks.empty())
        return LogPrint(LogLevel::Warning, "SpliceMultiTrack(): Cannot be called before SpliceTrack()");

    LogPrint(LogLevel::Info, "SpliceMultiTrack(): loading...");
    int loaded = 0;
    // Only clips that load count towards the limit: of 22 names with 2 that fail, the other 20 are
    // all spliced. A null pointer ends the list.
    for (; *files != nullptr && loaded < kMaxMultiClips; ++files)
        loaded += SpliceWholeClip(*files) ? 1 : 0;
    // The words stay on the page even when none of their clips can be heard.
    if (loaded == 0)
        LogPrint(LogLevel::Warning, "SpliceMultiTrack(): no tracks loaded");
    AppendToLastText(text);
    speechTrack.continuePage = true;
}
