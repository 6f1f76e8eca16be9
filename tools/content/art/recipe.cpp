/*
 * Reads an art recipe line by line and adds its frame sets, index lines and tables to the plan. A
 * Reader carries the state from line to line: ReadLine fills in variables, then either obeys a
 * command or hands the line to the section that the last "frames" or "table" opened. Templates run
 * through the same Reader, so a section they open stays open for the lines after them. PlanRecipe
 * leaves the drawing to jobs, while keys and table texts are made at once.
 */
#include "art/recipe.h"

#include "tables.h"

#include <algorithm>
#include <array>
#include <span>

namespace {

using WordSpan = std::span<const std::string>;

constexpr int kDeepestNesting = 8;
constexpr int kMostFramesInLine = 256;

// ReadOption refuses other names, so a new option that a layer reads must be listed here.
constexpr auto kOptionNames = std::to_array<std::string_view>(
    {"air", "align",   "at",      "box",  "colour",  "count", "edge",   "filter", "fit",     "font", "from", "globe",
     "hot", "leading", "opacity", "room", "samples", "scale", "shadow", "shift",  "spacing", "turn", "wrap"});

enum class Section { None, Frames, Table };

struct Reader {
    const Files& sources;
    std::string path; ///< Of the ".art" file: names are relative to it, also in the templates that it uses.
    Recipe recipe{};
    Variables variables{};
    Section section = Section::None;
    // From the "frames" line: each layer line of the set starts with these, and its own options
    // override them.
    Variables setOptions{};
    int framesOfLastLine = 0;
    int depth = 0;
};

void ReadLines(Reader& reader, const std::string& path);

std::string Joined(WordSpan words) {
    std::string text;
    for (const std::string& word : words)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

std::pair<std::string, std::string> ParseAssignment(const std::string& word) {
    // Only the first "=" divides, so a value may hold more of them.
    const size_t equals = word.find('=');
    if (equals == std::string::npos)
        throw std::runtime_error{"expected name=value, not '" + word + "'"};
    return {word.substr(0, equals), word.substr(equals + 1)};
}

void ReadOption(Variables& options, const std::string& word) {
    if (word == "facings") {
        // Sixteen steps of 22.5 degrees; the glide ends at 337.5 because 360 would repeat the
        // first frame.
        options["count"] = "16";
        options["turn"] = "0..337.5";
        return;
    }
    const auto [name, value] = ParseAssignment(word);
    // A name with "$" is a variable for the SVG file and may be anything.
    if (!name.starts_with('$') && std::ranges::count(kOptionNames, name) == 0)
        throw std::runtime_error{"there is no option '" + name + "'"};
    options[name] = value;
}

void BeginFrames(Reader& reader, WordSpan words, const std::string& where) {
    FrameSetRecipe& set = reader.recipe.frameSets.emplace_back();
    set.where = where;
    set.key = words[0];
    // Taken as it is now, so a later "let folder" affects only the sets that follow.
    set.folder = reader.variables["folder"];
    reader.section = Section::Frames;
    // Nothing carries over from the set before: neither its options nor the frames that a "+" line
    // could paint on.
    reader.setOptions.clear();
    reader.framesOfLastLine = 0;
    for (const std::string& word : words.subspan(1)) {
        if (word == "sizes")
            set.sizes = set.inBattle = true;
        else if (word == "battle")
            set.inBattle = true;
        else if (word.starts_with("palette="))
            set.palette = ResolvePath(reader.path, word.substr(word.find('=') + 1));
        else
            ReadOption(reader.setOptions, word);
    }
}

/// A line of layers before its lists and glides are resolved.
struct LayerLine {
    std::string where;
    std::string subject;
    std::string text;
    Variables options;
};

int FrameCountOf(const LayerLine& line) {
    if (const auto count = line.options.find("count"); count != line.options.end()) {
        const double frames = ParseNumber(count->second);
        if (frames < 1 || frames > kMostFramesInLine)
            throw std::runtime_error{"'count' is 1 to " + std::to_string(kMostFramesInLine)};
        return static_cast<int>(frames);
    }
    // The longest list decides: subject "a|b" with turn "0|90|180" makes 3 frames. A glide has no
    // "|" and counts as one, so it needs "count" or a list beside it to spread out.
    size_t longestList = std::max(Split(line.subject, "|").size(), Split(line.text, "|").size());
    for (const auto& option : line.options)
        longestList = std::max(longestList, Split(option.second, "|").size());
    return static_cast<int>(longestList);
}

// Shorter lists start again: at step 3 a list of two gives its second entry.
std::string TurnOf(const std::string& list, int step) {
    const Words turns = Split(list, "|");
    return turns[static_cast<size_t>(step) % turns.size()];
}

Layer LayerAtStep(const Reader& reader, const LayerLine& line, int step, int count) {
    Layer layer{line.where, TurnOf(line.subject, step), "", TurnOf(line.text, step), {}, reader.variables};
    // Counts from 0 within the line, not within the set.
    layer.variables["frame"] = std::to_string(step);
    // Names with "$" lose it and go to the SVG file. "from" is kept whole, because the ".." of a
    // path would look like a glide.
    for (const auto& [name, value] : line.options) {
        if (name.starts_with('$'))
            layer.variables[name.substr(1)] = ValueAtStep(value, step, count);
        else
            layer.options[name] = name == "from" ? value : ValueAtStep(value, step, count);
    }
    if (layer.subject == "text") {
        layer.file = "fonts/" + layer.option("font", "micro") + ".font";
    } else if (const size_t hash = layer.subject.find('#'); hash != std::string::npos) {
        // "hull.svg#left+right" names its own file, relative to the recipe, and leaves
        // "left+right" as the subject.
        layer.file = ResolvePath(reader.path, layer.subject.substr(0, hash));
        layer.subject.erase(0, hash + 1);
    } else {
        // Unless "from" says otherwise, "ships/fox.art" draws from "fox.svg" beside it.
        const std::string namesake = std::filesystem::path{reader.path}.filename().replace_extension(".svg");
        layer.file = ResolvePath(reader.path, layer.option("from", namesake));
    }
    return layer;
}

/// "SUBJECT options" begins new frames; with a "+" in front it paints over those that the last such line began.
void ReadLayerLine(Reader& reader, WordSpan words, const std::string& where) {
    const bool overlay = words[0] == "+";
    words = words.subspan(overlay ? 1 : 0);
    if (words.empty() || (words[0] == "text" && words.size() < 2) || (overlay && reader.framesOfLastLine == 0))
        throw std::runtime_error{"this line has nothing to draw, or nothing to draw on"};
    const bool text = words[0] == "text";
    LayerLine line{where, words[0], text ? words[1] : "", reader.setOptions};
    for (const std::string& word : words.subspan(text ? 2 : 1))
        ReadOption(line.options, word);

    auto& frames = reader.recipe.frameSets.back().frames;
    // An overlay keeps the count of the line that it paints over; its own lists do not change it.
    if (!overlay) {
        reader.framesOfLastLine = FrameCountOf(line);
        // The new frames are empty until the loop below gives each a layer. RenderFrame relies on
        // this, as it reads the first layer of every frame.
        frames.resize(frames.size() + static_cast<size_t>(reader.framesOfLastLine));
    }
    int step = 0;
    for (FrameLayers& frame : std::span{frames}.last(static_cast<size_t>(reader.framesOfLastLine)))
        frame.push_back(LayerAtStep(reader, line, step++, reader.framesOfLastLine));
}

/// What the template and its arguments set is forgotten after it.
void UseTemplate(Reader& reader, WordSpan words) {
    // This limit is what ends a template that uses itself, directly or through others.
    if (++reader.depth > kDeepestNesting)
        throw std::runtime_error{"the template uses itself"};
    const Variables outer = reader.variables;
    for (const std::string& word : words.subspan(1)) {
        const auto [name, value] = ParseAssignment(word);
        reader.variables[name] = value;
    }
    ReadLines(reader, ResolvePath(reader.path, words[0]));
    reader.variables = outer;
    --reader.depth;
}

void ReadLine(Reader& reader, const SourceLine& line) {
    const Words words = SplitQuoted(Substitute(line.text, reader.variables));
    if (words.empty())
        return;
    const WordSpan arguments = WordSpan{words}.subspan(1);
    // Commands are recognised in the text before substitution, so a variable's value cannot turn
    // into one. A table line that begins with such a word needs a quote in front to count as
    // entries.
    const auto is = [&](std::string_view command) { return line.text.starts_with(command) && !arguments.empty(); };
    if (is("let ")) {
        reader.variables[arguments[0]] = Joined(arguments.subspan(1));
    } else if (is("use ")) {
        UseTemplate(reader, arguments);
    } else if (is("key ")) {
        reader.recipe.indexLines.push_back({line.where, Joined(arguments)});
    } else if (is("frames ")) {
        BeginFrames(reader, arguments, line.where);
    } else if (is("table ")) {
        reader.recipe.tables.push_back({line.where, arguments[0], {}});
        reader.section = Section::Table;
    } else if (reader.section == Section::Frames) {
        ReadLayerLine(reader, words, line.where);
    } else if (reader.section == Section::Table) {
        Words& entries = reader.recipe.tables.back().entries;
        // Entries may be spread over several lines, which are simply joined in order.
        entries.insert(entries.end(), words.begin(), words.end());
    } else {
        throw std::runtime_error{"expected let, use, key, frames or table"};
    }
}

void ReadLines(Reader& reader, const std::string& path) {
    for (SourceLine& line : MeaningfulLines(path, SourceText(reader.sources, path))) {
        // The place of a template's line names the recipe too, since many recipes can use one
        // template.
        if (path != reader.path)
            line.where = reader.path + ": " + line.where;
        AtPlace(line.where, [&] { ReadLine(reader, line); });
    }
}

} // namespace

Recipe ReadRecipe(const Files& sources, const std::string& path) {
    Reader reader{.sources = sources, .path = path};
    // Ends in "/". Without a slash rfind gives npos, which plus 1 is 0, so the folder is empty.
    reader.variables["folder"] = path.substr(0, path.rfind('/') + 1);
    ReadLines(reader, path);
    return std::move(reader.recipe);
}

void PlanRecipe(Plan& plan, const Files& sources, const std::string& path) {
    Recipe recipe = ReadRecipe(sources, path);
    for (FrameSetRecipe& set : recipe.frameSets)
        PlanFrameSet(plan, sources, std::move(set));
    for (const SourceLine& line : recipe.indexLines)
        DefineIndexLine(plan, line.text, path, line.where);
    for (const TableRecipe& table : recipe.tables) {
        const std::string file = ResolvePath(path, table.key + ".txt");
        // Made now rather than in the job, because the text is part of the fingerprint. The job
        // holds copies and depends on nothing outside.
        const std::string text = AtPlace(table.where, [&] { return StringTableText(table.entries); });
        DefineKey(plan, table.key, {table.where, "STRTAB:" + file});
        plan.jobs.push_back({table.where, file + text, [file, text] {
                                 return Product{.files = {{file, text}}, .digest = {}};
                             }});
    }
}
