#include "platform/drive_map.h"

namespace vesk {

namespace {

// Is `root` a prefix of `path` that ends at a component boundary?
bool UnderRoot(std::string_view path, std::string_view root) {
  // "/" already ends in the separator, so the boundary test below would look at the "u" of "/usr"
  // and fail.
  if (root == "/") return !path.empty() && path[0] == '/';
  if (path.substr(0, root.size()) != root) return false;
  return path.size() == root.size() || path[root.size()] == '/';
}

}  // namespace

void DriveMap::SetRoot(int drive, std::string_view root) {
  if (drive < 1 || drive > 26) return;
  std::string r(root);
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  roots_[drive - 1] = r;
}

void DriveMap::Unmap(int drive) {
  if (drive >= 1 && drive <= 26) roots_[drive - 1].clear();
}

const std::string& DriveMap::Root(int drive) const {
  // Static, so that the returned reference stays valid.
  static const std::string kNone;
  return drive >= 1 && drive <= 26 ? roots_[drive - 1] : kNone;
}

int DriveMap::Locate(std::string_view path, std::string* below) const {
  int best = 0;
  for (int d = 1; d <= 26; ++d) {
    const std::string& root = roots_[d - 1];
    if (root.empty() || !UnderRoot(path, root)) continue;
    // Strictly longer, so on equal roots the earlier letter stays.
    if (best == 0 || root.size() > Root(best).size()) best = d;
  }
  if (best == 0) return 0;
  const std::string& root = Root(best);
  std::string_view rest = path.substr(root == "/" ? 1 : root.size());
  while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  // Written only once a drive is found; a miss leaves *below as it was.
  below->assign(rest);
  for (char& c : *below)
    if (c == '/') c = '\\';
  return best;
}

bool DriveMap::ToDosPath(std::string_view path, std::string* dos) const {
  std::string below;
  int drive = Locate(path, &below);
  if (drive == 0) return false;
  *dos = std::string(1, static_cast<char>('A' + drive - 1)) + ":\\" + below;
  return true;
}

}  // namespace vesk
