#pragma once
// The fields of a game object one by one, by name: one list per class, read by the
// replay trace and the match state's checksum, and changed one at a time by the test
// that makes sure the checksum sees every field.

#include <cstdint>

#include "world/frame_input.h"

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    /// A field the replay trace shows, in the trace's order.
    virtual void field(const char* name, int& value) = 0;
    virtual void field(const char* name, double& value) = 0;
    virtual void field(const char* name, bool& value) = 0;
    /// State the trace leaves out: a star's numbers, a controller's keys.
    virtual void hidden(const char* name, std::int32_t& value) = 0;
    virtual void hidden(const char* name, GameKey& value) = 0;
};
