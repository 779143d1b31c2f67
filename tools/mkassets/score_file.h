// The hi-score table a fresh installation starts with.
#pragma once

#include <string>

namespace quellix::assets {

// "SCORE.DAT" as the game writes it: a header line, then ten "NAME;SCORE;" records, each but
// the last ended by CR LF, the last by "@".
std::string default_score_file();

}  // namespace quellix::assets
