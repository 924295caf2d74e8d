#pragma once

#include <string>

#include "framework/core/model/Model.h"
#include "framework/util/Logger.h"

namespace game::tableview {

// What the table screen's source files share: its logger, the model and raising an event on the bus.
framework::ILogger& log();
framework::Model& model();
void raise(const std::string& name, framework::Value data = {});

}  // namespace game::tableview
