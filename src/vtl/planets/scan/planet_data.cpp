/*
 * Turns the SurfaceInfo of the body in orbit into ten figures and draws them under a title in one
 * of two layouts. Both layouts take their numbers from the same integer conversions to hundredths,
 * so they cannot disagree. PlanetDataLines and PlanetDataFigures build the strings, and the
 * drawing functions place them purely by index, five to a column. The lock and the context are
 * taken anew for each piece, so other drawing may come between two rows.
 */
#include "vtl/planets/scan/planet_data.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "graphics/context.h"
#include "graphics/drawing.h"
#include "graphics/font.h"
#include "graphics/frame.h"
#include "graphics/graphics_lock.h"
#include "support/options.h"
#include "vtl/core_content.h"
#include "vtl/game_strings.h"
#include "vtl/planets/orbit/orbit_layout.h"
#include "vtl/planets/surface/planet_sphere.h"
#include "vtl/screen/screen_drawing.h"
#include "vtl/starsystem/system_model.h"
#include "vtl/starsystem/system_view.h"
#include "vtl/starsystem/system_visit.h"

namespace {

// A marker, not a pressure: it must be tested for before the value is formatted, or it would print
// as 1310.7.
constexpr std::uint16_t kCrushingAtmosphere = 65535; ///< A gas giant's.
constexpr int kGasGiantTypes = 50;                   ///< Types from here on are titled as gas giants.

/// The texts of the data, in their order among the game strings.
enum class DataText {
    OrbitLabel,
    OrbitUnit,
    AtmosphereLabel,
    CrushingAir,
    Vacuum,
    AtmosphereUnit,
    TemperatureLabel,
    WeatherLabel,
    NoClass,
    ClassPrefix,
    TectonicsLabel,
    MassLabel,
    EarthUnit, ///< Of mass and radius.
    RadiusLabel,
    GravityLabel,
    GravityUnit,
    DayLabel,
    DayUnit,
    TiltLabel,
};

constexpr Color kLabelColor{0, 0, 173};
constexpr Color kValueColor{123, 0, 206};

constexpr int kTitleY = 13;
constexpr int kFirstRowY = 40;
constexpr int kRowStep = 14;
constexpr int kLeftColumnX = 5;
constexpr int kRightColumnX = ScreenWidth - 153;

constexpr int kIconPanelFrame = 20;
constexpr Point kIconPanelAt{16, 0};
constexpr int kIconFirstRowY = 25;
constexpr int kIconRowStep = 19;
constexpr int kIconLeftX = 43;
constexpr int kIconRightX = ScreenWidth - 121;
constexpr const char* kIconUnit = "\u2641"; // the planet sign stands for every unit
constexpr const char* kIconInfinity = "\u221E";

// Cuts the result to 63 bytes. The values pass through C varargs, so each must match its
// conversion exactly, and strings must come as char pointers, not std::string.
std::string Format(const char* format, auto... values) {
    char text[64];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The enumerator's number is the offset from FirstPlanetDataText, so an entry inserted in DataText
// shifts all the texts after it.
const char* Text(DataText text) {
    return GameText(GameString::FirstPlanetDataText, static_cast<int>(text));
}

bool HasCrushingAir(const SurfaceInfo& info) {
    return info.atmosphere == kCrushingAtmosphere;
}

// The figures as the text layout and the icons share them, in hundredths.
long OrbitHundredths(const SurfaceInfo& info) {
    // Divides by 512 and rounds to the nearest hundredth, the 256 being half the divisor: a
    // distance of 512 gives (51200 + 256) >> 9 = 100, shown as 1.00.
    return static_cast<long>((static_cast<std::uint32_t>(info.orbitDistance) * 100U + 256U) >> 9);
}

long MassHundredths(const SurfaceInfo& info) {
    // A radius of 1499 cubes to more than 31 bits, and a dense world times that to more than 32.
    const std::uint64_t radius = info.radius;
    // With radius and density both 100, the cube over 100 is 10000, times the density 1000000, and
    // with the 5000 for rounding the division gives 100, shown as 1.00.
    const std::uint64_t mass = (info.density * (radius * radius * radius / 100) + 5000) / 10000;
    // A mass that rounds to nothing is shown as 0.01, as GravityHundredths does for a gravity of
    // zero.
    return mass == 0 ? 1 : static_cast<long>(mass);
}

long GravityHundredths(const SurfaceInfo& info) {
    return info.gravity == 0 ? 1 : info.gravity;
}

long DayHundredths(const SurfaceInfo& info) {
    // A dayLength of 240 gives 1200 / 12 = 100, shown as 1.00. Multiplying first keeps the
    // precision; the remainder is dropped.
    return static_cast<long>(static_cast<std::uint32_t>(info.dayLength) * 5U / 12U);
}

// Classes are stored from 0 but shown from 1.
std::string ClassOf(unsigned value) {
    return Format("%s %u", Text(DataText::ClassPrefix), value + 1);
}

void DrawText(Point at, std::string_view text, TextAlign align, Font* font, Color color) {
    DrawPlainText({.baseline = at, .text = text, .align = align}, font, color);
}

// Measures with a font set in the current context, so it must be called inside a ContextScope. The
// font found there is put back.
int TextWidth(std::string_view text, Font* font) {
    Font* oldFont = Context_SetFont(font);
    TextRecord record{.text = text};
    Rect rect{};
    Font_TextRect(record, rect);
    Context_SetFont(oldFont);
    return rect.extent.width;
}

void DrawTitle(Color color) {
    // The guard is declared before the scope, so the old context is back before the mutex is
    // released.
    MutexGuard graphics{GraphicsMutex};
    ContextScope context{OrbitContext};
    const std::string title = PlanetDataTitle(*CurrentSystem->currentBody);
    DrawText({kMapWidth / 2, kTitleY}, title, TextAlign::Center, MicroFont, color);
}

void DrawTextLayout(const SurfaceInfo& info) {
    DrawTitle(kLabelColor);
    const auto lines = PlanetDataLines(info);
    for (int i = 0; i < kPlanetDataFigures; ++i) {
        MutexGuard graphics{GraphicsMutex};
        ContextScope context{OrbitContext};
        const PlanetDataLine& line = lines[static_cast<std::size_t>(i)];
        // Figures 0 to 4 go left, 5 to 9 right: figure 7, gravity, is row 2 of the right column,
        // at y 40 + 14 * 2 = 68.
        const int x = i < kPlanetDataRows ? kLeftColumnX : kRightColumnX;
        const int y = kFirstRowY + kRowStep * (i % kPlanetDataRows);
        DrawText({x, y}, line.label, TextAlign::Left, TinyFont, kLabelColor);
        // The value starts right where the label ends, so any gap has to be part of the texts.
        DrawText({x + TextWidth(line.label, TinyFont), y}, line.value, TextAlign::Left, TinyFont, kValueColor);
    }
}

void DrawIconLayout(const SurfaceInfo& info) {
    DrawTitle(kValueColor);
    {
        MutexGuard graphics{GraphicsMutex};
        ContextScope context{OrbitContext};
        // The panel goes down before the figures that stand on it. Without the art the figures are
        // drawn alone.
        if (SystemArt.background)
            Draw_Stamp({kIconPanelAt, Frame_AtIndex(SystemArt.background, kIconPanelFrame)});
    }
    const auto figures = PlanetDataFigures(info);
    for (int i = 0; i < kPlanetDataFigures; ++i) {
        MutexGuard graphics{GraphicsMutex};
        ContextScope context{OrbitContext};
        const bool left = i < kPlanetDataRows;
        const int y = kIconFirstRowY + kIconRowStep * (i % kPlanetDataRows);
        DrawText({left ? kIconLeftX : kIconRightX, y}, figures[static_cast<std::size_t>(i)],
                 left ? TextAlign::Left : TextAlign::Right, TinyFont, kValueColor);
    }
}

} // namespace

// The second decimal is cut, not rounded, from 1000 on: 999 gives 9.99, 1000 gives 10.0 and 1239
// gives 12.3. The number must not be negative, since its remainders would bring a second minus
// sign into the text.
std::string FormatHundredths(const char* unit, long hundredths) {
    if (hundredths < 1000)
        return Format("%ld.%02ld%s", hundredths / 100, hundredths % 100, unit);
    return Format("%ld.%ld%s", hundredths / 100, hundredths / 10 % 10, unit);
}

std::string PlanetDataTitle(const PlanetRecord& body) {
    // A special name comes first and is asked for without the body, so the argument counts only
    // when there is none.
    if (const char* name = SpecialBodyName())
        return name;
    // Drops the shield bit before the comparison: a stored 178 is type 50, a gas giant.
    const int type = body.type & 127;
    if (type < kGasGiantTypes)
        return Format("%s %s", GameText(GameString::FirstPlanetKind, type), GameText(GameString::WorldTitleSuffix));
    return GameText(GameString::GasGiantTitle);
}

std::array<PlanetDataLine, kPlanetDataFigures> PlanetDataLines(const SurfaceInfo& info) {
    // An atmosphere of 50 doubles to 100 hundredths, shown as 1.00.
    std::string atmosphere = HasCrushingAir(info) ? Text(DataText::CrushingAir)
                             : info.atmosphere == 0
                                 ? Text(DataText::Vacuum)
                                 : FormatHundredths(Text(DataText::AtmosphereUnit), info.atmosphere * 2L);
    // DrawTextLayout places these by index, so their order is the layout. Weather needs an
    // atmosphere, and a body with crushing air has no tectonics class.
    return {{
        {Text(DataText::OrbitLabel), FormatHundredths(Text(DataText::OrbitUnit), OrbitHundredths(info))},
        {Text(DataText::AtmosphereLabel), std::move(atmosphere)},
        {Text(DataText::TemperatureLabel), Format("%d\u00B0 c", info.temperature)},
        {Text(DataText::WeatherLabel), info.atmosphere != 0 ? ClassOf(info.weather) : Text(DataText::NoClass)},
        {Text(DataText::TectonicsLabel), HasCrushingAir(info) ? Text(DataText::NoClass) : ClassOf(info.tectonics)},
        {Text(DataText::MassLabel), FormatHundredths(Text(DataText::EarthUnit), MassHundredths(info))},
        {Text(DataText::RadiusLabel), FormatHundredths(Text(DataText::EarthUnit), info.radius)},
        {Text(DataText::GravityLabel), FormatHundredths(Text(DataText::GravityUnit), GravityHundredths(info))},
        {Text(DataText::DayLabel), FormatHundredths(Text(DataText::DayUnit), DayHundredths(info))},
        {Text(DataText::TiltLabel), Format("%d\u00B0", std::abs(info.axialTilt))},
    }};
}

std::array<std::string, kPlanetDataFigures> PlanetDataFigures(const SurfaceInfo& info) {
    // The order must match the icons on the panel, not PlanetDataLines. A class is shown in
    // brackets from <1> up, so the bare 0 can only mean that there is none. A vacuum has no word
    // here and comes out as 0.00 with the sign.
    return {{
        FormatHundredths(kIconUnit, OrbitHundredths(info)),
        HasCrushingAir(info) ? std::string{kIconInfinity} : FormatHundredths(kIconUnit, info.atmosphere * 2L),
        Format("%d\u00B0", info.temperature),
        info.atmosphere != 0 ? Format("<%u>", info.weather + 1U) : std::string{"0"},
        HasCrushingAir(info) ? std::string{"0"} : Format("<%u>", info.tectonics + 1U),
        FormatHundredths(kIconUnit, MassHundredths(info)),
        FormatHundredths(kIconUnit, info.radius),
        FormatHundredths(kIconUnit, GravityHundredths(info)),
        Format("%d\u00B0", std::abs(info.axialTilt)),
        FormatHundredths(kIconUnit, DayHundredths(info)),
    }};
}

void DrawPlanetData() {
    const SurfaceInfo& info = CurrentSystem->surface;
    // Every style other than Pc gets the icons.
    if (opt_iconicscan != PresentationStyle::Pc)
        DrawIconLayout(info);
    else
        DrawTextLayout(info);
}
