#pragma once

#include <cairo.h>

#include <functional>
#include <map>
#include <string>

#include "FontSet.h"
#include "Manifest.h"

namespace artgen {

// What a recipe draws with: the cairo context already moved to the picture's top-left corner and clipped
// to its box, the entry (size and parameters) and the fonts.
struct Canvas {
    cairo_t* cr;
    const Entry& entry;
    const FontSet& fonts;
    double w() const { return entry.width; }
    double h() const { return entry.height; }
};

using Recipe = std::function<void(const Canvas&)>;

// The number (1 to 12, as the table numbers its props) of the prop a figure name names ("tomato"); 0 for
// none.
int propFigureNumber(const std::string& figure);

// The named recipes of the manifest. Each family of pictures is one recipe with parameters.
class RecipeBook {
  public:
    RecipeBook();
    // Draws the entry; false (with a reason) for an unknown recipe.
    bool draw(const Canvas& canvas, std::string& error) const;
    bool has(const std::string& recipe) const { return recipes_.count(recipe) != 0; }

  private:
    void add(const std::string& name, Recipe recipe) { recipes_[name] = std::move(recipe); }
    void addShapes();
    void addTable();
    void addFigures();

    std::map<std::string, Recipe> recipes_;
};

}  // namespace artgen
