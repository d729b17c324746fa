// po_compile MO PO: compiles a message catalogue as msgfmt does for the build,
// where gettext's msgfmt is not installed: each translated entry of PO (its
// msgid and msgstr, with their continued lines and escapes), neither obsolete
// (#~) nor fuzzy, the header included, goes into MO in GNU's binary form,
// sorted by msgid, with no hash table (a reader then searches by halves, as
// GNU's own does and platform/text/catalogue does). Only what dorva's
// catalogues use is read: no contexts, no plural forms.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The text of one quoted piece of a line, its escapes undone; false when the
// line holds no quoted piece.
bool unquote(const std::string& line, std::string& out) {
  std::size_t open = line.find('"');
  std::size_t close = line.rfind('"');
  if (open == std::string::npos || close <= open) return false;
  for (std::size_t i = open + 1; i < close; ++i) {
    char c = line[i];
    if (c != '\\' || i + 1 >= close) {
      out += c;
      continue;
    }
    char escaped = line[++i];
    switch (escaped) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      default: out += escaped; break;  // \" \\ and the rest as themselves
    }
  }
  return true;
}

struct Entry {
  std::string id;
  std::string text;
  bool fuzzy = false;
};

void put_u32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: po_compile MO PO\n";
    return 2;
  }
  std::ifstream po(argv[2]);
  if (!po) {
    std::cerr << "po_compile: cannot read " << argv[2] << "\n";
    return 1;
  }
  std::vector<Entry> entries;
  Entry entry;
  std::string* field = nullptr;  // where continued lines go
  bool fuzzy = false;            // the comments before the entry being read say fuzzy
  auto finish = [&] {
    if (field != nullptr && !entry.text.empty() && (!entry.fuzzy || entry.id.empty())) entries.push_back(entry);
    entry = Entry{};
    field = nullptr;
  };
  std::string line;
  while (std::getline(po, line)) {
    if (line.rfind("#~", 0) == 0) continue;
    if (line.rfind("#,", 0) == 0) {
      if (field != nullptr) finish();
      fuzzy = fuzzy || line.find("fuzzy") != std::string::npos;
    } else if (line.rfind("msgid ", 0) == 0) {
      if (field != nullptr) finish();
      entry.fuzzy = fuzzy;
      fuzzy = false;
      field = &entry.id;
      unquote(line, entry.id);
    } else if (line.rfind("msgstr ", 0) == 0) {
      field = &entry.text;
      unquote(line, entry.text);
    } else if (!line.empty() && line[0] == '"' && field != nullptr) {
      unquote(line, *field);
    }
  }
  if (field != nullptr) finish();
  // As msgfmt, the header leaves out the template's date, which changes with
  // every update of the catalogues and not with their texts.
  for (Entry& e : entries) {
    if (!e.id.empty()) continue;
    std::size_t date = e.text.find("POT-Creation-Date:");
    if (date != std::string::npos) e.text.erase(date, e.text.find('\n', date) + 1 - date);
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
  // The header, the two tables of (length, offset), then the strings, each
  // followed by a NUL that its length leaves out.
  const auto count = static_cast<std::uint32_t>(entries.size());
  const std::uint32_t ids_table = 28;
  const std::uint32_t texts_table = ids_table + 8 * count;
  std::uint32_t at = texts_table + 8 * count;
  std::string head;
  std::string tables;
  std::string strings;
  put_u32(head, 0x950412de);
  put_u32(head, 0);
  put_u32(head, count);
  put_u32(head, ids_table);
  put_u32(head, texts_table);
  put_u32(head, 0);   // no hash table
  put_u32(head, at);  // where it would be
  std::string id_rows;
  std::string text_rows;
  for (const Entry& e : entries) {
    put_u32(id_rows, static_cast<std::uint32_t>(e.id.size()));
    put_u32(id_rows, at + static_cast<std::uint32_t>(strings.size()));
    strings += e.id;
    strings += '\0';
  }
  for (const Entry& e : entries) {
    put_u32(text_rows, static_cast<std::uint32_t>(e.text.size()));
    put_u32(text_rows, at + static_cast<std::uint32_t>(strings.size()));
    strings += e.text;
    strings += '\0';
  }
  std::ofstream mo(argv[1], std::ios::binary);
  mo << head << id_rows << text_rows << strings;
  mo.close();
  if (!mo) {
    std::cerr << "po_compile: cannot write " << argv[1] << "\n";
    return 1;
  }
  return 0;
}
