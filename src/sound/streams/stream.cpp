/*
 * Keeps a source supplied with decoded sound. PlayStream fills and queues a sample's buffers and
 * starts the source; after that StreamDecoderTaskFunc, called in turns while the stream is active,
 * takes back the played buffers and fills them again. When a decoder ends, the sample's onEndChunk
 * may put in the next, so one stream can run through several. The state lies in the SoundSource,
 * where idleBuffers holds the buffers that wait to be filled.
 */
#include "sound/streams/stream.h"

#include "sound/audio.h"
#include "sound/decoders/decoder.h"
#include "sound/milliseconds.h"
#include "sound/streams/decoder_task.h"
#include "sound/streams/sources.h"
#include "support/log.h"

namespace {

/// Lets the oscilloscope read a little past the last queued buffer.
constexpr std::size_t kScopePadding = 256;

/// Whether the sample has a decoder with more to give, after asking its owner for the next one if need be.
/// A decoder that failed has ended like any other, so that whoever waits for the stream is released.
bool HasMoreSound(SoundSource& source) {
    StreamSample& sample = *source.sample;
    if (sample.decoder->state == DecoderState::Ok)
        return true;
    return sample.callbacks.onEndChunk != nullptr && sample.callbacks.onEndChunk(sample, source.lastQueuedBuffer);
}

bool QueueSound(SoundSource& source, AudioHandle buffer, std::span<const std::uint8_t> sound) {
    const SoundDecoder& decoder = *source.sample->decoder;
    const auto failed = [&](const char* operation) {
        const AudioEnum error = audio_GetError();
        if (error != audio_NO_ERROR)
            LogPrint(LogLevel::Warning, "StreamDecoderTaskFunc(): error after %s: %x, file %s, decoded %d", operation,
                     error, decoder.fileName.c_str(), static_cast<int>(sound.size()));
        return error != audio_NO_ERROR;
    };
    // Clears any earlier error, so that the check below reports only what the upload did.
    audio_GetError();
    audio_BufferData(buffer, decoder.format, sound, decoder.frequency);
    if (failed("audio_BufferData"))
        return false;
    audio_SourceQueueBuffers(source.handle, {&buffer, 1});
    return !failed("audio_SourceQueueBuffers");
}

void FillIdleBuffers(SoundSource& source) {
    StreamSample& sample = *source.sample;
    while (!source.idleBuffers.empty() && HasMoreSound(source)) {
        // Looked up anew in each round, because onEndChunk may have replaced the decoder in
        // HasMoreSound.
        SoundDecoder& decoder = *sample.decoder;
        const std::span sound{decoder.buffer.data(), SoundDecoder_Decode(&decoder)};
        if (decoder.state == DecoderState::Error)
            LogPrint(LogLevel::Warning, "StreamDecoderTaskFunc(): SoundDecoder_Decode error %d, file %s",
                     static_cast<int>(decoder.state), decoder.fileName.c_str());
        // An empty result queues nothing and uses up no buffer; the next round judges the decoder
        // by its new state.
        if (sound.empty())
            continue;

        const AudioHandle buffer = source.idleBuffers.back();
        if (!QueueSound(source, buffer, sound))
            return;
        // Leaves the idle list only once it is queued, so a buffer that failed can be tried again
        // in a later turn.
        source.idleBuffers.pop_back();
        source.lastQueuedBuffer = buffer;
        if (sample.callbacks.onQueueBuffer != nullptr)
            sample.callbacks.onQueueBuffer(sample, buffer);
        source.scopeRing.append(sound);
    }
}

bool TakeBackPlayedBuffers(SoundSource& source) {
    StreamSample& sample = *source.sample;
    // The count is read once; a buffer that finishes during the loop waits for the next turn.
    for (AudioInt played = audio_GetSourcei(source.handle, audio_BUFFERS_PROCESSED); played > 0; --played) {
        AudioHandle buffer = 0;
        audio_GetError();
        audio_SourceUnqueueBuffers(source.handle, {&buffer, 1});
        if (const AudioEnum error = audio_GetError(); error != audio_NO_ERROR) {
            LogPrint(LogLevel::Warning, "StreamDecoderTaskFunc(): error after audio_SourceUnqueueBuffers: %x, file %s",
                     error, sample.decoder->fileName.c_str());
            return false;
        }
        source.idleBuffers.push_back(buffer);
        // From here on onEndChunk is given 0, which tells the owner that nothing queued is left to
        // be heard.
        if (source.lastQueuedBuffer == buffer)
            source.lastQueuedBuffer = 0;

        BufferTag* tag = FindTaggedBuffer(sample, buffer);
        if (tag != nullptr && sample.callbacks.onTaggedBuffer != nullptr)
            sample.callbacks.onTaggedBuffer(sample, *tag);
        // The size must be read before FillIdleBuffers puts new sound into the buffer. It moves
        // the ring to the start of the buffer now being heard.
        source.scopeRing.consume(static_cast<std::size_t>(audio_GetBufferi(buffer, audio_SIZE)));
        source.scopeTime = Time_Now();
    }
    return true;
}

} // namespace

void PlayStream(StreamSample* sample, int index, StreamOptions options) {
    if (sample == nullptr)
        return;
    // Comes before the checks below, so the source falls silent even if onStartStream vetoes the
    // new stream.
    StopStream(index);
    SoundSource& source = SourceAt(index);
    const bool soundRunning = source.streamMutex != nullptr;
    if (!soundRunning || (sample->callbacks.onStartStream != nullptr && !sample->callbacks.onStartStream(*sample)))
        return;

    SoundDecoder& decoder = *sample->decoder;
    sample->tags.clear();
    if (options.rewind)
        SoundDecoder_Rewind(&decoder);
    // When the decoder is not rewound, its own position counts too: 5 seconds in, startTime is set
    // 5 seconds further back, and the stream's clock goes on from there.
    const std::int32_t offset = sample->offset + (options.rewind ? 0 : TicksOf(SoundDecoder_GetTime(&decoder)));

    // A stream loops by its decoder starting over; the back end would only repeat the queued buffers.
    decoder.looping = options.looping;
    audio_Sourcei(source.handle, audio_LOOPING, 0);

    source.sample = sample;
    source.idleBuffers = sample->buffers;
    // Room for every buffer when full: 8 buffers of 4096 bytes would need 32768 + 256 = 33024. It
    // has to be in place before the first fill, which already copies into it.
    if (options.scope)
        source.scopeRing = ScopeRing{decoder.buffer.size() * sample->buffers.size() + kScopePadding};
    FillIdleBuffers(source);

    source.scopeTime = Time_Now();
    source.startTime = source.scopeTime - static_cast<Ticks>(offset);
    source.streamActive = true;
    audio_SourcePlay(source.handle);
    WakeStreamDecoder();
}

void StopStream(int index) {
    StopSource(index);
    SoundSource& source = SourceAt(index);
    source.streamActive = false;
    source.sample = nullptr;
    source.pauseTime.reset();
    source.lastQueuedBuffer = 0;
    source.idleBuffers.clear();
    source.scopeRing = ScopeRing{};
}

void PauseStream(int index) {
    SoundSource& source = SourceAt(index);
    source.streamActive = false;
    // A second pause keeps the first time. Paused at tick 1000 and again at 1500, then resumed at
    // 3000, the stream has startTime moved by 2000.
    source.pauseTime = source.pauseTime.value_or(Time_Now());
    audio_SourcePause(source.handle);
}

void ResumeStream(int index) {
    SoundSource& source = SourceAt(index);
    if (source.pauseTime)
        source.startTime += Time_Now() - *source.pauseTime;
    source.pauseTime.reset();
    source.streamActive = source.sample != nullptr;
    // OpenAL would start a playing source over, and a stopped one is the stream decoder task's to deal with.
    if (SourceState(source) == audio_PAUSED)
        audio_SourcePlay(source.handle);
}

bool PlayingStream(int index) {
    return SourceAt(index).streamActive;
}

void SeekStream(int index, std::uint32_t milliseconds) {
    const SoundSource& source = SourceAt(index);
    if (source.sample == nullptr)
        return;
    SoundDecoder* decoder = source.sample->decoder;
    SoundDecoder_Seek(decoder, milliseconds);
    // The sample, looping and scope settings are passed by value, as PlayStream begins by clearing
    // the source. Without the rewind it starts from the position just sought, even if the stream
    // was paused.
    PlayStream(source.sample, index,
               {.looping = decoder->looping, .scope = source.scopeRing.size() != 0, .rewind = false});
}

void StreamDecoderTaskFunc(int index) {
    SoundSource& source = SourceAt(index);
    StreamSample& sample = *source.sample;

    // Asked first, so that a source found stopped has no played buffer left in its queue after the refill. It must be
    // restarted in the same turn: OpenAL counts whatever is queued on a stopped source as played.
    const bool stopped = SourceState(source) != audio_PLAYING;
    if (!TakeBackPlayedBuffers(source))
        return;
    FillIdleBuffers(source);
    if (!stopped)
        return;

    const char* file = sample.decoder->fileName.c_str();
    // Sound still queued, or a decoder with more to give, means that the source ran dry too early
    // rather than reached its end.
    if (audio_GetSourcei(source.handle, audio_BUFFERS_QUEUED) > 0 || sample.decoder->state == DecoderState::Ok) {
        LogPrint(LogLevel::Warning, "StreamDecoderTaskFunc(): buffer underrun playing %s", file);
        audio_SourcePlay(source.handle);
        return;
    }
    LogPrint(LogLevel::Info, "StreamDecoderTaskFunc(): finished playing %s", file);
    // Inactive before the callback runs, so that PlayingStream is already false there. The sample
    // stays on the source until StopStream, which lets SeekStream start a finished stream again.
    source.streamActive = false;
    if (sample.callbacks.onEndStream != nullptr)
        sample.callbacks.onEndStream(sample);
}
