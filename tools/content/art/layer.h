#pragma once

#include "art/picture.h"
#include "sources.h"
#include "syntax.h"

#include <optional>

/// One line of a recipe as it applies to one frame: every list and glide has its value for that frame.
struct Layer {
    std::string where;
    std::string subject; ///< The ids of SVG elements with "+" between them, "text" or "blank".
    std::string file;    ///< The SVG file or the font.
    std::string text;
    Variables options;
    Variables variables; ///< For the SVG file.

    [[nodiscard]] std::string option(const std::string& name, const std::string& fallback) const;
    [[nodiscard]] int integer(const std::string& name, int fallback) const;
    [[nodiscard]] std::optional<Box> box() const;
};

/// Gradients, filters and shapes that every drawing may refer to.
inline const std::string kSharedDrawing = "shared/common.svg";

/// The layer at `samples` pixels to the unit; when `area` (in units) is given, only that much is needed.
Picture RenderLayer(const Files& sources, const Layer& layer, int samples, std::optional<Box> area);

/// All that the layer's look depends on.
std::string LayerFingerprint(const Files& sources, const Layer& layer);
