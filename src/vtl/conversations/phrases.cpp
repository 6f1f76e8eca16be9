/*
 * Looks up numbered phrases in the active conversation's table and either queues them as spoken
 * pieces on the current CommIo or joins them into reply text in a caller's buffer. The table's
 * text doubles as the mark for an asked phrase: DisablePhrase blanks it and PhraseEnabled tests
 * it, so a blanked phrase also comes out empty in PhraseText and in text built from it. Numbers
 * are first split into clips by the rows of the conversation's number table, then queued as one
 * piece.
 */
#include "vtl/conversations/phrases.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "resources/string_table.h"
#include "support/log.h"
#include "support/utf8.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_io.h"
#include "vtl/state/game_state.h"
#include "vtl/state/state_bits.h"

char shared_phrase_buf[kSharedPhraseBufSize];

namespace {

/// A number needs at most 16 clips with the tables we have; the list keeps room for the end mark.
constexpr std::size_t kMaxNumberClips = 19;
constexpr std::size_t kMaxNumberText = 31;

// Phrase 1 is entry 0. Null stands for a missing table or a number of 0 or less, the name codes
// included.
StringEntry* PhraseEntry(int phrase) {
    if (ActiveConversation.phrases == nullptr || phrase <= 0)
        return nullptr;
    return StringEntry_AtIndex(ActiveConversation.phrases, phrase - 1);
}

/// An entry without text counts as asked, and is never written.
char* MutablePhraseText(int phrase) {
    return StringEntry_Text(PhraseEntry(phrase));
}

// The length is bounded by the array, so a name that fills it without an end mark is read
// correctly.
std::string_view NameOf(const FlagshipName& name) {
    return {name.data(), strnlen(name.data(), name.size())};
}

/// Its own copy, since the flagship's record may change while the track still shows it.
const char* NameText(int code) {
    // Each name has its own string, so a returned pointer holds until the same name is asked for
    // again.
    static std::string commander;
    static std::string flagship;
    if (code == kCommanderNamePhrase)
        return (commander = NameOf(GameState.flagship.commanderName)).c_str();
    return (flagship = NameOf(GameState.flagship.shipName)).c_str();
}

void QueuePiece(const SpokenPiece& piece) {
    CurrentCommIo().queue(piece);
}

struct NumberClips {
    std::array<int, kMaxNumberClips> phrases{};
    std::size_t count = 0;

    void add(int phrase) {
        if (count < phrases.size())
            phrases[count++] = phrase;
    }
};

// Each row in table order takes its quotient and leaves the remainder to the rows after it. With
// plain rows for 100, 10 and 1, 205 gives the digit 2, skips the tens because 5 / 10 is 0, then
// gives the digit 5. Zero divides into no row and adds no clips.
void CollectNumberPhrases(const NumberSpeechTable& table, int number, NumberClips& clips) {
    for (const NumberSpeechRow& row : std::span{table.rows, table.rowCount}) {
        if (row.divisor <= 0)
            continue;
        int quotient = number / row.divisor;
        if (quotient == 0)
            continue;
        // The subtrahend shifts where the digits start: with divisor 1 and subtrahend 10, 13 picks
        // digits[3], while 7 goes on to the next row.
        quotient -= row.subtrahend;
        if (quotient < 0)
            continue;
        if (row.digits != nullptr) {
            if (quotient >= static_cast<int>(row.digits->size()))
                continue;
            const int phrase = (*row.digits)[static_cast<std::size_t>(quotient)];
            // A row skipped here has not reduced the number, so later rows still see all of it.
            if (phrase == 0)
                continue;
            clips.add(phrase);
        } else {
            // A row without digits speaks its quotient through the same table: with divisor 1000,
            // 23000 says 23 and then the suffix. The quotient must come out smaller than the
            // number, or the recursion would not end.
            CollectNumberPhrases(table, quotient, clips);
        }
        if (row.suffixRules != nullptr) {
            // The first rule that fits wins, so narrow rules must precede wide ones, and a divisor
            // of 0 ends the list. The number still includes this row's share: for 21, a rule with
            // divisor 10 and largest remainder 1 fits.
            for (const NumberSuffixRule* rule = row.suffixRules; rule->divisor != 0; ++rule) {
                if (number % rule->divisor <= rule->largestRemainder) {
                    clips.add(rule->phrase);
                    break;
                }
            }
        } else if (row.suffix != 0) {
            clips.add(row.suffix);
        }
        number %= row.divisor;
    }
}

void Append(std::string& result, const char* text) {
    if (text != nullptr)
        result.append(text);
}

void CopyCut(std::span<char> destination, std::string_view text) {
    if (destination.empty())
        return;
    Utf8_Copy(destination, text);
}

} // namespace

void SayPhrase(int phrase, TrackPageCallback callback) {
    if (phrase == 0)
        return;
    // The name codes are negative, so they must be handled before negative phrases are dropped
    // below.
    if (phrase == kCommanderNamePhrase || phrase == kFlagshipNamePhrase) {
        QueuePiece({.kind = SpokenPiece::Kind::Name, .phrase = phrase, .text = NameText(phrase)});
        return;
    }
    if (phrase < 0)
        return;
    const StringEntry* entry = PhraseEntry(phrase);
    QueuePiece({.kind = SpokenPiece::Kind::Phrase,
                .phrase = phrase,
                .text = PhraseText(phrase),
                .clip = StringEntry_Clip(entry),
                .timestamps = StringEntry_Timestamps(entry),
                .callback = callback});
}

void AppendPhrase(std::uint16_t phrase) {
    if (phrase == 0)
        return;
    QueuePiece({.kind = SpokenPiece::Kind::Append,
                .phrase = phrase,
                .text = PhraseText(phrase),
                .clip = StringEntry_Clip(PhraseEntry(phrase))});
}

void SayNumber(int number, const char* format) {
    if (number < 0)
        return;
    // The next call overwrites this text, and snprintf cuts it to 31 characters.
    static std::array<char, kMaxNumberText + 1> text;
    std::snprintf(text.data(), text.size(), format != nullptr ? format : "%d", number);
    SpokenPiece piece{.kind = SpokenPiece::Kind::Number, .phrase = number, .text = text.data()};
    if (const NumberSpeechTable* table = ActiveConversation.numberSpeech) {
        NumberClips clips;
        CollectNumberPhrases(*table, number, clips);
        const NumberSpeechRow& last = table->rows[table->rowCount - 1];
        // This is how 0 gets its clip: the last row's digits are indexed by the number itself,
        // without the subtrahend.
        if (clips.count == 0 && last.digits != nullptr && number < static_cast<int>(last.digits->size()))
            clips.add((*last.digits)[static_cast<std::size_t>(number)]);
        for (std::size_t i = 0; i < clips.count; ++i)
            if (const char* clip = StringEntry_Clip(PhraseEntry(clips.phrases[i])))
                piece.clips.push_back(clip);
    }
    QueuePiece(piece);
}

const char* PhraseText(int phrase) {
    const char* text = MutablePhraseText(phrase);
    return text != nullptr ? text : "";
}

bool PhraseEnabled(int phrase) {
    const char* text = MutablePhraseText(phrase);
    return text != nullptr && text[0] != '\0';
}

// Blanks the table's own text, so a pointer taken earlier from PhraseText reads as empty too.
void DisablePhrase(int phrase) {
    if (char* text = MutablePhraseText(phrase))
        text[0] = '\0';
}

void JoinPhrases(std::span<char> destination, std::initializer_list<PhrasePiece> pieces) {
    // Built apart from the destination, so a piece's text may itself lie in the buffer being
    // written.
    std::string result;
    for (const PhrasePiece& piece : pieces) {
        Append(result, PhraseText(piece.phrase));
        if (piece.text == nullptr)
            break;
        result.append(piece.text);
    }
    // The extra 1 is for the end mark: 2047 bytes of text still fit.
    if (destination.data() == shared_phrase_buf && result.size() + 1 > kSharedPhraseBufSize)
        LogFatal("Error: shared_phrase_buf size exceeded, please increase!\n");
    CopyCut(destination, result);
}

// With base 65, choices 0 to 2 give phrases 65 to 67, and choice 3 gives phrase 68, the
// commander's name and phrase 69.
void FormatAllianceName(std::span<char> destination, int basePhrase) {
    const int choice = GetState(State::AllianceName);
    std::string result = PhraseText(basePhrase + choice);
    if (choice == kAllianceNameWithCommander) {
        result.append(NameText(kCommanderNamePhrase));
        result.append(PhraseText(basePhrase + 4));
    }
    CopyCut(destination, result);
}
