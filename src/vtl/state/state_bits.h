#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// The story so far, as 1240 bits that saved games store verbatim. Bit n is bit n % 8 of byte n / 8.
inline constexpr std::size_t kStateBytes = 155;
using GameStateBits = std::array<std::uint8_t, kStateBytes>;

/// A run of at most eight game-state bits. Game code names a field and never gives bit numbers.
struct StateField {
    int first;
    int last = first;
};

/// Every field that has a meaning, in the order of its bits.
namespace State {
inline constexpr StateField GarnukRecruited{12};   ///< Until then the Garnuk fly their old, slow scout.
inline constexpr StateField BattleFollows{15};     ///< The talk with the ships met ended in battle.
inline constexpr StateField InnerViewResumed{16};  ///< Cleared as a saved inner view of a planet is shown again.
inline constexpr StateField LanderTouchedDown{16}; ///< Set as the lander reaches a surface; shares its bit.
inline constexpr StateField ScanMasksChanged{17};  ///< Nodes were taken since the masks were last stored.
inline constexpr StateField KrellimWithdrawn{26};  ///< The Krellim fleet has gone home for good.
inline constexpr StateField PortalOpen{41};        ///< The natural portal of hyperspace is growing.
inline constexpr StateField SpaceLayer{42, 43};    ///< See InQuasispace.
inline constexpr StateField PortalSize{44, 47};    ///< 0 to 9.
inline constexpr StateField LanderShields{48, 51}; ///< One bit a danger: creatures, quakes, lightning, fire.
inline constexpr StateField CreditLow{411, 418};   ///< The trade credit, low byte,
inline constexpr StateField CreditHigh{419, 426};  ///< and high byte.
inline constexpr StateField TradersMet{443, 444};  ///< Trader groups met in hyperspace, up to 3.
inline constexpr StateField ZuvenneAmbush{484};    ///< The Zuvenne ship met at the starbase cannot cloak.
inline constexpr StateField AllianceFounded{485};  ///< The starbase has joined; ships may retreat from then on.
inline constexpr StateField StarbaseGreeted{486};  ///< The commander has greeted the flagship on this visit.
inline constexpr StateField NexariTriumphant{497}; ///< The game ends with their closing conversation.
/// Which of four names the player gave the alliance.
inline constexpr StateField AllianceName{524, 525};
inline constexpr StateField OwnPortal{526, 529}; ///< A device's portal: 1 when used, then a step a frame up to 10.
inline constexpr StateField BombIntact{532};     ///< Cleared when the bomb is set off aboard.
inline constexpr StateField BombAboard{533};
inline constexpr StateField NexariHuntUnderWay{549};       ///< The Nexari fleet hunts the other races, and talks of it.
inline constexpr StateField NexariVisits{550, 551};        ///< Meetings with the Nexari since the hunt's last turn.
inline constexpr StateField VaspeenProbesStopped{556};     ///< No new waves of probes come.
inline constexpr StateField TalkSite{570, 577};            ///< Where a conversation takes place; see kStarbaseSite.
inline constexpr StateField VelgorHuntTalk{588, 590};      ///< How far the Velgor have spoken of the hunt.
inline constexpr StateField BrannocCampaignTalk{603, 605}; ///< How far the Brannoc have spoken of their campaign.
inline constexpr StateField PembrikNews{633, 634};         ///< 1 once asked; 2 when the news has come.
inline constexpr StateField FlagshipRefit{657, 658};       ///< See kRefitUnderWay and kRefitDone.
inline constexpr StateField OrderedGroupsLeave{669};       ///< Re-entering, race 11's ordered groups leave the system.
inline constexpr StateField WelliboFleetLost{670};         ///< The Wellibo fleet did not come back from its voyages.
inline constexpr StateField WelliboVoyages{706, 708};      ///< Voyages begun; the odd ones go out, the even ones home.
inline constexpr StateField DabroneCampaignTalk{709, 711}; ///< How far the Dabrone have spoken of their campaign.
inline constexpr StateField EmrokaiWarTalk{715, 717};      ///< How far the Emrokai have spoken of the war.
inline constexpr StateField KaprethWarBegun{724};          ///< The Kapreth fleet has turned on the Emrokai.
inline constexpr StateField EmrokaiMigration{727, 729};    ///< Steps of the Emrokai fleet's migration.
inline constexpr StateField HimbaloUnrest{749, 750};       ///< 1 while restless; 2 once they have left.
inline constexpr StateField TraderCalled{795};             ///< A device called the traders; a new system forgets it.
inline constexpr StateField TraderAnswered{796};           ///< A group of the traders is on its way.
inline constexpr StateField LanderSpeedUpgrade{797};
inline constexpr StateField LanderCargoUpgrade{798};
inline constexpr StateField LanderRapidFire{799};
inline constexpr StateField StarbaseCrewPoolLow{862, 869}; ///< The starbase's pool of crew, low byte.
inline constexpr StateField StarbaseCrewPoolHigh{870, 877};
inline constexpr StateField EmrokaiShipsDestroyed{911, 915};  ///< By the player, up to 25.
inline constexpr StateField BrannocDabroneCampaign{916, 918}; ///< Steps of the Brannoc and Dabrone fleets' campaign.
inline constexpr StateField KaprethWarDeclared{930};          ///< The Kapreth are at war with the Emrokai.
inline constexpr StateField ReshpaWithdrawn{984};             ///< The Reshpa have pulled back and only fight.
inline constexpr StateField WelliboVoyageUnderWay{1008};
inline constexpr StateField WelliboVoyageTold{1031};      ///< The Wellibo have told of the voyage under way.
inline constexpr StateField NexariThreatTalk{1033, 1034}; ///< The three lines of talk with the Nexari.
inline constexpr StateField NexariQuestionTalk{1035, 1036};
inline constexpr StateField NexariBoastTalk{1037, 1038};
inline constexpr StateField BombArmed{1060}; ///< The flagship can destroy the station and nobody may retreat.
inline constexpr StateField EmrokaiLossesUncounted{1061}; ///< Emrokai ships destroyed now do not count.
inline constexpr StateField DabroneHuntAsked{1143};
inline constexpr StateField DabroneMood{1144, 1145};
inline constexpr StateField BrannocHuntAsked{1153};
inline constexpr StateField BrannocMood{1154, 1155};
inline constexpr StateField VaspeenProbeWaves{1194, 1196}; ///< 0 to 4 waves of probes are out.
inline constexpr StateField BodyType{1199, 1206}; ///< The type byte of the body that gives the location its name.
/// The planet of the last encounter's battle.
inline constexpr StateField BattlePlanet{1207, 1214};
/// Frames after a battle in a star system during which the flagship cannot touch a group.
inline constexpr StateField TouchGraceFrames = BattlePlanet;
// The special systems with fleets of their own, and the home system.
inline constexpr StateField GarnukScoutTalk{0, 2}; ///< Talk with the old scout since it was last revived.
inline constexpr StateField GarnukScoutLost{10};   ///< The first scout is gone; a second may come.
inline constexpr StateField GarnukSecondScoutLost{11};
inline constexpr StateField GarnukScoutReplaced{14}; ///< The Garnuk have sent a second scout.
inline constexpr StateField PibbetSite{24, 25};      ///< 1 once the lander came back from its den.
inline constexpr StateField TizzekCreaturesMet{27};
inline constexpr StateField TizzekCreaturesAllTaken{28};
inline constexpr StateField TizzekCasterTaken{29};
inline constexpr StateField HomeGuardsGone{483};  ///< The guards no longer circle the home planet.
inline constexpr StateField CommanderMet{486};    ///< The first talk with the commander is over.
inline constexpr StateField StarbasePowered{487}; ///< The station's reactor burns again.
inline constexpr StateField FreeLanderGiven{488};
inline constexpr StateField FreeFuelGiven{489};
inline constexpr StateField NexariBattleDecided{492}; ///< Their last stronghold only sees ships leave.
inline constexpr StateField MoonbaseTaken{493};
inline constexpr StateField CommanderSentAway{494}; ///< The player left the lit station without a briefing.
inline constexpr StateField OtherPeoplesAsked{498};
inline constexpr StateField MoonbaseReported{548};
inline constexpr StateField CorraskRebellion{669}; ///< The rebels and the loyal Corrask fight it out.
inline constexpr StateField HimbaloSettled{748};   ///< The Himbalo keep no ship in their home system.
inline constexpr StateField TizzekCasterReported{803};
inline constexpr StateField StrongholdTalk{878}; ///< The guards of the stronghold are being spoken to.
// The sites of the special systems: what the lander found there, and how far their guards let it.
inline constexpr StateField MaidensTaken{13};  ///< The Maidens have left the Jeel's meeting place.
inline constexpr StateField MaidensAboard{14}; ///< The bit that GarnukScoutReplaced names.
inline constexpr StateField NaddrinCasterTaken{530};
inline constexpr StateField NaddrinCasterAboard{531};
inline constexpr StateField VandropeTaken{534};
inline constexpr StateField VandropeAboard{535};
inline constexpr StateField SunDeviceTaken{536};
inline constexpr StateField SunDeviceAboard{537}; ///< From then on the Zuvenne watch the Syllox world.
inline constexpr StateField UmbrithDeviceTaken{538};
inline constexpr StateField UmbrithDeviceAboard{539};
inline constexpr StateField VaultArchiveRead{540}; ///< The Olvasti vault stands open.
inline constexpr StateField ShieldCoilTaken{542};
inline constexpr StateField ShieldCoilAboard{543};
inline constexpr StateField TallyHoundCaught{544};
inline constexpr StateField TallyHoundAboard{545};
inline constexpr StateField TalkingPetFreed{546};
inline constexpr StateField ZuvenneWatchLifted{560};
inline constexpr StateField SunDeviceTalk{562,
                                          564}; ///< The Reshpa's talk of the sun device, begun anew once it is taken.
inline constexpr StateField ReshpaGoneToCradle{569}; ///< Only five ships are left at the outpost.
inline constexpr StateField SpindleAboard{587};
inline constexpr StateField AbductionPending{591};   ///< The TalkingPet gave the ship away; the Velgor come for it.
inline constexpr StateField JeelCaseClosed{601};     ///< The tally-hound is home; the Jeel leave the Maidens.
inline constexpr StateField BrannocAllied{615};      ///< The Brannoc no longer guard the bomb.
inline constexpr StateField BombGuardsBeaten{616};   ///< The five Kapreth at the bomb moon are gone.
inline constexpr StateField UmbrithGuardsGone{617};  ///< The Yib let the lander reach the Umbrith device.
inline constexpr StateField TalkingPetAskedFor{624}; ///< Ten Tizzek ships stand between the flagship and the Pet.
inline constexpr StateField VaultKeyTalk{644, 646};
inline constexpr StateField VaultKeyAboard{647};
inline constexpr StateField SealedVaultSeen{648};
inline constexpr StateField SunDeviceGuardsBeaten{650};
inline constexpr StateField BellOfTermsAboard{651};
inline constexpr StateField SylloxAwake{656};
inline constexpr StateField SpindleFound{685};
inline constexpr StateField VandropeTalk{721,
                                         723}; ///< The Emrokai's talk of the Vandrope, begun anew once it is taken.
inline constexpr StateField BombMoonTalk{730,
                                         732}; ///< The Kapreth's talk of the bomb moon, begun anew once it is taken.
inline constexpr StateField BombMoonGuardTalk{733, 735};
inline constexpr StateField BellOfTermsLeftSphere{736};   ///< Traded on the Kapreth's terms, or taken from the Sphere.
inline constexpr StateField RainbowWorldsLow{781, 788};   ///< One bit for each rainbow world found, by its place in the
inline constexpr StateField RainbowWorldsHigh{789, 790};  ///< catalogue among them: worlds 0..7 low, 8 and 9 high.
inline constexpr StateField EggCaseWorldsKnown{979, 980}; ///< 1 once an egg-case world has been visited.
inline constexpr StateField BombGone{1096};               ///< Its moon has nothing left for the Kapreth to guard.
// The devices aboard, and what their use leaves behind.
inline constexpr StateField TalkingPetAboard{547};
inline constexpr StateField PeltraneStage{612, 614}; ///< 1 to 4: the Peltrane aboard with none to three voices fitted.
inline constexpr StateField WayspinnerAboard{636};
inline constexpr StateField FirstEggCaseAboard{649};
inline constexpr StateField SylloxWaking{655}; ///< The sun device was used over the Syllox world.
inline constexpr StateField SecondEggCaseAboard{751};
inline constexpr StateField ThirdEggCaseAboard{752};
inline constexpr StateField BellmastersWritAboard{495};
inline constexpr StateField QuietBellAboard{496};
inline constexpr StateField PeltraneNewsTold{506}; ///< The starbase has told of the Peltrane as it is now.
inline constexpr StateField PeltraneQuestionAsked{1146};
inline constexpr StateField TalkingPetVisitPending{963}; ///< Called at the stronghold: its talk there is special.
inline constexpr StateField TalkingPetAmongShips{997};   ///< Called with ships about, which it may send away.
// The starbase's talks: what it has told, advised and bought.
inline constexpr StateField PembrikHomeVisited{404}; ///< The flagship has been to quasispace and met the Pembrik.
inline constexpr StateField BombKnown{490};          ///< The captain has learned what the Brannoc bomb is for.
inline constexpr StateField WayspinnerNewsTold{499};
inline constexpr StateField TalkingPetNewsTold{500};
inline constexpr StateField BombNewsTold{501};
inline constexpr StateField SunDeviceNewsTold{502};
inline constexpr StateField BellOfTermsNewsTold{503};
inline constexpr StateField VandropeNewsTold{504};
inline constexpr StateField SpindleNewsTold{505};
inline constexpr StateField MaidensNewsTold{507};
inline constexpr StateField TizzekCasterNewsTold{508};
inline constexpr StateField NaddrinCasterNewsTold{509};
inline constexpr StateField UmbrithNewsTold{513};
inline constexpr StateField EggCaseNewsTold{514, 516}; ///< All three at once, whichever case came first.
inline constexpr StateField VaultKeyNewsTold{517};
inline constexpr StateField TallyHoundNewsTold{518};
inline constexpr StateField ProbesNewsTold{519};
inline constexpr StateField ShieldCoilNewsTold{520};
inline constexpr StateField WritNewsTold{521};
inline constexpr StateField QuietBellNewsTold{522};
inline constexpr StateField PembrikShipsPromised{635}; ///< Three Pembrik ships wait at the starbase.
inline constexpr StateField HimbaloTalk{745, 747};     ///< Talks with the Himbalo so far.
/// What the starbase paid for minerals: how many sales of each size it has thanked the captain for, up to 6.
inline constexpr StateField SmallSales{804, 806};
inline constexpr StateField MediumSales{807, 809};
inline constexpr StateField LargeSales{810, 812};
/// The day the strongbox was reported, in 2155; the starbase's advice comes due by it.
inline constexpr StateField ReportMonth{845, 848};
inline constexpr StateField ReportDay{849, 853};
/// The crew sold to the Kapreth, low and high byte.
inline constexpr StateField CrewSoldLow{854, 861};
inline constexpr StateField CrewSoldHigh{1215, 1222};
inline constexpr StateField PembrikStanding{1081, 1082}; ///< 2 once the Pembrik are offended for good.
// Bits that the devices share with the names others gave them.
inline constexpr StateField TizzekCasterAboard = TizzekCasterReported;
inline constexpr StateField LunarStrongboxAboard = MoonbaseReported;
} // namespace State

/// TalkSite read with GetState; GetSignedState reads it as -1.
inline constexpr int kStarbaseSite = 0xFF;
inline constexpr int kWorldSite = 0x80;  ///< TalkSite: met at a world of theirs, or one they hold.
inline constexpr int kGuardSite = 0x40;  ///< TalkSite: met guarding a site.
inline constexpr int kRefitUnderWay = 2; ///< The flagship is taken to the starbase.
inline constexpr int kRefitDone = 3;

/// Where the special systems keep the "DEFGRPINFO" offsets of their fleets, as 32-bit values (ReadState32).
namespace ResidentGroupRef {
inline constexpr int Garnuk = 52;
inline constexpr int Himbalo = 84;
inline constexpr int FirstTrader = 116; ///< One for each trader system, 32 bits apart.
inline constexpr int Home = 451;
inline constexpr int Velgor = 879;
inline constexpr int Stronghold = 931;
} // namespace ResidentGroupRef

/// Where the starbase keeps, as a 32-bit value (ReadState32), one bit for each piece of advice given or moot.
inline constexpr int kAdviceGivenState = 813;

int GetState(StateField field);

/// The field as a two's-complement number of its width, for the fields that hold one, such as TalkSite.
int GetSignedState(StateField field);

/// Bits of `value` that do not fit the field are dropped.
void SetState(StateField field, int value);

bool InQuasispace();

/// Grows the natural portal by a step while it is open, and shrinks it otherwise. Once for each frame of flight.
void StepHyperspaceCounter();

/// The accessors beneath the named ones. A range has at most eight bits and may cross one byte boundary.
std::uint8_t ReadStateBits(int first, int last);
void WriteStateBits(int first, int last, std::uint8_t value);

/// A 32-bit value in four consecutive 8-bit fields, lowest byte first.
std::uint32_t ReadState32(int first);
void WriteState32(int first, std::uint32_t value);
