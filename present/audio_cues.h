#pragma once
// The game's sounds, driven from the renderer: one engine voice per player, renewed
// every frame its ship is drawn, and fire-and-forget shot and impact samples.

class Ship;
class Sound;
class SoundDevice;

/// Library voice of the engine of owner 1's ship, or -1 (or a failed allocation).
extern int engineVoice1;
/// The same for a ship of any other owner.
extern int engineVoice2;

/// Engine volume while thrusting and of every one-shot sample (of 0 ... 255).
constexpr int CUE_VOLUME = 64;

/// Keeps the ship's engine voice audible and panned while it thrusts, silent otherwise.
void updateEngineVoice(SoundDevice& sound, const Ship& ship, int pan);

/// Starts the sample of a sound event's cue, panned.
void playCue(SoundDevice& sound, const Sound& event, int pan);

/// Stops and frees both engine voices, as a match that ends leaves them; the next
/// match starts with none.
void releaseEngineVoices(SoundDevice& sound);

/// Silences both engine voices where they sound (a paused match); the next frame that
/// thrusts sounds its engine again.
void muteEngineVoices(SoundDevice& sound);
