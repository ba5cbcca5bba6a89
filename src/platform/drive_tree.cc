#include "platform/drive_tree.h"

#include <algorithm>

#include "platform/dos_path.h"

namespace vesk {

namespace {

bool HasControlBytes(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 32; });
}

uint8_t AttributesOf(std::string_view hostName, const HostNode& node) {
  uint8_t a = 0;
  switch (node.kind) {
    case HostNode::Kind::kDirectory: a |= kAttrDirectory; break;
    case HostNode::Kind::kFile: a |= kAttrArchive; break;
    default: a |= kAttrSystem; break;
  }
  if (!node.ownerWrite) a |= kAttrReadOnly;
  if (!hostName.empty() && hostName[0] == '.' && hostName != "." && hostName != "..")
    a |= kAttrHidden;
  return a;
}

// DOS find-first returns entries with the hidden, system or directory bit
// only when the search asks for that bit; the others always qualify.
bool Qualifies(uint8_t entryAttributes, uint8_t searchAttributes) {
  constexpr uint8_t kSelective = kAttrHidden | kAttrSystem | kAttrDirectory;
  return (entryAttributes & kSelective & ~searchAttributes) == 0;
}

// Listings kept for a run hold at most this many names in all; beyond it
// they are dropped and made again as needed.
constexpr size_t kMaxListedNames = 1000000;

DirEntry MakeEntry(std::string_view name, const HostNode& node) {
  DirEntry e;
  e.attributes = AttributesOf(name, node);
  DosStamp stamp = PackDosStamp(node.modified);
  e.date = stamp.date;
  e.time = stamp.time;
  e.size = node.kind == HostNode::Kind::kDirectory ? 0 : node.size;
  e.name = std::string(name);
  return e;
}

}  // namespace

std::string JoinHostPath(const std::string& directory, std::string_view name) {
  std::string path = directory;
  if (path.empty() || path.back() != '/') path += '/';
  path += name;
  return path;
}

// A DOS path taken apart down to its last component.
struct DriveTree::Resolved {
  int drive = 0;
  std::string root;           // host root of the drive
  std::string directory;      // host directory the last component lies in
  std::string parent;         // host directory above it ("" at the root)
  std::string directoryName;  // host name of `directory`, "" at the root
  std::string name;           // last component as given; "" names `directory`
  bool trailingSeparator = false;  // "" because the path ends in "\"
  // The last component was "." or "..": the entry of that name in the
  // directory before it, which `directory` (with `parent` and
  // `directoryName`) is where the entry leads.  A root has no such entries.
  bool dotEntry = false;
  bool dotEntryInRoot = false;
};

int DriveTree::Resolve(std::string_view dosPath, Resolved* r) {
  r->drive = DrivePrefix(dosPath);
  std::string_view rest = dosPath;
  if (r->drive != 0) {
    rest.remove_prefix(2);
  } else {
    r->drive = CurrentDrive();
  }
  if (!drives_.IsMapped(r->drive)) return kDosInvalidDrive;
  r->root = drives_.Root(r->drive);

  size_t last = rest.find_last_of("\\/");
  std::string_view directoryPart =
      last == std::string_view::npos ? std::string_view() : rest.substr(0, last + 1);
  std::string_view name = last == std::string_view::npos ? rest : rest.substr(last + 1);
  std::string current;
  if (rest.empty() || !IsDosSeparator(rest[0])) {
    if (CurrentDirectory(r->drive, &current) != kDosOk) return kDosPathNotFound;
  }
  std::vector<std::string> components = ApplyDosPath(current, directoryPart);
  r->trailingSeparator = name.empty() && !directoryPart.empty();
  if (name == "." || name == "..") {
    r->dotEntry = true;
    r->dotEntryInRoot = components.empty();
  } else {
    r->name = std::string(name);
  }

  // The directory before the last component must exist even when a last
  // ".." leaves it again, so the walk goes all the way and keeps what the
  // ".." steps back to.
  r->directory = r->root;
  std::string grandparent, parentName;
  for (const std::string& component : components) {
    if (HasWildcards(component)) return kDosPathNotFound;
    std::string hostName;
    HostNode node;
    int code = LookUp(r->directory, component, &hostName, &node);
    if (code == kDosAccessDenied) return code;
    if (code != kDosOk || node.kind != HostNode::Kind::kDirectory) return kDosPathNotFound;
    grandparent = std::move(r->parent);
    parentName = std::move(r->directoryName);
    r->parent = r->directory;
    r->directory = JoinHostPath(r->directory, hostName);
    r->directoryName = std::move(hostName);
  }
  if (name == ".." && !components.empty()) {
    r->directory = std::move(r->parent);
    r->directoryName = std::move(parentName);
    r->parent = std::move(grandparent);
  }
  return kDosOk;
}

int DriveTree::LookUp(const std::string& directory, std::string_view name,
                      std::string* hostName, HostNode* node) {
  if (name.empty() || HasControlBytes(name)) return kDosFileNotFound;
  int code = Stat(JoinHostPath(directory, name), node);
  if (code == kDosOk) {
    *hostName = std::string(name);
    return kDosOk;
  }
  if (code == kDosAccessDenied) return code;
  HostNode directoryNode;
  if (Stat(directory, &directoryNode) != kDosOk) return kDosFileNotFound;
  const std::vector<std::string>* names = KeptListing(directory, directoryNode.version);
  if (names == nullptr && FewVariants(name, directoryNode.size))
    return LookUpVariants(directory, name, hostName, node);
  if (names == nullptr && Names(directory, directoryNode.version, &names) != kDosOk)
    return kDosFileNotFound;
  // The least name in byte order that equals `name` but for case and
  // exists (a dangling link does not), in one pass: only names that would
  // come first are asked about.
  const std::string* found = nullptr;
  for (const std::string& candidate : *names) {
    if (!SameNameIgnoringCase(candidate, name) || candidate == name) continue;
    if (found != nullptr && !(candidate < *found)) continue;
    HostNode candidateNode;
    if (Stat(JoinHostPath(directory, candidate), &candidateNode) != kDosOk) continue;
    found = &candidate;
    *node = candidateNode;
  }
  if (found == nullptr) return kDosFileNotFound;
  *hostName = *found;
  return kDosOk;
}

// A name of L letters has 2^L - 1 other spellings.  Asking for each costs
// a few times what listing one entry does; a directory's size in bytes
// tells roughly how many entries it has (some 30 bytes each on common
// file systems, 0 in the test tree, which therefore always lists).
bool DriveTree::FewVariants(std::string_view name, uint64_t directorySize) {
  constexpr int kMaxLetters = 12;
  int letters = 0;
  for (char c : name)
    if (((c | 0x20) >= 'a' && (c | 0x20) <= 'z') && ++letters > kMaxLetters) return false;
  return (uint64_t{8} << letters) < directorySize / 32;
}

// Capitals sort before small letters, so counting up with a set bit for a
// small letter, the first letter in the highest bit, goes through the
// spellings in name order: the first that exists is the one listing would
// find.
int DriveTree::LookUpVariants(const std::string& directory, std::string_view name,
                              std::string* hostName, HostNode* node) {
  std::string variant(name);
  std::vector<size_t> letters;
  for (size_t i = 0; i < variant.size(); ++i)
    if ((variant[i] | 0x20) >= 'a' && (variant[i] | 0x20) <= 'z') letters.push_back(i);
  const uint32_t count = uint32_t{1} << letters.size();
  for (uint32_t spelling = 0; spelling < count; ++spelling) {
    for (size_t k = 0; k < letters.size(); ++k) {
      bool small = (spelling >> (letters.size() - 1 - k)) & 1;
      char& c = variant[letters[k]];
      c = static_cast<char>(small ? (c | 0x20) : (c & ~0x20));
    }
    if (variant == name) continue;
    if (Stat(JoinHostPath(directory, variant), node) == kDosOk) {
      *hostName = variant;
      return kDosOk;
    }
  }
  return kDosFileNotFound;
}

const std::vector<std::string>* DriveTree::KeptListing(const std::string& directory,
                                                       uint64_t version) {
  auto it = listings_.find(directory);
  if (it == listings_.end() || version == 0 || it->second.version != version) return nullptr;
  return &it->second.names;
}

int DriveTree::Names(const std::string& directory, uint64_t version,
                     const std::vector<std::string>** names) {
  if ((*names = KeptListing(directory, version)) != nullptr) return kDosOk;
  std::vector<std::string> fresh;
  int code = List(directory, &fresh);
  if (auto it = listings_.find(directory); it != listings_.end()) {
    listedNames_ -= it->second.names.size();
    listings_.erase(it);
  }
  if (code != kDosOk) return code;
  if (version == 0) {
    unsettled_ = std::move(fresh);  // answers this question only
    *names = &unsettled_;
    return kDosOk;
  }
  if (listedNames_ + fresh.size() > kMaxListedNames) {
    listings_.clear();
    listedNames_ = 0;
  }
  listedNames_ += fresh.size();
  Listing& listing = listings_[directory];
  listing.version = version;
  listing.names = std::move(fresh);
  *names = &listing.names;
  return kDosOk;
}

std::string DriveTree::LabelEntryName(std::string_view label) {
  label = label.substr(0, 11);
  if (label.size() <= 8) return std::string(label);
  return std::string(label.substr(0, 8)) + "." + std::string(label.substr(8));
}

bool DriveTree::LabelEntry(int drive, std::string_view pattern, const std::string& root,
                           DirEntry* entry) {
  const std::string& label = labels_[drive - 1];
  if (label.empty()) return false;
  std::string name = LabelEntryName(label);
  if (HasWildcards(pattern) ? !MatchesDosPattern(pattern, name, codePage_)
                            : !SameNameIgnoringCase(pattern, name))
    return false;
  HostNode node;
  if (Stat(root, &node) != kDosOk) node = HostNode{};
  *entry = MakeEntry(name, node);
  entry->attributes = kAttrVolumeLabel;
  entry->size = 0;
  return true;
}

int DriveTree::Search(const Resolved& r, std::string_view pattern, uint8_t attributes,
                      DirEntry* entry) {
  bool atRoot = r.directory == r.root;
  if ((attributes & kAttrVolumeLabel) && atRoot && LabelEntry(r.drive, pattern, r.root, entry))
    return kDosOk;
  if (attributes == kAttrVolumeLabel) return kDosFileNotFound;  // the label alone

  auto offer = [&](std::string_view name, const std::string& hostPath) {
    HostNode node;
    if (Stat(hostPath, &node) != kDosOk) return false;  // dangling, or gone
    DirEntry e = MakeEntry(name, node);
    if (!Qualifies(e.attributes, attributes)) return false;
    *entry = std::move(e);
    return true;
  };

  if (!HasWildcards(pattern)) {
    std::string hostName;
    HostNode node;
    int code = LookUp(r.directory, pattern, &hostName, &node);
    if (code != kDosOk) return code;
    DirEntry e = MakeEntry(hostName, node);
    if (!Qualifies(e.attributes, attributes)) return kDosFileNotFound;
    *entry = std::move(e);
    return kDosOk;
  }

  // DOS lists "." and ".." first in every directory but a root.
  if (!atRoot) {
    if (MatchesDosPattern(pattern, ".", codePage_) && offer(".", r.directory)) return kDosOk;
    if (MatchesDosPattern(pattern, "..", codePage_) && offer("..", r.parent)) return kDosOk;
  }
  HostNode directoryNode;
  if (Stat(r.directory, &directoryNode) != kDosOk) directoryNode.version = 0;
  const std::vector<std::string>* names;
  int code = Names(r.directory, directoryNode.version, &names);
  if (code != kDosOk) return code;
  auto matches = [&](const std::string& name) {
    return MatchesDosPattern(pattern, name, codePage_) && !HasControlBytes(name);
  };
  // The first match in name order is the least matching name, found in one
  // pass.  Only when that one does not qualify (a dangling link, or an
  // attribute the search leaves out) are the matches sorted and offered in
  // turn.
  const std::string* first = nullptr;
  for (const std::string& name : *names)
    if ((first == nullptr || name < *first) && matches(name)) first = &name;
  if (first == nullptr) return kDosFileNotFound;
  if (offer(*first, JoinHostPath(r.directory, *first))) return kDosOk;
  std::vector<std::string_view> all;
  for (const std::string& name : *names)
    if (name != *first && matches(name)) all.push_back(name);
  std::sort(all.begin(), all.end());
  for (std::string_view name : all)
    if (offer(name, JoinHostPath(r.directory, name))) return kDosOk;
  return kDosFileNotFound;
}

int DriveTree::FindFirst(std::string_view pattern, uint8_t attributes, DirEntry* entry) {
  Resolved r;
  int code = Resolve(pattern, &r);
  if (code != kDosOk) return code;
  if (!r.name.empty()) return Search(r, r.name, attributes, entry);
  // "X\." and "X\.." are entries of X (a root has neither) with the
  // attributes of the entry of the directory they lead to; for a root,
  // which has no entry, its own.  Any other path ending in "\" names no
  // entry, nor does a root.
  if (r.dotEntry ? r.dotEntryInRoot : r.trailingSeparator || r.directory == r.root)
    return kDosFileNotFound;
  HostNode node;
  if (Stat(r.directory, &node) != kDosOk) return kDosFileNotFound;
  DirEntry e = MakeEntry(r.directoryName, node);
  if (!Qualifies(e.attributes, attributes)) return kDosFileNotFound;
  *entry = std::move(e);
  return kDosOk;
}

int DriveTree::GetAttributes(std::string_view path, uint8_t* attributes) {
  Resolved r;
  int code = Resolve(path, &r);
  if (code != kDosOk) return code;
  HostNode node;
  std::string hostName = r.directoryName;
  if (r.name.empty()) {
    code = Stat(r.directory, &node);
  } else if (HasWildcards(r.name)) {
    return kDosFileNotFound;
  } else {
    code = LookUp(r.directory, r.name, &hostName, &node);
  }
  if (code != kDosOk) return code;
  *attributes = AttributesOf(hostName, node);
  return kDosOk;
}

int DriveTree::TryOpen(std::string_view path, bool readWrite) {
  Resolved r;
  int code = Resolve(path, &r);
  if (code != kDosOk) return code;
  if (r.name.empty()) return kDosAccessDenied;  // a directory
  if (HasWildcards(r.name)) return kDosFileNotFound;
  std::string hostName;
  HostNode node;
  if (readWrite) {
    // The test of a name for a new file: the name is taken if the host has
    // it exactly, since a file made under it would be that one; a name
    // that differs only in case is another file here.
    if (HasControlBytes(r.name)) return kDosFileNotFound;
    hostName = r.name;
    code = Stat(JoinHostPath(r.directory, hostName), &node);
  } else {
    code = LookUp(r.directory, r.name, &hostName, &node);
  }
  if (code != kDosOk) return code;
  switch (node.kind) {
    case HostNode::Kind::kFile:
      return OpenTest(JoinHostPath(r.directory, hostName), readWrite);
    case HostNode::Kind::kFifo:
    case HostNode::Kind::kDevice:
      // Opening could block or act on the device: the metadata answers, as
      // DOS opens its character devices.
      return kDosOk;
    default:
      return kDosAccessDenied;  // a directory or a socket
  }
}

std::unique_ptr<TextReader> DriveTree::OpenTextFile(std::string_view dosPath) {
  if (dosPath.empty()) return OpenReader("");
  Resolved r;
  if (Resolve(dosPath, &r) != kDosOk || r.name.empty() || HasWildcards(r.name))
    return nullptr;
  std::string hostName;
  HostNode node;
  if (LookUp(r.directory, r.name, &hostName, &node) != kDosOk ||
      node.kind != HostNode::Kind::kFile)
    return nullptr;
  return OpenReader(JoinHostPath(r.directory, hostName));
}

int DriveTree::FreeSpace(int drive, DiskSpace* space) {
  if (drive == 0) drive = CurrentDrive();
  if (!drives_.IsMapped(drive)) return kDosInvalidDrive;
  return Space(drives_.Root(drive), space);
}

}  // namespace vesk
