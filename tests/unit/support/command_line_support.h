#pragma once
// Command lines for the option tests: argv built from words, and the status and
// message a program would end with.

#include <cstdio>
#include <string>
#include <vector>

#include "shell/command_line.h"

/// An argv that getopt_long may reorder, with the program's name first.
class Argv {
public:
    Argv(const char* program, const std::vector<std::string>& words) : words_{program} {
        words_.insert(words_.end(), words.begin(), words.end());
        for (std::string& w : words_) pointers_.push_back(&w[0]);
        pointers_.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words_.size()); }
    char** argv() { return pointers_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<char*> pointers_;
};

/// What finishCommandLine printed and returned.
struct Finished {
    int status = 0;
    std::string out;
    std::string err;
};

inline std::string readAll(std::FILE* f) {
    std::string text;
    std::rewind(f);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
    return text;
}

/// Runs finishCommandLine on the outcome of a parse, capturing both streams.
inline Finished finish(CommandAction action, const char* usage, const std::string& message) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    Finished f;
    f.status = finishCommandLine(action, usage, message, out, err);
    f.out = readAll(out);
    f.err = readAll(err);
    std::fclose(out);
    std::fclose(err);
    return f;
}
