#pragma once

// What a player does on a world, at the station and in the story's battles, by the game's own screens and keys. Each
// is a piece of play: a function that the road calls each time the game thread sleeps, with the game's state readable
// at that moment, that presses and releases keys through the ScriptedPlayer and returns true once it is done. A piece
// only reads the game; whatever changes, the game's own screens change.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vtl/state/flagship_record.h"
#include "vtl/state/state_bits.h"

class ScriptedPlayer;
class TalkRecorder;

/// A piece of play: true once done.
using PlayPiece = std::function<bool()>;

/// What a piece took, for the road's table; filled in as it plays.
struct PieceRecord {
    int frames = 0;       ///< Sleeps of the game thread while the piece played.
    int trips = 0;        ///< Landers sent down.
    int landersLost = 0;  ///< Of those, the ones that did not come back.
    int crewLost = 0;     ///< Lander crew that did not come back.
    int mined = 0;        ///< Units of the wanted element class brought aboard.
    std::string gaveUp{}; ///< Why the piece ended without doing what it was asked; empty when it did.
};

/// In the orbit menu of a world, with text menus: the scan screen is opened, the whole scan run, and the lander sent
/// down on the landing spot chosen with the arrow keys, to the nearest deposit of the element class; it is driven
/// there by its turn and thrust keys, from deposit to deposit of that class, and lifts off by its escape key when its
/// hold is full or none is left in reach. Trips follow one another until `amount` units of the class are aboard, no
/// deposit of it is left, or a trip cannot go (no lander, no fuel, no crew). Leaves the game in the orbit menu.
PlayPiece MineElementClass(ScriptedPlayer& player, int elementClass, int amount, PieceRecord* record = nullptr);

/// As MineElementClass, for the energy node whose pickup sets `field`: the lander goes to the world's energy nodes in
/// turn until the field is set. Leaves the game in the orbit menu.
PlayPiece TakeEnergyNode(ScriptedPlayer& player, StateField field, PieceRecord* record = nullptr);

// At the station. Each of these starts at the starbase menu, after the arrival's talks, and leaves the game there with
// the talk highlighted, as the menu first comes up; the screens are chosen by the arrow keys, select and cancel, and
// every purchase is paid with the resource units aboard. A purchase that the station refuses (too few resource units,
// no room) ends the piece with `gaveUp` said.

/// The commander is asked to buy the whole hold, minerals and radioactives alike, and bidden goodbye. The two replies
/// go to the front of `talk`'s queue, before any that the road wants in later talks.
PlayPiece SellCargo(ScriptedPlayer& player, TalkRecorder& talk, PieceRecord* record = nullptr);

/// `units` whole units more fuel, on the outfit screen.
PlayPiece BuyFuel(ScriptedPlayer& player, int units, PieceRecord* record = nullptr);

/// `count` more of a fitting, on the outfit screen: landers (FlagshipModule::Lander) into their places, or a module
/// into the first empty module slots that the player may fit.
PlayPiece BuyFitting(ScriptedPlayer& player, FlagshipModule fitting, int count, PieceRecord* record = nullptr);

/// `count` more crew for the flagship, in the shipyard; their room must be there already, in crew pods.
PlayPiece HireCrew(ScriptedPlayer& player, int count, PieceRecord* record = nullptr);

/// The pieces one after another: done when the last is.
PlayPiece InTurn(std::vector<PlayPiece> pieces);

// In battle.

/// What a battle flown by keys came to.
struct BattleRecord {
    int frames = 0;     ///< Frames of the battle.
    bool won = false;   ///< Every ship of the other side was destroyed, or the station was.
    bool lost = false;  ///< The flagship was destroyed.
    int crewBefore = 0; ///< The flagship's crew as the battle began, and after it.
    int crewAfter = 0;
    int targetsDestroyed = 0; ///< Ships of the other side, or the station's generators.
};

/// From the moment a battle is about to begin, until it is over: the flagship is chosen in the picker by select, and
/// flown by the turn and thrust keys of the first side's default template at the nearest target, firing its guns (the
/// weapon key) while the target is ahead and in their reach: the other side's ship; in the final battle the station's
/// generators one by one, any sentinel or comet that comes near first, and once the generators are gone the core,
/// which the flagship is flown into. Leaves the game wherever the battle's end takes it; a battle that the flagship
/// loses may end the game before the piece is called again, so the record is kept up as the battle goes.
PlayPiece FlyBattle(ScriptedPlayer& player, BattleRecord* record = nullptr);
