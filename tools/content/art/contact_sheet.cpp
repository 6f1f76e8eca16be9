/*
 * Renders the frame sets whose keys match a pattern and puts their frames on one PNG. The recipes
 * are read and filtered first, the sets are rendered in parallel, and then their frames are laid
 * out in rows, enlarged and encoded.
 */
#include "art/contact_sheet.h"

#include "art/recipe.h"
#include "parallel.h"

#include <algorithm>
#include <glib.h>

namespace {

constexpr int kSheetWidth = 1400;
constexpr int kGap = 2;
constexpr Pixel kBackdrop{0.05F, 0.05F, 0.09F, 1};

// The expression may match anywhere in a key unless it is anchored. A malformed one matches
// nothing and so ends in the same exception.
std::vector<FrameSetRecipe> MatchingSets(const Files& sources, const std::string& keyPattern) {
    std::vector<FrameSetRecipe> sets;
    for (const auto& source : sources)
        if (source.first.ends_with(".art"))
            for (FrameSetRecipe& set : ReadRecipe(sources, source.first).frameSets)
                if (g_regex_match_simple(keyPattern.c_str(), set.key.c_str(), {}, {}) != 0)
                    sets.push_back(std::move(set));
    if (sets.empty())
        throw std::runtime_error{"no frame set's key matches '" + keyPattern + "'"};
    return sets;
}

/// The frames from left to right in rows of at most `width`.
Picture LayOut(const std::vector<Picture>& frames, int width) {
    std::vector<Picture> placed;
    Box all;
    int x = 0;
    int y = 0;
    for (const Picture& frame : frames) {
        // A new row starts below the lowest frame so far, so frames of different heights never
        // overlap.
        if (x + frame.box.width > width) {
            x = 0;
            y = all.bottom() + kGap;
        }
        placed.push_back(Moved(frame, x - frame.box.x, y - frame.box.y));
        all = Union(all, placed.back().box);
        x += frame.box.width + kGap;
    }
    Picture sheet{all, kBackdrop};
    for (const Picture& frame : placed)
        PaintOver(sheet, frame);
    return sheet;
}

} // namespace

std::string ContactSheet(const Files& sources, const std::string& keyPattern, int zoom, size_t framesOfEach) {
    auto sets = MatchingSets(sources, keyPattern);
    // Cut before rendering, so no work goes into frames that are not shown.
    for (FrameSetRecipe& set : sets)
        set.frames.resize(std::min(set.frames.size(), framesOfEach));
    std::vector<std::vector<std::vector<Picture>>> rendered(sets.size());
    // Each task writes only its own slot of a vector sized beforehand, which needs no lock and
    // keeps the order of the sets.
    ForEachInParallel(sets.size(), [&](size_t i) {
        rendered[i] = RenderFrameSet(sources, sets[i]);
        for (auto& size : rendered[i])
            size = AsShown(sources, sets[i], std::move(size));
    });
    std::vector<Picture> frames;
    for (const auto& set : rendered)
        for (const auto& size : set)
            frames.insert(frames.end(), size.begin(), size.end());
    // Rows are laid out before enlarging: at zoom 4 they are 350 wide and end up 1400. Zoom must
    // not be 0.
    return EncodePng(Enlarged(LayOut(frames, kSheetWidth / zoom), zoom), false);
}
