/*
 * Shows a report in the scan window, typed letter by letter and page by page, then puts back what
 * was there. ShowReport prepares the context and font; TypeReport has the whole text laid out
 * first, then draws each page glyph by glyph, waiting as long as each glyph's delay says. The
 * laid-out pages hold views into the text and the continuation line, so both must outlive them.
 * GraphicsMutex is held on entry, given up while typing and taken again for each drawing.
 */
#include "vtl/planets/scan/planet_report.h"

#include <optional>
#include <string>

#include "graphics/context.h"
#include "graphics/draw_queue.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "resources/string_table.h"
#include "support/options.h"
#include "support/utf8.h"
#include "vtl/battle/battle_sounds.h"
#include "vtl/game_sound.h"
#include "vtl/game_strings.h"
#include "vtl/input_loop.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/scan/scan_context.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"
#include "vtl/state/activity.h"

namespace {

// A column takes six pixels: the five of kDefaultCell and a gap of one.
constexpr int kReportLineLength = kMapWidth / 6;
constexpr Color kReportGreen{0, 255, 0};
constexpr Color kCellGreen{0, 57, 0};
constexpr int kPlainCellFrame = 18;
constexpr int kGradientCellFrame = 21;
constexpr Extent kDefaultCell{5, 5};

constexpr Ticks kLetterTicks = 42;
constexpr Ticks kCommaTicks = 252;
constexpr Ticks kStopTicks = 420;
constexpr Ticks kWordEndTicks = 42;

bool GradientLettering() {
    return opt_textgradients == PresentationStyle::Pc;
}

Frame* CellFrame() {
    if (!SystemArt.background)
        return nullptr;
    return Frame_AtIndex(SystemArt.background, GradientLettering() ? kGradientCellFrame : kPlainCellFrame);
}

// Until the art is loaded there is no cell to measure, and the fixed size keeps the text spaced.
Extent CellSize() {
    const Frame* cell = CellFrame();
    return cell ? cell->size : kDefaultCell;
}

struct ReportChar {
    char32_t code = 0;
    // Points into the decoded text, so a glyph can be drawn later without encoding it again.
    std::string_view utf8;
};

std::vector<ReportChar> DecodeChars(std::string_view text) {
    std::vector<ReportChar> chars;
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    while (cursor < end) {
        const char* start = cursor;
        const char32_t code = Utf8_DecodeCharBounded(cursor, end);
        // Ends at a zero character, and also when the decoder has not moved on, which would
        // otherwise loop for ever.
        if (code == 0 || cursor == start)
            break;
        chars.push_back({code, {start, static_cast<std::size_t>(cursor - start)}});
    }
    return chars;
}

/// Lays out reports the way typing reads them: a word at a time, counting down the characters left.
class ReportLayout {
public:
    // The smaller of the count and the decoded characters is used, so position + left never passes
    // the end of chars. Members are initialised in the order they are declared, so chars must stay
    // declared above left.
    ReportLayout(std::string_view text, int count, std::string_view continuation, int lineLength)
        : chars(DecodeChars(text)), goesOn(DecodeChars(continuation)), lineLength(lineLength),
          left(std::min<int>(count, static_cast<int>(chars.size()))) {}

    // Each page takes at least one character, because layLine always consumes a word, part of one
    // or a separator, so the loop ends. This needs a lineLength of at least 1.
    std::vector<ReportPage> pages() {
        std::vector<ReportPage> result;
        while (left > 0) {
            ReportPage& page = result.emplace_back();
            for (int line = 0; line < kReportPageLines && left > 0; ++line) {
                // The last line of a page holds text only if the rest fits on it. Otherwise the
                // continuation takes the line and consumes nothing, so the next page starts with
                // the text that would have stood here.
                if (line == kReportPageLines - 1 && textGoesOnPastThisLine()) {
                    layContinuation(page, line);
                    break;
                }
                layLine(page, line);
            }
        }
        return result;
    }

private:
    /// More than a line is left, or a new line begins before the end.
    bool textGoesOnPastThisLine() const {
        if (left > lineLength)
            return true;
        // A newline as the very last character starts nothing new and does not count.
        for (int i = 0; i < left; ++i)
            if (chars[static_cast<std::size_t>(position + i)].code == '\n')
                return i + 1 < left;
        return false;
    }

    // Gives 0 when two separators follow one another; layLine then lays nothing and just takes the
    // next separator.
    int wordLength() const {
        int length = 0;
        while (length < left && IsPrintableChar(chars[static_cast<std::size_t>(position + length)].code))
            ++length;
        return length;
    }

    void layWord(ReportPage& page, const std::vector<ReportChar>& from, int first, int length, int line, int column,
                 bool whole) {
        for (int i = 0; i < length; ++i) {
            const ReportChar& c = from[static_cast<std::size_t>(first + i)];
            const bool endsWord = whole && i == length - 1;
            page.push_back({c.utf8, line, column + i, ReportCharDelay(c.code, endsWord)});
        }
    }

    // With a lineLength of 10, "alpha beta gamma" puts alpha in columns 0 to 4, lets the space
    // take column 5 and puts beta in 6 to 9. The next space brings the column to 11, which ends
    // the line, and gamma begins the next one.
    void layLine(ReportPage& page, int line) {
        int column = 0;
        char32_t separator = 0;
        do {
            int length = wordLength();
            if (column + length > lineLength) {
                if (column > 0)
                    return; // the word begins the next line
                // A word longer than a whole line would never fit, so it is cut at the line's end.
                length = lineLength;
                // Not marked as whole, so the cut gets no word-end pause. A word of 12 letters on
                // a line of 10 leaves 2 for the next line.
                layWord(page, chars, position, length, line, column, false);
                position += length;
                left -= length;
                return;
            }
            layWord(page, chars, position, length, line, column, true);
            position += length;
            left -= length;
            column += length;
            separator = 0;
            // The separator is used up without being drawn and leaves its column empty, so the
            // next line never begins with it.
            if (left != 0) {
                separator = chars[static_cast<std::size_t>(position)].code;
                ++position;
                --left;
            }
            ++column;
        } while (column < lineLength && separator != '\n' && left != 0);
    }

    // Centres the text: 11 characters on a line of 40 start at column 20 - 5 = 15. The
    // continuation must fit the line, or it would start at a negative column.
    void layContinuation(ReportPage& page, int line) {
        const int length = static_cast<int>(goesOn.size());
        int column = lineLength / 2 - length / 2;
        for (int i = 0; i < length; ++i, ++column) {
            if (IsPrintableChar(goesOn[static_cast<std::size_t>(i)].code))
                layWord(page, goesOn, i, 1, line, column, i + 1 == length || goesOn[i + 1].code == ' ');
        }
    }

    std::vector<ReportChar> chars;
    std::vector<ReportChar> goesOn;
    int lineLength;
    int left;
    int position = 0;
};

Point GlyphBaseline(const ReportGlyph& glyph, Extent cell) {
    return {(cell.width + 1) * glyph.column + (cell.width >> 1), (cell.height + 1) * (glyph.line + 1)};
}

void DrawGlyph(const ReportGlyph& glyph, Extent cell) {
    Font_DrawText({.baseline = GlyphBaseline(glyph, cell), .text = glyph.text});
}

void PlayClick(const StringEntry* click) {
    if (click)
        PlayBattleSound(click, NoSoundPosition(), nullptr, kEffectPriority);
}

} // namespace

// A plain letter waits 42 ticks, the last letter of a word 84, and a full stop that ends a word
// 420 + 42 = 462.
Ticks ReportCharDelay(char32_t character, bool endsWord) {
    Ticks delay = kLetterTicks;
    if (character == ',')
        delay = kCommaTicks;
    else if (character == '.' || character == '!' || character == '?')
        delay = kStopTicks;
    return endsWord ? delay + kWordEndTicks : delay;
}

std::vector<ReportPage> LayOutReport(std::string_view text, int count, std::string_view continuation, int lineLength) {
    return ReportLayout{text, count, continuation, lineLength}.pages();
}

void ClearReportWindow() {
    DrawBatch batch;
    ClearToColor(kBlack);
    Frame* cell = CellFrame();
    if (!cell)
        return;
    const Extent size = cell->size;
    const Color oldColor = Context_SetFgColor(kCellGreen);
    for (int row = 0; row < kReportPageLines; ++row) {
        for (int column = 0; column < kReportLineLength; ++column) {
            const Point corner{(size.width >> 1) + column * (size.width + 1), 1 + row * (size.height + 1)};
            // Adding the hot spot cancels the shift that stamping applies, so the cell's corner
            // lands on the computed point.
            const Stamp stamp{corner + Frame_GetHotSpot(cell), cell};
            // Gradient cells keep their own colours; plain ones are only a shape filled with
            // kCellGreen.
            if (GradientLettering())
                Draw_Stamp(stamp);
            else
                Draw_FilledStamp(stamp);
        }
    }
    Context_SetFgColor(oldColor);
}

void TypeReport(std::string_view text, int count, const StringEntry* clickSound) {
    if (count <= 0)
        return;
    // Must be a named variable that lives as long as the pages, whose glyphs point into it.
    const std::string continuation = std::string{GameText(GameString::ReportGoesOn)} + "\n";
    const std::vector<ReportPage> pages = LayOutReport(text, count, continuation, kReportLineLength);
    const Extent cell = CellSize();
    // Once a key turns this off it stays off, so all later pages appear whole too.
    bool typing = true;
    MutexRelease typingWaits{GraphicsMutex};
    // Drops input from before the report, so an old key press cannot skip the typing.
    DiscardPendingInput();
    for (const ReportPage& page : pages) {
        // The lock is declared before the batch, so on leaving the loop body the batch ends first.
        // The guards further down lock the mutex again while this one holds it, so the same thread
        // must be able to lock it twice.
        std::optional<MutexGuard> held;
        std::optional<DrawBatch> batch;
        const auto drawAtOnce = [&] {
            held.emplace(GraphicsMutex);
            batch.emplace();
        };
        if (!typing)
            drawAtOnce();
        {
            MutexGuard graphics{GraphicsMutex};
            ClearReportWindow();
            Context_SetFgColor(kReportGreen);
        }
        for (const ReportGlyph& glyph : page) {
            // After an abort request the rest is drawn without clicks or waits.
            if (!typing || AbortRequested()) {
                MutexGuard graphics{GraphicsMutex};
                DrawGlyph(glyph, cell);
                continue;
            }
            {
                MutexGuard graphics{GraphicsMutex};
                DrawGlyph(glyph, cell);
            }
            PlayClick(clickSound);
            // The delay counts from after the click. A key press puts the rest of the page under
            // one lock and one batch.
            if (WaitAnyKeyUntil(HeldKey::ReleaseFirst, Time_Now() + glyph.delay, PendingInput::Keep)) {
                typing = false;
                drawAtOnce();
            }
        }
        // The batch ends while its lock is still held, and both are gone before the wait below,
        // which has no time limit.
        batch.reset();
        held.reset();
        // A wait that returns false ends the report with the later pages unshown.
        if (!WaitAnyKey(HeldKey::ReleaseFirst, kNoTimeLimit, PendingInput::Keep))
            break;
    }
}

void ShowReport(const StringEntry* clickSound) {
    SystemVisit& visit = *CurrentSystem;
    bool made = false;
    {
        // Notes whether the scan context was created by this call, so that one already in use is
        // not freed at the end. The inner block makes sure that the context is no longer current
        // when it is freed.
        ContextScope context{GetScanContext(&made)};
        const SavedArea under = SaveScreenArea();
        Font* oldFont = Context_SetFont(visit.reportFont);
        Frame* oldEffect = Context_SetFontEffect(GradientLettering() ? visit.reportFontEffect : nullptr);
        const char* text = visit.report ? StringEntry_Text(visit.report) : nullptr;
        if (text)
            TypeReport(text, StringEntry_CharCount(visit.report), clickSound);
        Context_SetFontEffect(oldEffect);
        Context_SetFont(oldFont);
        // Done while the scan context is still current, since the area was saved from it. A visit
        // without a report gets here too, with nothing typed.
        under.restore();
    }
    if (made)
        FreeScanContext();
    // Lets others draw while the player still holds the key that closed the report. Waiting for
    // its release keeps it from acting on the next screen.
    MutexRelease keysUp{GraphicsMutex};
    WaitInputReleased(kNoTimeLimit, PendingInput::Discard);
}
