// Prints the card reference (docs/cards.md) from the modules' card tables,
// writes it to a file, or checks that a file holds it.

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "card_document.h"
#include "common/help_text.h"

namespace {

// Builds the whole document in memory once, then main picks one action from the argument count and
// the first word. The result reaches the caller as the exit status: 0 for done or equal, 1 for a
// difference or a file that fails, 2 for unusable arguments. Checking compares the texts as a
// whole and goes through them line by line only to report where they part. Files are opened in
// binary for both reading and writing, so line ends count as part of the text.
const char* const help =
    "card_reference: prints the card reference (docs/cards.md) from the modules'\n"
    "card tables, writes it to a file, or checks that a file holds it.\n"
    "\n"
    "usage: card_reference                 the document on standard output\n"
    "       card_reference --write FILE    writes it to FILE\n"
    "       card_reference --check FILE    exit status 1, naming the first differing\n"
    "                                      line, when FILE differs\n"
    "       card_reference --help\n"
    "\n"
    "The build target cards_doc rewrites docs/cards.md of the source tree:\n"
    "  cmake --build build --target cards_doc\n";

constexpr const char* regenerate = "cmake --build <build folder> --target cards_doc";

int check(const std::string& path, const std::string& expected) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "Cannot read " << path << "\nWrite it with: " << regenerate << "\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  const std::string actual = text.str();
  if (actual == expected) return 0;
  std::istringstream a(actual), e(expected);
  std::string la, le;
  int line = 0;
  for (;;) {
    const bool more_a = static_cast<bool>(std::getline(a, la));
    const bool more_e = static_cast<bool>(std::getline(e, le));
    ++line;
    // Reached when the texts differ only in a final newline, which getline drops; no line is
    // named, but the status is still 1.
    if (!more_a && !more_e) break;
    if (more_a != more_e || la != le) {
      std::cerr << path << " differs from the card tables at line " << line << ":\n"
                << "  file:   " << (more_a ? la : "(end of file)") << "\n"
                << "  tables: " << (more_e ? le : "(end of document)") << "\n";
      break;
    }
  }
  std::cerr << "Regenerate it with: " << regenerate << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string document = xur::card_document();
  const std::string mode = argc > 1 ? argv[1] : "";
  if (xur::tools::help_wanted(argc, argv)) return xur::tools::print_help(help);
  if (argc == 1) {
    std::cout << document;
    return 0;
  }
  if (argc == 3 && mode == "--check") return check(argv[2], document);
  if (argc == 3 && mode == "--write") {
    std::ofstream out(argv[2], std::ios::binary);
    out << document;
    return out.good() ? 0 : 1;
  }
  std::cerr << "Usage: card_reference [--write FILE | --check FILE]\n";
  return 2;
}
