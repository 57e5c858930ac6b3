// The data file's hash that the handshake compares.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <unistd.h>

#include "net/data_hash.h"

namespace {

TEST(DataHash, IsFnv1aOfTheWholeFile) {
    // The published FNV-1a 64 values of "" and "a".
    EXPECT_EQ(net::fnv1a64("", 0), 0xCBF29CE484222325ull);
    EXPECT_EQ(net::fnv1a64("a", 1), 0xAF63DC4C8601EC8Cull);

    const std::string path = "data_hash_test_" + std::to_string(getpid()) + ".bin";
    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    std::ofstream(path, std::ios::binary) << content;
    std::uint64_t h = 0;
    ASSERT_TRUE(net::hashFile(path, h));
    EXPECT_EQ(h, net::fnv1a64(content.data(), content.size()));
    std::remove(path.c_str());
    EXPECT_FALSE(net::hashFile(path, h));
}

}  // namespace
