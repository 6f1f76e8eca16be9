/*
 * Cuts subtitle text into pages with estimated reading times, which recorded timestamps can then
 * replace. SplitSubtitlePages makes the last page's time negative, so that it lasts to the end of
 * the clip.
 */
#include "sound/speech/subtitle_pages.h"

#include <algorithm>

#include "support/integer_text.h"
#include "support/log.h"
#include "support/text_scan.h"

namespace {

constexpr std::size_t kMaxPages = 50;
constexpr std::size_t kMillisecondsPerByte = 80;
constexpr std::size_t kShortestPage = 1000;
constexpr std::int32_t kRestOfClip = -100000;

constexpr std::string_view kLineBreaks = "\r\n";
constexpr std::string_view kPunctuation = R"(!"#$%&'()*+,-./:;<=>?@[\]^_`{|}~)";

// Any closing punctuation counts as an ending, even a comma, and so does trailing white space.
bool EndsInMidSentence(std::string_view line) {
    return !line.empty() && kPunctuation.find(line.back()) == std::string_view::npos &&
           kWhiteSpace.find(line.back()) == std::string_view::npos;
}

} // namespace

std::vector<SubtitlePage> SplitSubtitlePages(std::string_view text) {
    std::vector<SubtitlePage> pages;
    bool cut = false;
    while (!text.empty() && pages.size() < kMaxPages) {
        const std::string_view line = TakeUntil(text, kLineBreaks);
        // Uses the cut of the line before, so it must come before cut is set anew. "We come" and
        // "in peace." become "We come..." and "..in peace.".
        std::string page = cut ? ".." : "";
        cut = !text.empty() && EndsInMidSentence(line);
        page.append(line).append(cut ? "..." : "");
        // A line of 20 bytes gets 1600 ms, while one of 5 bytes is raised from 400 to 1000. The
        // added dots do not count.
        const auto time = std::clamp<std::size_t>(line.size() * kMillisecondsPerByte, kShortestPage, INT32_MAX);
        pages.push_back({std::move(page), static_cast<std::int32_t>(time)});
        SkipAny(text, kLineBreaks);
    }
    if (!pages.empty())
        pages.back().milliseconds *= -1;
    return pages;
}

void ApplyTimestamps(std::vector<SubtitlePage>& pages, std::string_view timestamps) {
    std::vector<std::int32_t> times;
    while (!timestamps.empty()) {
        const std::string number{TakeToken(timestamps, ",\r\n")};
        const char* cursor = number.c_str();
        // Zero and unreadable entries are dropped, and later timestamps move up.
        if (const std::int32_t time = ReadInteger(cursor).value_or(0); time != 0)
            times.push_back(time);
    }
    if (times.size() + 1 < pages.size())
        LogPrint(LogLevel::Warning, "SpliceTrack(): number of timestamps doesn't match number of pages!");
    // Two timestamps for a single page add two pages without text: the first takes the second
    // timestamp, the last runs to the end of the clip.
    pages.resize(times.size() + 1, {.milliseconds = kRestOfClip});
    for (std::size_t i = 0; i < times.size(); ++i)
        pages[i].milliseconds = times[i];
}
