// Pictures as report pages keep them: each picture file decoded once per run
// and kept scaled down to its control at 300 dpi, so a herd's cards with
// camera-size photos make small page files and quick writers. Decoding goes
// through Qt's image readers under their allocation limit: a picture that
// would need more memory than that (an oversized PNG) prints blank, as an
// unreadable one does.
#pragma once

#include <cstdint>
#include <string>

namespace report {

// The dots per inch a picture is kept at.
inline constexpr int kPictureDpi = 300;

// `bytes` of a picture file for a control of `width` x `height` thousandths
// of an inch: unchanged when the picture fits the control at 300 dpi, else
// decoded at (or scaled to) that size, proportions kept, and encoded again
// (JPEG stays JPEG, anything else PNG); empty when it cannot be decoded.
std::string preparePicture(const std::string& bytes, std::int32_t width, std::int32_t height);

// Makes report runs keep their pictures prepared so (the report frame calls it).
void usePreparedPictures();

}  // namespace report
