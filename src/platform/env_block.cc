#include "platform/env_block.h"

#include "platform/platform.h"

namespace vesk {

uint32_t BlockBytesInUse(std::string_view block) {
  size_t size = block.size();
  for (size_t i = 0; i + 1 < size; ++i) {
    if (block[i] == '\0' && block[i + 1] == '\0') return static_cast<uint32_t>(i + 2);
  }
  return static_cast<uint32_t>(size + 2);
}

std::vector<std::string_view> BlockEntries(std::string_view block) {
  std::vector<std::string_view> entries;
  size_t i = 0;
  while (i < block.size() && block[i] != '\0') {
    size_t zero = block.find('\0', i);
    if (zero == std::string_view::npos) zero = block.size();
    entries.push_back(block.substr(i, zero - i));
    i = zero + 1;
  }
  return entries;
}

uint32_t EntriesBytes(const std::vector<std::string>& entries) {
  uint64_t used = 1;
  for (const std::string& e : entries) used += e.size() + 1;
  return used > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(used);
}

bool BuildBlock(const std::vector<std::string>& entries, uint32_t size,
                std::string* block) {
  if (size < 1 || size > kMaxBlockSize || EntriesBytes(entries) > size) return false;
  block->clear();
  for (const std::string& e : entries) {
    if (e.empty() || e.find('\0') != std::string::npos) return false;
    *block += e;
    block->push_back('\0');
  }
  block->resize(size, '\0');
  return true;
}

}  // namespace vesk
