/*
 * Loads the pictures that battles share for the first user and frees them after the last. The
 * planet's pictures lie outside that count and are replaced whenever another type is loaded.
 */
#include "vtl/battle/field/battle_art.h"

#include <string>

#include "graphics/frame.h"
#include "sound/music.h"
#include "support/log.h"
#include "vtl/battle/battle_loop.h"
#include "vtl/content_handles.h"
#include "vtl/planets/planet_types.h"

namespace {

struct SharedArt {
    SizedImages& images;
    SizedImagesKey key;
};

const SharedArt kSharedArt[] = {
    {SpeckFrames, {"graphics.stars", FrameSizes::LargeOnly}},
    {BoomFrames, {"graphics.boom"}},
    {BlastFrames, {"graphics.blast"}},
    {AsteroidFrames, {"graphics.asteroid"}},
    {ReticleFrames, {"graphics.reticle"}},
};

int BattleArtUsers = 0;

} // namespace

int SpeckFrameIndex() {
    return Frame_Count(SpeckFrames.large) - 1;
}

bool LoadBattleArt() {
    // The count goes up before the combat test, so a call that loads nothing still needs its
    // FreeBattleArt.
    if (BattleArtUsers++ > 0 || !IsCombat())
        return true;
    bool complete = true;
    // The &= does not short-circuit, so the rest still loads after one set has failed.
    for (const SharedArt& art : kSharedArt)
        complete &= LoadSizedImages(art.images, art.key);
    StarsFrame = SpeckFrames.large;
    return complete;
}

void FreeBattleArt() {
    // A surplus call stops here and cannot take the count below zero.
    if (BattleArtUsers == 0 || --BattleArtUsers > 0)
        return;
    for (const SharedArt& art : kSharedArt)
        FreeSizedImages(art.images);
    StarsFrame = nullptr;
}

bool LoadPlanetImages(std::uint8_t planetType) {
    FreePlanetImages();
    if (planetType == kBattleStationPlanet)
        return LoadSizedImages(PlanetFrames, {"planet.ovenduul.large", FrameSizes::LargeOnly});
    // The shield bit outranks the type below it: 0x85 loads the same shield pictures as 0x80.
    const char* name = planetType & kShieldedPlanetBit ? "slaveshield" : PlanetTypeName(planetType);
    if (!name) {
        LogPrint(LogLevel::Error, "There is no planet type %d.", planetType);
        return false;
    }
    return LoadSizedImages(PlanetFrames, {(std::string{"planet."} + name).c_str()});
}

void FreePlanetImages() {
    FreeSizedImages(PlanetFrames);
}

Frame* LoadLifeImage(int number) {
    return LoadFirstFrame(("graphics.life." + std::to_string(number)).c_str());
}

Music* LoadOrbitMusic(int number) {
    // Numbers count from 0 but the keys from 1, so 0 asks for "music.orbit1".
    return GetMusicResource(("music.orbit" + std::to_string(number + 1)).c_str());
}
