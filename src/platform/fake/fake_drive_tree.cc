/*
 * Answers drive and file queries from a map of nodes keyed by tree path, and serves strings as
 * byte sources. The adding methods turn drive paths into keys with TreePath and fill the map
 * through Add, which numbers each change so that a directory's version moves when an entry is
 * added. Stat, List, OpenTest and OpenReader first go through Canonical, which follows links and
 * checks the directories on the way, and then read the node it found.
 */
#include "platform/fake/fake_drive_tree.h"

#include <algorithm>

namespace vesk {

ssize_t StringSource::Read(char* buffer, size_t size) {
  size_t n = std::min(size, data_.size() - position_);
  // The error comes only once nothing is left to copy, so the whole text is delivered first; a
  // plain source returns 0 here.
  if (n == 0 && failAtEnd_) return -1;  // a device error after the text
  data_.copy(buffer, n, position_);
  position_ += n;
  return static_cast<ssize_t>(n);
}

FakeDriveTree::FakeDriveTree() {
  MapDrive('C');
  currentDirectories[3] = "";
}

void FakeDriveTree::MapDrive(char letter) {
  // Drives count from 1, so 'C' gives 3; this needs an upper case letter.
  int drive = letter - 'A' + 1;
  drives().SetRoot(drive, std::string("/") + letter);
  Add(std::string("/") + letter, HostNode::Kind::kDirectory);
}

// The second character is skipped unchecked, and a run of slashes of either kind becomes one "/".
std::string FakeDriveTree::TreePath(std::string_view drivePath) {
  std::string path = "/";
  path += drivePath.substr(0, 1);
  std::string_view rest = drivePath.size() > 2 ? drivePath.substr(2) : std::string_view();
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (path.back() != '/') path += '/';
    } else {
      path += c;
    }
  }
  // "C:\" has become "/C/" by now and must end as "/C", the key under which MapDrive adds the
  // root.
  if (path.size() > 2 && path.back() == '/') path.pop_back();
  return path;
}

// Missing parents are added first, by a recursion that ends at a drive root, whose only slash is
// at 0. On a new tree, where "/C" has version 1, adding "/C/WORK/A" gives "/C" 2, "/C/WORK" 3 and
// then 4, and the new entry 5.
FakeDriveTree::Node& FakeDriveTree::Add(const std::string& path, HostNode::Kind kind) {
  size_t slash = path.rfind('/');
  if (slash != 0 && slash != std::string::npos) {
    std::string parent = path.substr(0, slash);
    if (!nodes.count(parent)) Add(parent, HostNode::Kind::kDirectory);
    nodes[parent].info.version = ++changes_;  // its entries have changed
  }
  Node& node = nodes[path];
  // An entry added again starts afresh: bytes, link target and permission flags fall back to their
  // defaults.
  node = Node{};
  node.info.kind = kind;
  node.info.version = ++changes_;
  node.info.modified = LocalTime{1994, 6, 21, 14, 7, 58};
  return node;
}

FakeDriveTree::Node& FakeDriveTree::AddDirectory(std::string_view drivePath) {
  return Add(TreePath(drivePath), HostNode::Kind::kDirectory);
}

FakeDriveTree::Node& FakeDriveTree::AddFile(std::string_view drivePath, std::string bytes) {
  Node& node = Add(TreePath(drivePath), HostNode::Kind::kFile);
  node.info.size = bytes.size();
  node.bytes = std::move(bytes);
  return node;
}

FakeDriveTree::Node& FakeDriveTree::AddSpecial(std::string_view drivePath,
                                               HostNode::Kind kind) {
  return Add(TreePath(drivePath), kind);
}

FakeDriveTree::Node& FakeDriveTree::AddLink(std::string_view drivePath,
                                            std::string_view targetDrivePath) {
  Node& node = Add(TreePath(drivePath), HostNode::Kind::kFile);
  node.linkTarget = TreePath(targetDrivePath);
  return node;
}

int FakeDriveTree::CurrentDirectory(int drive, std::string* directory) {
  if (drive == 0) drive = currentDrive;
  if (!drives().IsMapped(drive)) return kDosInvalidDrive;
  auto it = currentDirectories.find(drive);
  *directory = it == currentDirectories.end() ? std::string() : it->second;
  return kDosOk;
}

// Builds the real path in current, one component at a time. Where the path so far is a link,
// current becomes the link's resolved target and the rest is appended to that: with "/C/L" linked
// to "/C/WORK", "/C/L/A" ends as "/C/WORK/A".
int FakeDriveTree::Canonical(const std::string& path, std::string* out, int depth) {
  if (depth > 8) return kDosFileNotFound;  // a loop
  std::string current;
  size_t start = 1;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    start = end + 1;
    if (component.empty()) continue;
    if (!current.empty()) {
      // current is known to be in nodes here, so at() does not throw. Only directories passed
      // through are checked; the last component is found even if it is not searchable itself.
      const Node& dir = nodes.at(current);
      if (dir.info.kind != HostNode::Kind::kDirectory) return kDosFileNotFound;
      if (!dir.searchable) return kDosAccessDenied;
    }
    current += "/" + component;
    auto it = nodes.find(current);
    if (it == nodes.end()) return kDosFileNotFound;
    if (!it->second.linkTarget.empty()) {
      int code = Canonical(it->second.linkTarget, &current, depth + 1);
      if (code != kDosOk) return code;
    }
  }
  *out = current.empty() ? "/" : current;
  return nodes.count(*out) ? kDosOk : kDosFileNotFound;
}

int FakeDriveTree::Stat(const std::string& path, HostNode* node) {
  std::string real;
  int code = Canonical(path, &real);
  if (code != kDosOk) return code;
  *node = nodes.at(real).info;
  return kDosOk;
}

int FakeDriveTree::List(const std::string& directory, std::vector<std::string>* names) {
  ++listCalls;
  std::string real;
  int code = Canonical(directory, &real);
  if (code != kDosOk) return code == kDosAccessDenied ? code : kDosPathNotFound;
  const Node& dir = nodes.at(real);
  if (dir.info.kind != HostNode::Kind::kDirectory) return kDosPathNotFound;
  if (!dir.readable) return kDosAccessDenied;
  names->clear();
  // Unsorted on purpose, as a host may list: the services sort.
  std::string prefix = real + "/";
  // Sorted keys put everything below the directory in one run. The slash in the prefix keeps
  // "/C/WORK" from matching "/C/WORKSHOP"; a further slash in rest marks a deeper entry, which is
  // left out.
  for (auto it = nodes.lower_bound(prefix);
       it != nodes.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it) {
    std::string rest = it->first.substr(prefix.size());
    if (rest.find('/') == std::string::npos) names->insert(names->begin(), rest);
  }
  return kDosOk;
}

int FakeDriveTree::OpenTest(const std::string& path, bool readWrite) {
  std::string real;
  int code = Canonical(path, &real);
  if (code != kDosOk) return code;
  const Node& node = nodes.at(real);
  return node.readable && (!readWrite || node.writable) ? kDosOk : kDosAccessDenied;
}

int FakeDriveTree::Space(const std::string& directory, DiskSpace* space) {
  std::string below;
  int drive = drives().Locate(directory, &below);
  auto it = diskSpace.find(drive);
  *space = it == diskSpace.end() ? DiskSpace{} : it->second;
  return kDosOk;
}

std::unique_ptr<TextReader> FakeDriveTree::OpenReader(const std::string& path) {
  std::string real;
  if (path.empty() || Canonical(path, &real) != kDosOk) return nullptr;
  const Node& node = nodes.at(real);
  if (node.info.kind != HostNode::Kind::kFile || !node.readable) return nullptr;
  // The source holds its own copy of the bytes, so later changes to the tree do not reach an open
  // reader.
  return std::make_unique<LineReader>(std::make_unique<StringSource>(node.bytes, false));
}

}  // namespace vesk
