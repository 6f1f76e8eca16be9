#pragma once

#include "art/frame_set.h"

struct TableRecipe {
    std::string where;
    std::string key;
    Words entries;
};

/// What an ".art" file and the templates that it uses ask for. docs/content.md describes the language.
struct Recipe {
    std::vector<FrameSetRecipe> frameSets;
    std::vector<TableRecipe> tables;
    std::vector<SourceLine> indexLines;
};

Recipe ReadRecipe(const Files& sources, const std::string& path);

void PlanRecipe(Plan& plan, const Files& sources, const std::string& path);
