// Readable names for the cases of parameterized tests. A case type prints itself in a few words
// (its PrintTo); the test's name is made of the same words, so the log shows what each case is.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace quellix::testing {

// "x 60, y -46 lit 2.5" becomes "X60YMinus46Lit2_5": letters and digits, as a test name must be.
inline std::string words_to_name(const std::string& words) {
  std::string name;
  bool new_word = true;
  for (const char c : words) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u)) {
      name += new_word ? static_cast<char>(std::toupper(u)) : c;
      new_word = false;
    } else if (c == '-') {
      name += "Minus";
      new_word = false;
    } else if (c == '.') {
      name += '_';
    } else {
      new_word = true;
    }
  }
  return name;
}

// The name generator for INSTANTIATE_TEST_SUITE_P: the case as it prints, made a name.
struct CaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return words_to_name(::testing::PrintToString(info.param));
  }
};

}  // namespace quellix::testing
