#pragma once
// Little-endian encoding, one byte at a time, so a message's layout never depends on
// the compiler's struct padding or the machine's byte order.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace net {

/// The bytes of one datagram.
using Bytes = std::vector<std::uint8_t>;

/// Appends fields to a datagram.
class ByteWriter {
public:
    explicit ByteWriter(Bytes& out) : out_(out) {}

    void u8(std::uint8_t v) { out_.push_back(v); }
    void u16(std::uint16_t v) { unsigned_(v, 2); }
    void u32(std::uint32_t v) { unsigned_(v, 4); }
    void u64(std::uint64_t v) { unsigned_(v, 8); }
    /// Two's complement in one byte.
    void i8(std::int8_t v) { out_.push_back(static_cast<std::uint8_t>(v)); }
    /// The characters as they are, no length and no terminator.
    void chars(const std::string& s) { out_.insert(out_.end(), s.begin(), s.end()); }

private:
    void unsigned_(std::uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    Bytes& out_;
};

/// Reads fields from a received datagram. A read past the end fails and leaves the
/// reader failed: every later read fails too and returns zero, so a decoder may read a
/// whole layout and check ok() once.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const Bytes& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    std::uint8_t u8() { return static_cast<std::uint8_t>(unsigned_(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(unsigned_(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(unsigned_(4)); }
    std::uint64_t u64() { return unsigned_(8); }
    std::int8_t i8() { return static_cast<std::int8_t>(unsigned_(1)); }
    /// n characters, or an empty string when fewer than n are left.
    std::string chars(std::size_t n) {
        if (!take(n)) return std::string();
        return std::string(reinterpret_cast<const char*>(data_ + at_ - n), n);
    }

    /// No read so far went past the end.
    bool ok() const { return ok_; }
    /// Bytes not read yet.
    std::size_t left() const { return ok_ ? size_ - at_ : 0; }

private:
    bool take(std::size_t n) {
        if (!ok_ || n > size_ - at_) {
            ok_ = false;
            return false;
        }
        at_ += n;
        return true;
    }
    std::uint64_t unsigned_(std::size_t bytes) {
        if (!take(bytes)) return 0;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(data_[at_ - bytes + i]) << (8 * i);
        return v;
    }
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace net
