/*
 * Turns the set of sources into a list of jobs and an index of resource keys, and writes no file
 * itself. PlanContent picks a planner by the ending of each path, and the planners add to one
 * shared Plan. PlanConversion puts the conversion off until the job runs, while fonts, sound
 * banks, index lines and planet surfaces are read during planning. Index lines and planet tables
 * both register through DefineKey, which keeps a key unique across all sources.
 */
#include "plan.h"

#include "art/font.h"
#include "art/recipe.h"
#include "audio/score.h"
#include "audio/sound_recipe.h"
#include "palette.h"
#include "surfaces.h"
#include "syntax.h"
#include "tables.h"

#include <algorithm>
#include <array>

namespace {

/// Plans one file that `convert` makes of the source's text. `alsoReads` is any other text that it depends on.
template <typename Convert>
void PlanConversion(Plan& plan, const Files& sources, const std::string& path, const char* extension, Convert convert,
                    const std::string& alsoReads = {}) {
    // The job keeps a reference to this text rather than a copy, so the entry in `sources` must
    // stay in place until the job has run.
    const std::string& text = SourceText(sources, path);
    const std::string output = std::filesystem::path{path}.replace_extension(extension);
    // The output path is part of the fingerprint, so two sources with equal text but different
    // names still count as different work. Anything else that `convert` reads must come in through
    // `alsoReads`, or a change to it would leave the fingerprint as it was.
    plan.jobs.push_back({path, output + text + alsoReads, [output, &text, convert] {
                             const auto bytes = convert(text);
                             return Product{.files = {{output, {bytes.begin(), bytes.end()}}}, .digest = {}};
                         }});
}

// Passing the source's own extension makes the output path equal to the source path, and the
// conversion hands the text back unchanged.
void PlanCopy(Plan& plan, const Files& sources, const std::string& path) {
    const std::string extension = std::filesystem::path{path}.extension();
    PlanConversion(plan, sources, path, extension.c_str(), [](const std::string& text) { return text; });
}

// Adds keys only and no job. Each key carries the place of its own line, so a clash names the
// exact line.
void PlanIndex(Plan& plan, const Files& sources, const std::string& path) {
    for (const SourceLine& line : MeaningfulLines(path, SourceText(sources, path)))
        DefineIndexLine(plan, line.text, path, line.where);
}

// The font is read here because its fingerprint is needed now. The job holds its own copy, since
// it runs after this function has returned.
void PlanFont(Plan& plan, const Files& sources, const std::string& path) {
    const PixelFont font = ReadFont(sources, path);
    plan.jobs.push_back({path, path + font.fingerprint,
                         [font, path] { return Product{.files = GlyphFiles(font, path), .digest = {}}; }});
}

void PlanStrings(Plan& plan, const Files& sources, const std::string& path) {
    PlanConversion(plan, sources, path, ".txt", CompileStrings);
}

void PlanDialogue(Plan& plan, const Files& sources, const std::string& path) {
    PlanConversion(plan, sources, path, ".txt", CompileDialogue);
}

void PlanPalette(Plan& plan, const Files& sources, const std::string& path) {
    PlanConversion(plan, sources, path, ".ct", [path](const std::string& text) { return CompilePalette(path, text); });
}

void PlanSound(Plan& plan, const Files& sources, const std::string& path) {
    PlanConversion(plan, sources, path, ".wav", RenderSound);
}

// The instruments are a second input of every score, so their text joins the fingerprint and a
// change to them changes the fingerprint of each score.
void PlanScore(Plan& plan, const Files& sources, const std::string& path) {
    const std::string& instruments = SourceText(sources, "music/instruments.txt");
    const auto compile = [&instruments](const std::string& score) { return CompileScore(score, instruments); };
    PlanConversion(plan, sources, path, ".mod", compile, instruments);
}

// The product lists the rendered sounds instead of their sources: a line "a.sound" becomes
// "a.wav". The list is built here, and the conversion ignores the text it is given.
void PlanBank(Plan& plan, const Files& sources, const std::string& path) {
    std::string list;
    for (const SourceLine& line : MeaningfulLines(path, SourceText(sources, path)))
        list += std::filesystem::path{line.text}.replace_extension(".wav").string() + "\n";
    PlanConversion(plan, sources, path, ".snd", [list](const std::string& /*source*/) { return list; });
}

/// Each world's colour and translate tables, as binary tables beside the source, with their keys.
void PlanSurfaces(Plan& plan, const Files& sources, const std::string& path) {
    // The tables are worked out during planning because the world names in them are needed for the
    // index keys. The job only hands over the finished files.
    const std::string& text = SourceText(sources, path);
    const std::vector<SurfaceTables> worlds = ReadSurfaces(path, text);
    Files files;
    for (const SurfaceTables& world : worlds) {
        // For a world "x" in "a/b.planets" the stem is "a/x", which gives the files
        // "a/x.colortable.bin" and "a/x.translatetable.bin".
        const std::string stem = ResolvePath(path, world.name);
        const std::pair<const char*, const std::array<std::string, kTemperatureBands>*> tables[] = {
            {".colortable", &world.colours}, {".translatetable", &world.translations}};
        for (const auto& [kind, entries] : tables) {
            const std::string file = stem + kind + ".bin";
            // Defining the key comes before storing the file, so a second world of the same name
            // throws instead of replacing the first one's table.
            DefineKey(plan, "planet." + world.name + kind, {world.where, "BINTAB:" + file});
            files[file] = BinaryTable({entries->begin(), entries->end()});
        }
    }
    plan.jobs.push_back({path, path + text, [files] { return Product{.files = files, .digest = {}}; }});
}

/// For files that other sources read.
void PlanNothing(Plan& /*plan*/, const Files& /*sources*/, const std::string& /*path*/) {}

struct SourceKind {
    std::string_view ending;
    void (*plan)(Plan&, const Files&, const std::string& path);
};

// The first row whose ending matches wins. No ending here is the tail of another, so the order of
// the rows is free; a longer ending such as ".x.txt" would have to stand before ".txt".
constexpr auto kSourceKinds = std::to_array<SourceKind>({
    {".art", PlanRecipe},
    {".font", PlanFont},
    {".strings", PlanStrings},
    {".dialogue", PlanDialogue},
    {".palette", PlanPalette},
    {".planets", PlanSurfaces},
    {".rmp", PlanIndex},
    {".key", PlanCopy},
    {".sound", PlanSound},
    {".score", PlanScore},
    {".snd", PlanBank},
    {".svg", PlanNothing},
    {".template", PlanNothing},
    {".txt", PlanNothing},
    {".md", PlanNothing},
    {".digest", PlanNothing},
});

} // namespace

Plan PlanContent(const Files& sources) {
    Plan plan;
    for (const auto& source : sources) {
        const std::string& path = source.first;
        const auto* kind = std::ranges::find_if(kSourceKinds, [&](const auto& k) { return path.ends_with(k.ending); });
        if (kind == kSourceKinds.end())
            throw SourceError{path, "this is no known kind of source"};
        // An error that already names a line passes through unchanged; one without a place gets
        // the path of the source.
        AtPlace(path, [&] { kind->plan(plan, sources, path); });
    }
    return plan;
}

// A failed emplace leaves the first definition untouched and returns it, which lets the message
// name both places.
void DefineKey(Plan& plan, const std::string& key, const IndexEntry& entry) {
    const auto [existing, added] = plan.index.emplace(key, entry);
    if (!added)
        throw SourceError{entry.where, "the key '" + key + "' is already defined at " + existing->second.where};
}

void DefineIndexLine(Plan& plan, std::string_view line, const std::string& from, const std::string& where) {
    const Words words = SplitAtBlanks(line);
    // Exactly three words are accepted, so blanks are required around "=" and the value itself
    // cannot hold one.
    if (words.size() != 3 || words[1] != "=" || words[2].find(':') == std::string::npos)
        throw SourceError{where, "expected 'key = TYPE:value'"};
    std::string value = words[2];
    // With "TYPE:./a.ani" from "ships/yib/b.rmp" the part up to the colon is kept and the rest
    // resolved, giving "TYPE:ships/yib/a.ani". Other values stay as written.
    if (const size_t colon = value.find(":./"); colon != std::string::npos)
        value = value.substr(0, colon + 1) + ResolvePath(from, value.substr(colon + 1));
    // Checked after "./" is resolved, so the check sees the value that goes into the index.
    if (value.starts_with("CONVERSATION:"))
        AtPlace(where, [&] { CheckConversationValue(value); });
    DefineKey(plan, words[0], {where, value});
}
