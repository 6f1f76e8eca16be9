#pragma once

#include <array>
#include <string_view>

/// The entries of "text.zarnith" that the code shows. The content keeps them at these positions.
enum class GameString {
    FirstClusterName = 0,     ///< A star's name byte counts from here.
    QuasispaceStarName = 132, ///< Of every star of quasispace, and of the portal.
    DevicesTitle = 133,
    FirstDeviceName = 134, ///< One for each device, by its number.
    CargoTitle = 162,
    CargoFreeSpace = 163,
    FirstElementClassName = 164, ///< Eight in a row, by element class.
    FirstElementName = 172,      ///< One for each element, by its number.
    FirstScanTitle = 305,        ///< Three in a row, by scan type.
    ReportGoesOn = 308,
    FirstPlanetKind = 309, ///< By planet type, for the types that are not gas giants.
    WorldTitleSuffix = 359,
    GasGiantTitle = 360,
    StarPrefixBase = 360,      ///< A star's prefix n is the string n further on.
    FirstHomePlanetName = 375, ///< The home system's nine planets, then the moons that have names.
    FirstHomeMoonName = 384,
    FirstPlanetName = 391, ///< A planet of an ordinary system by its place from the star.
    MonthNames = 407,      ///< 407 + the month, 1 to 12.
    Special29MoonName = 407,
    FinalBattlePlace = 407, ///< Where the last battle is fought, as saved games name it.
    CommPlayerSays = 420,   ///< Over the reply that the player chose.
    CommSummaryMore = 421,  ///< Where a conversation's summary goes on.
    StarbaseTitle = 422,
    HomeStarbaseMoonName = 422,
    StarbaseMessage = 423,          ///< The status message while the commander talks.
    ShipsSightedInHyperspace = 427, ///< Two lines.
    ShipsSightedNear = 429,         ///< Before the star's name.
    FoeDefeated = 430,              ///< Under the foe's name.
    SalvageSearching = 431,         ///< Two lines, then the two of the salvage taken.
    SalvageTaken = 433,
    FirstStarbaseItem = 423, ///< Four in a row: talk, outfit, shipyard, leave.
    OutfitMessage = 424,
    ShipyardMessage = 425,
    HyperspaceName = 435,
    QuasispaceName = 436,
    OutOfFuel = 437,
    AutopilotEngaged = 438,
    FuelToCursorLabel = 439, ///< Before the fuel that the star map's cursor is away.
    LandingCostLabel = 440,
    TypeANameHint = 441,
    FlagshipNamePrefix = 442,
    DefaultShipName = 443,
    DefaultCommanderName = 444,
    EmptySlotHelp1 = 445, ///< The team editor's two help lines on a row of ships,
    EmptySlotHelp2 = 446,
    TeamNameHelp1 = 447, ///< and on the team's name.
    TeamNameHelp2 = 448,
    FirstPrebuiltTeamName = 449, ///< Five in a row.
    Saving = 454,
    Loading = 455,
    SaveFailed = 456,
    EmptySaveSlot = 457,
    SavedGameLabel = 458,
    SoundHint = 459,
    MusicHint = 460,
    ComputerHint = 461,
    SwitchOff = 462,
    SwitchOn = 463,
    ReallyQuit = 464,
    FirstGameMenuItem = 505, ///< One an item of the in-game menu, as the text style shows it.
    Yes = 465,
    No = 466,
    TradeCreditUnit = 467,
    ResourceUnitsUnit = 468,
    RefitUnderWay = 469,
    FuelLabel = 470,
    CrewLabel = 471,
    StatusColumnTitle = 472,
    FirstWeaponSlotLabel = 473,    ///< Four in a row: the weapon slots of the statistics panel,
    FirstShipStatisticLabel = 477, ///< and its four figures.
    FirstWeaponName = 481,         ///< Three in a row, by gun module.
    OtherWeaponName = 484,
    NoWeaponName = 485,
    FirstPlanetDataText = 486, ///< The labels and units of the planet's data, 19 in a row.
    MouseNotUsed = 559,
    NetUnconnected = 560,
    NetAwaitingIncoming = 561,
    NetConnectingOut = 562,
    NetConnected = 563,
    NetStartCancelled = 564,
    NetBottomNotConnected = 565,
    NetTopNotConnected = 566,
    NetAwaitingConfirmation = 567,
    NetBottomConnected = 568,
    NetTopConnected = 569,
    NetBottomError = 570,
    NetTopError = 571,
    NetBottomClosed = 572,
    NetTopClosed = 573,
    NetBottomNotInSetup = 574,
    NetTopNotInSetup = 575,
    NetBottomChangedTeam = 576,
    NetTopChangedTeam = 577,
    NetCancelHint = 578,
    NetConnectButton = 579,
    NetListenButton = 580,
    NetCancelButton = 581,
    NetHostLabel = 582,
    NetPortLabel = 583,
    NetDelayLabel = 584,
    NetFirstAbortReason = 585, ///< Four in a row, by AbortReason.
    NetFirstResetReason = 589, ///< Three in a row, by ResetReason.
    NetBothSidesRemote = 592,
    NetComputerAgainstRemote = 593,
};

/// The entries of "text.trevasse_strings".
enum class TrevasseString {
    NetIncompatiblePeer = 0,
};

/// The text of that entry, or of the one `offset` further on. Never null; it lives as long as the kernel.
const char* GameText(GameString string, int offset = 0);
const char* GameText(TrevasseString string);

/// A name shown on two lines, as devices and elements are: the text before its first space, and the rest (empty
/// when it has no space).
std::array<std::string_view, 2> NameLines(std::string_view name);
