#include "platform/env_block.h"

#include <algorithm>
#include <cstring>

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

EntryList::EntryList(std::string_view block) { Parse(block, &tail_); }

EntryList::EntryList(std::string_view block, std::vector<std::string_view>* base,
                     std::string* firsts) {
  Parse(block, base);
  head_ = *base;
  firsts->clear();
  for (std::string_view e : *base) firsts->push_back(e[0]);
  headFirsts_ = firsts->data();
}

void EntryList::Parse(std::string_view block, std::vector<std::string_view>* into) {
  into->clear();
  size_t size = block.size();
  size_t i = 0;
  size_t longest = 0;
  longestAt_ = 0;
  while (i < size && block[i] != '\0') {
    size_t zero = block.find('\0', i);
    if (zero == std::string_view::npos) zero = size;
    if (zero - i > longest) {
      longest = zero - i;
      longestAt_ = into->size();
    }
    into->push_back(block.substr(i, zero - i));
    i = zero + 1;
  }
  listBytes_ = std::min(i, size + 1);
  // The zero after the last entry's is the pair that ends the list; a
  // block that starts with a zero may hold its pair further on.
  used_ = i == 0 ? BlockBytesInUse(block)
                 : i < size ? static_cast<uint32_t>(i + 1) : static_cast<uint32_t>(size + 2);
}

EntryList::EntryList(std::vector<std::string_view> entries, uint64_t listBytes)
    : tail_(std::move(entries)), listBytes_(listBytes) {
  Changed();
}

EntryList::EntryList(std::span<const std::string_view> base, const char* firsts,
                     uint64_t listBytes, size_t longestAt)
    : head_(base),
      headFirsts_(firsts),
      listBytes_(listBytes),
      longestAt_(base.empty() ? 0 : longestAt) {
  Changed();
}

void EntryList::FindStartingWith(std::string_view bytes, std::vector<size_t>* places) const {
  auto starts = [&](std::string_view e) { return bytes.find(e[0]) != std::string_view::npos; };
  if (headFirsts_ != nullptr) {
    size_t found = places->size();
    const char* end = headFirsts_ + head_.size();
    for (char b : bytes) {
      for (const char* p = headFirsts_; p < end; ++p) {
        p = static_cast<const char*>(std::memchr(p, b, static_cast<size_t>(end - p)));
        if (p == nullptr) break;
        places->push_back(static_cast<size_t>(p - headFirsts_));
      }
    }
    // The places of each byte are in order, not those of both.
    if (bytes.size() > 1)
      std::sort(places->begin() + static_cast<std::ptrdiff_t>(found), places->end());
  } else {
    for (size_t i = 0; i < head_.size(); ++i)
      if (starts(head_[i])) places->push_back(i);
  }
  for (size_t i = 0; i < tail_.size(); ++i)
    if (starts(tail_[i])) places->push_back(head_.size() + i);
}

std::vector<std::string_view> EntryList::entries() const {
  std::vector<std::string_view> all;
  all.reserve(size());
  all.insert(all.end(), head_.begin(), head_.end());
  all.insert(all.end(), tail_.begin(), tail_.end());
  return all;
}

size_t EntryList::LongestAt() const {
  if (longestAt_ == kUnknown) {
    longestAt_ = 0;
    for (size_t i = 1; i < size(); ++i)
      if ((*this)[i].size() > (*this)[longestAt_].size()) longestAt_ = i;
  }
  return size() == 0 ? 0 : longestAt_;
}

void EntryList::Changed() {
  // The cap keeps the cast from wrapping, and an empty list (0 + 1) is raised to 2.
  used_ = static_cast<uint32_t>(std::max<uint64_t>(2, std::min<uint64_t>(listBytes_ + 1, UINT32_MAX)));
}

std::string_view EntryList::Keep(std::string_view text) {
  kept_.emplace_front(text);
  return kept_.front();
}

void EntryList::OwnFrom(size_t index) {
  if (index >= head_.size()) return;
  tail_.insert(tail_.begin(), head_.begin() + static_cast<std::ptrdiff_t>(index), head_.end());
  head_ = head_.first(index);
}

void EntryList::Remove(size_t index) {
  OwnFrom(index);
  listBytes_ -= (*this)[index].size() + 1;
  tail_.erase(tail_.begin() + static_cast<std::ptrdiff_t>(index - head_.size()));
  if (longestAt_ == index) longestAt_ = kUnknown;
  else if (longestAt_ != kUnknown && longestAt_ > index) --longestAt_;
  Changed();
}

void EntryList::Replace(size_t index, std::string_view text) {
  OwnFrom(index);
  std::string_view& entry = tail_[index - head_.size()];
  if (longestAt_ == index && text.size() < entry.size()) longestAt_ = kUnknown;
  listBytes_ = listBytes_ - entry.size() + text.size();
  entry = Keep(text);
  if (longestAt_ != kUnknown && text.size() > (*this)[longestAt_].size()) longestAt_ = index;
  Changed();
}

void EntryList::Append(std::string_view text) {
  listBytes_ += text.size() + 1;
  tail_.push_back(Keep(text));
  if (size() == 1)
    longestAt_ = 0;
  else if (longestAt_ != kUnknown && text.size() > (*this)[longestAt_].size())
    longestAt_ = size() - 1;
  Changed();
}

std::string EntryList::Bytes() const {
  std::string bytes;
  bytes.reserve(listBytes_ + 2);
  for (std::span<const std::string_view> part : {head(), tail()}) {
    for (std::string_view e : part) {
      bytes += e;
      bytes += '\0';
    }
  }
  bytes += '\0';
  if (bytes.size() == 1) bytes += '\0';
  return bytes;
}

}  // namespace vesk
