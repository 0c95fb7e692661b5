#include "common/byte_buffer.h"

#include <filesystem>
#include <fstream>
#include <sstream>

bool GrowableByteBuffer::LoadFile(const std::string& path) {
    bytes_.clear();
    std::ifstream in(std::filesystem::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    bytes_ = ss.str();
    return true;
}

std::size_t GrowableByteBuffer::Find(std::string_view needle, std::size_t from) const {
    if (from > bytes_.size()) return npos;
    return bytes_.find(needle, from);
}

std::string GrowableByteBuffer::ReadPart(std::size_t offset, std::size_t length) const {
    if (offset >= bytes_.size()) return {};
    return bytes_.substr(offset, length);
}
