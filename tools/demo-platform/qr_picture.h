// The QR-code picture of the demo's top-up page, drawn in the page as inline SVG: the
// three finder squares, the timing lines and a module pattern that follows the data, so
// each player's code looks different. It is a picture of a code, not a decodable one: the
// demo has nothing to pay with.
#pragma once

#include <string>

namespace demo {

// An <svg> of about size x size pixels (whole pixels per module, quiet zone included).
std::string QrPictureSvg(const std::string& data, int size);

}  // namespace demo
