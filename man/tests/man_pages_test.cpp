// The manual pages in man/ say briefly what the user guides in docs/ say in
// full. What a user or a script relies on must be the same in both: the
// exit statuses, the options, the editing keys, the environment variables,
// the files and the examples, which the guide's tests run against the
// programs. A change
// made to one and not to the other fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using Names = std::set<std::string>;

struct Page {
  const char* page;   // source in man/
  const char* guide;  // in docs/
};

const Page PAGES[] = {
    {"prolog_runtime.1.in", "prolog_runtime.md"},
    {"gui_db_app.1.in", "gui_db_app.md"},
    {"console_demo.1.in", "console_demo.md"},
};

void PrintTo(const Page& page, std::ostream* out) { *out << page.page; }

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

Lines lines_of(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool starts_with(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// ---- The manual page (mdoc) ----

// The mdoc macros that mark up words in the pages' list heads; they are no
// words of the text.
const Names MDOC_MACROS = {".It", "Ev", "Pa", "Li", "No", "Sy", "Ic", "Ql", "Ar", "Cm"};

// The lines of the section (`.Sh TITLE`) or subsection (`.Ss TITLE`) named
// by `heading`, up to the next heading of the same or a higher level.
Lines man_section(const Lines& page, const std::string& heading) {
  Lines section;
  bool inside = false;
  for (const std::string& line : page) {
    if (starts_with(line, ".Sh ") || (starts_with(line, ".Ss ") && heading[2] == 's')) {
      inside = line == heading;
      continue;
    }
    if (inside) section.push_back(line);
  }
  return section;
}

// The words of the heads of a section's list items (`.It`), without the
// macros and the commas between them.
Lines item_words(const Lines& section) {
  Lines words;
  for (const std::string& line : section) {
    if (!starts_with(line, ".It")) continue;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
      if (!MDOC_MACROS.count(word) && word != ",") words.push_back(word);
    }
  }
  return words;
}

// Text lines of mdoc (not macro lines) as they read: `\e` is a backslash
// and `\&` nothing.
std::string mdoc_literal(std::string line) {
  line = std::regex_replace(line, std::regex(R"(\\&)"), "");
  return std::regex_replace(line, std::regex(R"(\\e)"), "\\");
}

// Each literal display (`.Bd -literal` to `.Ed`) of a section.
std::vector<Lines> displays(const Lines& section) {
  std::vector<Lines> found;
  bool inside = false;
  for (const std::string& line : section) {
    if (starts_with(line, ".Bd -literal")) {
      found.emplace_back();
      inside = true;
    } else if (starts_with(line, ".Ed")) {
      inside = false;
    } else if (inside) {
      found.back().push_back(mdoc_literal(line));
    }
  }
  return found;
}

// ---- The guide (Markdown) ----

// The lines of the first section whose heading starts with `heading`
// (e.g. "## Exit code"), up to the next heading of the same or a higher
// level.
Lines guide_section(const Lines& guide, const std::string& heading) {
  const std::string level = heading.substr(0, heading.find(' ') + 1);
  Lines section;
  bool inside = false;
  for (const std::string& line : guide) {
    if (starts_with(line, "#")) {
      const std::string line_level = line.substr(0, line.find(' ') + 1);
      if (inside && line_level.size() <= level.size()) break;
      if (starts_with(line, heading)) {
        inside = true;
        continue;
      }
    }
    if (inside) section.push_back(line);
  }
  return section;
}

// The cells of a table row `| a | b |`, trimmed and without backquotes.
Lines table_cells(const std::string& row) {
  Lines cells;
  std::string cell;
  for (size_t i = 1; i < row.size(); ++i) {
    if (row[i] == '|' && row[i - 1] != '\\') {
      cells.push_back(std::regex_replace(cell, std::regex(R"(^\s+|\s+$|`)"), ""));
      cell.clear();
    } else {
      cell += row[i];
    }
  }
  return cells;
}

bool is_table_row(const std::string& line) { return starts_with(line, "|"); }
bool is_rule_row(const std::string& line) { return starts_with(line, "|---"); }

// The first cells of the body rows of the tables in `lines` whose header's
// first cell is `header` (any table when `header` is empty).
Lines first_cells(const Lines& lines, const std::string& header) {
  Lines cells;
  bool wanted = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!is_table_row(lines[i])) continue;
    if (i + 1 < lines.size() && is_rule_row(lines[i + 1])) {
      wanted = header.empty() || table_cells(lines[i]).at(0) == header;
      ++i;
    } else if (wanted) {
      cells.push_back(table_cells(lines[i]).at(0));
    }
  }
  return cells;
}

// The text in backquotes outside fenced blocks; a span may cross lines.
Lines code_spans(const Lines& guide) {
  std::string text;
  bool fenced = false;
  for (const std::string& line : guide) {
    if (starts_with(line, "```")) {
      fenced = !fenced;
    } else if (!fenced) {
      text += line + "\n";
    }
  }
  Lines spans;
  std::istringstream in(text);
  std::string piece;
  for (bool inside = false; std::getline(in, piece, '`'); inside = !inside) {
    if (inside) spans.push_back(piece);
  }
  return spans;
}

// The lines of every fenced block of the guide, with a build folder taken
// out of a program's path: the guide runs `./build/dir/program`, the page
// the installed `program`.
std::vector<Lines> fenced_blocks(const Lines& guide) {
  std::vector<Lines> blocks;
  bool fenced = false;
  for (const std::string& line : guide) {
    if (starts_with(line, "```")) {
      fenced = !fenced;
      if (fenced) blocks.emplace_back();
    } else if (fenced) {
      blocks.back().push_back(
          std::regex_replace(line, std::regex(R"(\./build/[a-z_]+/)"), ""));
    }
  }
  return blocks;
}

// ---- What both say ----

const std::regex INTEGER(R"(\d+)");
const std::regex VARIABLE_NAME(R"([A-Z][A-Z0-9_]*)");
const std::regex VARIABLE_SETTING(R"(([A-Z][A-Z0-9_]*)=.*)");

// The integers among `words`, or in `text` when `words` is empty.
Names integers(const Lines& words, const Lines& text) {
  Names found;
  for (const std::string& word : words) {
    if (std::regex_match(word, INTEGER)) found.insert(word);
  }
  if (!words.empty()) return found;
  for (const std::string& line : text) {
    for (std::sregex_iterator it(line.begin(), line.end(), INTEGER), end; it != end; ++it) {
      found.insert(it->str());
    }
  }
  return found;
}

// The names of keys in `words`: those that start with a capital
// ("Left", "Ctrl-A"), not the words between them ("or", "on an empty line").
Names keys(const Lines& words) {
  Names found;
  for (const std::string& phrase : words) {
    std::istringstream in(std::regex_replace(phrase, std::regex(","), " "));
    for (std::string word; in >> word;) {
      if (std::isupper(static_cast<unsigned char>(word[0]))) found.insert(word);
    }
  }
  return found;
}

class ManPageTest : public testing::TestWithParam<Page> {
 protected:
  Lines page = lines_of(read_file(fs::path(MAN_DIR) / GetParam().page));
  Lines guide = lines_of(read_file(fs::path(DOCS_DIR) / GetParam().guide));
};

TEST_P(ManPageTest, ExitStatusesAreTheGuides) {
  const Lines status = man_section(page, ".Sh EXIT STATUS");
  const Lines codes = guide_section(guide, "## Exit code");
  ASSERT_FALSE(status.empty()) << "the page has no EXIT STATUS";
  ASSERT_FALSE(codes.empty()) << "the guide has no Exit code section";
  EXPECT_EQ(integers(item_words(status), status), integers(first_cells(codes, ""), codes));
}

TEST_P(ManPageTest, EditingKeysAreTheGuides) {
  EXPECT_EQ(keys(item_words(man_section(page, ".Ss Editing keys"))),
            keys(first_cells(guide, "Keys")));
}

// Every variable the guide sets in an example is in the page's ENVIRONMENT,
// and every variable there is one the guide names.
TEST_P(ManPageTest, EnvironmentIsTheGuides) {
  Names listed;
  for (const std::string& word : item_words(man_section(page, ".Sh ENVIRONMENT"))) {
    if (std::regex_match(word, VARIABLE_NAME)) listed.insert(word);
  }
  Names named;
  for (const std::string& span : code_spans(guide)) {
    std::smatch setting;
    if (std::regex_match(span, setting, VARIABLE_SETTING)) {
      EXPECT_TRUE(listed.count(setting[1])) << setting[1] << " is missing from ENVIRONMENT";
      named.insert(setting[1]);
    } else if (std::regex_match(span, VARIABLE_NAME)) {
      named.insert(span);
    }
  }
  for (const std::string& name : listed) {
    EXPECT_TRUE(named.count(name)) << name << " is not in the guide";
  }
}

TEST_P(ManPageTest, FilesAreTheGuides) {
  const Lines spans = code_spans(guide);
  const Names named(spans.begin(), spans.end());
  for (const std::string& file : item_words(man_section(page, ".Sh FILES"))) {
    EXPECT_TRUE(named.count(file)) << file << " is not in the guide";
  }
}

// The guide's examples are run against the programs; the page's are lines
// of them.
TEST_P(ManPageTest, ExamplesAreTheGuides) {
  const std::vector<Lines> blocks = fenced_blocks(guide);
  for (const Lines& display : displays(man_section(page, ".Sh EXAMPLES"))) {
    bool found = false;
    for (const Lines& block : blocks) {
      found = found || std::search(block.begin(), block.end(), display.begin(),
                                   display.end()) != block.end();
    }
    EXPECT_TRUE(found) << "not in an example of the guide:\n" << display.front() << "\n...";
  }
}

// The options the page lists (`.It Fl \-help`) are the ones the guide's
// Command line section names.
TEST_P(ManPageTest, OptionsAreTheGuides) {
  const std::regex OPTION_ITEM(R"(\.It Fl \\-([a-z-]+))");
  Names listed;
  for (const std::string& line : page) {
    std::smatch option;
    if (std::regex_match(line, option, OPTION_ITEM)) listed.insert("--" + option[1].str());
  }
  Names named;
  for (const std::string& span : code_spans(guide_section(guide, "## Command line"))) {
    if (std::regex_match(span, std::regex(R"(--[a-z-]+)"))) named.insert(span);
  }
  EXPECT_EQ(listed, (Names{"--help", "--version"}));
  EXPECT_EQ(named, listed);
}

// SEE ALSO names the other two pages, and the guides as they are
// installed: its own guide and others that lie in docs/, in the folders
// the install puts them in, never a path of the source tree.
TEST_P(ManPageTest, SeeAlsoNamesTheSiblingPagesAndTheInstalledGuides) {
  const Lines see_also = man_section(page, ".Sh SEE ALSO");
  Names pages;
  Names files;
  Names folders;
  const std::regex PAGE(R"(\.Xr ([a-z0-9_]+) 1( ,)?)");
  const std::regex PATH(R"((\.It )?\.?Pa ([^ ]+)( ,)?)");
  for (const std::string& line : see_also) {
    std::smatch found;
    if (std::regex_match(line, found, PAGE)) pages.insert(found[1]);
    if (std::regex_match(line, found, PATH)) {
      std::string path = found[2];
      (path.back() == '/' ? folders : files).insert(path);
    }
  }
  for (const Page& other : PAGES) {
    std::string name = other.page;
    name = name.substr(0, name.find('.'));
    if (other.page != GetParam().page) {
      EXPECT_TRUE(pages.count(name)) << "no .Xr " << name << " 1";
    }
  }
  EXPECT_TRUE(files.count(GetParam().guide)) << "the page's own guide is not named";
  for (const std::string& file : files) {
    EXPECT_TRUE(fs::exists(fs::path(DOCS_DIR) / file) ||
                fs::exists(fs::path(DOCS_DIR) / ".." / file))
        << file << " is no guide that is installed";
  }
  EXPECT_EQ(folders, (Names{"/usr/share/doc/@PACKAGE_NAME@/docs/",
                            "share/doc/@PACKAGE_NAME@/docs/"}));
}

INSTANTIATE_TEST_SUITE_P(Pages, ManPageTest, testing::ValuesIn(PAGES),
                         [](const auto& info) {
                           std::string name = info.param.page;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
