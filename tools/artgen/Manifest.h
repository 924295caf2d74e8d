#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace artgen {

// One picture to draw: its name (or output path for a standalone file), its size in design units,
// the recipe that draws it and the recipe's parameters.
struct Entry {
    std::string name;
    int width = 0;
    int height = 0;
    std::string recipe;
    std::map<std::string, std::string> params;
    int line = 0;

    std::string param(const std::string& key, const std::string& fallback = "") const;
    double number(const std::string& key, double fallback) const;
};

// A group of entries that end up together: one atlas, the standalone files or the sounds.
struct Section {
    enum class Kind { Atlas, Files, Sounds };
    Kind kind = Kind::Atlas;
    std::string name;    // atlas name ("main-texture"); empty for files and sounds
    std::string folder;  // output folder of an atlas or of the sounds
    std::vector<Entry> entries;
};

// The list of everything the generator makes. Text format, one entry a line:
//
//   [atlas main-texture texture]      starts an atlas written to texture/main-texture.{png,xml}
//   [files]                           standalone pictures; the entry name is the output path
//   [sounds sound]                    synthesised sounds; the name is the file stem, the size its length in
//   ms name  width height  recipe  key=value ...
//
// A name may hold ranges "{1..20}" or zero-padded "{01..08}"; an entry is made for every combination,
// and "$1", "$2" in the parameters stand for the values of the first and second range. Values with
// blanks are written with '_' for each blank in "text" parameters. '#' starts a comment.
class Manifest {
  public:
    static std::optional<Manifest> parse(const std::string& text, std::string& error);
    static std::optional<Manifest> load(const std::string& path, std::string& error);

    const std::vector<Section>& sections() const { return sections_; }
    const Section* atlas(const std::string& name) const;
    // Every picture name of every atlas, in manifest order.
    std::vector<std::string> atlasNames() const;

  private:
    std::vector<Section> sections_;
};

}  // namespace artgen
