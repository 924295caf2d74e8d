#pragma once

#include <string>

namespace platform {
class Application;
}

namespace testsupport {

// Writes what the stage shows into the build folder under `name` (a PNG for a person to look at; a name
// with a folder in front makes that folder); false when nothing could be taken or written.
bool writeStagePicture(platform::Application& app, const std::string& name);

}  // namespace testsupport
