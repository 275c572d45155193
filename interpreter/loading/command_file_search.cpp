// Finding the command file as the PC's directory search finds it.
//
// The last component of the name is matched against the entries of its
// directory; the components before it are taken as they stand. Matching:
// - Letter case is ignored (a to z against A to Z). A file of exactly the
//   given name wins over one that differs only in case; among several of
//   those, the first in byte order is taken.
// - Pattern and entry are each split at their last "." into a name part and
//   an extension part (empty when there is no "."); the parts are matched
//   separately, so "*" alone finds only names without an extension and
//   "*.*" finds every name. A dot file such as ".profile" has an empty name
//   part and the extension "profile".
// - In a part, "?" matches any one character, or nothing at the end of the
//   part; "*" matches the rest of the part, and whatever follows it in the
//   pattern part is ignored.
// - Only files are found: directories never are, nor other entries that are
//   not regular files; a link counts as what it points to.
#include "interpreter/loading/command_file_search.h"

#include <dirent.h>
#include <sys/stat.h>

#include "text_rules/text_rules.h"

namespace quoral {

namespace {

struct NameParts {
  std::string_view name;       // before the last "."
  std::string_view extension;  // after the last "."; empty without one
};

NameParts split_at_last_dot(std::string_view name) {
  size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

bool part_matches(std::string_view pattern, std::string_view part) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    char p = pattern[i];
    if (p == '*') return true;
    if (i >= part.size()) {
      if (p != '?') return false;  // only "?" may stand past the end of the part
      continue;
    }
    if (p != '?' && text::upper(p) != text::upper(part[i])) return false;
  }
  return part.size() <= pattern.size();
}

bool is_file(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The directory part of name, with its final "/", or empty.
std::string_view directory_prefix(std::string_view name) {
  size_t slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash + 1);
}

// The first file in byte order in the name's directory that the last
// component matches.
std::optional<std::string> search_directory(const std::string& name) {
  std::string prefix(directory_prefix(name));
  std::string_view pattern = std::string_view(name).substr(prefix.size());
  DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str());
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> first;  // entry name of the first match in byte order
  while (const dirent* entry = readdir(dir)) {
    std::string entry_name = entry->d_name;
    if (!name_matches(pattern, entry_name) || (first && entry_name >= *first)) continue;
    if (is_file(prefix + entry_name)) first = entry_name;
  }
  closedir(dir);
  if (!first) return std::nullopt;
  return prefix + *first;
}

}  // namespace

bool name_matches(std::string_view pattern, std::string_view name) {
  NameParts p = split_at_last_dot(pattern);
  NameParts n = split_at_last_dot(name);
  return part_matches(p.name, n.name) && part_matches(p.extension, n.extension);
}

bool is_directory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool has_wildcards(std::string_view name) {
  std::string_view last = name.substr(directory_prefix(name).size());
  return last.find_first_of("*?") != std::string_view::npos;
}

std::optional<std::string> find_command_file(const std::string& name) {
  if (!has_wildcards(name) && is_file(name)) return name;  // an exact match wins
  return search_directory(name);
}

}  // namespace quoral
