#pragma once

// Elements that are only seen or only waited for, and the ways in which an element ends.

#include "vtl/battle/ship/combat_ship.h"

/// An effect with the source's side and owner at its next position, for the caller to complete and link.
ElementSpec EffectAt(const Element& source, const SizedImages& images, int frameIndex, int life);

/// A silhouette of the source in one colour, where it stood as the frame began, for the caller to complete and link.
ElementSpec GhostOf(const Element& source, Color color, ElementCallback fade);

/// During pre-processing: links such a ghost beneath `above`, with kFadeRearm in its thrust counter. Its `fade` runs
/// from the next frame on.
void LeaveAfterImage(const Element& ship, Color color, ElementCallback fade, Element& above);

/// Appends an unseen element of the source's side and owner, whose death runs `action` at once. Appended during
/// post-processing, it sees every element at the end of its move. Null when the pool is used up.
Element* AppendTrigger(const Element& source, ElementCallback action);

/// A pre-process callback that shows the next picture in every frame.
void ShowNextFrame(Element& element);

/// Has an element, usually a blast, play `life` pictures from that index on, one a frame.
void PlayFrames(Element& element, const SizedImages& images, int firstIndex, int life);

/// Keeps an element that has just ended as harmless wreckage for that many frames, animated by `preprocess`.
void LingerAsWreckage(Element& element, int life, ElementCallback preprocess);

/// The element touches nothing more and is released in this frame, without its death callback.
void Vanish(Element& element);

/// Takes one crew member from a ship, whatever shields it. False when that was the last, and the ship dies.
bool KillCrewMember(Element& ship);

// What a blast does to things within its reach.
/// Falls evenly from `strongest` at the centre to 1 at `radius` pixels, for something that far from the centre.
int StrengthAt(Vec2 way, int radius, int strongest);
/// A shield keeps the damage out, and a Brannoc's feeds on it.
void ScorchShip(Element& ship, int damage);
void ScorchObject(Element& object, int damage);
