// The dialogue tables of conversations, as the content or an add-on may hold them: whatever the phrases, their clip
// names and their timestamps, loading the table and holding a talk with it (lines said, continued and numbered, names,
// replies built and offered, phrases disabled, and every page of the speech track shown as a subtitle) reads nothing
// outside the table and never ends the game.
//
// An input is the dialogue text. A NUL ends it; the byte after it picks whose talk it is (its text box, its font and
// its number table), and the rest is the timestamp file. A dialogue of the content, with a NUL and its speaker's
// number, makes a seed.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "graphics/draw_queue.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/gfx_resources.h"
#include "graphics/graphics_lock.h"
#include "resources/resource_index.h"
#include "resources/string_table.h"
#include "sound/speech/speech_track.h"
#include "support/locks.h"
#include "support/log.h"
#include "support/owned.h"
#include "support/utf8.h"
#include "tests/vtl/fixtures/headless_game.h"
#include "vtl/conversations/comm_descriptor.h"
#include "vtl/conversations/comm_screen.h"
#include "vtl/conversations/comm_screen_state.h"
#include "vtl/conversations/comm_text.h"
#include "vtl/conversations/conversation.h"
#include "vtl/conversations/phrases.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/state/game_state.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

constexpr const char* kDialogueKey = "comm.fuzzed.dialogue";
/// More phrases than this are said by a sample of every so many, and only so many pages are shown.
constexpr int kPhrasesSaid = 24;
constexpr int kPagesShown = 6;
constexpr std::array kNumbersSaid{0, 7, 19, 342, 1207, 65535, 999999};

/// The game at its main menu with every speaker's template, the player's font and a subtitle layer.
struct Stage {
    Stage() {
        LogSetOutput(std::fopen("/dev/null", "w"));
        Res_define(kDialogueKey, "CONVERSATION:dialogue.txt:comm/fuzzed/:timestamps.txt");
        InitNewGameState();
        for (int id = 0; id < CONV_NONE; ++id)
            templates[static_cast<std::size_t>(id)] = *GetRaceCommDescriptor(static_cast<ConversationId>(id));
        font = LoadFontResource("font.player");
        Require(font != nullptr);
        const MutexGuard graphics{GraphicsMutex};
        layer = FrameSet_New(FrameSetFlag::Pixmap, kPictureWidth, ScreenHeight - 133, 1);
        replies = FrameSet_New(FrameSetFlag::Pixmap, ScreenWidth, ScreenHeight, 1);
        CommScreen.subtitle.layer = FrameSet_FirstFrame(layer);
        CommScreen.playerFont = font;
    }

    HeadlessGame game;
    std::array<ConversationDescriptor, CONV_NONE> templates;
    Font* font = nullptr;
    FrameSet* layer = nullptr;
    FrameSet* replies = nullptr;
};

void ShowPages(const Stage& stage) {
    const MutexGuard graphics{GraphicsMutex};
    const FrameDrawing into{FrameSet_FirstFrame(stage.replies)};
    int shown = 0;
    for (const TrackChunk* page = GetFirstTrackPage(); page != nullptr && shown < kPagesShown;
         page = GetNextTrackPage(page)) {
        const char* text = GetTrackPageText(page);
        if (text == nullptr)
            continue;
        ++shown;
        ForgetSubtitleLayer();
        DrawCommText({.baseline = ActiveConversation.textAnchor,
                      .text = text,
                      .align = static_cast<TextAlign>(ActiveConversation.textAlign)},
                     CommTextMode::Subtitle);
    }
}

void OfferAndShowReplies(const Stage& stage, int count) {
    ReplyList list;
    CommScreen.list = &list;
    for (int phrase = 1; phrase <= kMaxReplies; ++phrase)
        OfferReply(static_cast<std::uint16_t>(phrase % (count + 1) + 1), nullptr);
    OfferReply(1, nullptr, PhraseText(2));
    {
        const MutexGuard graphics{GraphicsMutex};
        const FrameDrawing into{FrameSet_FirstFrame(stage.replies)};
        list.selected = static_cast<std::uint8_t>(list.count - 1);
        DrawReplyMenu(list);
        Utf8_Copy(list.lastReply, list.entries[0].text.text);
        DrawPlayerLine(list);
    }
    CommScreen.list = nullptr;
}

void HoldTalk(const Stage& stage, int count) {
    const int step = count > kPhrasesSaid ? count / kPhrasesSaid : 1;
    for (int phrase = 1; phrase <= count + 1; phrase += step) {
        SayPhrase(phrase);
        AppendPhrase(static_cast<std::uint16_t>(phrase + 1));
    }
    for (const int number : kNumbersSaid)
        SayNumber(number);
    SayPhrase(kCommanderNamePhrase);
    SayPhrase(kFlagshipNamePhrase);
    ShowPages(stage);
    StopTrack();

    // A reply too long for the shared buffer ends the game on purpose; these go into buffers of their own.
    std::array<char, 40> small{};
    std::array<char, 4 * kSharedPhraseBufSize> large{};
    JoinPhrases(small, {{1, " "}, {2, nullptr}});
    JoinPhrases(large, {{count, ""}, {1, nullptr}});
    FormatAllianceName(small, count);
    OfferAndShowReplies(stage, count);
    for (int phrase = 1; phrase <= count; phrase += step) {
        DisablePhrase(phrase);
        Require(!PhraseEnabled(phrase));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Stage stage;
    std::string_view input{reinterpret_cast<const char*>(data), size};
    const std::string_view dialogue = input.substr(0, input.find('\0'));
    input.remove_prefix(std::min(input.size(), dialogue.size() + 1));
    const int speaker = input.empty() ? CONV_COMMANDER : static_cast<std::uint8_t>(input.front()) % CONV_NONE;
    input.remove_prefix(std::min<std::size_t>(input.size(), 1));
    stage.game.config.write("dialogue.txt", dialogue);
    stage.game.config.write("timestamps.txt", input);

    ActiveConversation = stage.templates[static_cast<std::size_t>(speaker)];
    ActiveConversation.font = stage.font;
    const Owned<StringTable, StringTable_Free> table{GetStringTableResource(kDialogueKey)};
    ActiveConversation.phrases = StringTable_First(table.get());
    if (ActiveConversation.phrases != nullptr)
        HoldTalk(stage, StringEntry_TableCount(ActiveConversation.phrases));
    ActiveConversation.phrases = nullptr;
    PGX_DrainDrawQueue();
    return 0;
}
