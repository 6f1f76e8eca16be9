#pragma once

#include "art/layer.h"
#include "plan.h"

/// The layers of one frame, lowest first. The first one's options also say how the frame is cut out.
using FrameLayers = std::vector<Layer>;

struct FrameSetRecipe {
    std::string where;
    std::string key;
    std::string folder;    ///< Of the files that are made; ends in "/" unless empty.
    bool sizes = false;    ///< Makes the three keys ".large", ".medium" and ".small".
    bool inBattle = false; ///< Its shapes can decide a battle, so they go into the digest.
    std::string palette;   ///< The ".palette" source whose first map the frames are drawn in, or empty for true colour.
    std::vector<FrameLayers> frames;
};

/// The finished frames of each size of the set, largest first.
std::vector<std::vector<Picture>> RenderFrameSet(const Files& sources, const FrameSetRecipe& recipe);

/// The frames as the game shows them: those of a paletted set in the colours of its palette's first map.
std::vector<Picture> AsShown(const Files& sources, const FrameSetRecipe& recipe, std::vector<Picture> frames);

/// Adds the set's keys, and the job that makes its images and animation lists.
void PlanFrameSet(Plan& plan, const Files& sources, FrameSetRecipe recipe);
