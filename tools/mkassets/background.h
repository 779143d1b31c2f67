// The background picture "bg2.pcx": what every captured rectangle uncovers. A summer night by
// a lake, the sun going down behind the hills, drawn from integer noise with a fixed seed.
#pragma once

#include "picture.h"

namespace quellix::assets {

Picture build_background();

}  // namespace quellix::assets
