#include "common/byte_buffer.h"

#include "common/file_bytes.h"

bool GrowableByteBuffer::LoadFile(const std::string& path) {
    return ReadFileBytes(path, bytes_);
}

std::size_t GrowableByteBuffer::Find(std::string_view needle, std::size_t from) const {
    if (from > bytes_.size()) return npos;
    return bytes_.find(needle, from);
}

std::string GrowableByteBuffer::ReadPart(std::size_t offset, std::size_t length) const {
    if (offset >= bytes_.size()) return {};
    return bytes_.substr(offset, length);
}
