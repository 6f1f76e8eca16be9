/*
 * Renders the layers of each frame in one or three sizes and packs them as images with an
 * animation list for each size. PlanFrameSet defines the keys, gathers a fingerprint of the inputs
 * and queues a job. The job later calls MakeFrameSet, which gets the finished pictures from
 * RenderFrameSet and encodes them with or without a palette. KeysOf decides how many sizes there
 * are, and its order, large to small, is the index by which pictures, lists and scale factors
 * match up.
 */
#include "art/frame_set.h"

#include "palette.h"

#include <algorithm>

namespace {

constexpr int kSpriteSamples = 4;
constexpr int kScreenSamples = 2;
constexpr int kMostSamples = 8;
constexpr float kCrispCoverage = 0.4F;
constexpr float kFaintestAlpha = 0.04F;
constexpr float kGainPerHalving = 0.25F;
constexpr size_t kDigestDigits = 12;

Words KeysOf(const FrameSetRecipe& recipe) {
    if (!recipe.sizes)
        return {recipe.key};
    return {recipe.key + ".large", recipe.key + ".medium", recipe.key + ".small"};
}

std::string ListPath(const FrameSetRecipe& recipe, const std::string& key) {
    return recipe.folder + key + "/frames.ani";
}

/// Every pixel becomes clear or solid, since any that is not clear collides. A partly covered one keeps some of its
/// darkness, which is smooth against space; and the best covered ones always stay, so that no small shot vanishes.
void MakeCrisp(Picture& picture) {
    const float most = std::ranges::max(picture.pixels, {}, &Pixel::a).a;
    for (Pixel& pixel : picture.pixels) {
        // The test for zero matters in a wholly clear picture: there `most` is 0 too, nothing lies
        // below it, and the next step would divide by 0.
        if (pixel.a == 0 || pixel.a < kCrispCoverage * most) {
            pixel = {};
            continue;
        }
        // Undoes the alpha and darkens by up to 30 percent: with `most` at 0.8, a pixel of alpha
        // 0.4 is multiplied by 1.5 / 0.8 = 1.875, so a full channel of 0.4 ends at 0.75.
        pixel = pixel * ((1 + pixel.a / most) / (2 * pixel.a));
        pixel.a = 1;
    }
}

/// Shrinking blends a sprite's lights with its shadows until it is lost against space. No hue or coverage changes.
void Brighten(Picture& picture, float gain) {
    for (Pixel& pixel : picture.pixels) {
        const float brightest = std::max({pixel.r, pixel.g, pixel.b});
        // No channel may pass the alpha that it is multiplied by. With alpha 1, a gain of 1.25 and
        // a brightest channel of 0.9 the factor stops at 1.11. A black pixel takes the plain gain,
        // so nothing divides by 0.
        const float factor = brightest * gain > pixel.a ? pixel.a / brightest : gain;
        pixel = {pixel.r * factor, pixel.g * factor, pixel.b * factor, pixel.a};
    }
}

// Throws at an unknown edge. For "opaque" it is enough to raise the alpha: the channels are
// already multiplied by it, so the frame looks as if laid on black.
void FinishEdges(Picture& picture, const std::string& edge) {
    if (edge == "crisp")
        MakeCrisp(picture);
    else if (edge == "soft")
        std::ranges::replace_if(
            picture.pixels, [](Pixel pixel) { return pixel.a < kFaintestAlpha; }, Pixel{});
    else if (edge == "opaque")
        std::ranges::for_each(picture.pixels, [](Pixel& pixel) { pixel.a = 1; });
    else
        throw std::runtime_error{"'edge' is crisp, soft or opaque"};
}

std::string EdgeOf(const FrameSetRecipe& recipe, const FrameLayers& layers) {
    return layers[0].option("edge", recipe.sizes ? "crisp" : "soft");
}

/// The frame in each size of its set.
std::vector<Picture> RenderFrame(const Files& sources, const FrameSetRecipe& recipe, const FrameLayers& layers) {
    const int samples = layers[0].integer("samples", recipe.sizes ? kSpriteSamples : kScreenSamples);
    if (samples < 1 || samples > kMostSamples)
        throw std::runtime_error{"'samples' is 1 to " + std::to_string(kMostSamples)};
    const std::optional<Box> box = layers[0].box();
    const auto hot = ParseNumbers(layers[0].option("hot", "0,0"), 2);
    Picture canvas;
    for (const Layer& layer : layers)
        PaintOver(canvas, RenderLayer(sources, layer, samples, box));

    std::vector<Picture> sizes;
    // Each size is reduced from the full canvas, not from the size before: 4 samples give factors
    // of 4, 8 and 16.
    for (size_t size = 0; size < KeysOf(recipe).size(); ++size) {
        // A sprite turns about the middle of its hot spot's pixel; a screen's grid runs between pixels.
        const int factor = samples << size;
        // With a factor of 4 the lead is 2, so that samples -2 to 1 blend into pixel 0.
        Picture picture = Reduced(canvas, factor, recipe.sizes ? factor / 2 : 0);
        const bool boxed = box && !recipe.sizes;
        // The union with one pixel at the box's corner keeps a box without area from giving a
        // picture without pixels.
        if (boxed)
            picture = Cropped(picture, Union(*box, {box->x, box->y, 1, 1}));
        // Edges come before the ink is measured, since they clear faint pixels that would
        // otherwise widen the frame.
        FinishEdges(picture, EdgeOf(recipe, layers));
        if (size > 0)
            Brighten(picture, 1 + kGainPerHalving * static_cast<float>(size));
        // A frame without ink still becomes one clear pixel, as an image needs one.
        if (const Box ink = InkBox(picture); !boxed)
            picture = Cropped(picture, ink.empty() ? Box{0, 0, 1, 1} : ink);
        // The shift rounds down: a hot spot at 5 moves the medium frame by -3.
        sizes.push_back(Moved(picture, -static_cast<int>(hot[0]) >> size, -static_cast<int>(hot[1]) >> size));
    }
    return sizes;
}

std::string HotSpotText(const Picture& frame) {
    return std::to_string(-frame.box.x) + " " + std::to_string(-frame.box.y);
}

// Colours stay out, so repainting a sprite leaves the digest as it is, while a changed outline
// alters it. The width tells apart shapes whose pixels run on alike, such as 2 by 3 and 3 by 2.
std::string DigestLine(const std::string& key, const std::vector<std::vector<Picture>>& sizes) {
    std::string shapes;
    for (const auto& frames : sizes)
        for (const Picture& frame : frames) {
            shapes += HotSpotText(frame) + " " + std::to_string(frame.box.width);
            for (const Pixel pixel : frame.pixels)
                shapes += pixel.a > 0 ? '@' : '.';
        }
    return key + " " + std::to_string(sizes[0].size()) + " " + HashOf(shapes).substr(0, kDigestDigits) + "\n";
}

/// The image file and the line of the animation list of one frame.
struct FrameFile {
    std::string image;
    std::string line;
};

FrameFile TrueColourFile(const Picture& frame, bool withAlpha) {
    return {EncodePng(frame, withAlpha), " -1 -1 " + HotSpotText(frame)}; // no colour key, no map
}

/// Index 0 is the colour key.
FrameFile PalettedFile(const Picture& frame, const Palette& palette) {
    return {EncodePalettedPng(Quantised(frame, palette), palette.maps[0]),
            " 0 " + std::to_string(palette.frameMap()) + " " + HotSpotText(frame)};
}

Palette PaletteOf(const Files& sources, const FrameSetRecipe& recipe) {
    return AtPlace(recipe.where, [&] { return ReadPalette(recipe.palette, SourceText(sources, recipe.palette)); });
}

Product MakeFrameSet(const Files& sources, const FrameSetRecipe& recipe) {
    const auto sizes = RenderFrameSet(sources, recipe);
    const std::optional<Palette> palette =
        recipe.palette.empty() ? std::nullopt : std::optional{PaletteOf(sources, recipe)};
    const Words keys = KeysOf(recipe);
    Product product;
    for (size_t size = 0; size < keys.size(); ++size) {
        const std::string list = ListPath(recipe, keys[size]);
        for (size_t i = 0; i < recipe.frames.size(); ++i) {
            const std::string name = std::to_string(i) + ".png";
            const Picture& frame = sizes[size][i];
            const FrameFile file = palette ? PalettedFile(frame, *palette)
                                           : TrueColourFile(frame, EdgeOf(recipe, recipe.frames[i]) != "opaque");
            product.files[ResolvePath(list, name)] = file.image;
            product.files[list] += name + file.line + "\n";
        }
    }
    if (recipe.inBattle)
        product.digest = DigestLine(recipe.key, sizes);
    return product;
}

} // namespace

std::vector<std::vector<Picture>> RenderFrameSet(const Files& sources, const FrameSetRecipe& recipe) {
    std::vector<std::vector<Picture>> sizes(KeysOf(recipe).size());
    for (const FrameLayers& layers : recipe.frames) {
        // RenderFrame returns one frame in all sizes; the result is turned round, to be indexed by
        // size first and then by frame.
        auto frame = AtPlace(layers[0].where, [&] { return RenderFrame(sources, recipe, layers); });
        for (size_t size = 0; size < sizes.size(); ++size)
            sizes[size].push_back(std::move(frame[size]));
    }
    return sizes;
}

std::vector<Picture> AsShown(const Files& sources, const FrameSetRecipe& recipe, std::vector<Picture> frames) {
    if (recipe.palette.empty())
        return frames;
    const Palette palette = PaletteOf(sources, recipe);
    for (Picture& frame : frames)
        frame = Coloured(Quantised(frame, palette), palette.maps[0]);
    return frames;
}

void PlanFrameSet(Plan& plan, const Files& sources, FrameSetRecipe recipe) {
    if (recipe.frames.empty())
        throw SourceError{recipe.where, "the set has no frames"};
    std::string fingerprint = recipe.inBattle ? "battle" : "";
    for (const std::string& key : KeysOf(recipe)) {
        DefineKey(plan, key, {recipe.where, "GFXRES:" + ListPath(recipe, key)});
        fingerprint += ListPath(recipe, key);
    }
    // LayerFingerprint covers only a layer's own source, so the drawing that all layers may refer
    // to is added here.
    if (const auto shared = sources.find(kSharedDrawing); shared != sources.end())
        fingerprint += shared->second;
    if (!recipe.palette.empty())
        fingerprint += "\npalette " + recipe.palette + "\n" +
                       AtPlace(recipe.where, [&] { return SourceText(sources, recipe.palette); });
    for (const FrameLayers& layers : recipe.frames) {
        fingerprint += "\nframe ";
        for (const Layer& layer : layers)
            fingerprint += LayerFingerprint(sources, layer);
    }
    const std::string where = recipe.where;
    // The job holds `sources` by reference, so they must outlive the plan's jobs.
    plan.jobs.push_back(
        {where, fingerprint, [&sources, recipe = std::move(recipe)] { return MakeFrameSet(sources, recipe); }});
}
