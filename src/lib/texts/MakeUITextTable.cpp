// Build-time generator of the UI text table: reads one text file per language
// (see the header of en.txt for the format) and writes a C++ source that
// defines kUITextTable, the languages one after another in the order given,
// and a header that declares TUIText, the names the first file gives the texts.
//
// Usage: MakeUITextTable <output.cpp> <output.h> <language 0 file> <language 1 file>
// A file that is not well-formed, consecutively numbered texts, a missing,
// malformed or repeated name, a text marked the same as another whose texts
// differ, and files of different lengths fail the build with the file, line
// and reason. The table's source checks that kUITextCount is the files' length.

#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Unescape(const std::string& quoted) {
  std::string text;
  for (size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      text += quoted[i];
      continue;
    }
    if (++i == quoted.size()) throw std::runtime_error("backslash at the end of the text");
    switch (quoted[i]) {
      case 'r': text += '\r'; break;
      case 'n': text += '\n'; break;
      case '\\': text += '\\'; break;
      default: throw std::runtime_error(std::string("unknown escape \\") + quoted[i]);
    }
  }
  return text;
}

struct TEntry {
  std::string Text;
  std::string Name;     // the first file only
  bool SameAs = false;  // Name is an earlier entry's, whose texts this one repeats
  int LineNo = 0;
};

bool IsName(const std::string& name) {
  if (name.empty() || name[0] < 'A' || name[0] > 'Z') return false;
  for (const char c : name)
    if (!(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z') && !(c >= '0' && c <= '9')) return false;
  return true;
}

// Parses `<number>: "<text>"`, or with `named` `<number> <Name>: "<text>"` or
// `<number> = <Name>: "<text>"`, requiring the number to be `expected`.
TEntry ParseEntry(const std::string& line, int32_t expected, bool named) {
  const std::string number = std::to_string(expected);
  if (line.compare(0, number.size(), number) != 0 ||
      (line.size() > number.size() && line[number.size()] != ':' && line[number.size()] != ' '))
    throw std::runtime_error("expected the text number " + number);
  size_t at = number.size();
  TEntry entry;
  if (named) {
    if (line.compare(at, 3, " = ") == 0) {
      entry.SameAs = true;
      at += 3;
    } else if (line.compare(at, 1, " ") == 0) {
      at += 1;
    } else {
      throw std::runtime_error("the text " + number + " has no name");
    }
    const size_t colon = line.find(':', at);
    if (colon == std::string::npos) throw std::runtime_error("expected a colon after the name");
    entry.Name = line.substr(at, colon - at);
    if (!IsName(entry.Name))
      throw std::runtime_error("the name \"" + entry.Name +
                               "\" is not a capital letter followed by letters and digits");
    at = colon;
  }
  if (line.compare(at, 3, ": \"") != 0)
    throw std::runtime_error("expected a colon, a blank and a double quote");
  at += 3;
  if (line.size() == at || line.back() != '"')
    throw std::runtime_error("the text does not end with a double quote");
  entry.Text = Unescape(line.substr(at, line.size() - at - 1));
  if (entry.Text.empty() != (expected == 0))
    throw std::runtime_error(expected == 0 ? "text 0 must be empty" : "the text is empty");
  return entry;
}

std::vector<TEntry> ReadTexts(const std::string& path, bool named) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(path + ": cannot open");
  std::vector<TEntry> texts;
  std::string line;
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    try {
      texts.push_back(ParseEntry(line, int32_t(texts.size()), named));
      texts.back().LineNo = lineNo;
    } catch (const std::exception& e) {
      throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": " + e.what());
    }
  }
  return texts;
}

// A name marked as the same as an earlier entry must be that entry's, with the
// same texts in every language; every other name must be new, and so must its
// texts, so that the code has one name for each text.
void CheckNames(const std::vector<std::string>& paths, const std::vector<std::vector<TEntry>>& languages) {
  std::map<std::string, size_t> numbers;
  std::map<std::vector<std::string>, size_t> named;  // the texts of every language, of each name
  const std::vector<TEntry>& texts = languages[0];
  for (size_t n = 0; n < texts.size(); ++n) {
    const TEntry& entry = texts[n];
    const std::string where = paths[0] + ":" + std::to_string(entry.LineNo) + ": ";
    const auto known = numbers.find(entry.Name);
    if (!entry.SameAs) {
      if (known != numbers.end())
        throw std::runtime_error(where + "the name " + entry.Name + " is already the name of text " +
                                 std::to_string(known->second));
      std::vector<std::string> all;
      for (const auto& language : languages) all.push_back(language[n].Text);
      const auto [same, added] = named.emplace(all, n);
      if (!added)
        throw std::runtime_error(where + "text " + std::to_string(n) + " repeats text " +
                                 std::to_string(same->second) + " in every language: write \"" +
                                 std::to_string(n) + " = " + texts[same->second].Name + "\"");
      numbers.emplace(entry.Name, n);
      continue;
    }
    if (known == numbers.end())
      throw std::runtime_error(where + "\"= " + entry.Name + "\" names no earlier text");
    for (size_t language = 0; language < languages.size(); ++language)
      if (languages[language][n].Text != languages[language][known->second].Text)
        throw std::runtime_error(where + "text " + std::to_string(n) + " is marked the same as " +
                                 entry.Name + " (text " + std::to_string(known->second) +
                                 "), but their texts in " + paths[language] + " differ");
  }
}

// A C++ string literal holding the text's UTF-8 bytes as they are.
std::string Literal(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      default: out += c;
    }
  }
  return out + "\"";
}

// Writes `content` to `path` unless the file holds it already, so that a text
// changed without a name changed does not rebuild the header's includers.
void WriteFile(const std::string& path, const std::string& content) {
  {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream old;
    if (in && (old << in.rdbuf()) && old.str() == content) return;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
  if (!file.flush()) throw std::runtime_error(path + ": cannot write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::cerr << "usage: MakeUITextTable <output.cpp> <output.h> <language 0 file> <language 1 file>\n";
    return 2;
  }
  try {
    const std::vector<std::string> paths(argv + 3, argv + argc);
    std::vector<std::vector<TEntry>> languages;
    for (int i = 3; i < argc; ++i) {
      languages.push_back(ReadTexts(argv[i], i == 3));
      if (languages.back().size() != languages[0].size())
        throw std::runtime_error(std::string(argv[i]) + ": " + std::to_string(languages.back().size()) +
                                 " texts instead of the " + std::to_string(languages[0].size()) + " of " +
                                 argv[3]);
    }
    CheckNames(paths, languages);
    const std::string count = std::to_string(languages[0].size());

    std::ostringstream table;
    table << "// Generated by MakeUITextTable from the UI text files; edit those instead.\n"
             "#include \"Lib.UIText.h\"\n\n"
             "static_assert(kUITextCount == "
          << count << ", \"the text files hold " << count << " texts: kUITextCount must say so\");\n\n"
          << "extern const std::string_view kUITextTable[kUILanguageCount * kUITextCount];\n"
             "const std::string_view kUITextTable[kUILanguageCount * kUITextCount] = {\n";
    for (const auto& texts : languages)
      for (const TEntry& entry : texts) table << "    " << Literal(entry.Text) << ",\n";
    table << "};\n";

    std::ostringstream names;
    names << "// Generated by MakeUITextTable from the first UI text file; edit that instead.\n"
          << "#pragma once\n\n#include <cstdint>\n\n"
             "// The UI texts by name: each stands for its number in the text files. A text\n"
             "// stored twice has one name, that of its first entry.\n"
             "enum class TUIText : int32_t {\n";
    for (size_t n = 0; n < languages[0].size(); ++n)
      if (!languages[0][n].SameAs) names << "  " << languages[0][n].Name << " = " << n << ",\n";
    names << "};\n";

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << table.str();
    if (!file.flush()) throw std::runtime_error(std::string(argv[1]) + ": cannot write");
    WriteFile(argv[2], names.str());
  } catch (const std::exception& e) {
    std::cerr << "MakeUITextTable: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
