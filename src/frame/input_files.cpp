#include "frame/input_files.h"

#include <filesystem>
#include <system_error>

#include "frame/diag.h"
#include "frame/text.h"

namespace xur {

namespace {

namespace fs = std::filesystem;

std::string normalised(const fs::path& p) {
  std::error_code ec;
  fs::path absolute = fs::absolute(p, ec);
  if (ec) absolute = p;
  fs::path canonical = fs::weakly_canonical(absolute, ec);
  return (ec ? absolute.lexically_normal() : canonical).string();
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::exists(a, ec) && fs::exists(b, ec)) {
    const bool same = fs::equivalent(a, b, ec);
    if (!ec) return same;
  }
  return normalised(a) == normalised(b);
}

}  // namespace

void add_input_file(input_files& inputs, std::string_view card, std::string_view path) {
  std::string p = trimmed(path);
  if (p.empty()) return;
  inputs.push_back({std::string(card), std::move(p)});
}

const input_file* find_input_file(const input_files& inputs, std::string_view path) {
  const std::string p = trimmed(path);
  if (p.empty()) return nullptr;
  for (const input_file& in : inputs) {
    if (same_file(fs::path(p), fs::path(in.path))) return &in;
  }
  return nullptr;
}

void refuse_output_over_input(diag_state& diag, const input_files& inputs, std::string_view output_card,
                              std::string_view path) {
  const input_file* in = find_input_file(inputs, path);
  if (in == nullptr) return;
  diag_error(diag, "An output of the run would replace one of its inputs: " + trimmed(path),
             "  It is named as an output by " + std::string(output_card) + " and as an input by " + in->card);
}

}  // namespace xur
