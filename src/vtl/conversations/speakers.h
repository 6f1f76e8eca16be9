#pragma once

#include "vtl/conversations/comm_descriptor.h"

// The speakers of the conversations, each with a template that its init completes before every talk.

enum class Speaker : int {
    Pembrik,
    Nexari,
    Syllox,
    Commander,
    Kapreth,
    Zuvenne,
    Tabrisk,
    Reshpa,
    Yib,
    Wellibo,
    CorraskRebel,
    Garnuk,
    VaspeenHome,
    VaspeenProbe,
    KrellimHome,
    Krellim,
    Starbase,
    Dabrone,
    Olvasti,
    TalkingPet,
    Emrokai,
    Tizzek,
    Velgor,
    Brannoc,
    Jeel,
    Corrask,
    Himbalo,
};

inline constexpr int kSpeakerCount = 27;

/// Completes the speaker's template for the coming talk and returns it.
using ConversationInit = ConversationDescriptor* (*)(ConversationDescriptor& descriptor);

/// The speaker's template, which keeps what its init wrote.
ConversationDescriptor& SpeakerTemplate(Speaker speaker);

/// From now on the speaker is prepared by this init; null leaves its template as it stands. Returns the one replaced.
ConversationInit SubstituteConversationInit(Speaker speaker, ConversationInit init);

/// Runs the speaker's init, if it has one, and returns its template.
ConversationDescriptor* PrepareSpeaker(Speaker speaker);
