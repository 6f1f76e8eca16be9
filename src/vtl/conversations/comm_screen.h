#pragma once

#include <cstdint>

#include "graphics/geometry.h"

// The comm screen: the alien's animated picture with its speech as subtitles, the conversation's music, and below the
// picture up to eight replies for the player. A talk is a loop of turns: the script queues lines and offers replies,
// the screen plays the lines, the player picks a reply, and its handler queues the next. The turn that offers no
// reply is the last. Everything here runs on the game thread.

/// A script's reply handler, called with the chosen reply's phrase number.
using ReplyHandler = void (*)(std::uint16_t phrase);

/// The most replies of one turn.
inline constexpr int kMaxReplies = 8;

/// All of the queued speech.
inline constexpr std::uint16_t kAllPages = 0xFFFF;

/// Runs the comm screen of ActiveConversation, from its greeting to its release.
void RunCommScreen();

/// Adds a reply to this turn's menu: the phrase's own text, or the text given. Nothing while the game is aborting;
/// a ninth reply is refused.
void OfferReply(std::uint16_t phrase, ReplyHandler handler, const char* text = nullptr);

/// Plays the queued speech now, up to the end of that page, and returns; for effects between lines. Nothing on abort
/// or once this turn's speech has been played out.
void TalkUntilPhrase(std::uint16_t page);

/// How the screen is revealed when first drawn: 0 a cross-fade over the space window, 1 over the picture, 2 over the
/// whole screen, 3 a fade from the screen's present level to normal over `ticks`; any other at once. Used once.
void SetCommTransition(int kind, int ticks);

/// Where the alien's picture stands on the screen. While the game is won the comm screen shows nothing else, and a
/// talk keeps the place given here; its height is known once the talk has set its screen up.
Rect CommPictureRect();
/// Centres the picture across the screen with its top edge at that height.
void PlaceCommPicture(int top);
