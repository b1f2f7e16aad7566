// A strict JSON (RFC 8259) well-formedness check for the fuzz target: one
// value, then only whitespace; strings of valid UTF-8 with no raw control
// character and only the escapes JSON has; numbers in JSON's grammar. No
// value is kept, so any document size is checked in one pass.
#pragma once

#include <cstddef>
#include <string_view>

namespace plux::fuzz {

// Checks JSON text with a bounded nesting depth.
class JsonCheck {
 public:
  // Whether `text` is exactly one JSON value, optionally surrounded by
  // whitespace.
  static bool WellFormed(std::string_view text) {
    JsonCheck check(text);
    check.SkipSpace();
    if (!check.Value(0)) return false;
    check.SkipSpace();
    return check.at_ == text.size();
  }

 private:
  explicit JsonCheck(std::string_view text) : text_(text) {}

  static constexpr int kMaxDepth = 64;

  bool More() const { return at_ < text_.size(); }
  unsigned char Peek() const { return static_cast<unsigned char>(text_[at_]); }
  bool Take(char c) {
    if (!More() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  void SkipSpace() {
    while (More() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++at_;
  }
  bool Digits() {
    const size_t from = at_;
    while (More() && Peek() >= '0' && Peek() <= '9') ++at_;
    return at_ > from;
  }

  bool Value(int depth) {
    if (!More() || depth > kMaxDepth) return false;
    switch (Peek()) {
      case '{':
        return Members(depth);
      case '[':
        return Elements(depth);
      case '"':
        return String();
      case 't':
        return Literal("true");
      case 'f':
        return Literal("false");
      case 'n':
        return Literal("null");
      default:
        return Number();
    }
  }

  bool Members(int depth) {
    ++at_;
    SkipSpace();
    if (Take('}')) return true;
    do {
      SkipSpace();
      if (!String()) return false;
      SkipSpace();
      if (!Take(':')) return false;
      SkipSpace();
      if (!Value(depth + 1)) return false;
      SkipSpace();
    } while (Take(','));
    return Take('}');
  }

  bool Elements(int depth) {
    ++at_;
    SkipSpace();
    if (Take(']')) return true;
    do {
      SkipSpace();
      if (!Value(depth + 1)) return false;
      SkipSpace();
    } while (Take(','));
    return Take(']');
  }

  bool Number() {
    Take('-');
    if (Take('0')) {
      // no leading zeros
    } else if (!More() || Peek() < '1' || Peek() > '9' || !Digits()) {
      return false;
    }
    if (Take('.') && !Digits()) return false;
    if (More() && (Peek() == 'e' || Peek() == 'E')) {
      ++at_;
      if (!Take('+')) Take('-');
      if (!Digits()) return false;
    }
    return true;
  }

  static bool IsHex(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }

  // One UTF-8 sequence that starts with `lead` (0x80 or above): the right
  // number of continuation bytes, no overlong form, no surrogate, at most
  // U+10FFFF.
  bool Utf8Sequence(unsigned char lead) {
    size_t count;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      count = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      count = 2;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      count = 3;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    for (size_t k = 0; k < count; ++k) {
      if (!More()) return false;
      const unsigned char c = Peek();
      if (k == 0 ? (c < low || c > high) : (c < 0x80 || c > 0xBF)) return false;
      ++at_;
    }
    return true;
  }

  bool String() {
    if (!Take('"')) return false;
    while (More()) {
      const unsigned char c = Peek();
      ++at_;
      if (c == '"') return true;
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!More()) return false;
        const unsigned char e = Peek();
        ++at_;
        if (e == 'u') {
          for (int k = 0; k < 4; ++k) {
            if (!More() || !IsHex(Peek())) return false;
            ++at_;
          }
        } else if (std::string_view("\"\\/bfnrt").find(static_cast<char>(e)) ==
                   std::string_view::npos) {
          return false;
        }
      } else if (c >= 0x80 && !Utf8Sequence(c)) {
        return false;
      }
    }
    return false;
  }

  std::string_view text_;
  size_t at_ = 0;
};

}  // namespace plux::fuzz
