#pragma once
// One line of the replay trace: a JSON object with the state of a frame, written after
// the frame's drawing.

#include <cstdint>
#include <string>
#include <vector>

#include "present/renderer.h"

class CObject;
class SoundCallLog;
class Match;

/// Appends the number the trace uses for a double: 17 significant digits, or null
/// when it is not finite.
void appendDouble(std::string& out, double value);

/// Appends one object: the base fields in their fixed order, then its class's own.
void appendObject(std::string& out, const CObject& object);

/// Appends the whole line of one frame, ending in a newline. The cues are the samples
/// started on sound during the frame.
void appendTraceLine(std::string& out, std::int64_t frame, const Match& match, const std::vector<SpriteDrawn>& sprites,
                     const SoundCallLog& sound);
