/*
 * Keeps one conversation template and one init function for each speaker, in two parallel arrays
 * indexed by the numeric value of Speaker. PrepareSpeaker joins them: it looks up both entries and
 * lets the init complete the template in place, or returns the template as it stands when the init
 * is null. SubstituteConversationInit swaps an entry of the second array, so it affects later
 * preparations and not a descriptor already handed out. Both arrays are mutable and last for the
 * whole program, so what an init writes into a template is still there at the next talk. Nothing
 * here takes a lock.
 */
#include "vtl/conversations/speakers.h"

#include <array>

#include "vtl/conversations/scripts/script_inits.h"

namespace {

// The last template alone uses this as its text colour; the other 26 use white. Its background is
// black too, so the template by itself gives no contrast between text and background.
constexpr Color kHimbaloNeutral = kBlack;

// Every template starts with no handlers and an empty text box: its init fills them. Animations come with each
// speaker's script.
std::array<ConversationDescriptor, kSpeakerCount> templates{{
    {.graphicsKey = "comm.pembrik.graphics",
     .fontKey = "comm.pembrik.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.pembrik.colortable",
     .musicKey = "comm.pembrik.music",
     .phrasesKey = "comm.pembrik.dialogue"},
    {.graphicsKey = "comm.nexari.graphics",
     .fontKey = "comm.nexari.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.nexari.colortable",
     .musicKey = "comm.nexari.music",
     .phrasesKey = "comm.nexari.dialogue"},
    {.graphicsKey = "comm.syllox.graphics",
     .fontKey = "comm.syllox.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.syllox.colortable",
     .musicKey = "comm.syllox.music",
     .phrasesKey = "comm.syllox.dialogue"},
    {.graphicsKey = "comm.commander.graphics",
     .fontKey = "comm.commander.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::Half,
     .colormapKey = "comm.commander.colortable",
     .musicKey = "comm.commander.music",
     .phrasesKey = "comm.commander.dialogue"},
    {.graphicsKey = "comm.kapreth.graphics",
     .fontKey = "comm.kapreth.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::Half,
     .colormapKey = "comm.kapreth.colortable",
     .musicKey = "comm.kapreth.music",
     .phrasesKey = "comm.kapreth.dialogue"},
    {.graphicsKey = "comm.zuvenne.graphics",
     .fontKey = "comm.zuvenne.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::Half,
     .colormapKey = "comm.zuvenne.colortable",
     .musicKey = "comm.zuvenne.music",
     .phrasesKey = "comm.zuvenne.dialogue"},
    {.graphicsKey = "comm.tabrisk.graphics",
     .fontKey = "comm.tabrisk.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.tabrisk.colortable",
     .musicKey = "comm.tabrisk.music",
     .phrasesKey = "comm.tabrisk.dialogue"},
    {.graphicsKey = "comm.reshpa.graphics",
     .fontKey = "comm.reshpa.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.reshpa.colortable",
     .musicKey = "comm.reshpa.music",
     .phrasesKey = "comm.reshpa.dialogue"},
    {.graphicsKey = "comm.yib.graphics",
     .fontKey = "comm.yib.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.yib.colortable",
     .musicKey = "comm.yib.music",
     .phrasesKey = "comm.yib.dialogue"},
    {.graphicsKey = "comm.wellibo.graphics",
     .fontKey = "comm.wellibo.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.wellibo.colortable",
     .musicKey = "comm.wellibo.music",
     .phrasesKey = "comm.wellibo.dialogue"},
    {.graphicsKey = "comm.corrask.graphics",
     .fontKey = "comm.corrask.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::Half,
     .colormapKey = "comm.corrask.colortable",
     .musicKey = "comm.corrask.music",
     .phrasesKey = "comm.corrask.rebel.dialogue"},
    {.graphicsKey = "comm.garnuk.graphics",
     .fontKey = "comm.garnuk.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.garnuk.colortable",
     .musicKey = "comm.garnuk.music",
     .phrasesKey = "comm.garnuk.dialogue"},
    {.graphicsKey = "comm.vaspeen.graphics",
     .fontKey = "comm.vaspeen.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.vaspeen.colortable",
     .musicKey = "comm.vaspeen.music",
     .phrasesKey = "comm.vaspeen.dialogue"},
    {.graphicsKey = "comm.probe.graphics",
     .fontKey = "comm.probe.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.probe.colortable",
     .musicKey = "comm.probe.music",
     .phrasesKey = "comm.probe.dialogue"},
    {.graphicsKey = "comm.safeones.graphics",
     .fontKey = "comm.krellim.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.safeones.colortable",
     .musicKey = "comm.krellim.music",
     .phrasesKey = "comm.safeones.dialogue"},
    {.graphicsKey = "comm.krellim.graphics",
     .fontKey = "comm.krellim.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.krellim.colortable",
     .musicKey = "comm.krellim.music",
     .phrasesKey = "comm.krellim.dialogue"},
    {.graphicsKey = "comm.commander.graphics",
     .fontKey = "comm.commander.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::Half,
     .colormapKey = "comm.commander.colortable",
     .musicKey = "comm.commander.music",
     .phrasesKey = "comm.starbase.dialogue"},
    {.graphicsKey = "comm.dabrone.graphics",
     .fontKey = "comm.dabrone.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.dabrone.colortable",
     .musicKey = "comm.dabrone.music",
     .phrasesKey = "comm.dabrone.dialogue"},
    {.graphicsKey = "comm.olvasti.graphics",
     .fontKey = "comm.olvasti.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.olvasti.colortable",
     .musicKey = "comm.olvasti.music",
     .phrasesKey = "comm.olvasti.dialogue"},
    {.graphicsKey = "comm.talkingpet.graphics",
     .fontKey = "comm.talkingpet.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.talkingpet.colortable",
     .musicKey = "comm.talkingpet.music",
     .phrasesKey = "comm.talkingpet.dialogue"},
    {.graphicsKey = "comm.emrokai.graphics",
     .fontKey = "comm.emrokai.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.emrokai.colortable",
     .musicKey = "comm.emrokai.music",
     .phrasesKey = "comm.emrokai.dialogue"},
    {.graphicsKey = "comm.tizzek.graphics",
     .fontKey = "comm.tizzek.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.tizzek.colortable",
     .musicKey = "comm.tizzek.music",
     .phrasesKey = "comm.tizzek.dialogue"},
    {.graphicsKey = "comm.velgor.graphics",
     .fontKey = "comm.velgor.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.velgor.colortable",
     .musicKey = "comm.velgor.music",
     .phrasesKey = "comm.velgor.dialogue"},
    {.graphicsKey = "comm.brannoc.graphics",
     .fontKey = "comm.brannoc.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::Half,
     .colormapKey = "comm.brannoc.colortable",
     .musicKey = "comm.brannoc.music",
     .phrasesKey = "comm.brannoc.dialogue"},
    {.graphicsKey = "comm.jeel.graphics",
     .fontKey = "comm.jeel.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::None,
     .colormapKey = "comm.jeel.colortable",
     .musicKey = "comm.jeel.music",
     .phrasesKey = "comm.jeel.dialogue"},
    {.graphicsKey = "comm.corrask.graphics",
     .fontKey = "comm.corrask.font",
     .textFg = kWhite,
     .textBg = kBlack,
     .textValign = SubtitleRise::Half,
     .colormapKey = "comm.corrask.colortable",
     .musicKey = "comm.corrask.music",
     .phrasesKey = "comm.corrask.dialogue"},
    {.graphicsKey = "comm.himbalo.graphics",
     .fontKey = "comm.himbalo.font",
     .textFg = kHimbaloNeutral,
     .textBg = kBlack,
     .textValign = SubtitleRise::Half,
     .colormapKey = "comm.himbalo.colortable",
     .musicKey = "comm.himbalo.music",
     .phrasesKey = "comm.himbalo.dialogue"},
}};

/// A speaker without an init has no script yet: its talks are skipped.
std::array<ConversationInit, kSpeakerCount> inits = [] {
    // The braces set every slot to null before the assignments below. A speaker added to the enum
    // without a line here therefore keeps a null init, and PrepareSpeaker hands out its template
    // unchanged instead of calling through an indeterminate pointer.
    std::array<ConversationInit, kSpeakerCount> written{};
    // Each assignment names its slot, so the order of these lines is free and differs from the
    // enum's. The templates above have no such names: they are matched by position alone.
    // Commander is the fourth enumerator, value 3, and so must be the fourth template. Inserting
    // or moving an enumerator means moving its template as well, and keeping kSpeakerCount equal
    // to the number of enumerators.
    written[static_cast<std::size_t>(Speaker::Commander)] = PrepareCommanderConversation;
    written[static_cast<std::size_t>(Speaker::Nexari)] = PrepareNexariConversation;
    written[static_cast<std::size_t>(Speaker::Syllox)] = PrepareSylloxConversation;
    written[static_cast<std::size_t>(Speaker::Pembrik)] = PreparePembrikConversation;
    written[static_cast<std::size_t>(Speaker::Tabrisk)] = PrepareTabriskConversation;
    written[static_cast<std::size_t>(Speaker::Reshpa)] = PrepareReshpaConversation;
    written[static_cast<std::size_t>(Speaker::Yib)] = PrepareYibConversation;
    written[static_cast<std::size_t>(Speaker::Kapreth)] = PrepareKaprethConversation;
    written[static_cast<std::size_t>(Speaker::Zuvenne)] = PrepareZuvenneConversation;
    // Starbase has value 16, and template 16 takes its graphics, font, colour table and music from
    // the commander's keys; only the dialogue key differs. The two are still separate descriptors,
    // so what one init writes does not reach the other's template.
    written[static_cast<std::size_t>(Speaker::Starbase)] = PrepareStarbaseConversation;
    written[static_cast<std::size_t>(Speaker::Wellibo)] = PrepareWelliboConversation;
    written[static_cast<std::size_t>(Speaker::Corrask)] = PrepareCorraskConversation;
    // CorraskRebel, value 10, and Corrask, value 25, have templates that differ only in the
    // dialogue key. Exchanging these two templates would leave picture and music right but pair
    // each init with the other's phrases.
    written[static_cast<std::size_t>(Speaker::CorraskRebel)] = PrepareCorraskRebelConversation;
    written[static_cast<std::size_t>(Speaker::VaspeenHome)] = PrepareVaspeenHomeConversation;
    // Unlike the pairs that share art, VaspeenProbe and VaspeenHome have no resource key in
    // common: slot 13 uses the probe keys throughout and slot 12 the vaspeen ones.
    written[static_cast<std::size_t>(Speaker::VaspeenProbe)] = PrepareVaspeenProbeConversation;
    written[static_cast<std::size_t>(Speaker::Velgor)] = PrepareVelgorConversation;
    written[static_cast<std::size_t>(Speaker::Himbalo)] = PrepareHimbaloConversation;
    written[static_cast<std::size_t>(Speaker::Dabrone)] = PrepareDabroneConversation;
    written[static_cast<std::size_t>(Speaker::Brannoc)] = PrepareBrannocConversation;
    // Slot 14 mixes two sets of keys: graphics, colour table and dialogue come from safeones, font
    // and music from krellim. Changing the krellim font or music resource therefore shows in both
    // KrellimHome and Krellim.
    written[static_cast<std::size_t>(Speaker::KrellimHome)] = PrepareKrellimHomeConversation;
    written[static_cast<std::size_t>(Speaker::Krellim)] = PrepareKrellimConversation;
    written[static_cast<std::size_t>(Speaker::Olvasti)] = PrepareOlvastiConversation;
    written[static_cast<std::size_t>(Speaker::TalkingPet)] = PrepareTalkingPetConversation;
    written[static_cast<std::size_t>(Speaker::Emrokai)] = PrepareEmrokaiConversation;
    written[static_cast<std::size_t>(Speaker::Jeel)] = PrepareJeelConversation;
    written[static_cast<std::size_t>(Speaker::Garnuk)] = PrepareGarnukConversation;
    written[static_cast<std::size_t>(Speaker::Tizzek)] = PrepareTizzekConversation;
    // The finished table is copied or moved into inits, which is not const because
    // SubstituteConversationInit writes to it later.
    return written;
}();

} // namespace

// Returns a reference into the static array, so changes made through it are permanent and are seen
// by every later caller for the same speaker. The reference stays valid while the program runs,
// since the array never grows or moves.
ConversationDescriptor& SpeakerTemplate(Speaker speaker) {
    // The index is not checked: the value must lie between 0 and kSpeakerCount - 1. A negative
    // value would turn into a huge index in the cast.
    return templates[static_cast<std::size_t>(speaker)];
}

// Returning the former init lets a caller put it back later with a second call. For example,
// substituting A for the original P returns P, and substituting P again returns A and restores the
// table.
ConversationInit SubstituteConversationInit(Speaker speaker, ConversationInit init) {
    // A reference, not a copy: the assignment below has to change the table itself.
    ConversationInit& slot = inits[static_cast<std::size_t>(speaker)];
    // The old pointer must be read before the slot is overwritten, or the function would return
    // the new init.
    const ConversationInit replaced = slot;
    // Null is accepted and stored as it is; PrepareSpeaker tests for it. The template is not
    // touched, so whatever the former init wrote there remains.
    slot = init;
    return replaced;
}

// Meant to be called for each talk, since the init runs anew every time and works on a template
// that may still hold values from the previous talk. An init must therefore set every field that
// it needs fresh. The caller gets a pointer that it does not own and must not delete.
ConversationDescriptor* PrepareSpeaker(Speaker speaker) {
    ConversationDescriptor& descriptor = SpeakerTemplate(speaker);
    // The pointer is copied out first, so this call runs the init that was current on entry even
    // if that init substitutes another one for the same speaker; the new one takes effect at the
    // next call.
    const ConversationInit init = inits[static_cast<std::size_t>(speaker)];
    // With an init the result is whatever pointer the init returns, which this function passes on
    // unchecked; by the contract of ConversationInit it is the descriptor that was passed in.
    return init != nullptr ? init(descriptor) : &descriptor;
}
