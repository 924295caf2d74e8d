#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Manifest.h"

namespace artgen {

// Short sound effects made from simple waves and noise, written as 16-bit mono PCM WAV files.
class Sound {
  public:
    static constexpr int kRate = 22050;

    // The samples (-1..1) of an entry of the sounds section: its width is the length in milliseconds.
    static std::vector<float> synthesise(const Entry& entry);
    static std::vector<std::uint8_t> wavBytes(const std::vector<float>& samples, int rate = kRate);
    static bool knownRecipe(const std::string& recipe);
};

}  // namespace artgen
