#pragma once
// A network match in the game's window: this machine's player on its keyboard (either
// key set, or the pads, or the computer), the other machine's over the network, each
// frame run at once on the other's predicted keys and run again, unseen and unheard,
// when its real keys differ. The recording holds the frames as both machines settled them.

#include <string>

#include "shell/frame.h"
#include "shell/game_options.h"
#include "shell/key_recorder.h"
#include "world/input_source.h"

/// Plays the match options ask for (--host or --join) from shown's opening in the
/// window of output, this machine's keys from input. Returns the exit status: 0 when
/// either side ended it (Escape, a stop signal) or it was given up while waiting; 1 when
/// it could not start or go on, said on standard error and in a message box, or, when
/// failure is given (the menu, which shows it and goes on), put there in its place, as is
/// the word of a match that ended otherwise (given up while waiting).
int playNetworkMatch(const GameOptions& options, ShownMatch& shown, InputSource& input, const FrameOutput& output,
                     KeyRecorder& recorder, std::string* failure = nullptr);
