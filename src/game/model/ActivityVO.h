#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace pugi {
class xml_node;
}

namespace platform {
class DisplayObject;
}

namespace game {

// An entry of the activity lists: a server activity from one `a` element of the activity XML (opened in the
// web window), or one of the built-in ones (`isSpecial`) that open their own popups through `specialProc`.
// Text fields are the element's texts without the blanks and control characters around them.
struct ActivityVO {
    ActivityVO() = default;
    // Reads `id` (attribute) and the children img, bimg, title, desc, time, plan, win, url, show, width and
    // height; a missing child reads as empty text, a size that is missing or no number as 0.
    explicit ActivityVO(const pugi::xml_node& element);

    std::string id;
    // Address of the picture of the list row.
    std::string img;
    // Address of the home-page picture (server activities only).
    std::string bimg;
    std::string title;
    std::string desc;
    // Shown as it stands.
    std::string time;
    // "1": the activity counts progress (see percent()).
    std::string plan;
    std::string win;
    // Address of the activity's web page.
    std::string url;
    // "1": meant for the home page.
    std::string show;
    // Size of the web page in design units; 0 when not given.
    std::int32_t width = 0;
    std::int32_t height = 0;
    // "0" can be joined, "1" in progress, "2" reward to collect, "3" completed; empty until a status reply
    // names the activity (always for the built-in ones).
    std::string status;
    // Progress and its target from the status reply; not a number until set.
    double count = std::numeric_limits<double>::quiet_NaN();
    double target = std::numeric_limits<double>::quiet_NaN();
    bool isSpecial = false;
    // Opens a built-in activity; the flag (true when the controller calls it) is not read.
    std::function<void(bool)> specialProc;
    // The built-in activity's icon, made once and then reused; none for server activities.
    std::function<std::shared_ptr<platform::DisplayObject>()> iconFactory;

    // count × 100 / target rounded half up, for a counting activity with a target above 0; else 0.
    int percent() const;
    bool isShowInManPage() const { return show == "1"; }
    void setIsShowInManPage(bool shown) { show = shown ? "1" : "0"; }

    // The text without the characters of code 32 and below at either end.
    static std::string trimmed(const std::string& text);
};

using ActivityVOPtr = std::shared_ptr<ActivityVO>;

}  // namespace game
