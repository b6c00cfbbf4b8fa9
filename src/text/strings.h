// String helpers the whole program shares: ASCII case, replacing, HTML escaping, UTF-8 encoding
// and repair.
#pragma once

#include <string>
#include <string_view>

namespace text {

// ASCII letters in lower case; every other byte, UTF-8 included, is kept. Never the locale's
// rules: a locale that maps single bytes would break UTF-8 sequences.
std::string lower(std::string_view s);

// Every occurrence of `from`, left to right without overlaps, becomes `to`; a replacement is
// never searched again. An empty `from` leaves `s` as it is.
std::string replace_all(std::string_view s, std::string_view from, std::string_view to);

// Which quotes escape_html turns into references besides &, < and >: none (text content), the
// double quote (a value written between double quotes), or both quotes.
enum class Quotes { kAsIs, kDouble, kBoth };

// `s` made safe to stand in HTML: & < > always, quotes as asked ('"' → &quot;, '\'' → &#39;).
std::string escape_html(std::string_view s, Quotes quotes = Quotes::kAsIs);

// Appends the UTF-8 form of `c`. Surrogates are encoded as they are (Python's "surrogatepass"
// reads them so); a value above U+10FFFF, which has no form, becomes U+FFFD.
void append_utf8(std::string& out, char32_t c);

// `s` with each byte that begins no well-formed UTF-8 sequence (a stray continuation, a
// truncated or overlong sequence, a surrogate, a value above U+10FFFF) replaced by U+FFFD.
std::string well_formed_utf8(std::string_view s);

}  // namespace text
