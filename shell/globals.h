#pragma once
// Program-wide state of the shell: the back buffer. (The data file's entries are
// data/'s; everything of a match is the match's.)

struct BITMAP;

/// The 640 x 480 picture that every frame is composed in.
extern BITMAP* backBuffer;
