/*
 * Turns one queued piece into a splice of the speech track; phrases pass on their callback, while
 * the other kinds give only clips and text.
 */
#include "vtl/conversations/comm_io.h"

#include <array>

void SpliceSpokenPiece(const SpokenPiece& piece) {
    switch (piece.kind) {
    case SpokenPiece::Kind::Phrase:
        SpliceTrack(piece.clip, piece.text, piece.clip != nullptr ? piece.timestamps : nullptr, piece.callback);
        break;
    case SpokenPiece::Kind::Append:
        if (piece.clip != nullptr) {
            const std::array<const char*, 2> clips{piece.clip, nullptr};
            SpliceMultiTrack(clips.data(), piece.text);
        } else {
            SpliceTrack(nullptr, piece.text, nullptr, nullptr);
        }
        break;
    case SpokenPiece::Kind::Number:
        if (!piece.clips.empty()) {
            // The list must end in null, which the piece's own clips lack, so a copy is extended:
            // clips a, b go in as a, b, null.
            std::vector<const char*> clips = piece.clips;
            clips.push_back(nullptr);
            SpliceMultiTrack(clips.data(), piece.text);
        } else {
            SpliceTrack(nullptr, piece.text, nullptr, nullptr);
        }
        break;
    case SpokenPiece::Kind::Name:
        SpliceTrack(nullptr, piece.text, nullptr, nullptr);
        break;
    }
}
