// The interpreter of slide-show scripts. docs/content.md lists the commands.

#include <algorithm>
#include <limits>
#include <optional>

#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/graphics_lock.h"
#include "resources/directories.h"
#include "resources/string_table.h"
#include "support/integer_text.h"
#include "support/log.h"
#include "support/text_scan.h"
#include "support/utf8.h"
#include "vtl/content_handles.h"
#include "vtl/input_loop.h"
#include "vtl/menus/presentation.h"
#include "vtl/menus/slide_stage.h"
#include "vtl/screen/screen_fades.h"
#include "vtl/state/activity.h"

namespace {

constexpr std::size_t kMaxArgumentBytes = 511;
constexpr std::size_t kMaxTextBytes = 255;
// The first script has depth 0, so a script at depth 16 still runs but cannot call another. This
// also stops a script that calls itself.
constexpr int kMaxCallDepth = 16;
constexpr int kHexadecimal = 16;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr Ticks kWaitPollTicks = 10;
constexpr Ticks kAfterFadeTicks = kTicksPerSecond / 10;
// The upper limit for sizes, scales and fade times, 32767.
constexpr int kLargestWord = std::numeric_limits<std::int16_t>::max();

/// What follows a command's word, read from the front.
class Arguments {
public:
    // Keeps a copy of its own, so that it ends in a null for ReadInteger, which works on a plain
    // pointer.
    explicit Arguments(std::string_view source) : text(Utf8_Truncate(source, kMaxArgumentBytes)) {}

    std::optional<int> number(int base = kDecimal) {
        // ReadInteger moves the cursor, and the position follows it, so each call goes on where
        // the last one stopped.
        const char* cursor = text.c_str() + position;
        const std::optional<int> value = ReadInteger(cursor, base);
        position = static_cast<std::size_t>(cursor - text.c_str());
        return value;
    }

    std::optional<Point> point() {
        const std::optional<int> x = number();
        const std::optional<int> y = number();
        return y ? std::optional{Point{*x, *y}} : std::nullopt;
    }

    /// Milliseconds in the script. A negative time is no time.
    std::optional<Ticks> duration() {
        const std::optional<int> milliseconds = number();
        if (!milliseconds)
            return std::nullopt;
        // Multiplies in 64 bits, where the product cannot overflow, and before dividing: 500 /
        // 1000 taken first would turn half a second into 0.
        return static_cast<Ticks>(std::max(*milliseconds, 0) * std::int64_t{kTicksPerSecond} / kMillisecondsPerSecond);
    }

    /// The rest of the line, without the blanks around it.
    std::string rest() const {
        // The position does not move, so this is meant as the last thing read from a line. Text
        // after a line break is left out.
        std::string_view remainder = std::string_view{text}.substr(position);
        SkipAny(remainder, kWhiteSpace);
        return std::string{TrimEnd(TakeUntil(remainder, "\n"))};
    }

    /// Passes the word, in any case, when it comes next.
    bool skipWord(std::string_view word) {
        std::string_view remainder = std::string_view{text}.substr(position);
        const std::size_t blanks = remainder.find_first_not_of(kWhiteSpace);
        if (blanks == std::string_view::npos)
            return false;
        remainder.remove_prefix(blanks);
        // Compares the whole next word, so "SISTER" does not pass for "SIS". Without a match the
        // position stays put and the word can still be read as a number.
        const std::string_view next = remainder.substr(0, remainder.find_first_of(kWhiteSpace));
        if (!EqualsIgnoringCase(next, word))
            return false;
        position += blanks + next.size();
        return true;
    }

    // Without arguments text[0] is the string's closing null, which std::string allows to be read.
    // The cast keeps bytes above 127 from becoming negative.
    char letter() const { return static_cast<char>(CharToUpper(static_cast<unsigned char>(text[0]))); }
    std::string_view all() const { return text; }

private:
    std::string text;
    std::size_t position = 0;
};

// wakeTime is a point in time, not a length, and may already have passed. The wait then ends on
// the next pass.
struct Wait {
    Ticks wakeTime;
    bool skippable;
};

struct Movie {
    int frame;
    int lastFrame;
    Ticks frameTicks;
};

// The order of the members matters. The lock is taken before the batch begins, and as members are
// destroyed in reverse, the batch ends while the lock is still held.
struct OpenBatch {
    MutexGuard graphics{GraphicsMutex};
    DrawBatch batch;
};

// The state of one running script. A called script gets its own, with a stage and a clock of its
// own. The first three members are filled in by position in RunScript, so they must stay in front.
struct PresentationState {
    bool (*inputFunc)(PresentationState&);
    const StringEntry* script;
    int callDepth;
    int nextLine = 0;
    bool cancelled = false;

    // Optional so that RunScript can create and destroy the stage at the moments when it holds
    // GraphicsMutex.
    std::optional<SlideStage> stage{};
    Owned<Music, FreeMusic> music{};
    std::optional<OpenBatch> batch{};

    // Declared before lastSync, which is initialized from it.
    Ticks syncBase = Time_Now();
    Ticks lastSync = syncBase;
    std::optional<Wait> wait{};
    std::optional<Movie> movie{};
};

/// What a command leaves for the interpreter to do.
enum class Outcome {
    Continue,
    EndPass, ///< Let the input loop have a turn before the next command.
    // RunLine logs the line and the script goes on with the next one.
    BadLine,
};

/// False when the player cancelled.
bool RunScript(const StringEntry* script, int callDepth);

void EndBatch(PresentationState& state) {
    if (!state.batch)
        return;
    // Lets go of GraphicsMutex as well. The yield comes after that, to give other threads a chance
    // to take the lock.
    state.batch.reset();
    Thread_Yield();
}

// Commands that draw. GraphicsMutex is held.

Outcome SetDimensions(PresentationState& state, Arguments& arguments) {
    // A missing number becomes -1 and so fails the same check as a negative one.
    const int width = arguments.number().value_or(-1);
    const int height = arguments.number().value_or(-1);
    if (std::min(width, height) < 0 || std::max(width, height) > kLargestWord)
        return Outcome::BadLine;
    state.stage->setSize({width, height});
    return Outcome::Continue;
}

Outcome SelectFont(PresentationState& state, Arguments& arguments) {
    const int slot = arguments.number().value_or(-1);
    if (slot < 0 || slot >= kSlideFontCount)
        return Outcome::BadLine;
    state.stage->selectFont(slot, arguments.rest());
    return Outcome::Continue;
}

Outcome LoadPictures(PresentationState& state, Arguments& arguments) {
    state.stage->loadPictures(arguments.rest());
    return Outcome::Continue;
}

template <Color SlideStage::*Which>
Outcome SetColor(PresentationState& state, Arguments& arguments) {
    const std::optional<int> rgb = arguments.number(kHexadecimal);
    if (!rgb)
        return Outcome::BadLine;
    // The colour is written as red, green and blue in hexadecimal. For FF8000 the shifts by 16, 8
    // and 0 leave FF, FF80 and FF8000, and the cast keeps the lowest byte of each: 255, 128, 0.
    const auto byte = [&](int shift) { return static_cast<std::uint8_t>(*rgb >> shift); };
    (*state.stage).*Which = {byte(16), byte(8), byte(0)};
    return Outcome::Continue;
}

template <char SlideStage::*Which>
Outcome SetLetter(PresentationState& state, Arguments& arguments) {
    (*state.stage).*Which = arguments.letter();
    return Outcome::Continue;
}

Outcome DrawText(PresentationState& state, Arguments& arguments) {
    const std::optional<Point> at = arguments.point();
    // Taken after the position, so that "TEXT 10 20 Hello" draws "Hello" at 10, 20.
    const std::string text = arguments.rest();
    if (!at || text.empty())
        return Outcome::BadLine;
    state.stage->drawText(*at, Utf8_Truncate(text, kMaxTextBytes));
    return Outcome::Continue;
}

Outcome FadeCaptionIn(PresentationState& state, Arguments& arguments) {
    state.stage->fadeCaptionIn(arguments.all());
    return Outcome::EndPass;
}

Outcome FadeCaptionOut(PresentationState& state, Arguments& /*arguments*/) {
    state.stage->fadeCaptionOut();
    return Outcome::EndPass;
}

template <Screen From, Screen To>
Outcome CopyBackground(PresentationState& state, Arguments& /*arguments*/) {
    DCQ_PushCopy(&state.stage->area(), From, To);
    return Outcome::Continue;
}

Outcome DrawPicture(PresentationState& state, Arguments& arguments) {
    // "DRAW SIS" draws the flagship as it is fitted in place of a numbered picture.
    const bool flagship = arguments.skipWord("SIS");
    // The 0 for the flagship only gets it past the check below. It is not used as a picture
    // number.
    const std::optional<int> index = flagship ? std::optional{0} : arguments.number();
    if (!index)
        return Outcome::BadLine;
    // Everything after the picture may be left out: "DRAW 3 10 20" draws picture 3 at 10, 20 at
    // its normal scale and without turning it.
    const Point at = arguments.point().value_or(Point{});
    const int scale = arguments.number().value_or(kScaleIdentity);
    const int degrees = arguments.number().value_or(0);
    if (scale < 0 || scale > kLargestWord)
        return Outcome::BadLine;
    if (flagship)
        state.stage->drawFlagship(at, scale, degrees);
    else
        state.stage->drawPicture(*index, at, scale, degrees);
    return Outcome::Continue;
}

Outcome DrawLine(PresentationState& state, Arguments& arguments) {
    const std::optional<Point> from = arguments.point();
    const std::optional<Point> to = arguments.point();
    if (!to)
        return Outcome::BadLine;
    state.stage->drawLine({*from, *to});
    return Outcome::Continue;
}

Outcome Clear(PresentationState& /*state*/, Arguments& /*arguments*/) {
    Context_Clear();
    return Outcome::Continue;
}

// Commands that steer the script.

Outcome BeginBatch(PresentationState& state, Arguments& /*arguments*/) {
    // A BATCH inside a batch changes nothing, so batches do not nest. The batch holds
    // GraphicsMutex while later commands of the same thread lock it again, which needs a mutex
    // that allows this.
    if (!state.batch)
        state.batch.emplace();
    return Outcome::Continue;
}

Outcome Unbatch(PresentationState& state, Arguments& /*arguments*/) {
    // Ends the batch without the yield that EndBatch adds, and does nothing when none is open.
    state.batch.reset();
    return Outcome::Continue;
}

Outcome PlayScriptMusic(PresentationState& state, Arguments& arguments) {
    // Must come before the reset, which frees the music that is still playing.
    if (state.music)
        HaltGameMusic();
    state.music.reset(LoadMusicFile(arguments.rest().c_str()));
    StartGameMusic(state.music.get(), false, kBackgroundPriority);
    return Outcome::Continue;
}

// Counts from `start`, not from the moment the command runs. Time already spent on drawing is
// thereby taken off the wait, and a script stays in step with its music.
Outcome WaitFrom(Ticks start, bool skippable, PresentationState& state, Arguments& arguments) {
    const std::optional<Ticks> duration = arguments.duration();
    if (!duration)
        return Outcome::BadLine;
    state.wait = {start + *duration, skippable};
    return Outcome::EndPass;
}

Outcome WaitFromNow(PresentationState& state, Arguments& arguments) {
    return WaitFrom(Time_Now(), true, state, arguments);
}

Outcome WaitFromBase(PresentationState& state, Arguments& arguments) {
    const Outcome outcome = WaitFrom(state.syncBase, false, state, arguments);
    // Lines run only while no wait is pending, so a wait found here was set by this command. A bad
    // line leaves lastSync alone.
    if (state.wait)
        state.lastSync = state.wait->wakeTime;
    return outcome;
}

Outcome WaitFromLastSync(PresentationState& state, Arguments& arguments) {
    // Does not move lastSync. After "SYNC 2000", "DSYNC 500" wakes 2.5 seconds after the base, and
    // a further "DSYNC 700" 2.7 seconds after it.
    return WaitFrom(state.lastSync, false, state, arguments);
}

Outcome Resync(PresentationState& state, Arguments& /*arguments*/) {
    // Both move together, or a DSYNC that follows would count from a time before the new base.
    state.syncBase = state.lastSync = Time_Now();
    return Outcome::Continue;
}

template <FadeKind Kind>
Outcome Fade(PresentationState& state, Arguments& arguments) {
    const std::optional<Ticks> duration = arguments.duration();
    if (!duration)
        return Outcome::BadLine;
    const auto ticks = static_cast<int>(std::min<Ticks>(*duration, kLargestWord));
    // The next command waits for the time that CMap_FadeScreen returns and a tenth of a second
    // more. The player cannot skip this wait.
    state.wait = {CMap_FadeScreen(Kind, ticks) + kAfterFadeTicks, false};
    return Outcome::EndPass;
}

Outcome StartMovie(PresentationState& state, Arguments& arguments) {
    const int framesPerSecond = arguments.number().value_or(0);
    const int first = arguments.number().value_or(-1);
    const int last = arguments.number().value_or(-1);
    // The defaults for missing numbers, 0 and -1, are caught here too. A movie of a single frame,
    // with first equal to last, is allowed.
    if (framesPerSecond <= 0 || first < 0 || last < first)
        return Outcome::BadLine;
    state.movie = {first, last, kTicksPerSecond / static_cast<Ticks>(framesPerSecond)};
    // Frames are drawn only by ContinueWaiting, so a movie needs a wait, and this one is due at
    // once. "MOVIE 10 0 4" shows frames 0 to 4, each for a tenth of a second, and a skip ends the
    // wait and the movie together.
    state.wait = {Time_Now(), true};
    return Outcome::EndPass;
}

Outcome CallPresentationScript(PresentationState& state, Arguments& arguments) {
    const std::string file = arguments.rest();
    if (state.callDepth >= kMaxCallDepth) {
        LogPrint(LogLevel::Warning, "Scripts are nested too deeply to call '%s'", file.c_str());
        return Outcome::Continue;
    }
    // Owns the text that RunScript reads, so it has to live until that call returns.
    const Owned<StringTable, StringTable_Free> table{StringTable_LoadFile(ContentDirHandle, file.c_str())};
    const StringEntry* script = StringTable_First(table.get());
    if (!script)
        return Outcome::BadLine;
    // Runs the whole called script before returning. If the player cancels it, the caller is
    // marked as well and stops on its next pass, and so on up to the first script.
    state.cancelled = !RunScript(script, state.callDepth + 1);
    return Outcome::EndPass;
}

/// What the interpreter sees to before a command runs.
enum class Needs : std::uint8_t {
    Graphics = 1,
    // An open batch is ended first. These commands take effect over time or, like CALL, run a loop
    // of their own, and a batch would keep GraphicsMutex locked throughout.
    NoBatch = 2,
};

struct Command {
    const char* word;
    Outcome (*run)(PresentationState&, Arguments&);
    Flags<Needs> needs = {};
};

// Words are compared whole and in any case, so the order of the rows does not matter. A command
// without needs runs with no lock taken for it, which suffices for those that only set a field of
// the stage.
constexpr Command kCommands[] = {
    {"DIMS", SetDimensions, Needs::Graphics},
    {"FONT", SelectFont, Needs::Graphics},
    {"ANI", LoadPictures, Needs::Graphics},
    {"MUSIC", PlayScriptMusic},
    {"WAIT", WaitFromNow},
    {"SYNC", WaitFromBase},
    {"RESYNC", Resync},
    {"DSYNC", WaitFromLastSync},
    {"TC", SetColor<&SlideStage::textColor>},
    {"TBC", SetColor<&SlideStage::backColor>},
    {"TFC", SetColor<&SlideStage::fadeColor>},
    {"TVA", SetLetter<&SlideStage::verticalAlignment>},
    {"TE", SetLetter<&SlideStage::textEffect>},
    {"TEXT", DrawText, Needs::Graphics},
    {"TFI", FadeCaptionIn, {Needs::Graphics, Needs::NoBatch}},
    {"TFO", FadeCaptionOut, {Needs::Graphics, Needs::NoBatch}},
    {"SAVEBG", CopyBackground<Screen::Main, Screen::Extra>, Needs::Graphics},
    {"RESTBG", CopyBackground<Screen::Extra, Screen::Main>, Needs::Graphics},
    {"DRAW", DrawPicture, Needs::Graphics},
    {"BATCH", BeginBatch},
    {"UNBATCH", Unbatch},
    {"FTC", Fade<FadeKind::ToNormal>, Needs::NoBatch},
    {"FTB", Fade<FadeKind::ToBlack>, Needs::NoBatch},
    {"FTW", Fade<FadeKind::ToWhite>, Needs::NoBatch},
    {"CLS", Clear, {Needs::Graphics, Needs::NoBatch}},
    {"CALL", CallPresentationScript, Needs::NoBatch},
    {"LINE", DrawLine, Needs::Graphics},
    {"MOVIE", StartMovie},
};

/// False when the pass is over.
bool RunLine(PresentationState& state, const char* line) {
    std::string_view rest = line;
    const std::string_view word = TakeToken(rest, kWhiteSpace);
    const Command* command =
        std::ranges::find_if(kCommands, [&](const Command& known) { return EqualsIgnoringCase(word, known.word); });
    // Empty lines and unknown words are passed over without a message.
    if (command == std::end(kCommands))
        return true;

    // Comes before the lock below, so that the yield in EndBatch happens while this function does
    // not hold GraphicsMutex.
    if (command->needs.has(Needs::NoBatch))
        EndBatch(state);
    std::optional<MutexGuard> graphics;
    if (command->needs.has(Needs::Graphics))
        graphics.emplace(GraphicsMutex);
    Arguments arguments{rest};
    const Outcome outcome = command->run(state, arguments);
    if (outcome == Outcome::BadLine)
        LogPrint(LogLevel::Warning, "Bad %s command '%s'", command->word, line);
    // A bad line does not end the pass.
    return outcome != Outcome::EndPass;
}

/// Shows the movie's next frame and returns how long it stays.
Ticks DrawMovieFrame(PresentationState& state) {
    // A copy, because the reset below destroys the original before frameTicks is returned.
    const Movie movie = *state.movie;
    MutexGuard graphics{GraphicsMutex};
    state.stage->drawPicture(movie.frame);
    // After the last frame the movie is gone but the wait is not. The caller still sleeps for that
    // frame's time, and the next pass finds the wait due without a movie and ends it.
    if (movie.frame == movie.lastFrame)
        state.movie.reset();
    else
        ++state.movie->frame;
    return movie.frameTicks;
}

void ContinueWaiting(PresentationState& state) {
    // The signed difference stays right when the tick count wraps around: at 0xFFFFFFFE with a
    // wake time of 5 it is -7, so the wait is not yet due, though a plain comparison would say it
    // was.
    const bool due = static_cast<std::int32_t>(Time_Now() - state.wait->wakeTime) >= 0;
    const bool skipped = state.wait->skippable && MenuKeys.any(MenuKey::Select, MenuKey::Special, MenuKey::Right);
    if (skipped || (due && !state.movie)) {
        state.wait.reset();
        state.movie.reset();
    } else {
        // Either sleep is short, so that the input loop soon gets to look at the keys again.
        Thread_Sleep(due ? DrawMovieFrame(state) : kWaitPollTicks);
    }
}

bool PresentationFrame(PresentationState& state) {
    // Checked before anything else, so cancelling works during any wait, even one that cannot be
    // skipped. A cancel from a called script is kept.
    state.cancelled = state.cancelled || MenuKeys[MenuKey::Cancel] || AbortRequested();
    if (state.cancelled)
        return false;
    if (state.wait) {
        ContinueWaiting(state);
        return true;
    }
    bool passOver = false;
    // nextLine moves on before the line runs, so the next pass starts after the command that ended
    // this one.
    while (!passOver && state.nextLine < StringEntry_TableCount(state.script))
        passOver = !RunLine(state, TextAt(state.script, state.nextLine++));
    // A batch therefore does not outlast a pass: one that is open when a WAIT comes is shown
    // before the waiting starts.
    EndBatch(state);
    // False only when the lines ran out. If the last line is a WAIT, the pass ends with true, the
    // wait is served, and the call after it finds no lines and ends the loop.
    return passOver;
}

bool RunScript(const StringEntry* script, int callDepth) {
    PresentationState state{PresentationFrame, script, callDepth};
    // The stage is created and destroyed under this lock, but the loop must run without it.
    // MutexRelease gives it up for the inner block and takes it back at the block's end, in time
    // for the reset.
    MutexGuard graphics{GraphicsMutex};
    state.stage.emplace();
    {
        MutexRelease playing{GraphicsMutex};
        SetMenuClickSounds({}, {});
        RunInputLoop(state, PendingInput::Discard);
        // Comes before the state is destroyed at the end of this function, which frees the
        // script's music.
        FadeOutGameMusic();
    }
    state.stage.reset();
    return !state.cancelled;
}

} // namespace

bool RunPresentationScript(const StringEntry* script) {
    if (script)
        RunScript(script, 0);
    // Tells only whether there was a script to run. That the player cancelled it is not reported.
    return script != nullptr;
}
