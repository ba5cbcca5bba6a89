/*
 * Measures and splits an environment block, and rewrites its list of entries. EntryList holds
 * views of the entries; Remove, Replace and Append keep listBytes_ in step with them, and Changed
 * then derives used_ from it. Bytes joins the views into the new start of the block.
 */
#include "platform/env_block.h"

#include <algorithm>

#include "platform/platform.h"

namespace vesk {

uint32_t BlockBytesInUse(std::string_view block) {
  // From zero byte to zero byte: the first of a pair is one of them.
  size_t size = block.size();
  size_t i = 0;
  while (i + 1 < size) {
    size_t zero = block.find('\0', i);
    if (zero == std::string_view::npos || zero + 1 >= size) break;
    // For "A=1" and two zeros the first zero is at 3, so 5 bytes are in use.
    if (block[zero + 1] == '\0') return static_cast<uint32_t>(zero + 2);
    i = zero + 1;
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

EntryList::EntryList(std::string_view block) {
  size_t size = block.size();
  size_t i = 0;
  while (i < size && block[i] != '\0') {
    size_t zero = block.find('\0', i);
    if (zero == std::string_view::npos) zero = size;
    entries_.push_back(block.substr(i, zero - i));
    i = zero + 1;
  }
  // An unterminated last text leaves i at size + 1, which counts the zero it lacks.
  listBytes_ = std::min(i, size + 1);
  // The zero after the last entry's is the pair that ends the list; a
  // block that starts with a zero may hold its pair further on.
  used_ = i == 0 ? BlockBytesInUse(block)
                 : i < size ? static_cast<uint32_t>(i + 1) : static_cast<uint32_t>(size + 2);
}

EntryList::EntryList(std::vector<std::string_view> entries, uint64_t listBytes)
    : entries_(std::move(entries)), listBytes_(listBytes) {
  Changed();
}

void EntryList::Changed() {
  // The cap keeps the cast from wrapping, and an empty list (0 + 1) is raised to 2.
  used_ = static_cast<uint32_t>(std::max<uint64_t>(2, std::min<uint64_t>(listBytes_ + 1, UINT32_MAX)));
}

std::string_view EntryList::Keep(std::string_view text) {
  kept_.emplace_front(text);
  return kept_.front();
}

void EntryList::Remove(size_t index) {
  // The size must be read before the erase below; the 1 is the entry's zero.
  listBytes_ -= entries_[index].size() + 1;
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
  Changed();
}

void EntryList::Replace(size_t index, std::string_view text) {
  listBytes_ = listBytes_ - entries_[index].size() + text.size();
  // A text replaced here stays in kept_ if it was added earlier, so other views of it hold.
  entries_[index] = Keep(text);
  Changed();
}

void EntryList::Append(std::string_view text) {
  listBytes_ += text.size() + 1;
  entries_.push_back(Keep(text));
  Changed();
}

std::string EntryList::Bytes() const {
  std::string bytes;
  bytes.reserve(listBytes_ + 2);
  for (std::string_view e : entries_) {
    bytes += e;
    bytes += '\0';
  }
  bytes += '\0';
  if (bytes.size() == 1) bytes += '\0';
  return bytes;
}

}  // namespace vesk
