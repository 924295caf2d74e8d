/*
 * Fills the recipe table once at construction and draws an entry by looking up its recipe name,
 * reporting unknown names with their line.
 */
#include "RecipeBook.h"

namespace artgen {

RecipeBook::RecipeBook() {
    addShapes();
    addTable();
    addFigures();
}

bool RecipeBook::draw(const Canvas& canvas, std::string& error) const {
    auto it = recipes_.find(canvas.entry.recipe);
    if (it == recipes_.end()) {
        error =
            "line " + std::to_string(canvas.entry.line) + ": unknown recipe '" + canvas.entry.recipe + "'";
        return false;
    }
    it->second(canvas);
    return true;
}

}  // namespace artgen
