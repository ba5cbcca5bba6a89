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
    if (name == ".." && !components.empty()) components.pop_back();
    name = {};
  }
  r->name = std::string(name);

  r->directory = r->root;
  for (const std::string& component : components) {
    if (HasWildcards(component)) return kDosPathNotFound;
    std::string hostName;
    HostNode node;
    int code = LookUp(r->directory, component, &hostName, &node);
    if (code == kDosAccessDenied) return code;
    if (code != kDosOk || node.kind != HostNode::Kind::kDirectory) return kDosPathNotFound;
    r->parent = r->directory;
    r->directory = JoinHostPath(r->directory, hostName);
    r->directoryName = hostName;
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
  std::vector<std::string> names;
  if (List(directory, &names) != kDosOk) return kDosFileNotFound;
  std::sort(names.begin(), names.end());
  for (const std::string& candidate : names) {
    if (candidate == name || !SameNameIgnoringCase(candidate, name)) continue;
    if (Stat(JoinHostPath(directory, candidate), node) == kDosOk) {
      *hostName = candidate;
      return kDosOk;
    }
  }
  return kDosFileNotFound;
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
  if (HasWildcards(pattern) ? !MatchesDosPattern(pattern, name)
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
    if (MatchesDosPattern(pattern, ".") && offer(".", r.directory)) return kDosOk;
    if (MatchesDosPattern(pattern, "..") && offer("..", r.parent)) return kDosOk;
  }
  std::vector<std::string> names;
  int code = List(r.directory, &names);
  if (code != kDosOk) return code;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (HasControlBytes(name) || !MatchesDosPattern(pattern, name)) continue;
    if (offer(name, JoinHostPath(r.directory, name))) return kDosOk;
  }
  return kDosFileNotFound;
}

int DriveTree::FindFirst(std::string_view pattern, uint8_t attributes, DirEntry* entry) {
  Resolved r;
  int code = Resolve(pattern, &r);
  if (code != kDosOk) return code;
  if (!r.name.empty()) return Search(r, r.name, attributes, entry);
  // The path names a directory itself: "X\." gives that directory's entry,
  // a root has none, and a path ending in "\" names no entry.
  if (r.trailingSeparator || r.directory == r.root) return kDosFileNotFound;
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
  code = LookUp(r.directory, r.name, &hostName, &node);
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
