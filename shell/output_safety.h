#pragma once
// Outputs must never overwrite inputs: "--trace vorlanth.dat" would truncate the data
// file before it is read. Checked before anything is opened for writing.

#include <string>
#include <vector>

/// A path a program reads or writes, with what it is called in a message.
struct NamedPath {
    std::string what;  ///< "--trace", "the data file", "the script"
    std::string path;  ///< as given; "-" is standard input or output
};

/// Whether output and input name one existing regular file (the same device and inode,
/// so links and other spellings of a path count). "-" stands for standard output (as
/// an output) or standard input (as an input). A path that does not exist, or is not a
/// regular file (a terminal, /dev/null, a pipe), is never the same file.
bool sameRegularFile(const std::string& output, const std::string& input);

/// The one-line message for the first output that is the same file as an input, for
/// program; empty when every output is safe to open.
std::string outputOverInput(const char* program, const std::vector<NamedPath>& outputs,
                            const std::vector<NamedPath>& inputs);

/// Why path could not be opened for writing now, in the words of strerror ("No such
/// file or directory", "Is a directory", "Permission denied"); empty when it could ("-"
/// always can). Creates nothing: outputs are opened only once the run can start, so a
/// run refused before its first frame leaves none behind.
std::string cannotWrite(const std::string& path);
