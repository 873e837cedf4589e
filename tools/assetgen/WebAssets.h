#pragma once

#include <string>

namespace assetgen {

// The asset folder as the browser build ships it: `from` copied to `to` (emptied first), with
// its large PNGs written compressed: opaque ones as JPEG (under the same name), the others as
// compressed PNG. The desktop keeps its large pictures uncompressed because they
// are read at every start; a page downloads them, where size is what counts.
bool writeWebAssets(const std::string& from, const std::string& to);

}  // namespace assetgen
