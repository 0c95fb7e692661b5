#pragma once
// A growable byte buffer: created empty; append, find, read a part and load a file.
#include <cstddef>
#include <string>
#include <string_view>

class GrowableByteBuffer {
  public:
    GrowableByteBuffer() = default;

    void Append(std::string_view bytes) { bytes_.append(bytes); }
    void Clear() { bytes_.clear(); }

    // Replaces the content with the whole file; false (content emptied) when it cannot be read.
    bool LoadFile(const std::string& path);

    // Offset of the first occurrence of `needle` at or after `from`; npos when none
    // (an empty needle is found at `from` when `from` is inside the buffer).
    std::size_t Find(std::string_view needle, std::size_t from = 0) const;

    // Up to `length` bytes from `offset`; empty when `offset` is past the end.
    std::string ReadPart(std::size_t offset, std::size_t length) const;

    std::size_t Size() const { return bytes_.size(); }
    bool Empty() const { return bytes_.empty(); }
    const std::string& Bytes() const { return bytes_; }

    static constexpr std::size_t npos = std::string::npos;

  private:
    std::string bytes_;
};
